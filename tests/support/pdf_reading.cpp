#include "tests/support/pdf_reading.h"

#include <cstdio>
#include <memory>

namespace quarvel::testing {
namespace {

std::string OutputOf(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return {};
  std::string output;
  char buffer[4096];
  while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
    output.append(buffer, read);
  }
  return output;
}

std::string Quoted(const std::string& path) {
  std::string quoted = "'";
  for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string PdfText(const std::string& path) {
  return OutputOf("pdftotext -layout " + Quoted(path) + " - 2>/dev/null");
}

int PdfPageCount(const std::string& path) {
  const std::string info = OutputOf("pdfinfo " + Quoted(path) + " 2>/dev/null");
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

}  // namespace quarvel::testing
