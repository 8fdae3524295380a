#pragma once

#include <QFont>

#include "print/page_layout.h"

class QPainter;

// Laid-out pages drawn with QPainter: the one drawing used for PDF files,
// printers and the preview, so that what is previewed is what is printed.
namespace quarvel::print {

// The resolution pages are measured and drawn at: fine enough that widths
// measured match widths drawn. A device of another resolution scales its
// painter to it.
inline constexpr int kDrawingDotsPerInch = 1200;
inline constexpr double kDrawingDotsPerCm = kDrawingDotsPerInch / 2.54;

// Measures text with the fonts the pages are drawn in: Liberation Mono for
// "Courier New", Liberation Sans for "Arial" and any other name.
class QtTextMeasure final : public TextMeasure {
 public:
  double WidthCm(const std::string& text, const Font& font) const override;
  double LineHeightCm(const Font& font) const override;
};

// The pages of a document as they are drawn: A4, 1 cm margins.
Layout LayOutForDrawing(const Document& document);

// Draws one page in drawing units (kDrawingDotsPerCm to the centimetre),
// from the sheet's top-left corner.
void PaintPage(QPainter& painter, const LaidOutPage& page);

// Scales `painter` from drawing units to a device of `dotsPerInch`.
void ScaleToDevice(QPainter& painter, double dotsPerInch);

}  // namespace quarvel::print
