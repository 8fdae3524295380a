#include "print/ui/pdf_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <memory>

namespace quarvel::print {
namespace {

constexpr double kCmPerInch = 2.54;
// The resolution text is measured and drawn at: fine enough that widths
// measured match widths drawn.
constexpr int kDotsPerInch = 1200;
constexpr double kPageMarginCm = 1.0;

QFont QtFont(const Font& font) {
  const bool mono = font.name == "Courier New" || font.name.starts_with("Liberation Mono");
  QFont qt(mono ? "Liberation Mono" : "Liberation Sans");
  qt.setPointSizeF(font.size);
  qt.setBold(font.bold);
  return qt;
}

double DotsPerCm() { return kDotsPerInch / kCmPerInch; }

QFontMetricsF MetricsAtDrawingResolution(const Font& font) {
  QFont qt = QtFont(font);
  // Sizes in pixels at the drawing resolution, so that metrics do not
  // depend on a screen.
  qt.setPixelSize(std::max(1, static_cast<int>(font.size / 72.0 * kDotsPerInch + 0.5)));
  return QFontMetricsF(qt);
}

Qt::Alignment AlignmentOf(int code) {
  switch (code) {
    case align::kCentre:
      return Qt::AlignHCenter | Qt::AlignTop;
    case align::kRight:
      return Qt::AlignRight | Qt::AlignTop;
    default:
      return Qt::AlignLeft | Qt::AlignTop;
  }
}

// Drawing needs Qt's GUI: a program without one (the command line) gets an
// offscreen one for as long as it draws.
class GuiForDrawing {
 public:
  GuiForDrawing() {
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; a command run from a job has none.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
      const std::string runtime = "/tmp/quarvel-runtime-" + std::to_string(::getuid());
      ::mkdir(runtime.c_str(), 0700);
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    }
    static int argc = 1;
    static char name[] = "quarvel-cli";
    static char* argv[] = {name, nullptr};
    own_ = std::make_unique<QGuiApplication>(argc, argv);
  }

 private:
  std::unique_ptr<QGuiApplication> own_;
};

}  // namespace

double QtTextMeasure::WidthCm(const std::string& text, const Font& font) const {
  return MetricsAtDrawingResolution(font).horizontalAdvance(QString::fromStdString(text)) /
         DotsPerCm();
}

double QtTextMeasure::LineHeightCm(const Font& font) const {
  return MetricsAtDrawingResolution(font).lineSpacing() / DotsPerCm();
}

Layout LayOutForDrawing(const Document& document) {
  const QtTextMeasure measure;
  return LayOut(document, A4(document.orientation, kPageMarginCm, kPageMarginCm), measure);
}

bool WritePdf(const Document& document, const std::string& path, std::string& error) {
  const GuiForDrawing gui;
  const Layout layout = LayOutForDrawing(document);
  const std::string building = path + ".tmp" + std::to_string(::getpid());
  {
    QPdfWriter pdf(QString::fromStdString(building));
    pdf.setResolution(kDotsPerInch);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(document.orientation == Orientation::kLandscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator("Quarvel");
    QPainter painter;
    if (!painter.begin(&pdf)) {
      error = "il file " + path + " non si può scrivere";
      std::remove(building.c_str());
      return false;
    }
    const auto cm = [](double value) { return value * DotsPerCm(); };
    for (std::size_t page = 0; page < layout.pages.size(); ++page) {
      if (page > 0) pdf.newPage();
      for (const PlacedBox& box : layout.pages[page].boxes) {
        const QRectF rect(cm(box.xCm), cm(box.yCm), cm(box.widthCm), cm(box.heightCm));
        if (box.fill) {
          painter.fillRect(rect, QColor(box.fill->red, box.fill->green, box.fill->blue));
        }
        if (box.framed) {
          painter.setPen(QPen(Qt::black, cm(0.01)));
          painter.drawRect(rect);
        }
      }
      for (const PlacedText& line : layout.pages[page].lines) {
        QFont font = QtFont(line.font);
        font.setPixelSize(
            std::max(1, static_cast<int>(line.font.size / 72.0 * kDotsPerInch + 0.5)));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(cm(line.xCm), cm(line.yCm), cm(line.widthCm), cm(line.heightCm)),
                         AlignmentOf(line.alignment), QString::fromStdString(line.text));
      }
    }
    if (!painter.end() || QFileInfo(QString::fromStdString(building)).size() == 0) {
      error = "il file " + path + " non è stato scritto per intero";
      std::remove(building.c_str());
      return false;
    }
  }
  if (std::rename(building.c_str(), path.c_str()) != 0) {
    error = "il file " + path + " non si può scrivere";
    std::remove(building.c_str());
    return false;
  }
  return true;
}

}  // namespace quarvel::print
