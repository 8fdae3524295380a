#pragma once

#include "common/platform.h"

namespace quarvel {

// The desktop behind the platform seam: the program's message box, the
// system beep and cursor, printers, programs and links.
class QtPlatform final : public Platform {
 public:
  int ShowMessage(const std::string& text, int style, const std::string& title) override;
  void Beep() override;
  void SetBusyCursor(bool busy) override;
  bool CanPrint() override;
  std::optional<PrintTarget> ChoosePrinter() override;
  std::optional<std::string> ChooseFileToOpen(const std::string& title,
                                              const std::string& filter) override;
  bool StartProgram(const std::string& program, const std::string& file) override;
  void StartCalculator() override;
  bool OpenWithDesktop(const std::string& target) override;

 private:
  bool busy_ = false;
};

}  // namespace quarvel
