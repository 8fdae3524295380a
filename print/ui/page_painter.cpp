#include "print/ui/page_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace quarvel::print {
namespace {

constexpr double kPageMarginCm = 1.0;

// The font a document's font is drawn in, sized in pixels at the drawing
// resolution so that nothing depends on a screen.
QFont DrawingFont(const Font& font) {
  const bool mono = font.name == "Courier New" || font.name.starts_with("Liberation Mono");
  QFont qt(mono ? "Liberation Mono" : "Liberation Sans");
  qt.setPixelSize(std::max(1, static_cast<int>(font.size / 72.0 * kDrawingDotsPerInch + 0.5)));
  qt.setBold(font.bold);
  return qt;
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

QRectF InDrawingUnits(double x, double y, double width, double height) {
  return {x * kDrawingDotsPerCm, y * kDrawingDotsPerCm, width * kDrawingDotsPerCm,
          height * kDrawingDotsPerCm};
}

}  // namespace

double QtTextMeasure::WidthCm(const std::string& text, const Font& font) const {
  return QFontMetricsF(DrawingFont(font)).horizontalAdvance(QString::fromStdString(text)) /
         kDrawingDotsPerCm;
}

double QtTextMeasure::LineHeightCm(const Font& font) const {
  return QFontMetricsF(DrawingFont(font)).lineSpacing() / kDrawingDotsPerCm;
}

Layout LayOutForDrawing(const Document& document) {
  const QtTextMeasure measure;
  return LayOut(document, A4(document.orientation, kPageMarginCm, kPageMarginCm), measure);
}

void PaintPage(QPainter& painter, const LaidOutPage& page) {
  for (const PlacedBox& box : page.boxes) {
    const QRectF rect = InDrawingUnits(box.xCm, box.yCm, box.widthCm, box.heightCm);
    if (box.fill) painter.fillRect(rect, QColor(box.fill->red, box.fill->green, box.fill->blue));
    if (box.framed) {
      painter.setPen(QPen(Qt::black, 0.01 * kDrawingDotsPerCm));
      painter.drawRect(rect);
    }
  }
  for (const PlacedPicture& picture : page.pictures) {
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(picture.png->data()),
                                          static_cast<int>(picture.png->size()), "PNG");
    painter.drawImage(InDrawingUnits(picture.xCm, picture.yCm, picture.widthCm, picture.heightCm),
                      image);
  }
  painter.setPen(Qt::black);
  for (const PlacedText& line : page.lines) {
    painter.setFont(DrawingFont(line.font));
    painter.drawText(InDrawingUnits(line.xCm, line.yCm, line.widthCm, line.heightCm),
                     AlignmentOf(line.alignment), QString::fromStdString(line.text));
  }
}

void ScaleToDevice(QPainter& painter, double dotsPerInch) {
  const double factor = dotsPerInch / kDrawingDotsPerInch;
  painter.scale(factor, factor);
}

}  // namespace quarvel::print
