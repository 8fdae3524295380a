#include "cli/balance_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/temp_directory.h"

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
      {"7;99999999999999999\n",
       "Riga 1: importo troppo grande \"99999999999999999\": il massimo "
       "consentito è 549755813887.9999"},
      {"7;549755813888\n", "Riga 1: importo troppo grande"},
      {"# solo commenti\n\n", "il file non contiene nessuna riga voce;importo"},
      {"", "il file non contiene nessuna riga voce;importo"},
  };
  for (auto [text, error] : cases) {
    const BalanceFile file = Read(text);
    EXPECT_FALSE(file.amounts.has_value()) << text;
    EXPECT_EQ(file.error.rfind(error, 0), 0u) << text << " -> " << file.error;
  }
}

TEST(BalanceFile, TotalsBeyondWhatTheArchivesKeepAreRefused) {
  const BalanceFile largest = Read("7;549755813887,9999\n");
  ASSERT_TRUE(largest.amounts.has_value()) << largest.error;
  EXPECT_EQ((*largest.amounts)[4], FixedPoint4::LargestStorable());
  const BalanceFile file = Read("7;500000000000\n8;500000000000\n");
  EXPECT_FALSE(file.amounts.has_value());
  EXPECT_EQ(file.error, "i totali del bilancio superano il massimo consentito (549755813887.9999)");
}

TEST(BalanceFile, AByteOrderMarkIsPassedOverAndLongLinesAreQuotedShort) {
  const BalanceFile marked = Read(
      "\xEF\xBB\xBF"
      "7;10\n");
  ASSERT_TRUE(marked.amounts.has_value()) << marked.error;
  EXPECT_EQ((*marked.amounts)[7], FixedPoint4::FromRaw(100'000));

  const std::string longAmount(500, '9');
  const BalanceFile refused = Read("7;" + longAmount + "x\n");
  EXPECT_EQ(refused.error, "Riga 1: importo non valido \"" + std::string(80, '9') + "…\"");
}

TEST(BalanceFile, AFolderOrAMissingFileIsRefused) {
  testing::TempDirectory directory;
  EXPECT_EQ(ReadBalanceFileAt(directory.Path()).error, "è una cartella, non un file");
  EXPECT_EQ(ReadBalanceFileAt(directory.Prefix() + "nessuno.txt").error,
            "il file non esiste o non si può leggere");
}

}  // namespace
}  // namespace quarvel::cli
