#pragma once

#include <QDialog>
#include <optional>

#include "common/platform.h"

class QComboBox;

namespace quarvel::print {

// "Scelta stampante": the system's printers and "File PDF"; a PDF file is
// named in the save dialog that follows.
class PrinterChoice : public QDialog {
  Q_OBJECT

 public:
  explicit PrinterChoice(QWidget* parent);
  static constexpr const char* kPdfFile = "File PDF";

  // The dialog and, for a PDF file, the save dialog; nullopt when either
  // is cancelled.
  static std::optional<PrintTarget> Ask(QWidget* parent);

 private:
  QComboBox* printers_;
};

}  // namespace quarvel::print
