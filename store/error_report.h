#pragma once

#include <cstdint>
#include <string>

#include "store/record_store.h"

namespace quarvel {

// What a failed archive operation was doing (first code of ReportArchiveError).
namespace archive_operation {
constexpr int kCreate = 1;
constexpr int kOpen = 2;
constexpr int kClose = 3;
constexpr int kWrite = 4;
constexpr int kRead = 5;
constexpr int kDeleteRecord = 6;
constexpr int kDeleteArchive = 7;
}  // namespace archive_operation

// Which archive it was working on (second code of ReportArchiveError).
namespace archive_code {
constexpr int kNone = 1;  // the register initialisation names no archive
constexpr int kCompanies = 3;
constexpr int kProgressives = 4;
constexpr int kAgenda = 21;
constexpr int kParams = 22;
constexpr int kBalances = 40;
constexpr int kSimulations = 41;
constexpr int kIndicators = 42;
constexpr int kNotesParams = 47;
constexpr int kNotes = 48;
}  // namespace archive_code

// The single report of an archive failure, for State().LastStatus: with
// status 0 it does nothing; otherwise it beeps, shows the alerts (for a
// damaged record, the hint to rebuild the indexes) and the four-line
// message (none for a failed close but the alert) and logs it.
// The caller always goes on and decides by the status.
void ReportArchiveError(int operation, int archive, int position);

// Appends State().LastArchiveError to the company's error log (code +
// "--.isx" in the data directory). Every failure here is ignored.
void AppendErrorLog();

// What the operating system said (an errno value), in words a user can
// act on: "permesso negato", "spazio su disco esaurito"…
std::string SystemReason(int error);
// The "Motivo" of a store status, as the archive messages give it: the
// operating system's reason, or the server's words on a server location,
// or the reason of statuses 19–21; empty when there is none to give.
std::string StatusReason(Status status, bool server);
// The reason of a server location's status (19, 20, 21) in Italian, with
// the server's own first line; empty for the other statuses.
std::string ServerReason(Status status);

}  // namespace quarvel
