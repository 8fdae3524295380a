#include "print/page_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace quarvel::print {
namespace {

// Every character 0.02 cm per point of size; a line 0.05 cm per point: a
// 9-point line is 0.45 cm tall and its characters 0.18 cm wide.
class FixedPitch final : public TextMeasure {
 public:
  double WidthCm(const std::string& text, const Font& font) const override {
    std::size_t characters = 0;
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return static_cast<double>(characters) * 0.02 * font.size;
  }
  double LineHeightCm(const Font& font) const override { return 0.05 * font.size; }
};

// A two-column table of `rows` rows as the balance-sheet print makes it.
Document TwoColumnTable(int rows, const std::string& top = "1.0cm") {
  DocumentBuilder engine;
  engine.SetOrientation(Orientation::kPortrait);
  engine.StartDocument();
  engine.SetFont("Courier New", 9);
  engine.PrintParagraph("Officine Rossi S.r.l.");
  engine.StartTable();
  engine.SetTableTop(top);
  engine.SetTableCell(setting::kIndent, std::string("0.0cm"));
  engine.SetTableCell(setting::kColumns, 2.0);
  engine.SetTableCell(setting::kRows, static_cast<double>(rows));
  engine.SetTableCell(setting::kFontSize, 9.0);
  engine.SetTableBorder(7);
  engine.SetTableCell(setting::kColumnWidth, 1, 1, std::string("16.8cm"));
  engine.SetTableCell(setting::kColumnWidth, 1, 2, std::string("2.8cm"));
  engine.SetTableCell(setting::kAlignment, 1, 2, rows, 2, static_cast<double>(align::kRight));
  engine.SetTableCell(setting::kAlignment, 1, 2, static_cast<double>(align::kCentre));
  for (int row = 1; row <= rows; ++row) {
    engine.SetTableCell(setting::kText, row, 1, "Voce " + std::to_string(row));
    engine.SetTableCell(setting::kText, row, 2, std::to_string(row) + ",00");
  }
  engine.SetTableCell(setting::kBold, 4, 1, 4, 2, 1.0);
  engine.EndTable();
  return engine.EndDocument();
}

TEST(PrintDocument, TheEngineOperationsBuildTheTable) {
  const Document document = TwoColumnTable(135);
  ASSERT_EQ(document.blocks.size(), 2u);
  const auto& paragraph = std::get<Paragraph>(document.blocks[0]);
  EXPECT_EQ(paragraph.font, (Font{"Courier New", 9, false}));
  const auto& table = std::get<Table>(document.blocks[1]);
  EXPECT_EQ(table.rows.size(), 135u);
  EXPECT_EQ(table.columnWidthsCm, (std::vector<double>{16.8, 2.8}));
  EXPECT_EQ(*table.topCm, 1.0);
  EXPECT_EQ(table.rows[0][1].alignment, align::kCentre);
  EXPECT_EQ(table.rows[1][1].alignment, align::kRight);
  EXPECT_EQ(table.rows[1][0].alignment, align::kLeft);
  EXPECT_EQ(table.rows[134][0].fontSize, 9);
  EXPECT_TRUE(table.rows[3][0].bold && table.rows[3][1].bold);
  EXPECT_FALSE(table.rows[4][0].bold);
  EXPECT_EQ(table.rows[134][1].text, "135,00");
}

TEST(PrintDocument, LengthsInEveryUnitTheEngineTakes) {
  const std::pair<const char*, double> lengths[] = {
      {"16.8cm", 16.8}, {"10mm", 1.0}, {"1in", 2.54}, {"72pt", 2.54}, {"0.0cm", 0}};
  for (auto [text, cm] : lengths) EXPECT_DOUBLE_EQ(*LengthInCm(text), cm) << text;
  for (const char* bad : {"", "cm", "12", "3km"}) EXPECT_FALSE(LengthInCm(bad)) << bad;
}

TEST(PageLayout, ALongTableGoesOnOverPagesWithNothingLostOrOverlapping) {
  const FixedPitch measure;
  const Layout layout = LayOut(TwoColumnTable(135), A4(Orientation::kPortrait, 1, 1), measure);
  // Rows 0.45 + 0.16 cm; 27.7 cm of printable height.
  ASSERT_EQ(layout.pages.size(), 4u);
  ASSERT_EQ(layout.tables.size(), 1u);
  EXPECT_EQ(layout.tables[0].page, 0);
  EXPECT_DOUBLE_EQ(layout.tables[0].topCm, 2.0);  // 1 cm below the printable area's top

  int cells = 0;
  for (const LaidOutPage& page : layout.pages) {
    for (const PlacedBox& box : page.boxes) {
      EXPECT_LE(box.yCm + box.heightCm, layout.geometry.PrintableBottom() + 1e-9);
      EXPECT_TRUE(box.framed);
      ++cells;
    }
    // Each row right under the one before: in order, nothing overlapping.
    for (std::size_t i = 2; i < page.boxes.size(); i += 2) {
      EXPECT_NEAR(page.boxes[i].yCm, page.boxes[i - 2].yCm + page.boxes[i - 2].heightCm, 1e-9);
    }
  }
  EXPECT_EQ(cells, 2 * 135);
  // The second page goes on at the top of its printable area, with the next row.
  const LaidOutPage& second = layout.pages[1];
  EXPECT_DOUBLE_EQ(second.boxes.front().yCm, 1.0);
  const int rowsOnFirst = static_cast<int>(layout.pages[0].boxes.size()) / 2;
  EXPECT_EQ(second.lines.front().text, "Voce " + std::to_string(rowsOnFirst + 1));
}

TEST(PageLayout, TablesStartAtTheirTopButNeverOverText) {
  const FixedPitch measure;
  const Layout low = LayOut(TwoColumnTable(3, "5.0cm"), A4(Orientation::kPortrait, 1, 1), measure);
  EXPECT_DOUBLE_EQ(low.tables[0].topCm, 6.0);
  const Layout high = LayOut(TwoColumnTable(3, "0.1cm"), A4(Orientation::kPortrait, 1, 1), measure);
  // Below the paragraph, not over it, a little apart.
  EXPECT_DOUBLE_EQ(high.tables[0].topCm, 1.45 + kPushedTableGapCm);
  const Layout landscape = LayOut(TwoColumnTable(3), A4(Orientation::kLandscape, 1, 1), measure);
  EXPECT_DOUBLE_EQ(landscape.geometry.widthCm, 29.7);
  EXPECT_DOUBLE_EQ(landscape.geometry.PrintableBottom(), 20.0);
}

TEST(PageLayout, TextWrapsAtBlanksAndKeepsItsOwnSpacing) {
  const FixedPitch measure;
  const Font nine{"Arial", 9, false};  // 0.18 cm a character
  EXPECT_EQ(WrapText("Valore  standard", nine, 10, measure),
            std::vector<std::string>{"Valore  standard"});
  EXPECT_EQ(WrapText("Crediti verso clienti esigibili", nine, 2.0, measure),
            (std::vector<std::string>{"Crediti", "verso", "clienti", "esigibili"}));
  EXPECT_EQ(WrapText("Immobilizzazioni", nine, 1.0, measure),
            (std::vector<std::string>{"Immob", "ilizz", "azion", "i"}));
  EXPECT_EQ(WrapText("", nine, 1.0, measure), std::vector<std::string>{""});
  EXPECT_EQ(WrapText("Città è", nine, 0.9, measure), (std::vector<std::string>{"Città", "è"}));
  // Line breaks as a text box and the class descriptions carry them.
  EXPECT_EQ(WrapText("Qualità alta.\r\nAzienda\rsolida\n\nfine", nine, 10, measure),
            (std::vector<std::string>{"Qualità alta.", "Azienda", "solida", "", "fine"}));
}

TEST(PageLayout, ARowTallerForItsWrappedLabelKeepsItsCellsTogether) {
  DocumentBuilder engine;
  engine.StartDocument();
  engine.StartTable();
  engine.SetTableCell(setting::kColumns, 2.0);
  engine.SetTableCell(setting::kRows, 1.0);
  engine.SetTableCell(setting::kFontSize, 10.0);
  engine.SetTableCell(setting::kColumnWidth, 1, 1, std::string("2.16cm"));  // 10 characters
  engine.SetTableCell(setting::kColumnWidth, 1, 2, std::string("3cm"));
  engine.SetTableCell(setting::kText, 1, 1, std::string("uno due tre quattro"));
  engine.SetTableCell(setting::kText, 1, 2, std::string("1,00"));
  engine.SetTableCell(setting::kBackground, 1, 2, Colour{255, 0, 0});
  engine.EndTable();
  const FixedPitch measure;
  const Layout layout = LayOut(engine.EndDocument(), A4(Orientation::kPortrait, 1, 1), measure);
  const LaidOutPage& page = layout.pages[0];
  ASSERT_EQ(page.boxes.size(), 2u);
  EXPECT_DOUBLE_EQ(page.boxes[0].heightCm, page.boxes[1].heightCm);
  EXPECT_DOUBLE_EQ(page.boxes[0].heightCm, 3 * 0.5 + 2 * kCellPaddingCm);  // three lines
  EXPECT_EQ(page.boxes[1].fill, (Colour{255, 0, 0}));
  EXPECT_FALSE(page.boxes[0].fill.has_value());
  ASSERT_EQ(page.lines.size(), 4u);
  EXPECT_EQ(page.lines[0].text, "uno due");
  EXPECT_EQ(page.lines[1].text, "tre");
  EXPECT_EQ(page.lines[2].text, "quattro");
  EXPECT_EQ(page.lines[3].text, "1,00");
  EXPECT_EQ(page.lines[3].alignment, align::kLeft);
}

TEST(PageLayout, ACellTallerThanAPageGoesOnOverTheNextPagesWithEveryLine) {
  std::string notes;
  for (int line = 1; line <= 150; ++line) notes += "Nota " + std::to_string(line) + "\n";
  DocumentBuilder engine;
  engine.StartDocument();
  engine.StartTable();
  engine.SetTableTop("14.0cm");
  engine.SetTableCell(setting::kColumns, 1.0);
  engine.SetTableCell(setting::kRows, 2.0);
  engine.SetTableCell(setting::kColumnWidth, 1, 1, std::string("19.5cm"));
  engine.SetTableCell(setting::kText, 1, 1, std::string("Note personali"));
  engine.SetTableCell(setting::kText, 2, 1, notes);
  engine.EndTable();
  const FixedPitch measure;
  const Layout layout = LayOut(engine.EndDocument(), A4(Orientation::kPortrait, 1, 1), measure);
  // 0.5 cm a line at size 10: 27.7 cm hold 55 lines a page.
  ASSERT_EQ(layout.pages.size(), 4u);
  std::vector<std::string> placed;
  for (const LaidOutPage& page : layout.pages) {
    for (const PlacedText& line : page.lines) {
      EXPECT_LE(line.yCm + line.heightCm, layout.geometry.PrintableBottom() + 1e-9);
      if (line.text.starts_with("Nota ")) placed.push_back(line.text);
    }
    for (const PlacedBox& box : page.boxes) {
      EXPECT_LE(box.yCm + box.heightCm, layout.geometry.PrintableBottom() + 1e-9);
    }
  }
  ASSERT_EQ(placed.size(), 150u);
  EXPECT_EQ(placed.front(), "Nota 1");
  EXPECT_EQ(placed.back(), "Nota 150");
}

TEST(PageLayout, ALineTallerThanAPageStillEnds) {
  DocumentBuilder engine;
  engine.StartDocument();
  engine.StartTable();
  engine.SetTableCell(setting::kColumns, 1.0);
  engine.SetTableCell(setting::kRows, 1.0);
  engine.SetTableCell(setting::kFontSize, 800.0);  // 40 cm a line
  engine.SetTableCell(setting::kColumnWidth, 1, 1, std::string("19.5cm"));
  engine.SetTableCell(setting::kText, 1, 1, std::string("A\nB"));
  engine.EndTable();
  const FixedPitch measure;
  const Layout layout = LayOut(engine.EndDocument(), A4(Orientation::kPortrait, 1, 1), measure);
  EXPECT_EQ(layout.pages.size(), 2u);
}

}  // namespace
}  // namespace quarvel::print
