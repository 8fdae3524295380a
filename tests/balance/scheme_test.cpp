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
  const std::pair<int, int> entered[] = {{97, 1000}, {98, 100}, {99, 50},  {104, 300}, {105, 20},
                                         {106, 10},  {112, 200}, {115, 40}, {121, 5},   {122, 3},
                                         {125, 2},   {126, 30},  {129, 1},  {130, 4},   {133, 60}};
  for (auto [item, units] : entered) amounts[item] = Units(units);
  ASSERT_TRUE(ComputeTotals(amounts));
  const std::pair<int, int> expected[] = {{102, 1050}, {110, 760}, {113, 560}, {119, 520},
                                          {123, 522},  {127, 494}, {131, 491}, {134, 431}};
  for (auto [item, units] : expected) EXPECT_EQ(amounts[item], Units(units)) << item;
}

TEST(ComputeTotals, AssetGroupsAndLiabilityMirrors) {
  BalanceAmounts amounts{};
  amounts[7] = Units(1000);
  amounts[12] = Units(200);
  amounts[20] = Units(30);
  amounts[32] = Units(400);
  amounts[43] = Units(50);
  amounts[52] = Units(6);
  amounts[62] = Units(70);
  amounts[75] = Units(80);
  ASSERT_TRUE(ComputeTotals(amounts));
  EXPECT_EQ(amounts[6], Units(1000));
  EXPECT_EQ(amounts[4], Units(1230));
  EXPECT_EQ(amounts[26], Units(456));
  EXPECT_EQ(amounts[57], amounts[59]);
  EXPECT_EQ(amounts[57], Units(70));
  EXPECT_EQ(amounts[71], amounts[73]);
  EXPECT_EQ(amounts[71], Units(80));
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
