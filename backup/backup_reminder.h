#pragma once

#include <optional>
#include <string>

namespace quarvel {

// The file the date of the last successful backup is kept in.
std::string BackupDateFile(const std::string& dataDirectory);

// The question the exit asks about backups, or nullopt when none is due:
// `lastBackup` is the text of the date file (nullopt when there is none),
// `today` "dd/mm/yyyy", `intervalDays` the parameter.
std::optional<std::string> BackupReminderQuestion(const std::optional<std::string>& lastBackup,
                                                  const std::string& today, int intervalDays);

}  // namespace quarvel
