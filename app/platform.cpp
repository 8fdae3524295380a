#include "app/platform.h"

#include <iostream>

namespace quarvel {
namespace {

// Where no desktop is present (the command line, the installation step):
// messages go to standard error and every question is answered No, so that
// nothing is ever removed or replaced without a person saying so.
class ConsolePlatform final : public Platform {
 public:
  int ShowMessage(const std::string& text, int style, const std::string& title) override {
    std::string oneLine = text;
    for (char& c : oneLine) {
      if (c == '\r') c = ' ';
    }
    std::cerr << (title.empty() ? "Quarvel" : title) << ": " << oneLine << '\n';
    return IsQuestionStyle(style) ? message_result::kNo : message_result::kOk;
  }
  void Beep() override {}
  void SetBusyCursor(bool) override {}
  bool CanPrint() override { return true; }
  void StartCalculator() override {}
  void OpenWithDesktop(const std::string&) override {}
};

Platform& Console() {
  static ConsolePlatform console;
  return console;
}

Platform*& Installed() {
  static Platform* installed = &Console();
  return installed;
}

}  // namespace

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
