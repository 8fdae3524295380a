#include "store/record.h"

#include <gtest/gtest.h>

#include "store/records.h"
#include "store/typed_record.h"

namespace quarvel {
namespace {

TEST(Layout, ParsesEveryFieldCode) {
  const auto layout = Layout::Parse("x40$,%,&,#,A151#,A31$,A6%");
  ASSERT_TRUE(layout.has_value());
  EXPECT_EQ(layout->secondaryKeyWidth, 40);
  const std::vector<FieldSpec> expected = {
      {FieldCode::kText, 0},   {FieldCode::kInt16, 0},    {FieldCode::kInt32, 0},
      {FieldCode::kDouble, 0}, {FieldCode::kDouble, 151}, {FieldCode::kText, 31},
      {FieldCode::kInt16, 6},
  };
  EXPECT_EQ(layout->fields, expected);
}

TEST(Layout, RefusesMalformedTexts) {
  for (const char* text :
       {"", "$,", ",$", "?", "A#", "A0#", "A12", "x$", "x0$", "x40%,$", "A151#x", "%%"}) {
    EXPECT_FALSE(Layout::Parse(text).has_value()) << text;
  }
}

TEST(RecordEncoding, RoundTripsAndNoticesDamage) {
  const Layout layout = *Layout::Parse("$,%,&,#,A3$,A2#");
  const Record record{
      layout.text,
      {std::string("Società"), std::int16_t{-7}, std::int32_t{70000}, 1.25,
       std::vector<std::string>{"", "a,b", "\"q\""}, std::vector<double>{0.5, -1e300}}};
  ASSERT_TRUE(FitsLayout(layout, record));
  const std::string bytes = EncodeRecord(record);
  EXPECT_EQ(DecodeRecord(layout, bytes), record);

  for (std::size_t at : {std::size_t{0}, bytes.size() / 2, bytes.size() - 1}) {
    std::string damaged = bytes;
    damaged[at] ^= 0x40;
    EXPECT_FALSE(DecodeRecord(layout, damaged).has_value()) << at;
  }
  EXPECT_FALSE(DecodeRecord(layout, bytes.substr(0, bytes.size() - 1)).has_value());
  EXPECT_FALSE(DecodeRecord(layout, "").has_value());
}

TEST(RecordEncoding, FitsLayoutChecksTypesAndArrayLengths) {
  const Layout layout = *Layout::Parse("%,A2#");
  EXPECT_TRUE(FitsLayout(layout, {"%,A2#", {std::int16_t{1}, std::vector<double>{1, 2}}}));
  EXPECT_FALSE(FitsLayout(layout, {"%,A2#", {std::int32_t{1}, std::vector<double>{1, 2}}}));
  EXPECT_FALSE(FitsLayout(layout, {"%,A2#", {std::int16_t{1}, std::vector<double>{1}}}));
  EXPECT_FALSE(FitsLayout(layout, {"%,A2#", {std::int16_t{1}}}));
  EXPECT_FALSE(FitsLayout(layout, {"%,A3#", {std::int16_t{1}, std::vector<double>{1, 2}}}));
}

// Every typed record must produce exactly the fields its layout text lists.
template <typename T>
void ExpectTypedRecordFitsItsLayout() {
  const auto layout = Layout::Parse(T::kLayout);
  ASSERT_TRUE(layout.has_value()) << T::kLayout;
  EXPECT_TRUE(FitsLayout(*layout, ToRecord(T{}))) << T::kLayout;
}

TEST(TypedRecords, EachFollowsItsLayoutText) {
  ExpectTypedRecordFitsItsLayout<CompanyRecord>();
  ExpectTypedRecordFitsItsLayout<ParamRecord>();
  ExpectTypedRecordFitsItsLayout<BalanceRecord>();
  ExpectTypedRecordFitsItsLayout<SimulationRecord>();
  ExpectTypedRecordFitsItsLayout<IndicatorRecord>();
  ExpectTypedRecordFitsItsLayout<NotesParamRecord>();
  ExpectTypedRecordFitsItsLayout<NoteRecord>();
  EXPECT_EQ(Layout::Parse(ParamRecord::kLayout)->fields.size(), 42u);
  EXPECT_EQ(Layout::Parse(SimulationRecord::kLayout)->fields.size(), 25u);
  EXPECT_EQ(Layout::Parse(IndicatorRecord::kLayout)->fields.size(), 11u);
}

TEST(TypedRecords, FromRecordRefusesAnotherLayout) {
  CompanyRecord company;
  company.Name = "untouched";
  EXPECT_FALSE(FromRecord(ToRecord(NoteRecord{}), company));
  EXPECT_EQ(company.Name, "untouched");
}

}  // namespace
}  // namespace quarvel
