#include "print/page_layout.h"

#include <algorithm>

namespace quarvel::print {
namespace {

// The length of the UTF-8 character that starts at `at`.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
  std::size_t length = 1;
  while (at + length < text.size() &&
         (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

// Where the text stands as pages fill up.
class Cursor {
 public:
  Cursor(Layout& layout) : layout_(layout) { NewPage(); }

  void NewPage() {
    layout_.pages.emplace_back();
    y_ = layout_.geometry.topCm;
  }
  // Makes room for `height` on the page, starting a new one when it does
  // not fit (a height larger than a page gets a page of its own).
  void Reserve(double height) {
    if (y_ + height > layout_.geometry.PrintableBottom() + 1e-9 && y_ > layout_.geometry.topCm) {
      NewPage();
    }
  }
  void MoveTo(double y) { y_ = std::max(y_, y); }
  void Advance(double height) { y_ += height; }
  double Y() const { return y_; }
  int Page() const { return static_cast<int>(layout_.pages.size()) - 1; }
  LaidOutPage& Current() { return layout_.pages.back(); }

 private:
  Layout& layout_;
  double y_ = 0;
};

void LayOutParagraph(const Paragraph& paragraph, const TextMeasure& measure, Cursor& cursor,
                     const PageGeometry& geometry) {
  const double lineHeight = measure.LineHeightCm(paragraph.font);
  const std::vector<std::string> lines =
      WrapText(paragraph.text, paragraph.font, geometry.PrintableWidth(), measure);
  for (const std::string& line : lines) {
    cursor.Reserve(lineHeight);
    cursor.Current().lines.push_back({geometry.leftCm, cursor.Y(), geometry.PrintableWidth(),
                                      lineHeight, line, paragraph.font, align::kLeft});
    cursor.Advance(lineHeight);
  }
}

void LayOutTable(const Table& table, const TextMeasure& measure, Cursor& cursor, Layout& layout) {
  const PageGeometry& geometry = layout.geometry;
  // The top is measured from the top of the printable area, never over
  // what the page already holds.
  if (table.topCm) {
    const double wanted = geometry.topCm + *table.topCm;
    // Pushed down by what stands above it, a table keeps a little distance.
    cursor.MoveTo(cursor.Y() > wanted + 1e-9 ? cursor.Y() + kPushedTableGapCm : wanted);
  }
  bool first = true;
  for (const std::vector<Cell>& cells : table.rows) {
    std::vector<std::vector<std::string>> wrapped;
    std::vector<Font> fonts;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      fonts.push_back({cells[c].fontName, cells[c].fontSize, cells[c].bold});
      const double inner = std::max(0.0, table.columnWidthsCm[c] - 2 * kCellPaddingCm);
      wrapped.push_back(WrapText(cells[c].text, fonts[c], inner, measure));
    }
    // The height of what is left of the row from line `from[c]` of each cell.
    std::vector<std::size_t> from(cells.size(), 0);
    const auto heightLeft = [&] {
      double height = 0;
      for (std::size_t c = 0; c < cells.size(); ++c) {
        const double lines =
            static_cast<double>(std::max<std::size_t>(1, wrapped[c].size() - from[c]));
        height = std::max(height, lines * measure.LineHeightCm(fonts[c]) + 2 * kCellPaddingCm);
      }
      return height;
    };
    cursor.Reserve(heightLeft());
    if (first) {
      layout.tables.push_back({cursor.Page(), cursor.Y()});
      first = false;
    }
    // A row taller than a page goes on over the next pages, nothing lost.
    while (true) {
      const double room = geometry.PrintableBottom() - cursor.Y();
      const bool whole = heightLeft() <= room + 1e-9;
      const double height = whole ? heightLeft() : room;
      // A line taller than a whole page still goes somewhere: at a page's top.
      const bool pageTop = cursor.Y() <= geometry.topCm + 1e-9;
      double x = geometry.leftCm + table.indentCm;
      for (std::size_t c = 0; c < cells.size(); ++c) {
        const double width = table.columnWidthsCm[c];
        cursor.Current().boxes.push_back(
            {x, cursor.Y(), width, height, cells[c].background, table.border != 0});
        const double lineHeight = measure.LineHeightCm(fonts[c]);
        double y = cursor.Y() + kCellPaddingCm;
        for (; from[c] < wrapped[c].size() &&
               (whole || y + lineHeight <= cursor.Y() + height - kCellPaddingCm + 1e-9 ||
                (pageTop && y == cursor.Y() + kCellPaddingCm));
             ++from[c]) {
          cursor.Current().lines.push_back({x + kCellPaddingCm, y, width - 2 * kCellPaddingCm,
                                            lineHeight, wrapped[c][from[c]], fonts[c],
                                            cells[c].alignment});
          y += lineHeight;
        }
        x += width;
      }
      cursor.Advance(height);
      const bool allPlaced = std::ranges::equal(
          from, wrapped,
          [](std::size_t placed, const auto& lines) { return placed == lines.size(); });
      if (whole || allPlaced) break;
      cursor.NewPage();
    }
  }
  if (first) layout.tables.push_back({cursor.Page(), cursor.Y()});
}

}  // namespace

PageGeometry A4(Orientation orientation, double topMarginCm, double leftMarginCm) {
  PageGeometry geometry;
  if (orientation == Orientation::kLandscape) std::swap(geometry.widthCm, geometry.heightCm);
  geometry.topCm = topMarginCm;
  geometry.leftCm = leftMarginCm;
  return geometry;
}

namespace {

// One paragraph of a text, without line breaks.
void WrapParagraph(const std::string& text, const Font& font, double widthCm,
                   const TextMeasure& measure, std::vector<std::string>& lines) {
  const auto fits = [&](const std::string& candidate) {
    return measure.WidthCm(candidate, font) <= widthCm + 1e-9;
  };
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    // The next piece: the blanks before a word, and the word.
    const std::size_t word = text.find_first_not_of(' ', at);
    std::size_t end = word == std::string::npos ? text.size() : text.find(' ', word);
    if (end == std::string::npos) end = text.size();
    const std::string piece = text.substr(at, end - at);
    at = end;
    if (fits(line + piece)) {
      line += piece;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line = word == std::string::npos ? std::string() : text.substr(word, end - word);
    // A word wider than a whole line goes on as many lines as it needs.
    while (!fits(line)) {
      std::size_t keep = CharacterLength(line, 0);
      while (keep < line.size() && fits(line.substr(0, keep + CharacterLength(line, keep)))) {
        keep += CharacterLength(line, keep);
      }
      lines.push_back(line.substr(0, keep));
      line.erase(0, keep);
    }
  }
  if (!line.empty() || text.empty()) lines.push_back(line);
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, const Font& font, double widthCm,
                                  const TextMeasure& measure) {
  // Line breaks as typed in a text box, or as the class descriptions carry them.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find_first_of("\r\n", start);
    WrapParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start),
                  font, widthCm, measure, lines);
    if (end == std::string::npos) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

Layout LayOut(const Document& document, const PageGeometry& geometry, const TextMeasure& measure) {
  Layout layout;
  layout.orientation = document.orientation;
  layout.geometry = geometry;
  Cursor cursor(layout);
  for (const Block& block : document.blocks) {
    if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
      LayOutParagraph(*paragraph, measure, cursor, geometry);
    } else if (std::holds_alternative<PageBreak>(block)) {
      cursor.NewPage();
    } else if (const auto* picture = std::get_if<Picture>(&block)) {
      cursor.Reserve(picture->heightCm);
      cursor.Current().pictures.push_back(
          {geometry.leftCm, cursor.Y(), picture->widthCm, picture->heightCm, &picture->png});
      cursor.Advance(picture->heightCm);
    } else {
      LayOutTable(std::get<Table>(block), measure, cursor, layout);
    }
  }
  return layout;
}

}  // namespace quarvel::print
