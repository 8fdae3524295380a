#include "cli/cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/invocation.h"
#include "tests/support/temp_directory.h"

namespace quarvel::cli {
namespace {

// One run of the command line on a directory of its own.
class CommandLine : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--data", directory_.Path()});
    out_.str("");
    err_.str("");
    return RunCli(arguments, out_, err_);
  }

  testing::TempDirectory directory_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CommandLine, WrongUsageExitsTwoWithTheUsage) {
  EXPECT_EQ(Run({}), kExitUsage);
  EXPECT_NE(err_.str().find("Uso:"), std::string::npos);
  EXPECT_EQ(Run({"--year"}), kExitUsage);
  EXPECT_EQ(Run({"frobnicate"}), kExitUsage);
  EXPECT_EQ(Run({"rate", "001", "--colour", "red"}), kExitUsage);
}

TEST_F(CommandLine, NothingWorksBeforeSetup) {
  EXPECT_EQ(Run({"company", "list"}), kExitRefused);
  EXPECT_NE(err_.str().find("setup"), std::string::npos);
}

TEST_F(CommandLine, CompanyAddChecksAsTheScreenDoes) {
  ASSERT_EQ(Run({"setup"}), kExitOk);
  EXPECT_EQ(Run({"company", "add", "Nuova"}), kExitUsage);  // no --year
  EXPECT_EQ(Run({"company", "add", "Nuova", "--year", "1999"}), kExitRefused);
  EXPECT_EQ(err_.str(), "L'anno non può essere inferiore al 2000\n");
  EXPECT_EQ(Run({"company", "add", "Azienda di prova", "--year", "2006"}), kExitRefused);
  EXPECT_EQ(err_.str(), "Archivi già creati con lo stessa intestazione\n");
  ASSERT_EQ(Run({"company", "add", "Nuova, \"la\" S.r.l.", "--year", "2010"}), kExitOk);
  EXPECT_EQ(out_.str(), "002\n");
  ASSERT_EQ(Run({"company", "list", "--json"}), kExitOk);
  EXPECT_EQ(out_.str(),
            "[{\"code\":\"001\",\"name\":\"Azienda di prova\"},"
            "{\"code\":\"002\",\"name\":\"Nuova, \\\"la\\\" S.r.l.\"}]\n");
}

TEST_F(CommandLine, RatingChecksComeFromTheRatingItself) {
  ASSERT_EQ(Run({"setup"}), kExitOk);
  EXPECT_EQ(Run({"rate", "001", "--year", "2008", "--previous", "3"}), kExitUsage);
  EXPECT_EQ(Run({"rate", "001", "--year", "2008", "--following", "1", "--weighted", "0.5"}),
            kExitUsage);
  EXPECT_EQ(Run({"rate", "001", "--year", "2030"}), kExitRefused);  // no balance sheet: all zero
  EXPECT_EQ(err_.str(), "Non è stato inserito nessun importo\n");
  EXPECT_EQ(Run({"rate", "001", "--year", "2008", "--previous", "1", "--weighted", "0.5,0.4"}),
            kExitRefused);
  EXPECT_NE(err_.str().find("media anni ponderata"), std::string::npos);
  ASSERT_EQ(Run({"rate", "001", "--year", "2008", "--previous", "1", "--weighted", "0.5,0.5"}),
            kExitOk);
  EXPECT_NE(out_.str().find("Classe: "), std::string::npos);
}

TEST(Invocation, SplitsWordsOptionsAndFlags) {
  std::string error;
  const auto invocation =
      ParseInvocation({"rate", "001", "--year", "2007", "--json", "--previous", "1"}, error);
  ASSERT_TRUE(invocation.has_value());
  EXPECT_EQ(invocation->words, (std::vector<std::string>{"rate", "001"}));
  EXPECT_EQ(invocation->Option("--year"), "2007");
  EXPECT_TRUE(invocation->Flag("--json"));
  EXPECT_FALSE(ParseInvocation({"rate", "--year"}, error).has_value());
  EXPECT_EQ(error, "manca il valore dell'opzione --year");
}

}  // namespace
}  // namespace quarvel::cli
