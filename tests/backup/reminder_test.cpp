#include <gtest/gtest.h>

#include "backup/backup.h"
#include "backup/backup_reminder.h"
#include "backup/cd_writer.h"

namespace quarvel {
namespace {

TEST(BackupReminder, AsksOnceTheIntervalHasPassedOrWhenNoBackupWasMade) {
  const std::string never = "Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?";
  struct Case {
    std::optional<std::string> last;
    int interval;
    std::optional<std::string> question;
  };
  for (const Case& c :
       {Case{"05/12/2026", 7,
             "L'ultimo backup degli archivi è stato effettuato il 05/12/2026. Effettuarlo ora?"},
        Case{"06/12/2026", 7, std::nullopt}, Case{"12/12/2026", 1, std::nullopt},
        Case{"11/12/2025", 365,
             "L'ultimo backup degli archivi è stato effettuato il 11/12/2025. Effettuarlo ora?"},
        Case{"20/12/2026", 7, std::nullopt},  // a date to come
        Case{std::nullopt, 7, never}, Case{"ieri", 7, never}, Case{"31/02/2026", 7, never}}) {
    SCOPED_TRACE(c.last.value_or("(nessun file)"));
    EXPECT_EQ(BackupReminderQuestion(c.last, "12/12/2026", c.interval), c.question);
  }
}

TEST(BackupName, RefusesTheCharactersAFileNameCannotCarryHere) {
  EXPECT_STREQ(BackupNameProblem(""), "Non è stato inserito il nome del file");
  for (const char* bad : {"Backup.zip", "a\"b", "a*", "a?", "a<", "a>", "a/b", "a|b"}) {
    SCOPED_TRACE(bad);
    EXPECT_STREQ(BackupNameProblem(bad),
                 "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . "
                 "* ? < > / | \"");
  }
  for (const char* good : {"Backup", "a\\b", "c:copia", "Copia dicembre"}) {
    EXPECT_EQ(BackupNameProblem(good), nullptr) << good;
  }
}

TEST(DiscSpeeds, GoDownByFourThenByHalves) {
  EXPECT_EQ(SpeedChoices(10), (std::vector<int>{10, 6, 2, 1}));
  EXPECT_EQ(SpeedChoices(4), (std::vector<int>{4, 2, 1}));
  EXPECT_EQ(SpeedChoices(24), (std::vector<int>{24, 20, 16, 12, 8, 4, 2, 1}));
  EXPECT_EQ(SpeedChoices(3), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(SpeedChoices(0), std::vector<int>{});
}

}  // namespace
}  // namespace quarvel
