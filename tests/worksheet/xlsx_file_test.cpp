#include "worksheet/xlsx_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_directory.h"
#include "worksheet/spreadsheet_reader.h"

namespace quarvel {
namespace {

TEST(XlsxFile, ASheetWithFormulasFillsAndBordersComesBackAsWritten) {
  Sheet sheet;
  sheet.name = "Conti";
  sheet.SetText(1, 1, "Voce");
  sheet.SetNumber(2, 2, 10.5);
  sheet.SetNumber(3, 2, 4);
  sheet.AutoSum({2, 2, 3, 2});
  CellFormat& title = sheet.Format(1, 1);
  title.font = "Courier New";
  title.size = 12;
  title.bold = title.italic = true;
  title.fill = 0xFFC080;
  title.alignment = HorizontalAlignment::kCentre;
  title.bottom = line::kDouble;
  title.left = line::kMedium;
  sheet.Format(4, 2).top = line::kThin;
  sheet.SetColumnWidth(1, 30);
  const testing::TempDirectory folder;
  const std::string path = folder.Prefix() + "conti.xlsx";
  std::string error;
  ASSERT_TRUE(WriteXlsx(sheet, path, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path + ".parziale"));

  Sheet back;
  ASSERT_TRUE(ReadSpreadsheet(path, back, error)) << error;
  EXPECT_EQ(back.name, "Conti");
  EXPECT_EQ(back.Find(1, 1)->input, "Voce");
  EXPECT_EQ(back.Find(1, 1)->format, title);
  EXPECT_EQ(back.Value(2, 2).number, 10.5);
  EXPECT_EQ(back.Find(4, 2)->input, "=SUM(B2:B3)");
  EXPECT_EQ(back.Value(4, 2).number, 14.5);
  EXPECT_EQ(back.Find(4, 2)->format.top, line::kThin);
  EXPECT_NEAR(back.ColumnWidth(1), 30, 1);
  // The computed value is in the file itself, for programs that do not compute.
  const std::string shows =
      "unzip -p '" + path + "' xl/worksheets/sheet1.xml | grep -q '<v>14.5</v>'";
  EXPECT_EQ(std::system(shows.c_str()), 0);
}

TEST(XlsxFile, ACellTheFormatCannotHoldLeavesNoFile) {
  Sheet sheet;
  sheet.SetText(1, 1, std::string(40000, 'x'));  // beyond a cell's 32767 characters
  const testing::TempDirectory folder;
  std::string error;
  EXPECT_FALSE(WriteXlsx(sheet, folder.Prefix() + "lungo.xlsx", error));
  EXPECT_FALSE(std::filesystem::exists(folder.Prefix() + "lungo.xlsx"));
  EXPECT_NE(error.find("cella"), std::string::npos);
}

TEST(XlsxFile, ASheetSpreadToTheFarCornerIsRefused) {
  Sheet sheet;
  sheet.SetText(1, 1, "inizio");
  sheet.SetText(100000, 100, "fine");
  const testing::TempDirectory folder;
  std::string error;
  ASSERT_TRUE(WriteXlsx(sheet, folder.Prefix() + "esteso.xlsx", error)) << error;
  Sheet read;
  EXPECT_FALSE(ReadSpreadsheet(folder.Prefix() + "esteso.xlsx", read, error));
  EXPECT_NE(error.find("troppo esteso"), std::string::npos);
}

TEST(XlsxFile, AFolderThatDoesNotExistIsSaid) {
  std::string error;
  EXPECT_FALSE(WriteXlsx(Sheet{}, "/nessuna/cartella/foglio.xlsx", error));
  EXPECT_NE(error.find("foglio.xlsx"), std::string::npos);
  Sheet untouched;
  untouched.SetText(1, 1, "resta");
  EXPECT_FALSE(ReadSpreadsheet("/nessuna/cartella/foglio.xlsx", untouched, error));
  EXPECT_EQ(untouched.Find(1, 1)->input, "resta");
}

}  // namespace
}  // namespace quarvel
