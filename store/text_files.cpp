#include "store/text_files.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace quarvel {

std::optional<std::string> ReadFirstItem(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string line;
  if (!file || !std::getline(file, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() >= 2 && line.front() == '"') {
    const std::size_t closing = line.rfind('"');
    if (closing > 0) return line.substr(1, closing - 1);
  }
  return line.substr(0, line.find(','));
}

bool WriteOneItem(const std::string& path, const std::string& item) {
  const std::string writing = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream file(writing, std::ios::binary | std::ios::trunc);
    file << '"' << item << "\"\n";
    file.flush();
    if (!file) {
      std::remove(writing.c_str());
      return false;
    }
  }
  if (std::rename(writing.c_str(), path.c_str()) != 0) {
    std::remove(writing.c_str());
    return false;
  }
  return true;
}

}  // namespace quarvel
