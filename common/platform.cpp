#include "common/platform.h"

#include <iostream>

namespace quarvel {
namespace {

Platform& Console() {
  static StreamPlatform console(std::cerr);
  return console;
}

Platform*& Installed() {
  static Platform* installed = &Console();
  return installed;
}

}  // namespace

int StreamPlatform::ShowMessage(const std::string& text, int style, const std::string&) {
  std::string line = text;
  for (char& c : line) {
    if (c == '\r') c = ' ';
  }
  stream_ << line << '\n';
  return IsQuestionStyle(style) ? message_result::kNo : message_result::kOk;
}

bool IsQuestionStyle(int style) {
  return style == message_style::kQuestion || style == message_style::kQuestionYesFirst ||
         style == message_style::kQuestionNoFirst || style == message_style::kWarningQuestion;
}

void InstallPlatform(Platform* platform) { Installed() = platform ? platform : &Console(); }

Platform& CurrentPlatform() { return *Installed(); }

int ShowMessage(const std::string& text, int style, const std::string& title) {
  return CurrentPlatform().ShowMessage(text, style, title);
}

void Beep() { CurrentPlatform().Beep(); }

void SetBusyCursor(bool busy) { CurrentPlatform().SetBusyCursor(busy); }

}  // namespace quarvel
