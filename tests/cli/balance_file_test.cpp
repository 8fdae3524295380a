#include "cli/balance_file.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quarvel::cli {
namespace {

BalanceFile Read(const std::string& text) {
  std::istringstream in(text);
  return ReadBalanceFile(in);
}

TEST(BalanceFile, EntryItemsWithCommaOrPointAndCommentsAndBlankLines) {
  const BalanceFile file = Read("# commento\n\n7;1000,5\r\n 8 ; -20.25 \n86;+300\n");
  ASSERT_TRUE(file.amounts.has_value()) << file.error;
  EXPECT_EQ((*file.amounts)[7], FixedPoint4::FromRaw(10'005'000));
  EXPECT_EQ((*file.amounts)[8], FixedPoint4::FromRaw(-202'500));
  EXPECT_EQ((*file.amounts)[6], FixedPoint4::FromRaw(9'802'500));  // totals computed
  EXPECT_EQ((*file.amounts)[82], FixedPoint4::FromRaw(3'000'000));
}

TEST(BalanceFile, RefusesTheWholeFileAtTheFirstBadLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"7;1\n4;5\n", "Riga 2: la voce 4 non si inserisce: è un totale, un titolo o una riga vuota"},
      {"1;5\n", "Riga 1: la voce 1 non si inserisce"},
      {"3;5\n", "Riga 1: la voce 3 non si inserisce"},
      {"140;5\n", "Riga 1: la voce 140 non si inserisce"},
      {"7;1\n#\n7;2\n", "Riga 3: la voce 7 è già indicata alla riga 1"},
      {"0;1\n", "Riga 1: voce inesistente \"0\""},
      {"151;1\n", "Riga 1: voce inesistente \"151\""},
      {"x;1\n", "Riga 1: voce inesistente \"x\""},
      {"7;1.000,5\n", "Riga 1: importo non valido \"1.000,5\""},
      {"7;\n", "Riga 1: importo non valido \"\""},
      {"7;abc\n", "Riga 1: importo non valido \"abc\""},
      {"7 1000\n", "Riga 1: formato non valido"},
      {"7;99999999999999999\n", "Riga 1: importo non valido"},
  };
  for (auto [text, error] : cases) {
    const BalanceFile file = Read(text);
    EXPECT_FALSE(file.amounts.has_value()) << text;
    EXPECT_EQ(file.error.rfind(error, 0), 0u) << text << " -> " << file.error;
  }
}

TEST(BalanceFile, TotalsBeyondTheRangeAreRefused) {
  const BalanceFile file = Read("7;900000000000000\n8;900000000000000\n");
  EXPECT_FALSE(file.amounts.has_value());
  EXPECT_NE(file.error.find("totali"), std::string::npos);
}

}  // namespace
}  // namespace quarvel::cli
