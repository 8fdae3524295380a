#include "tests/support/scripted_platform.h"

namespace quarvel::testing {

ScriptedPlatform::ScriptedPlatform() { InstallPlatform(this); }

ScriptedPlatform::~ScriptedPlatform() { InstallPlatform(nullptr); }

int ScriptedPlatform::ShowMessage(const std::string& text, int style, const std::string& title) {
  messages.push_back({text, style, title});
  if (whileShown) whileShown(messages.back());
  if (!answers_.empty()) {
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  return IsQuestionStyle(style) ? message_result::kClosed : message_result::kOk;
}

}  // namespace quarvel::testing
