#include "worksheet/spreadsheet_export.h"

#include <algorithm>
#include <filesystem>

#include "common/app_state.h"
#include "common/platform.h"
#include "common/text.h"
#include "store/archives.h"
#include "worksheet/xlsx_file.h"

namespace quarvel {
namespace {

std::string TempFolder() {
  const std::string folder = FilesDirectory() + "Temp/";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace

std::string NextExportPath() {
  return TempFolder() + "Foglio" + std::to_string(++State().ExportCounter) + ".xlsx";
}

std::string ExportPathFor(const std::string& sheetName) {
  std::string name = Trimmed(sheetName);
  std::replace(name.begin(), name.end(), ' ', '_');
  // The file stays in "Temp" whatever the name holds.
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == ':') c = '_';
  }
  while (!name.empty() && name.front() == '.') name.erase(0, 1);
  return TempFolder() + (name.empty() ? "Foglio" : name) + ".xlsx";
}

bool OpenInSpreadsheetProgram(const Sheet& sheet, const std::string& path) {
  std::string error;
  if (!WriteXlsx(sheet, path, error)) {
    ShowMessage("Il foglio non è stato scritto: " + error + ".", message_style::kWarning, "");
    return false;
  }
  if (!CurrentPlatform().StartProgram(State().Params.SpreadsheetProgram, path)) {
    ShowMessage("Il foglio è stato scritto in " + path +
                    ", ma il programma del foglio elettronico non si è avviato. Indicarlo nei "
                    "parametri ambiente (scheda Excel).",
                message_style::kWarning, "");
    return false;
  }
  return true;
}

}  // namespace quarvel
