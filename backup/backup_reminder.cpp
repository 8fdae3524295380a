#include "backup/backup_reminder.h"

#include <chrono>

#include "common/dates.h"

namespace quarvel {
namespace {

// Days since the civil epoch of a valid "dd/mm/yyyy".
std::optional<int> DayNumber(const std::string& text) {
  if (!IsValidDate(text)) return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{year{std::stoi(text.substr(6, 4))},
                            month{static_cast<unsigned>(std::stoi(text.substr(3, 2)))},
                            day{static_cast<unsigned>(std::stoi(text.substr(0, 2)))}};
  return sys_days(date).time_since_epoch().count();
}

}  // namespace

std::string BackupDateFile(const std::string& dataDirectory) { return dataDirectory + "BK.DAT"; }

std::optional<std::string> BackupReminderQuestion(const std::optional<std::string>& lastBackup,
                                                  const std::string& today, int intervalDays) {
  const std::optional<int> last = lastBackup ? DayNumber(*lastBackup) : std::nullopt;
  if (!last)
    return std::string("Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?");
  const std::optional<int> now = DayNumber(today);
  if (!now || *now - *last < intervalDays) return std::nullopt;
  return "L'ultimo backup degli archivi è stato effettuato il " + *lastBackup +
         ". Effettuarlo ora?";
}

}  // namespace quarvel
