#pragma once

#include <string>

#include "worksheet/sheet.h"

namespace quarvel {

// Reads the first sheet of a spreadsheet file (".xlsx", ".ods" or ".csv",
// by its name) into `sheet`: texts, numbers, formulas, fonts, fills,
// alignments, borders and column widths. False, with `error` in Italian,
// when the file cannot be read; `sheet` is then left as it was.
bool ReadSpreadsheet(const std::string& path, Sheet& sheet, std::string& error);

}  // namespace quarvel
