#include "notes/notes_store.h"

#include "common/app_state.h"
#include "store/archives.h"

namespace quarvel {
namespace {

void ReadSettings() {
  AppState& state = State();
  GetRecord(state.Handles.NotesParams, kPrimaryIndex, kReadByKey, "1", state.NotesSettings);
  ReportArchiveError(archive_operation::kRead, archive_code::kNotesParams, 1312);
}

}  // namespace

std::string NotesPageKey(int page) { return "2" + std::to_string(page) + "00"; }

std::string ReadNotesPage(int page) {
  NoteRecord record;
  if (GetRecord(State().Handles.Notes, kPrimaryIndex, kReadByKey, NotesPageKey(page), record) !=
      status::kOk) {
    return {};
  }
  return record.Text;
}

bool WriteNotesPage(int page, const std::string& richText) {
  NoteRecord record;
  record.Text = richText;
  return PutRecord(State().Handles.Notes, NotesPageKey(page), record, kPutStore) == status::kOk;
}

void LoadNotesSettings() {
  OpenNotesParams();
  ReadSettings();
  CloseNotesParams();
}

bool SaveNotesSettings(const NotesParamRecord& tabs) {
  AppState& state = State();
  OpenNotesParams();
  ReadSettings();
  NotesParamRecord record = state.NotesSettings;
  for (int tab = 1; tab <= kNotesPages; ++tab) {
    record.TabCaption[tab] = tabs.TabCaption[tab];
    record.TabColour[tab] = tabs.TabColour[tab];
    if (tabs.TabLabelColour[tab] != 0) record.TabLabelColour[tab] = tabs.TabLabelColour[tab];
  }
  PutRecord(state.Handles.NotesParams, "1", record, kPutStore);
  ReportArchiveError(archive_operation::kWrite, archive_code::kNotesParams, 1311);
  const bool written = state.LastStatus == status::kOk;
  ReadSettings();
  CloseNotesParams();
  return written;
}

}  // namespace quarvel
