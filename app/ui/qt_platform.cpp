#include "app/ui/qt_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "app/ui/message_box.h"
#include "print/ui/printer_choice.h"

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

std::optional<PrintTarget> QtPlatform::ChoosePrinter() {
  SetBusyCursor(false);
  return print::PrinterChoice::Ask(QApplication::activeWindow());
}

std::optional<std::string> QtPlatform::ChooseFileToOpen(const std::string& title,
                                                        const std::string& filter) {
  SetBusyCursor(false);
  const QString file =
      QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromStdString(title), {},
                                   QString::fromStdString(filter));
  if (file.isEmpty()) return std::nullopt;
  return file.toStdString();
}

bool QtPlatform::StartProgram(const std::string& program, const std::string& file) {
  if (program.empty()) return OpenWithDesktop(file);
  return QProcess::startDetached(QString::fromStdString(program), {QString::fromStdString(file)});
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

namespace {

// On Linux the desktop hands links to xdg-open, which starts detached and
// fails out of sight when no program takes the link: ask first whether one
// would.
bool SomeProgramOpens(const QUrl& url) {
#if defined(Q_OS_LINUX)
  if (QStandardPaths::findExecutable("xdg-open").isEmpty()) return false;
  const QString query = QStandardPaths::findExecutable("xdg-mime");
  if (query.isEmpty()) return true;  // cannot tell: let the desktop try
  const QString kind = url.scheme() == "mailto" ? "x-scheme-handler/mailto" : "text/html";
  QProcess mime;
  mime.start(query, {"query", "default", kind});
  if (!mime.waitForFinished(3000)) return true;
  return !mime.readAllStandardOutput().trimmed().isEmpty();
#else
  Q_UNUSED(url);
  return true;
#endif
}

}  // namespace

bool QtPlatform::OpenWithDesktop(const std::string& target) {
  const QString text = QString::fromStdString(target);
  const QUrl url = text.startsWith("mailto:") ? QUrl(text) : QUrl::fromLocalFile(text);
  return SomeProgramOpens(url) && QDesktopServices::openUrl(url);
}

}  // namespace quarvel
