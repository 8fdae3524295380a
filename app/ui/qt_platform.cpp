#include "app/ui/qt_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "app/ui/message_box.h"

namespace quarvel {

int QtPlatform::ShowMessage(const std::string& text, int style, const std::string& title) {
  Beep();
  SetBusyCursor(false);
  return MESSAGG::Show(text, style, title);
}

void QtPlatform::Beep() { QApplication::beep(); }

void QtPlatform::SetBusyCursor(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

bool QtPlatform::CanPrint() {
  if (!QPrinterInfo::availablePrinters().isEmpty()) return true;
  // Reports can always be written as PDF files, which counts as a printer.
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  return pdf.outputFormat() == QPrinter::PdfFormat;
}

void QtPlatform::StartCalculator() {
#ifdef _WIN32
  const QStringList candidates = {"calc.exe"};
#else
  const QStringList candidates = {"gnome-calculator", "kcalc",         "galculator",
                                  "mate-calc",        "qalculate-gtk", "xcalc"};
#endif
  for (const QString& candidate : candidates) {
    const QString program = QStandardPaths::findExecutable(candidate);
    if (!program.isEmpty() && QProcess::startDetached(program, {})) return;
  }
  quarvel::ShowMessage("Non è stata trovata una calcolatrice installata nel sistema.",
                       message_style::kWarning, "");
}

void QtPlatform::OpenWithDesktop(const std::string& target) {
  const QString text = QString::fromStdString(target);
  const QUrl url = text.startsWith("mailto:") ? QUrl(text) : QUrl::fromLocalFile(text);
  QDesktopServices::openUrl(url);
}

}  // namespace quarvel
