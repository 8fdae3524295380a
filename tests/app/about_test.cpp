#include "app/about.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "common/app_state.h"
#include "tests/support/scripted_platform.h"

namespace quarvel {
namespace {

TEST(AboutLinks, OpenWithTheDesktopOrSayWhereToGo) {
  struct Case {
    void (*open)();
    std::string target;
    std::string message;
  };
  ResetState();
  State().ProgramDirectory = "/opt/quarvel";
  const Case cases[] = {
      {OpenHelp, "/opt/quarvel/quarvel.html",
       "Non è stato trovato un programma per aprire la guida. La guida è nel file:\r"
       "/opt/quarvel/quarvel.html"},
      {SendSupportMail, SupportMailLink(),
       "Non è stato trovato un programma di posta elettronica. Scrivete a:\r"
       "assistenza@quarvel.example"},
      {SendSuggestionMail, SuggestionMailLink(),
       "Non è stato trovato un programma di posta elettronica. Scrivete a:\r"
       "suggerimenti@quarvel.example"},
  };
  for (const Case& c : cases) {
    testing::ScriptedPlatform opens;
    c.open();
    EXPECT_EQ(opens.opened, std::vector<std::string>{c.target});
    EXPECT_TRUE(opens.messages.empty());

    testing::ScriptedPlatform cannot;
    cannot.canOpen = false;
    c.open();
    ASSERT_EQ(cannot.messages.size(), 1u) << c.target;
    EXPECT_EQ(cannot.messages[0].text, c.message);
  }
  ResetState();
}

}  // namespace
}  // namespace quarvel
