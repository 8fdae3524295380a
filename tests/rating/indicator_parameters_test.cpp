#include "rating/indicator_parameters.h"

#include <gtest/gtest.h>

#include "common/app_state.h"
#include "store/archives.h"
#include "store/company_creation.h"
#include "tests/support/faults.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"

namespace quarvel {
namespace {

using testing::ShownMessage;

FixedPoint4 Fixed(double value) { return *FixedPoint4::FromDouble(value); }

TEST(DefaultIndicatorSet, FifteenIncludedIndicatorsWhoseWeightsAddUpToOne) {
  const IndicatorRecord set = DefaultIndicatorSet();
  EXPECT_EQ(set.FormulaText[7],
            "(Patrimonio Netto+Passività consolidate) / (Attività immobilizzate+ Disponibilità)");
  EXPECT_EQ(set.Description[14], "Tasso di rotazione delle scorte");
  EXPECT_EQ(set.StandardValue[2], 0.33);
  EXPECT_EQ(set.Weight[1], 0.10);
  EXPECT_TRUE(set.FormulaText[0].empty());
  EXPECT_TRUE(set.FormulaText[16].empty());
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(set.Included[i], 1) << i;
  EXPECT_EQ(WeightSum(RowsOf(set)), FixedPoint4::FromRaw(10'000));
}

class IndicatorParameters : public ::testing::Test {
 protected:
  void SetUp() override {
    State().CompanyCode = "002";
    CreateCompanyArchives("002", 2006, "2006", false);
  }

  IndicatorRecord Stored() {
    IndicatorRecord set;
    LoadIndicatorSet(set);
    return set;
  }

  // Three included rows with these weights, every other row excluded.
  static IndicatorRows ThreeRows(double a, double b, double c) {
    IndicatorRows rows;
    const double weights[] = {a, b, c};
    for (int i = 1; i <= 3; ++i) rows[i] = {Fixed(1.5), Fixed(weights[i - 1]), true};
    return rows;
  }

  testing::TestData data_;
  testing::ScriptedPlatform platform_;
};

TEST_F(IndicatorParameters, WeightsMustAddUpToExactlyOneAtFourDecimals) {
  EXPECT_FALSE(StoreIndicatorSet(ThreeRows(0.3333, 0.3333, 0.3333)));
  EXPECT_EQ(
      platform_.messages,
      (std::vector<ShownMessage>{{"La somma dei coefficienti deve essere uguale ad 1", 48, ""}}));
  EXPECT_EQ(platform_.beeps, 1);
  EXPECT_EQ(Stored().Weight[1], 0.10);  // nothing written

  platform_.messages.clear();
  EXPECT_TRUE(StoreIndicatorSet(ThreeRows(0.3333, 0.3333, 0.3334)));
  EXPECT_TRUE(platform_.messages.empty());
  const IndicatorRecord stored = Stored();
  EXPECT_EQ(stored.Weight[3], 0.3334);
  EXPECT_EQ(stored.StandardValue[1], 1.5);
  EXPECT_EQ(stored.Included[3], 1);
  // An excluded row is stored as 0, 0 and not included; the texts stay.
  EXPECT_EQ(stored.Included[4], 0);
  EXPECT_EQ(stored.StandardValue[4], 0);
  EXPECT_EQ(stored.Weight[4], 0);
  EXPECT_EQ(stored.FormulaText[4], DefaultIndicatorSet().FormulaText[4]);
}

TEST_F(IndicatorParameters, ChecksComeInTheirOrder) {
  IndicatorRows rows = ThreeRows(0.5, 0.3, 0.3);
  rows[2].standardValue = FixedPoint4();
  EXPECT_FALSE(StoreIndicatorSet(rows));  // a wrong sum hides the missing value
  rows[3].weight = Fixed(0.2);
  EXPECT_FALSE(StoreIndicatorSet(rows));
  rows[2].standardValue = Fixed(2);
  rows[1].weight = FixedPoint4();
  rows[3].weight = Fixed(0.7);
  EXPECT_FALSE(StoreIndicatorSet(rows));
  EXPECT_EQ(platform_.messages, (std::vector<ShownMessage>{
                                    {"La somma dei coefficienti deve essere uguale ad 1", 48, ""},
                                    {"Non è stato inserito un valore", 48, ""},
                                    {"Non è stato inserito un coefficiente", 48, ""}}));
  EXPECT_EQ(platform_.beeps, 1);
}

TEST_F(IndicatorParameters, TickingARowBackRestoresTheStoredValues) {
  const IndicatorRecord stored = Stored();
  const IndicatorRow cleared = RowAfterTick(stored, 5, false);
  EXPECT_FALSE(cleared.included);
  EXPECT_TRUE(cleared.weight.IsZero());
  const IndicatorRow ticked = RowAfterTick(stored, 5, true);
  EXPECT_EQ(ticked.standardValue, Fixed(1.5));
  EXPECT_EQ(ticked.weight, Fixed(0.07));

  IndicatorRecord partly = stored;
  partly.Included[9] = 0;
  const IndicatorRows rows = RowsOf(partly);
  EXPECT_TRUE(rows[9].standardValue.IsZero());
  EXPECT_EQ(rows[8].standardValue, Fixed(0.5));
}

// True when one of the messages holds `text`.
bool Shown(const std::vector<ShownMessage>& messages, const std::string& text) {
  for (const ShownMessage& message : messages) {
    if (message.text.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST_F(IndicatorParameters, AWriteRefusedByTheSystemIsReportedAndNotTakenAsStored) {
  testing::ReadOnlyDirectory readOnly(data_.Prefix());
  const int result = testing::AsUnprivilegedUser([this] {
    if (StoreIndicatorSet(ThreeRows(0.3333, 0.3333, 0.3334))) return 1;
    if (!Shown(platform_.messages, "Posizione: 2385")) return 2;
    if (!Shown(platform_.messages, "Motivo: ")) return 3;
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Stored().Weight[1], 0.10);
}

TEST_F(IndicatorParameters, ADamagedSetIsSaidToBeDamagedAndNothingIsWritten) {
  testing::DamageStoredRecord(DataFileName(CompanyArchiveName(archive_stem::kIndicators)), "1");
  IndicatorRecord set;
  EXPECT_FALSE(LoadIndicatorSet(set));
  EXPECT_EQ(set, IndicatorRecord{});
  EXPECT_TRUE(Shown(platform_.messages, "RECORD DANNEGGIATO"));
  EXPECT_TRUE(Shown(platform_.messages, "Errore: 17"));

  platform_.messages.clear();
  EXPECT_FALSE(StoreIndicatorSet(ThreeRows(0.3333, 0.3333, 0.3334)));
  EXPECT_TRUE(Shown(platform_.messages, "Posizione: 2384"));
  EXPECT_FALSE(LoadIndicatorSet(set));  // still the damaged record: no empty texts written over it
}

TEST_F(IndicatorParameters, AMissingArchiveStoresNothing) {
  ASSERT_EQ(TheRecordStore().VmxKill(CompanyArchiveName(archive_stem::kIndicators)), 0);
  EXPECT_FALSE(StoreIndicatorSet(ThreeRows(0.3333, 0.3333, 0.3334)));
  EXPECT_TRUE(Shown(platform_.messages, "Errore: 3\rOperazione: apertura file"));
}

}  // namespace
}  // namespace quarvel
