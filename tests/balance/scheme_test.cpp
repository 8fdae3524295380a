#include "balance/scheme.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace quarvel {
namespace {

FixedPoint4 Units(std::int64_t units) { return FixedPoint4::FromRaw(units * FixedPoint4::kScale); }

TEST(BalanceScheme, LabelsAndKinds) {
  const BalanceSchemeTables& scheme = LoadBalanceScheme();
  EXPECT_EQ(scheme.SchemeLabels[4], "ATTIVITÀ CORRENTI");
  EXPECT_EQ(scheme.SchemeLabels[93], "Utile d'esercizio (Perdita d'esercizio)");
  EXPECT_EQ(scheme.SchemeLabels[121],
            "+ Proventi patrimoniali [proventi da investimenti in immobili civili (affitti "
            "attivi),  titoli (interessi attivi) e partecipazioni (dividendi); ...]");
  EXPECT_EQ(scheme.SchemeLabels[134], "= Risultato netto di esercizio");
  EXPECT_TRUE(scheme.SchemeLabels[3].empty());
  EXPECT_TRUE(scheme.SchemeLabels[150].empty());

  int entries = 0, totals = 0, headings = 0;
  for (int item = 1; item <= 150; ++item) {
    switch (KindOfItem(item)) {
      case ItemKind::kEntry:
        ++entries;
        EXPECT_FALSE(scheme.ReadOnly[item]) << item;
        break;
      case ItemKind::kTotal:
        ++totals;
        EXPECT_TRUE(scheme.Computed[item] && scheme.Emphasised[item] && scheme.ReadOnly[item]);
        break;
      case ItemKind::kHeading:
        ++headings;
        EXPECT_TRUE(scheme.Emphasised[item] && scheme.ReadOnly[item] && !scheme.Computed[item]);
        break;
      case ItemKind::kBlank:
        EXPECT_TRUE(scheme.ReadOnly[item] && !scheme.Emphasised[item]) << item;
        break;
    }
  }
  EXPECT_EQ(totals, 21);
  EXPECT_EQ(headings, 5);
  EXPECT_EQ(entries, 83);
  for (int item : {83, 84, 85, 135, 150}) EXPECT_TRUE(scheme.ReadOnly[item]) << item;
}

TEST(ComputeTotals, NetWorthFromItsItemsOnly) {
  BalanceAmounts amounts{};
  amounts[93] = Units(-500);
  amounts[86] = Units(1000);
  ASSERT_TRUE(ComputeTotals(amounts));
  EXPECT_EQ(amounts[82], Units(500));
  for (int item : {4, 6, 26, 57, 71, 102, 134}) EXPECT_TRUE(amounts[item].IsZero()) << item;
}

TEST(ComputeTotals, IncomeStatementChain) {
  BalanceAmounts amounts{};
  const std::pair<int, int> entered[] = {{97, 1000}, {98, 100},  {99, 50},  {104, 300}, {105, 20},
                                         {106, 10},  {112, 200}, {115, 40}, {121, 5},   {122, 3},
                                         {125, 2},   {126, 30},  {129, 1},  {130, 4},   {133, 60}};
  for (auto [item, units] : entered) amounts[item] = Units(units);
  ASSERT_TRUE(ComputeTotals(amounts));
  const std::pair<int, int> expected[] = {{102, 1050}, {110, 760}, {113, 560}, {119, 520},
                                          {123, 522},  {127, 494}, {131, 491}, {134, 431}};
  for (auto [item, units] : expected) EXPECT_EQ(amounts[item], Units(units)) << item;
}

// Every entry item holds its own number in units, so that leaving out or
// mis-signing any term of any total changes that total. The expectations are
// the scheme's formulas worked out on paper.
TEST(ComputeTotals, EveryTotalOfASheetWithEveryItemFilled) {
  BalanceAmounts amounts{};
  for (int item = 1; item <= kLastBalanceItem; ++item) {
    if (KindOfItem(item) == ItemKind::kEntry) amounts[item] = Units(item);
  }
  ASSERT_TRUE(ComputeTotals(amounts));
  const std::pair<int, int> expected[] = {
      {6, 24},      // 7 + 8 + 9
      {11, 87},     // 12 + ... + 17
      {19, 110},    // 20 + ... + 24
      {4, 221},     // 6 + 11 + 19
      {28, 297},    // 29 + ... + 37
      {39, 301},    // 40 + ... + 46
      {48, 255},    // 49 + ... + 53
      {26, 853},    // 28 + 39 + 48
      {59, 645},    // 60 + ... + 69
      {57, 645},    // 59
      {73, 539},    // 74 + ... + 80
      {71, 539},    // 73
      {82, 716},    // 86 + ... + 93
      {102, 297},   // 97 + 98 - 99 + 100 + 101
      {110, -132},  // 102 - 104 + 105 - 106 - 107 - 108 - 109
      {113, -244},  // 110 - 112
      {119, -710},  // 113 - 115 - 116 - 117 - 118
      {123, -711},  // 119 + 121 - 122
      {127, -712},  // 123 + 125 - 126
      {131, -713},  // 127 + 129 - 130
      {134, -846},  // 131 - 133
  };
  for (auto [item, units] : expected) EXPECT_EQ(amounts[item], Units(units)) << item;
  for (int item = 1; item <= kLastBalanceItem; ++item) {
    const ItemKind kind = KindOfItem(item);
    if (kind == ItemKind::kHeading || kind == ItemKind::kBlank) {
      EXPECT_TRUE(amounts[item].IsZero()) << item;
    }
  }
}

TEST(ComputeTotals, ASumBeyondTheRangeIsReportedAndLeavesThatTotal) {
  BalanceAmounts amounts{};
  amounts[7] = FixedPoint4::FromRaw(std::numeric_limits<std::int64_t>::max());
  amounts[8] = Units(1);
  amounts[12] = Units(5);
  EXPECT_FALSE(ComputeTotals(amounts));
  EXPECT_TRUE(amounts[6].IsZero());
  EXPECT_EQ(amounts[11], Units(5));
}

TEST(BalanceScheme, RecordConversionRoundTrips) {
  BalanceAmounts amounts{};
  amounts[7] = FixedPoint4::FromRaw(12'345'678);
  amounts[150] = FixedPoint4::FromRaw(-1);
  // Near the largest amount, where the product by 10,000 lands on a half.
  amounts[8] = FixedPoint4::FromRaw(4'253'608'691'488'931);
  amounts[9] = FixedPoint4::LargestStorable();
  BalanceRecord record;
  AmountsToRecord(amounts, record);
  BalanceAmounts back{};
  ASSERT_TRUE(AmountsFromRecord(record, back));
  EXPECT_EQ(back, amounts);
  record.Amounts[9] = 1e300;
  EXPECT_FALSE(AmountsFromRecord(record, back));
  EXPECT_TRUE(back[9].IsZero());
}

}  // namespace
}  // namespace quarvel
