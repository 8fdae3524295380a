#pragma once

#include <string>

#include "worksheet/sheet.h"

namespace quarvel {

// Writes the sheet as an Office Open XML workbook: texts, numbers, and
// formulas with their computed values (so other programs show them at
// once), fonts, fills, alignments, borders, widths and heights. Written
// beside `path` and renamed: an existing file is replaced only whole.
// False, with `error` in Italian, when not written.
bool WriteXlsx(const Sheet& sheet, const std::string& path, std::string& error);

}  // namespace quarvel
