#pragma once

#include <string>

#include "print/page_layout.h"

namespace quarvel::print {

// Measures text with the fonts the pages are drawn in: Liberation Mono for
// "Courier New", Liberation Sans for "Arial" and any other name.
class QtTextMeasure final : public TextMeasure {
 public:
  double WidthCm(const std::string& text, const Font& font) const override;
  double LineHeightCm(const Font& font) const override;
};

// Lays the document out and writes it as a PDF file, fonts embedded. The
// file is written beside `path` and moved over it only once complete, so an
// existing file is replaced whole or not at all. False, with `error` saying
// why in Italian, when it could not be written.
bool WritePdf(const Document& document, const std::string& path, std::string& error);

// The pages of a document as they are drawn.
Layout LayOutForDrawing(const Document& document);

}  // namespace quarvel::print
