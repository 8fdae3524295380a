#include "balance/balance_print.h"

#include "common/number_format.h"

namespace quarvel {
namespace {

constexpr int kPrintedItems = 135;

}  // namespace

print::Document BuildBalancePrint(const std::string& companyName, const std::string& year,
                                  const BalanceAmounts& amounts) {
  using print::setting::kAlignment;
  using print::setting::kBold;
  using print::setting::kColumnWidth;
  using print::setting::kText;
  const BalanceSchemeTables& scheme = LoadBalanceScheme();
  print::DocumentBuilder engine;
  engine.SetOrientation(print::Orientation::kPortrait);
  engine.StartDocument();
  engine.SetFont("Courier New", 9);
  engine.PrintParagraph(companyName);

  engine.StartTable();
  engine.SetTableTop("1.0cm");
  engine.SetTableCell(print::setting::kIndent, std::string("0.0cm"));
  engine.SetTableCell(print::setting::kColumns, 2.0);
  engine.SetTableCell(print::setting::kRows, static_cast<double>(kPrintedItems));
  engine.SetTableCell(print::setting::kFontSize, 9.0);
  engine.SetTableBorder(7);
  engine.SetTableCell(kColumnWidth, 1, 1, std::string("16.8cm"));
  engine.SetTableCell(kColumnWidth, 1, 2, std::string("2.8cm"));
  engine.SetTableCell(kAlignment, 1, 1, kPrintedItems, 1, double{print::align::kLeft});
  engine.SetTableCell(kAlignment, 1, 2, kPrintedItems, 2, double{print::align::kRight});
  engine.SetTableCell(kAlignment, 1, 2, double{print::align::kCentre});
  // Item 1 is a heading: its amount cell carries the year.
  engine.SetTableCell(kText, 1, 2, year);
  for (int item = 1; item <= kPrintedItems; ++item) {
    engine.SetTableCell(kText, item, 1, scheme.SchemeLabels[item]);
    const ItemKind kind = KindOfItem(item);
    if (kind == ItemKind::kEntry || kind == ItemKind::kTotal) {
      engine.SetTableCell(kText, item, 2, FormatAmount(amounts[item]));
    }
    if (kind == ItemKind::kTotal) engine.SetTableCell(kBold, item, 1, item, 2, 1.0);
  }
  engine.EndTable();
  return engine.EndDocument();
}

}  // namespace quarvel
