#include "store/index_rebuild.h"

#include "common/app_state.h"
#include "common/platform.h"
#include "store/archives.h"
#include "store/error_report.h"

namespace quarvel {
namespace {

struct ArchiveToRebuild {
  std::string dataFile;
  bool mapFirst;  // map before the first rebuild as well
};

// Running the rebuild again does not bring back records a salvage lost:
// the summary says so, and where the original files are.
std::string SummaryOfErrors(const RebuildOutcome& outcome) {
  std::string text =
      "Ci sono errori negli archivi. Rilanciare di nuovo la ricostruzione degli indici e "
      "verificare se il problema si risolve.";
  if (outcome.archivesWithLoss.empty()) return text;
  text += "\rAlcuni record non sono stati recuperati in:";
  for (const std::string& file : outcome.archivesWithLoss) text += "\r" + file;
  return text + "\rGli archivi originali sono conservati con il suffisso \".danneggiato\".";
}

bool AsksForMap(Status status) {
  return status == status::kReadingStopped || status == status::kStructureDamaged;
}

// The rebuild sequence of one data file; the result line, or "" for none.
// `lossText` keeps what a salvage on the way could not recover.
std::string Rebuild(const ArchiveToRebuild& archive, int& errorCount, std::string& lossText) {
  RecordStore& store = TheRecordStore();
  AppState& state = State();
  std::string stopText;
  std::int32_t read = 0;
  std::int32_t unread = 0;
  std::int32_t kept = 0;
  const auto map = [&] {
    std::string lost;
    state.LastStatus = store.VTMakeMap(archive.dataFile, kept, lost);
    if (!lost.empty()) lossText = lost;
  };
  if (archive.mapFirst) map();
  state.LastStatus = store.VTRebuild(archive.dataFile, stopText, read, unread);
  if (AsksForMap(state.LastStatus)) {
    map();
    state.LastStatus = store.VTRebuild(archive.dataFile, stopText, read, unread);
  }
  return RebuildResultLine(archive.dataFile, state.LastStatus, stopText, lossText, errorCount);
}

}  // namespace

std::string RebuildResultLine(const std::string& dataFile, Status status,
                              const std::string& stopText, const std::string& lossText,
                              int& errorCount) {
  std::string line;
  if (stopText != kWholeFileRead) {
    line = "ERRORE su archivio " + dataFile + " " + stopText;
    ++errorCount;
  } else if (!lossText.empty()) {
    line = "ERRORE su archivio " + dataFile + " " + lossText;
    ++errorCount;
  }
  if (status == status::kOk) {
    if (line.empty()) line = "OK archivio " + dataFile;
  } else {
    // A failure in both the stop text and the status counts twice; the
    // stop-text line is the one shown. A full disk is a failure too: the
    // archive was not rebuilt.
    if (line.empty()) line = "ERRORE " + std::to_string(status) + "  su archivio " + dataFile;
    ++errorCount;
  }
  return line;
}

RebuildOutcome RebuildIndexes(const std::function<void(const std::string&)>& shown) {
  AppState& state = State();
  RecordStore& store = TheRecordStore();
  SetBusyCursor(true);
  state.LastStatus = store.VmxClose(state.Handles.Companies);
  state.Handles.Companies = 0;
  ReportArchiveError(archive_operation::kClose, archive_code::kCompanies, 3701);

  const auto companyFile = [](const char* stem) { return DataFileName(CompanyArchiveName(stem)); };
  const auto globalFile = [](const char* stem) { return DataFileName(GlobalArchiveName(stem)); };
  const ArchiveToRebuild archives[] = {
      {companyFile(archive_stem::kBalances), false},
      {companyFile(archive_stem::kSimulations), true},
      {companyFile(archive_stem::kIndicators), true},
      {globalFile(archive_stem::kParams), true},
      {globalFile(archive_stem::kNotesParams), true},
      {globalFile(archive_stem::kNotes), true},
      {globalFile(archive_stem::kCompanies), false},
  };
  RebuildOutcome outcome;
  for (const ArchiveToRebuild& archive : archives) {
    std::string lossText;
    std::string line = Rebuild(archive, outcome.errorCount, lossText);
    if (!line.empty()) {
      if (shown) shown(line);
      outcome.lines.push_back(std::move(line));
    }
    if (!lossText.empty()) outcome.archivesWithLoss.push_back(archive.dataFile);
  }

  if (outcome.errorCount == 0) {
    ShowMessage("La ricostruzione degli indici è stata effettuata", message_style::kInformation,
                "");
  } else {
    Beep();
    ShowMessage(SummaryOfErrors(outcome), message_style::kInformation, "Attenzione");
  }
  state.LastStatus =
      store.VmxOpen(GlobalArchiveName(archive_stem::kCompanies), state.Handles.Companies);
  ReportArchiveError(archive_operation::kOpen, archive_code::kCompanies, 3708);
  SetBusyCursor(false);
  state.LastArchiveError =
      std::string("Effettuata ricostruzione indici ") + (outcome.errorCount > 0 ? "(errori)" : "");
  AppendErrorLog();
  return outcome;
}

}  // namespace quarvel
