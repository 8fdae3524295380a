#include "app/environment_params.h"

#include <algorithm>
#include <cctype>

#include "app/startup.h"
#include "common/app_state.h"
#include "store/archives.h"
#include "store/error_report.h"
#include "store/server_archive.h"

namespace quarvel {
namespace {

constexpr const char* kDefaultPrintFont = "Courier New";
constexpr int kDefaultPrintFontSize = 9;
constexpr int kDefaultLinesPerPage = 65;

std::int16_t Flag(bool on) { return on ? 1 : 0; }
std::int16_t Short(int value) {
  return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

EnvironmentInput InputFrom(const ParamRecord& params) {
  EnvironmentInput input;
  input.backgroundColour = params.BackgroundColour;
  input.printFont = params.PrintFont;
  input.showToolbar = params.ShowToolbar == 1;
  input.showStatusBar = params.ShowStatusBar == 1;
  input.printFontSize = params.PrintFontSize;
  input.linesPerPage = params.LinesPerPage;
  input.showAgenda = params.ShowAgenda == 1;
  input.backupReminderDays = params.BackupReminderDays;
  input.showBackgroundPicture = params.ShowBackgroundPicture == 1;
  input.topMarginMm = params.TopMarginMm;
  input.leftMarginMm = params.LeftMarginMm;
  input.orientation = params.Orientation;
  input.backgroundStyle = params.BackgroundStyle;
  input.useExternalSpreadsheet = params.UseExternalSpreadsheet == 1;
  input.previewZoom = params.PreviewZoom;
  input.spreadsheetProgram = params.SpreadsheetProgram;
  return input;
}

ParamRecord ParamsToSave(const ParamRecord& current, const EnvironmentInput& input) {
  ParamRecord params = current;
  params.BackgroundColour = input.backgroundColour;
  params.PrintFont = input.printFont.empty() ? kDefaultPrintFont : input.printFont;
  params.ShowToolbar = Flag(input.showToolbar);
  params.ShowStatusBar = Flag(input.showStatusBar);
  params.PrintFontSize =
      Short(input.printFontSize == 0 ? kDefaultPrintFontSize : input.printFontSize);
  params.LinesPerPage = Short(input.linesPerPage == 0 ? kDefaultLinesPerPage : input.linesPerPage);
  params.ShowAgenda = Flag(input.showAgenda);
  params.BackupReminderDays = Short(input.backupReminderDays == 0 ? 1 : input.backupReminderDays);
  params.ShowBackgroundPicture = Flag(input.showBackgroundPicture);
  params.TopMarginMm = Short(input.topMarginMm);
  params.LeftMarginMm = Short(input.leftMarginMm);
  params.Orientation = Short(input.orientation);
  params.BackgroundStyle = Short(input.backgroundStyle);
  params.UseExternalSpreadsheet = Flag(input.useExternalSpreadsheet);
  params.PreviewZoom = input.previewZoom;
  params.SpreadsheetProgram = input.spreadsheetProgram;
  // The fields the program does not use are written empty.
  params.Texts22To31 = {};
  params.Ints32To36 = {};
  params.Doubles37To42 = {};
  return params;
}

std::optional<std::string> NetworkPathProblem(const std::string& programPath) {
  const std::string name = kProgramFileName;
  if (programPath.size() >= name.size() &&
      Upper(programPath.substr(programPath.size() - name.size())) == Upper(name)) {
    return std::nullopt;
  }
  return std::string("Non è stato inserito il percorso di rete");
}

std::string NetworkChoiceText(bool network, const std::string& programPath) {
  if (!network) return "mono";
  return programPath.substr(0, programPath.size() - std::string(kProgramFileName).size());
}

std::string ProgramPathFor(const std::optional<std::string>& networkChoice) {
  if (!networkChoice || networkChoice->empty() || *networkChoice == "mono" ||
      IsServerLocation(*networkChoice))
    return {};
  return *networkChoice + kProgramFileName;
}

std::optional<std::string> ServerAddressProblem(const std::string& uri) {
  if (!IsServerLocation(uri) || uri.find_first_of(" \t") != std::string::npos)
    return std::string(
        "L'indirizzo del server deve essere del tipo postgresql://utente@server/base");
  // The user part ends at '@': a ':' before it introduces a password.
  const std::size_t authority = uri.find("://") + 3;
  const std::size_t at = uri.find('@', authority);
  const std::size_t path = uri.find('/', authority);
  const bool inUser = at != std::string::npos && (path == std::string::npos || at < path) &&
                      uri.substr(authority, at - authority).find(':') != std::string::npos;
  if (inUser || uri.find("password=") != std::string::npos) {
    return std::string(
        "La password non va scritta nell'indirizzo del server: indicarla nel file .pgpass, nella "
        "variabile PGPASSWORD o in un file di servizio");
  }
  return std::nullopt;
}

std::string ServerAddressFor(const std::optional<std::string>& networkChoice) {
  return networkChoice && IsServerLocation(*networkChoice) ? *networkChoice : std::string();
}

std::string ConnectionCheckSentence(const std::string& uri) {
  if (const std::optional<std::string> problem = ServerAddressProblem(uri)) return *problem + ".";
  std::string reason;
  const Status checked = CheckServerConnection(uri, reason);
  if (checked == status::kOk) return "Connessione riuscita.";
  return "Connessione non riuscita: " + ServerReason(checked) + ".";
}

bool SaveParams(const ParamRecord& params) {
  AppState& state = State();
  OpenParams(1310);
  bool written = false;
  if (state.LastStatus == status::kOk) {
    PutRecord(state.Handles.Params, "1", params, kPutStore);
    ReportArchiveError(archive_operation::kWrite, archive_code::kParams, 1311);
    written = state.LastStatus == status::kOk;
    GetRecord(state.Handles.Params, kPrimaryIndex, kReadByKey, "1", state.Params);
    ReportArchiveError(archive_operation::kRead, archive_code::kParams, 1312);
  }
  CloseParams(1313);
  SetPrintMargins();
  return written;
}

void LoadParamsForScreen() {
  AppState& state = State();
  OpenParams(1310);
  GetRecord(state.Handles.Params, kPrimaryIndex, kReadByKey, "1", state.Params);
  ReportArchiveError(archive_operation::kRead, archive_code::kParams, 1316);
  CloseParams(1313);
}

}  // namespace quarvel
