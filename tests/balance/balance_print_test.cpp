#include "balance/balance_print.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

TEST(BalancePrint, TheCompanyThenItemsOneTo135WithTheYearOverTheAmounts) {
  BalanceAmounts amounts{};
  amounts[7] = FixedPoint4::FromRaw(12'345'000);  // 1.234,50
  ComputeTotals(amounts);
  const print::Document document = BuildBalancePrint("Officine Rossi", "2007", amounts);
  EXPECT_EQ(document.orientation, print::Orientation::kPortrait);
  ASSERT_EQ(document.blocks.size(), 2u);
  const auto& name = std::get<print::Paragraph>(document.blocks[0]);
  EXPECT_EQ(name.text, "Officine Rossi");
  EXPECT_EQ(name.font, (print::Font{"Courier New", 9, false}));

  const auto& table = std::get<print::Table>(document.blocks[1]);
  EXPECT_EQ(*table.topCm, 1.0);
  EXPECT_EQ(table.border, 7);
  EXPECT_EQ(table.columnWidthsCm, (std::vector<double>{16.8, 2.8}));
  ASSERT_EQ(table.rows.size(), 135u);
  const auto cell = [&table](int item, int column) { return table.rows[item - 1][column - 1]; };
  EXPECT_EQ(cell(1, 1).text, "STATO PATRIMONIALE");
  EXPECT_EQ(cell(1, 2).text, "2007");
  EXPECT_EQ(cell(1, 2).alignment, print::align::kCentre);
  EXPECT_EQ(cell(7, 2).text, "1.234,50");
  EXPECT_EQ(cell(7, 2).alignment, print::align::kRight);
  EXPECT_FALSE(cell(7, 2).bold);
  EXPECT_EQ(cell(4, 2).text, "1.234,50");  // a total, in bold
  EXPECT_TRUE(cell(4, 1).bold && cell(4, 2).bold);
  EXPECT_EQ(cell(2, 2).text, "");  // a heading has no amount
  EXPECT_EQ(cell(3, 2).text, "");  // nor a blank line
  EXPECT_EQ(cell(8, 2).text, "0,00");
  EXPECT_EQ(cell(134, 1).text, "= Risultato netto di esercizio");
  EXPECT_EQ(cell(135, 1).text, "");
  EXPECT_EQ(cell(100, 1).fontSize, 9);
  EXPECT_EQ(cell(100, 1).fontName, "Courier New");
}

}  // namespace
}  // namespace quarvel
