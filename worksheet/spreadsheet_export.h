#pragma once

#include <string>

#include "worksheet/sheet.h"

// Handing a sheet to the spreadsheet program of the environment parameters
// (or, with none, the desktop's program for workbooks): written as an xlsx
// file in the data directory's "Temp" folder and opened there.
namespace quarvel {

// "Temp/Foglio" + the next number of this run + ".xlsx".
std::string NextExportPath();
// "Temp/" + the sheet's name, blanks as "_", + ".xlsx".
std::string ExportPathFor(const std::string& sheetName);

// Writes the sheet at `path` and starts the program on it. False, the
// reason said, when the file was not written or no program opened it.
bool OpenInSpreadsheetProgram(const Sheet& sheet, const std::string& path);

}  // namespace quarvel
