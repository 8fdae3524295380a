#include "print/ui/print_engine.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <cstdio>
#include <memory>

#include "print/ui/page_painter.h"
#include "print/ui/pdf_output.h"
#include "print/ui/print_preview.h"

namespace quarvel::print {
namespace {

bool PrintOnPrinter(const Document& document, const std::string& printerName, std::string& error) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(QString::fromStdString(printerName));
  if (!printer.isValid()) {
    error = "la stampante " + printerName + " non è disponibile";
    return false;
  }
  printer.setDocName("Quarvel");
  printer.setFullPage(true);  // the layout keeps its own margins
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(document.orientation == Orientation::kLandscape
                                 ? QPageLayout::Landscape
                                 : QPageLayout::Portrait);
  const Layout layout = LayOutForDrawing(document);
  QPainter painter;
  if (!painter.begin(&printer)) {
    error = "la stampante " + printerName + " non accetta il documento";
    return false;
  }
  ScaleToDevice(painter, printer.resolution());
  for (std::size_t page = 0; page < layout.pages.size(); ++page) {
    if (page > 0 && !printer.newPage()) {
      painter.end();
      error = "la stampante " + printerName + " ha interrotto la stampa";
      return false;
    }
    PaintPage(painter, layout.pages[page]);
  }
  if (!painter.end()) {
    error = "la stampante " + printerName + " non ha ricevuto il documento per intero";
    return false;
  }
  return true;
}

}  // namespace

PrintEngine& PrintEngine::Shared() {
  static PrintEngine engine;
  return engine;
}

bool PrintEngine::ChoosePrinter() {
  std::optional<PrintTarget> chosen = CurrentPlatform().ChoosePrinter();
  if (!chosen) return false;
  target_ = std::move(chosen);
  return true;
}

bool PrintEngine::EnsureTarget() {
  if (target_) return true;
  const QPrinterInfo system = QPrinterInfo::defaultPrinter();
  if (system.isNull()) return ChoosePrinter();
  target_ = PrintTarget{system.printerName().toStdString(), {}};
  return true;
}

bool PrintEngine::PrintText(const QTextDocument& text, double topMarginMm, double leftMarginMm,
                            Orientation orientation) {
  if (!EnsureTarget()) return false;
  QPrinter printer(QPrinter::HighResolution);
  const std::string building = target_->pdfFile + ".parziale";
  if (target_->pdfFile.empty()) {
    printer.setPrinterName(QString::fromStdString(target_->printer));
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(building));
  }
  printer.setDocName("Quarvel - Notes");
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(orientation == Orientation::kLandscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(leftMarginMm, topMarginMm, 10, 10), QPageLayout::Millimeter);
  // Laid out on the printable area itself, so no page numbers are added.
  std::unique_ptr<QTextDocument> copy(text.clone());
  copy->setPageSize(printer.pageLayout().paintRect(QPageLayout::Point).size());
  SetBusyCursor(true);
  copy->print(&printer);
  SetBusyCursor(false);
  const bool printed =
      printer.printerState() != QPrinter::Error &&
      (target_->pdfFile.empty() || std::rename(building.c_str(), target_->pdfFile.c_str()) == 0);
  if (!printed) {
    std::remove(building.c_str());
    ShowMessage("Stampa non eseguita: " +
                    (target_->pdfFile.empty()
                         ? "la stampante " + target_->printer + " non accetta il documento"
                         : "il file " + target_->pdfFile + " non si può scrivere") +
                    ".",
                message_style::kError, "");
  }
  return printed;
}

bool PrintEngine::PrintDocument(const Document& document) {
  if (!EnsureTarget()) return false;
  SetBusyCursor(true);
  std::string error;
  const bool printed = target_->pdfFile.empty() ? PrintOnPrinter(document, target_->printer, error)
                                                : WritePdf(document, target_->pdfFile, error);
  SetBusyCursor(false);
  if (!printed) ShowMessage("Stampa non eseguita: " + error + ".", message_style::kError, "");
  return printed;
}

void PrintReport(QWidget* parent, bool preview, const std::function<Document()>& build) {
  PrintEngine& engine = PrintEngine::Shared();
  if (!preview && !engine.ChoosePrinter()) return;
  SetBusyCursor(true);
  const Document document = build();
  SetBusyCursor(false);
  if (!preview) {
    engine.PrintDocument(document);
    return;
  }
  ANTEP window(document, parent);
  window.exec();
  engine.Reset();
}

}  // namespace quarvel::print
