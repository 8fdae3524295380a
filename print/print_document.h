#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The document a report builds, as the print engine's operations describe
// it: paragraphs, page breaks and framed tables, each cell with its text,
// alignment, background, font size and weight. Nothing here knows how a
// page is drawn; the layout places it and a renderer draws it.
namespace quarvel::print {

enum class Orientation { kPortrait = 0, kLandscape = 1 };

// Cell alignment codes.
namespace align {
constexpr int kLeft = 6;
constexpr int kCentre = 7;
constexpr int kRight = 8;
}  // namespace align

// Cell settings the engine takes.
namespace setting {
constexpr int kIndent = 0;
constexpr int kRows = 1;
constexpr int kColumns = 2;
constexpr int kColumnWidth = 13;
constexpr int kText = 18;
constexpr int kAlignment = 19;
constexpr int kBackground = 20;
constexpr int kFontSize = 24;
constexpr int kBold = 25;
}  // namespace setting

struct Colour {
  std::uint8_t red = 255, green = 255, blue = 255;
  friend bool operator==(const Colour&, const Colour&) = default;
};

struct Font {
  std::string name = "Arial";
  double size = 10;  // points
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

struct Paragraph {
  std::string text;
  Font font;
};

struct PageBreak {};

// A picture (PNG bytes) at its size on the page, below what stands above it.
struct Picture {
  std::string png;
  double widthCm = 0;
  double heightCm = 0;
};

struct Cell {
  std::string text;
  std::string fontName = "Arial";  // the document's font when the table began
  int alignment = align::kLeft;
  std::optional<Colour> background;
  double fontSize = 10;
  bool bold = false;
};

struct Table {
  std::optional<double> topCm;  // from the top of the printable area; none: where the text stands
  double indentCm = 0;
  std::vector<double> columnWidthsCm;
  std::vector<std::vector<Cell>> rows;  // rows[r][c], from 0
  int border = 7;                       // every cell framed
};

using Block = std::variant<Paragraph, PageBreak, Table, Picture>;

struct Document {
  Orientation orientation = Orientation::kPortrait;
  std::vector<Block> blocks;
};

// A value of a cell setting: a length text ("16.8cm"), a number, a text or
// a colour.
using SettingValue = std::variant<std::string, double, Colour>;

// Builds a Document with the print engine's operations, in the order the
// report builders call them. Rows and columns are numbered from 1, as the
// engine's callers count them.
class DocumentBuilder {
 public:
  void SetOrientation(Orientation orientation);
  void StartDocument();
  Document EndDocument();

  void SetFont(const std::string& name, double size);
  void SetBold(bool bold);
  void PrintParagraph(const std::string& text);
  void NewPage();

  void StartTable();
  void SetTableTop(const std::string& length);
  void SetTableBorder(int style);
  // The whole table (no cell), one cell (columns: that column's width), or
  // a block of cells.
  bool SetTableCell(int which, const SettingValue& value);
  bool SetTableCell(int which, int row, int column, const SettingValue& value);
  bool SetTableCell(int which, int row1, int column1, int row2, int column2,
                    const SettingValue& value);
  void EndTable();

 private:
  bool Apply(int which, int row, int column, const SettingValue& value);
  void Resize();

  Document document_;
  Font font_;
  std::optional<Table> table_;
  // Settings of the whole table that apply to every cell (size, weight,
  // alignment) until a cell says otherwise.
  Cell tableDefaults_;
};

// A length text as the engine takes it ("16.8cm", "10mm", "2in", "72pt"),
// in centimetres; nullopt when it cannot be read.
std::optional<double> LengthInCm(const std::string& length);

}  // namespace quarvel::print
