#pragma once

#include <optional>
#include <string>
#include <vector>

#include "print/print_document.h"

// Places a document on pages: paragraphs wrapped to the printable width,
// tables at their top with the widths given, a row that does not fit
// moved whole to the next page. What is placed is what a renderer draws,
// so the layout can be checked without drawing: the page count, the text
// of every cell and where each table starts.
namespace quarvel::print {

// An A4 sheet and its printable area, in centimetres.
struct PageGeometry {
  double widthCm = 21.0;
  double heightCm = 29.7;
  double topCm = 1.0;
  double leftCm = 1.0;
  double rightCm = 1.0;
  double bottomCm = 1.0;

  double PrintableWidth() const { return widthCm - leftCm - rightCm; }
  double PrintableBottom() const { return heightCm - bottomCm; }
};
PageGeometry A4(Orientation orientation, double topMarginCm, double leftMarginCm);

// How wide a text is set in a font, and how tall one of its lines is.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double WidthCm(const std::string& text, const Font& font) const = 0;
  virtual double LineHeightCm(const Font& font) const = 0;
};

// A box of the page, framed or filled.
struct PlacedBox {
  double xCm, yCm, widthCm, heightCm;
  std::optional<Colour> fill;
  bool framed = false;
};

// One line of text, its box and its alignment within it.
struct PlacedText {
  double xCm, yCm, widthCm, heightCm;
  std::string text;
  Font font;
  int alignment = align::kLeft;
};

struct PlacedPicture {
  double xCm, yCm, widthCm, heightCm;
  const std::string* png;  // the document's bytes
};

struct LaidOutPage {
  std::vector<PlacedBox> boxes;  // drawn first
  std::vector<PlacedPicture> pictures;
  std::vector<PlacedText> lines;
};

struct TablePlacement {
  int page;  // from 0
  double topCm;
};

struct Layout {
  Orientation orientation = Orientation::kPortrait;
  PageGeometry geometry;
  std::vector<LaidOutPage> pages;
  std::vector<TablePlacement> tables;  // where each table starts, in document order
};

// The room around a cell's text.
inline constexpr double kCellPaddingCm = 0.08;
// The distance kept from what stands above a table that cannot start at
// its own top.
inline constexpr double kPushedTableGapCm = 0.3;

Layout LayOut(const Document& document, const PageGeometry& geometry, const TextMeasure& measure);

// `text` broken into the lines that fit `widthCm`: at blanks where it can,
// inside a word too long for a line.
std::vector<std::string> WrapText(const std::string& text, const Font& font, double widthCm,
                                  const TextMeasure& measure);

}  // namespace quarvel::print
