/*
 * Checks ValidateDate against a table of dd/mm/yyyy strings, and TodayText against the same
 * format, using a scripted platform to see what the user is shown. Each invalid date must produce
 * exactly one error message and one beep, and valid ones neither.
 */
#include "common/dates.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_platform.h"

namespace quarvel {
namespace {

TEST(ValidateDate, Table) {
  struct Case {
    const char* text;
    bool valid;
    const char* after;
  };
  // Years 1900 to 2050 pass, and leap years follow the century rule, so 2000 passes but 1900
  // fails; some invalid inputs come back emptied, others untouched.
  const Case cases[] = {
      {"29/02/2016", true, "29/02/2016"},
      {"29/02/2020", true, "29/02/2020"},
      {"29/02/2000", true, "29/02/2000"},
      {"31/12/2050", true, "31/12/2050"},
      {"01/01/1900", true, "01/01/1900"},
      {"29/02/2019", false, "29/02/2019"},
      {"29/02/1900", false, "29/02/1900"},
      {"31/04/2010", false, "31/04/2010"},
      {"31/11/2010", false, "31/11/2010"},
      {"30/02/2020", false, "30/02/2020"},
      {"01/01/1899", false, "01/01/1899"},
      {"01/01/2051", false, "01/01/2051"},
      {"00/01/2010", false, ""},
      {"32/01/2010", false, "32/01/2010"},
      {"10/13/2010", false, "10/13/2010"},
      {"10/00/2010", false, "10/00/2010"},
      {"__/__/____", false, ""},
      {"__/__/__", false, ""},
      {"1_/02/2010", false, "1_/02/2010"},
      {"1/2/2010", false, "1/2/2010"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    // A fresh platform per case keeps messages and beeps from earlier cases out of the counts.
    testing::ScriptedPlatform platform;
    std::string text = c.text;
    EXPECT_EQ(ValidateDate(text), c.valid) << c.text;
    EXPECT_EQ(text, c.after) << c.text;
    if (c.valid) {
      EXPECT_TRUE(platform.messages.empty());
      EXPECT_EQ(platform.beeps, 0);
    } else {
      EXPECT_EQ(
          platform.messages,
          (std::vector<testing::ShownMessage>{{"La data inserita non è valida", 48, "Errore"}}))
          << c.text;
      EXPECT_EQ(platform.beeps, 1);
    }
  }
}

TEST(Dates, TodayIsDayMonthYear) {
  const std::string today = TodayText();
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[2], '/');
  EXPECT_EQ(today[5], '/');
  // Today must also pass validation, so this needs the clock to be inside the accepted years.
  testing::ScriptedPlatform platform;
  std::string copy = today;
  EXPECT_TRUE(ValidateDate(copy));
}

}  // namespace
}  // namespace quarvel
