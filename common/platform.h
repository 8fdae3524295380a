#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace quarvel {

// Message-box styles: the buttons and icon of a message.
namespace message_style {
constexpr int kError = 16;             // "OK", error icon
constexpr int kWarning = 48;           // "OK", warning icon
constexpr int kInformation = 64;       // "OK", information icon
constexpr int kQuestion = 4;           // "SI" "NO"
constexpr int kQuestionYesFirst = 36;  // "SI" "NO", "SI" preselected
constexpr int kQuestionNoFirst = 292;  // "SI" "NO", "NO" preselected
constexpr int kWarningQuestion = 308;  // "SI" "NO", warning icon, "NO" preselected
}  // namespace message_style

// What a message box answers.
namespace message_result {
constexpr int kClosed = 0;  // closed without a button
constexpr int kOk = 1;
constexpr int kYes = 6;
constexpr int kNo = 7;
}  // namespace message_result

// True for the styles that ask a Yes/No question.
bool IsQuestionStyle(int style);

// Where a printed document goes: a printer of the system, by name, or a
// PDF file.
struct PrintTarget {
  std::string printer;
  std::string pdfFile;
};

// Everything the logic needs from the desktop: installed once at start-up by
// the program, replaced by a scripted fake in tests.
class Platform {
 public:
  virtual ~Platform() = default;
  // Shows the program's modal message box; an empty title means the
  // program's own title. Returns a message_result value.
  virtual int ShowMessage(const std::string& text, int style, const std::string& title) = 0;
  virtual void Beep() = 0;
  // The hourglass pointer while the program works.
  virtual void SetBusyCursor(bool busy) = 0;
  // True when reports can be printed: an installed printer or PDF output.
  virtual bool CanPrint() = 0;
  // The printer choice: the system's printers and a PDF file (named in a
  // save dialog); nullopt when the user cancels.
  virtual std::optional<PrintTarget> ChoosePrinter() = 0;
  // The file the user picks to open ("Bilanci XBRL (*.xbrl *.xml)" as the
  // filter); nullopt when the user cancels.
  virtual std::optional<std::string> ChooseFileToOpen(const std::string& title,
                                                      const std::string& filter) = 0;
  // Starts `program` on `file` without waiting for it; with no program,
  // the desktop's own program for that kind of file. False when none starts.
  virtual bool StartProgram(const std::string& program, const std::string& file) = 0;
  // Starts the system's calculator without waiting for it.
  virtual void StartCalculator() = 0;
  // The desktop's "open" action on a file or a "mailto:" address; false
  // when no program on this machine can open it.
  virtual bool OpenWithDesktop(const std::string& target) = 0;
};

// Where no desktop is present (the command line, the installation step):
// each message is one line on a stream and every question is answered No,
// so that nothing is ever removed or replaced without a person saying so.
class StreamPlatform final : public Platform {
 public:
  explicit StreamPlatform(std::ostream& stream) : stream_(stream) {}
  int ShowMessage(const std::string& text, int style, const std::string& title) override;
  void Beep() override {}
  void SetBusyCursor(bool) override {}
  bool CanPrint() override { return true; }
  std::optional<PrintTarget> ChoosePrinter() override { return std::nullopt; }
  std::optional<std::string> ChooseFileToOpen(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  bool StartProgram(const std::string&, const std::string&) override { return false; }
  void StartCalculator() override {}
  bool OpenWithDesktop(const std::string&) override { return false; }

 private:
  std::ostream& stream_;
};

// Installs `platform` (not owned) for the rest of the run; nullptr puts back
// a StreamPlatform on standard error.
void InstallPlatform(Platform* platform);
Platform& CurrentPlatform();

int ShowMessage(const std::string& text, int style, const std::string& title);
void Beep();
void SetBusyCursor(bool busy);

}  // namespace quarvel
