#include "app/password.h"

#include <gtest/gtest.h>

#include "common/app_state.h"
#include "store/archives.h"
#include "tests/support/faults.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"

namespace quarvel {
namespace {

using testing::ShownMessage;

TEST(PasswordScrambler, ShiftsEveryCodeByThree) {
  EXPECT_EQ(ScramblePassword("abc"), "def############");
  EXPECT_EQ(UnscramblePassword("def############"), "abc            ");
  EXPECT_EQ(ScramblePassword("ABCDEFGHIJKLMNO"), "DEFGHIJKLMNOPQR");
  EXPECT_EQ(UnscramblePassword(ScramblePassword("ABCDEFGHIJKLMNO")), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(ScramblePassword("a b"), "d#e############");
  EXPECT_EQ(ScramblePassword(""), std::string(15, '#'));
  // Single-byte codes beyond ASCII shift as well: "è" (232) becomes "ë" (235).
  EXPECT_EQ(ScramblePassword("\xC3\xA8"), "\xC3\xAB" + std::string(14, '#'));
  EXPECT_EQ(UnscramblePassword(ScramblePassword("perché")), "perché         ");
}

TEST(PasswordScrambler, OnlySingleByteCodesUpTo252CanBeScrambled) {
  EXPECT_TRUE(CanBeScrambled("Abc 123 àèìòù"));
  EXPECT_TRUE(CanBeScrambled("\xC3\xBC"));       // 252
  EXPECT_FALSE(CanBeScrambled("\xC3\xBD"));      // 253
  EXPECT_FALSE(CanBeScrambled("\xE2\x82\xAC"));  // the euro sign has no single byte here
  EXPECT_FALSE(CanBeScrambled("a\tb"));
}

TEST(PasswordScrambler, ComparisonIgnoresOuterBlanksButNotCase) {
  const std::string stored = ScramblePassword("Segreto");
  EXPECT_TRUE(PasswordMatches("Segreto", stored));
  EXPECT_TRUE(PasswordMatches("  Segreto ", stored));
  EXPECT_FALSE(PasswordMatches("segreto", stored));
  EXPECT_FALSE(PasswordMatches("Segreto1", stored));
}

TEST(Login, FiveHundredWrongEntriesAreToleratedTheNextEndsTheProgram) {
  testing::ScriptedPlatform platform;
  LoginAttempts login;
  const std::string stored = ScramblePassword("abc");
  for (int i = 1; i <= 500; ++i) {
    ASSERT_EQ(login.Submit("xyz", stored), LoginAttempts::Outcome::kRefusedClear) << i;
  }
  EXPECT_EQ(login.Submit("xyz", stored), LoginAttempts::Outcome::kEndProgram);
  EXPECT_EQ(platform.beeps, 501);
  EXPECT_TRUE(platform.messages.empty());  // a wrong password is never announced in words
}

TEST(Login, AcceptsTheRightPasswordAndAnEmptyEntryWithoutOne) {
  testing::ScriptedPlatform platform;
  LoginAttempts login;
  EXPECT_EQ(login.Submit(" abc ", ScramblePassword("abc")), LoginAttempts::Outcome::kAccepted);
  EXPECT_EQ(login.Submit("", ""), LoginAttempts::Outcome::kAccepted);
  EXPECT_EQ(login.Submit("x", ""), LoginAttempts::Outcome::kRefused);
  EXPECT_EQ(login.Submit("ABC", ScramblePassword("abc")), LoginAttempts::Outcome::kRefusedClear);
  EXPECT_EQ(login.WrongEntries(), 1);
}

TEST(PasswordChange, CurrentPasswordCheck) {
  testing::ScriptedPlatform platform;
  const std::string stored = ScramblePassword("abc");
  EXPECT_EQ(CheckCurrentPassword("", ""), CurrentPasswordCheck::kConfirmed);
  EXPECT_EQ(CheckCurrentPassword("x", ""), CurrentPasswordCheck::kRefused);
  EXPECT_EQ(CheckCurrentPassword("", stored), CurrentPasswordCheck::kNothing);
  EXPECT_EQ(CheckCurrentPassword("abd", stored), CurrentPasswordCheck::kRefused);
  EXPECT_EQ(CheckCurrentPassword("abc ", stored), CurrentPasswordCheck::kConfirmed);
  EXPECT_EQ(platform.beeps, 2);
}

class PasswordChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.InstallRegister();
    data_.AddCompany("002", "Rossi", ScramblePassword("vecchia"));
    State().CompanyCode = "002";
    GetRecord(State().Handles.Companies, kPrimaryIndex, kReadByKey, "002", State().CurrentCompany);
  }
  CompanyRecord Stored() {
    CompanyRecord company;
    GetRecord(State().Handles.Companies, kPrimaryIndex, kReadByKey, "002", company);
    return company;
  }
  testing::TestData data_;
  testing::ScriptedPlatform platform_;
};

TEST_F(PasswordChangeTest, NewPasswordIsStoredScrambledWithEveryOtherFieldKept) {
  ASSERT_TRUE(ChangePassword("nuova", "nuova"));
  const CompanyRecord company = Stored();
  EXPECT_EQ(company.Password, ScramblePassword("nuova"));
  EXPECT_EQ(company.Name, "Rossi");
  EXPECT_EQ(company.FirstYear, 2006);
  EXPECT_EQ(State().CurrentCompany.Password, company.Password);
  EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(PasswordChangeTest, ConfirmationDifferingByATrailingBlankIsRefused) {
  EXPECT_FALSE(ChangePassword("nuova", "nuova "));
  EXPECT_EQ(platform_.messages,
            (std::vector<ShownMessage>{
                {"La nuova password e la conferma password non sono uguali", 48, ""}}));
  EXPECT_EQ(platform_.beeps, 1);
  EXPECT_EQ(Stored().Password, ScramblePassword("vecchia"));
}

TEST_F(PasswordChangeTest, EmptyNewPasswordRemovesIt) {
  ASSERT_TRUE(ChangePassword("  ", "  "));
  EXPECT_EQ(Stored().Password, "");
  LoginAttempts login;
  EXPECT_EQ(login.Submit("", Stored().Password), LoginAttempts::Outcome::kAccepted);
}

TEST_F(PasswordChangeTest, AWriteRefusedByTheSystemKeepsTheOldPassword) {
  testing::ReadOnlyDirectory readOnly(data_.Prefix());
  const int result = testing::AsUnprivilegedUser([this] {
    if (ChangePassword("nuova", "nuova")) return 1;
    if (State().CurrentCompany.Password != ScramblePassword("vecchia")) return 2;
    if (platform_.messages.empty() ||
        platform_.messages.back().text.find("Posizione: 445\rMotivo: permesso negato") ==
            std::string::npos) {
      return 3;
    }
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Stored().Password, ScramblePassword("vecchia"));
}

}  // namespace
}  // namespace quarvel
