#pragma once

#include <string>

#include "store/records.h"

// The eight pages of the notes in the archive `nn` (open while the notes
// window is), and their tabs' settings in `parnot`.
namespace quarvel {

inline constexpr int kNotesPages = 8;

// "2", the page (0..7), "00".
std::string NotesPageKey(int page);

// The page's stored rich text; empty for a page never written.
std::string ReadNotesPage(int page);
// Writes the page; false when it was not written (not reported: the next
// change writes it again).
bool WriteNotesPage(int page, const std::string& richText);

// Reads the tabs' settings into State().NotesSettings.
void LoadNotesSettings();
// Writes the tabs' settings: the stored record re-read, the eight tabs'
// captions, colours and label colours (a flag of 0 keeps the stored one)
// put over it, written, read back into State().NotesSettings. False,
// reported, when not written.
bool SaveNotesSettings(const NotesParamRecord& tabs);

}  // namespace quarvel
