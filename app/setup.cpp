#include "app/setup.h"

#include <filesystem>

#include "app/app_state.h"
#include "app/demo_company.h"
#include "app/platform.h"
#include "store/archives.h"
#include "store/company_creation.h"
#include "store/company_register.h"

namespace quarvel {
namespace {

constexpr std::int32_t Rgb(int red, int green, int blue) {
  return red + green * 256 + blue * 65536;
}

ParamRecord DefaultParams() {
  ParamRecord params;
  params.BackgroundColour = Rgb(171, 171, 171);
  params.PrintFont = "Courier New";
  params.ShowToolbar = 1;
  params.ShowStatusBar = 1;
  params.PrintFontSize = 9;
  params.LinesPerPage = 65;
  params.BackupReminderDays = 7;
  params.TopMarginMm = 10;
  params.LeftMarginMm = 10;
  params.BackgroundStyle = 1;
  params.PreviewZoom = "100";
  return params;
}

NotesParamRecord DefaultNotesParams() {
  struct Tab {
    const char* caption;
    std::int32_t colour;
  };
  const Tab tabs[] = {
      {"Generale", Rgb(255, 255, 255)}, {"Banche", Rgb(215, 240, 247)},
      {"Clienti", Rgb(220, 247, 215)},  {"Fornitori", Rgb(247, 240, 215)},
      {"Scadenze", Rgb(247, 220, 215)}, {"Promemoria", Rgb(235, 215, 247)},
      {"Contatti", Rgb(215, 247, 240)}, {"Varie", Rgb(224, 224, 224)},
  };
  NotesParamRecord notes;
  for (int tab = 0; tab < 8; ++tab) {
    notes.TabCaption[tab + 1] = tabs[tab].caption;
    notes.TabColour[tab + 1] = tabs[tab].colour;
    notes.TabLabelColour[tab + 1] = 2;  // black
  }
  return notes;
}

bool Exists(const std::string& archiveName) {
  return std::filesystem::exists(DataFileName(archiveName));
}

// Creates a global archive holding `record` under `key`, when it is missing.
template <typename T>
bool CreateWithRecord(const char* stem, int keyLength, const std::string& key, const T& record) {
  const std::string name = GlobalArchiveName(stem);
  if (Exists(name)) return true;
  RecordStore& store = TheRecordStore();
  // Built under a temporary name and moved into place, so that a failure
  // never leaves a half-made archive the next run would take as complete.
  const std::string building = name + ".setup";
  ArchiveHandle handle = 0;
  Status result = store.VmxCreate(building, keyLength, T::kLayout);
  if (result == status::kOk) result = store.VmxOpen(building, handle);
  if (result == status::kOk && !key.empty()) {
    result = store.VmxPut(handle, key, ToRecord(record), kPutStore);
  }
  store.VmxClose(handle);
  std::error_code renamed;
  if (result == status::kOk) {
    std::filesystem::rename(DataFileName(building), DataFileName(name), renamed);
  }
  if (result != status::kOk || renamed) {
    store.VmxKill(building);
    return false;
  }
  return true;
}

// The demo company's archives, as the new-company screen makes them.
bool CreateDemoArchives() {
  CreateCompanyArchives(SlotCode(1), kDemoFirstYear, std::to_string(kDemoFirstYear), true);
  for (const char* stem :
       {archive_stem::kBalances, archive_stem::kSimulations, archive_stem::kIndicators}) {
    if (!Exists(CompanyArchiveName(SlotCode(1), stem))) return false;
  }
  return true;
}

bool IsEmptySheet(const BalanceRecord& sheet) {
  for (double amount : sheet.Amounts) {
    if (amount != 0) return false;
  }
  return true;
}

// Gives the demo company its three years of balance sheets while its sheets
// are still those of a fresh company: 2006 empty, no later year.
bool AddDemoBalanceSheets() {
  RecordStore& store = TheRecordStore();
  ArchiveHandle handle = 0;
  if (store.VmxOpen(CompanyArchiveName(SlotCode(1), archive_stem::kBalances), handle) != 0) {
    return false;
  }
  const std::vector<BalanceRecord> sheets = DemoBalanceSheets();
  BalanceRecord first;
  bool untouched = GetRecord(handle, kPrimaryIndex, kReadByKey, std::to_string(sheets.front().Year),
                             first) != status::kOk ||
                   IsEmptySheet(first);
  for (std::size_t later = 1; later < sheets.size() && untouched; ++later) {
    BalanceRecord sheet;
    untouched = GetRecord(handle, kPrimaryIndex, kReadByKey, std::to_string(sheets[later].Year),
                          sheet) != status::kOk;
  }
  bool written = true;
  for (const BalanceRecord& sheet : sheets) {
    if (!untouched) break;
    written =
        PutRecord(handle, std::to_string(sheet.Year), sheet, kPutStore) == status::kOk && written;
  }
  store.VmxClose(handle);
  return written;
}

bool CreateRegister() {
  if (Exists(GlobalArchiveName(archive_stem::kCompanies))) return true;
  InitialiseRegister();
  if (State().LastStatus == status::kOk) return true;
  // A register left incomplete would hide the demo company: take it away.
  TheRecordStore().VmxKill(GlobalArchiveName(archive_stem::kCompanies));
  return false;
}

}  // namespace

bool RunSetup(const std::string& dataDirectory) {
  State().DataDirectory = dataDirectory;
  std::error_code ignored;
  std::filesystem::create_directories(dataDirectory, ignored);
  const bool made =
      CreateRegister() &&
      CreateWithRecord(archive_stem::kParams, key_length::kParams, "1", DefaultParams()) &&
      CreateWithRecord(archive_stem::kNotesParams, key_length::kNotesParams, "1",
                       DefaultNotesParams()) &&
      CreateWithRecord(archive_stem::kNotes, key_length::kNotes, "", NoteRecord{}) &&
      CreateDemoArchives() && AddDemoBalanceSheets();
  if (!made) {
    ShowMessage("Impossibile preparare gli archivi nella cartella " + dataDirectory +
                    ". Verificare lo spazio libero e i permessi della cartella.",
                message_style::kError, "Installazione");
  }
  return made;
}

}  // namespace quarvel
