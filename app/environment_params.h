#pragma once

#include <optional>
#include <string>

#include "store/records.h"

// The environment parameters as "Parametri ambiente" edits them: the
// record `param` holds, and the network choice the file `rr` holds.
namespace quarvel {

// The program file the network path must name on this platform.
#ifdef _WIN32
inline constexpr const char* kProgramFileName = "Quarvel.exe";
#else
inline constexpr const char* kProgramFileName = "quarvel";
#endif

// The zoom values offered for the print preview.
inline constexpr const char* kZoomChoices[] = {"30", "40", "50", "60", "70",  "75",
                                               "80", "85", "90", "95", "100", "150"};

// What the screen shows, as the record's fields hold it.
struct EnvironmentInput {
  std::int32_t backgroundColour = 0;
  std::string printFont;  // empty: none chosen
  bool showToolbar = false;
  bool showStatusBar = false;
  int printFontSize = 0;
  int linesPerPage = 0;
  bool showAgenda = false;
  int backupReminderDays = 0;
  bool showBackgroundPicture = false;
  int topMarginMm = 0;
  int leftMarginMm = 0;
  int orientation = 0;      // 0 portrait, 1 landscape
  int backgroundStyle = 0;  // 0..3
  bool useExternalSpreadsheet = false;
  std::string previewZoom;
  std::string spreadsheetProgram;
};

EnvironmentInput InputFrom(const ParamRecord& params);

// The record to write: `current` with the shown fields taken from `input`
// and the replacement values for what is left empty (font "Courier New",
// size 9, 65 lines, a reminder every day at least).
ParamRecord ParamsToSave(const ParamRecord& current, const EnvironmentInput& input);

// The warning for a network choice whose path does not name the program
// file (any letter case), or nullopt.
std::optional<std::string> NetworkPathProblem(const std::string& programPath);

// What `rr` holds: "mono", or the server folder (the program path without
// the program file's name).
std::string NetworkChoiceText(bool network, const std::string& programPath);
// The program path shown for what `rr` holds; empty for single-user use.
std::string ProgramPathFor(const std::optional<std::string>& networkChoice);

// What is wrong with the address typed for a PostgreSQL server, or nullopt:
// it must be a "postgresql://" URI, and it must not hold a password (the
// file rr is plain text; libpq finds the password in ~/.pgpass, PGPASSWORD
// or a service file).
std::optional<std::string> ServerAddressProblem(const std::string& uri);
// The server address `rr` holds, or empty when it holds a folder or "mono".
std::string ServerAddressFor(const std::optional<std::string>& networkChoice);
// "Verifica connessione": the outcome in a sentence.
std::string ConnectionCheckSentence(const std::string& uri);

// Writes the record under key "1" of `param`, reads it back into
// State().Params, and sets the print margins from it. False, reported,
// when it could not be written.
bool SaveParams(const ParamRecord& params);
// Reads the record into State().Params with the screen's positions.
void LoadParamsForScreen();

}  // namespace quarvel
