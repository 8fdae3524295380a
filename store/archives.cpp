#include "store/archives.h"

#include "store/error_report.h"

namespace quarvel {
namespace {

// How one open/close procedure pair works.
struct ArchiveProcedure {
  ArchiveHandle ArchiveHandles::*handle;
  const char* stem;
  bool perCompany;
  int archiveCode;
  int openPosition;
  int closePosition;
};

constexpr ArchiveProcedure kBalances{
    &ArchiveHandles::Balances, archive_stem::kBalances, true, archive_code::kBalances, 1328, 1329};
constexpr ArchiveProcedure kIndicators{&ArchiveHandles::Indicators,
                                       archive_stem::kIndicators,
                                       true,
                                       archive_code::kIndicators,
                                       1328,
                                       1329};
constexpr ArchiveProcedure kSimulations{&ArchiveHandles::Simulations,
                                        archive_stem::kSimulations,
                                        true,
                                        archive_code::kSimulations,
                                        1328,
                                        1329};
constexpr ArchiveProcedure kParams{
    &ArchiveHandles::Params, archive_stem::kParams, false, archive_code::kParams, 1310, 1313};
constexpr ArchiveProcedure kNotesParams{&ArchiveHandles::NotesParams,
                                        archive_stem::kNotesParams,
                                        false,
                                        archive_code::kNotesParams,
                                        1310,
                                        1313};

void Open(const ArchiveProcedure& procedure) {
  AppState& state = State();
  const std::string name =
      procedure.perCompany ? CompanyArchiveName(procedure.stem) : GlobalArchiveName(procedure.stem);
  ArchiveHandle& handle = state.Handles.*procedure.handle;
  state.LastStatus = TheRecordStore().VmxOpen(name, handle);
  ReportArchiveError(archive_operation::kOpen, procedure.archiveCode, procedure.openPosition);
}

void Close(const ArchiveProcedure& procedure) {
  AppState& state = State();
  ArchiveHandle& handle = state.Handles.*procedure.handle;
  state.LastStatus = TheRecordStore().VmxClose(handle);
  handle = 0;
  ReportArchiveError(archive_operation::kClose, procedure.archiveCode, procedure.closePosition);
}

}  // namespace

std::string GlobalArchiveName(const std::string& stem) { return State().DataDirectory + stem; }

std::string CompanyArchiveName(const std::string& companyCode, const std::string& stem) {
  return State().DataDirectory + companyCode + stem;
}

std::string CompanyArchiveName(const std::string& stem) {
  return CompanyArchiveName(State().CompanyCode, stem);
}

std::string DataFileName(const std::string& archiveName) { return archiveName + kDataFileSuffix; }

std::string ErrorLogName() { return State().DataDirectory + State().CompanyCode + "--.isx"; }

void OpenBalances() { Open(kBalances); }
void CloseBalances() { Close(kBalances); }
void OpenIndicators() { Open(kIndicators); }
void CloseIndicators() { Close(kIndicators); }
void OpenSimulations() { Open(kSimulations); }
void CloseSimulations() { Close(kSimulations); }
void OpenParams() { Open(kParams); }
void CloseParams() { Close(kParams); }
void OpenNotesParams() { Open(kNotesParams); }
void CloseNotesParams() { Close(kNotesParams); }

}  // namespace quarvel
