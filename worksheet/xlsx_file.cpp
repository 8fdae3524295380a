#include "worksheet/xlsx_file.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "store/error_report.h"

namespace quarvel {
namespace {

lxw_format* FormatFor(lxw_workbook* workbook, const CellFormat& wanted,
                      std::vector<std::pair<CellFormat, lxw_format*>>& made) {
  for (const auto& [format, written] : made) {
    if (format == wanted) return written;
  }
  lxw_format* format = workbook_add_format(workbook);
  format_set_font_name(format, wanted.font.c_str());
  format_set_font_size(format, wanted.size);
  if (wanted.bold) format_set_bold(format);
  if (wanted.italic) format_set_italic(format);
  if (wanted.fill) {
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_bg_color(format, static_cast<lxw_color_t>(*wanted.fill));
  }
  switch (wanted.alignment) {
    case HorizontalAlignment::kLeft:
      format_set_align(format, LXW_ALIGN_LEFT);
      break;
    case HorizontalAlignment::kCentre:
      format_set_align(format, LXW_ALIGN_CENTER);
      break;
    case HorizontalAlignment::kRight:
      format_set_align(format, LXW_ALIGN_RIGHT);
      break;
    case HorizontalAlignment::kCentreAcross:
      format_set_align(format, LXW_ALIGN_CENTER_ACROSS);
      break;
    case HorizontalAlignment::kGeneral:
      break;
  }
  if (wanted.decimals >= 0) {
    const std::string code =
        wanted.decimals == 0 ? "#,##0" : "#,##0." + std::string(wanted.decimals, '0');
    format_set_num_format(format, code.c_str());
  }
  if (wanted.verticalCentre) format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
  // The line styles are numbered as the file format numbers them.
  format_set_left(format, static_cast<std::uint8_t>(wanted.left));
  format_set_top(format, static_cast<std::uint8_t>(wanted.top));
  format_set_right(format, static_cast<std::uint8_t>(wanted.right));
  format_set_bottom(format, static_cast<std::uint8_t>(wanted.bottom));
  made.emplace_back(wanted, format);
  return format;
}

}  // namespace

bool WriteXlsx(const Sheet& sheet, const std::string& path, std::string& error) {
  const std::string building = path + ".parziale";
  lxw_workbook* workbook = workbook_new(building.c_str());
  if (!workbook) {
    error = "il file " + path + " non si può creare";
    return false;
  }
  lxw_worksheet* worksheet =
      workbook_add_worksheet(workbook, sheet.name.empty() ? nullptr : sheet.name.c_str());
  if (!worksheet)
    worksheet = workbook_add_worksheet(workbook, nullptr);  // a name the format refuses
  std::vector<std::pair<CellFormat, lxw_format*>> formats;
  lxw_error refused = LXW_NO_ERROR;
  for (const auto& [place, cell] : sheet.Cells()) {
    const auto row = static_cast<lxw_row_t>(place.first - 1);
    const auto column = static_cast<lxw_col_t>(place.second - 1);
    lxw_format* format = FormatFor(workbook, cell.format, formats);
    const CellValue value = sheet.Value(place.first, place.second);
    lxw_error written = LXW_NO_ERROR;
    if (!cell.text && cell.input.size() > 1 && cell.input[0] == '=') {
      written =
          worksheet_write_formula_num(worksheet, row, column, cell.input.c_str(), format,
                                      value.kind == CellValue::Kind::kNumber ? value.number : 0);
    } else if (value.kind == CellValue::Kind::kNumber && !cell.text) {
      written = worksheet_write_number(worksheet, row, column, value.number, format);
    } else if (!cell.input.empty()) {
      written = worksheet_write_string(worksheet, row, column, cell.input.c_str(), format);
    } else {
      written = worksheet_write_blank(worksheet, row, column, format);
    }
    if (written != LXW_NO_ERROR && refused == LXW_NO_ERROR) refused = written;
  }
  for (int column = 1; column <= sheet.LastColumn(); ++column) {
    worksheet_set_column(worksheet, static_cast<lxw_col_t>(column - 1),
                         static_cast<lxw_col_t>(column - 1), sheet.ColumnWidth(column), nullptr);
  }
  for (const auto& [row, height] : sheet.RowHeights()) {
    worksheet_set_row(worksheet, static_cast<lxw_row_t>(row - 1), height, nullptr);
  }
  const lxw_error closed = workbook_close(workbook);
  if (refused != LXW_NO_ERROR) {
    // A cell the format cannot hold (a text too long, a place past its end):
    // no file rather than one missing it.
    error = std::string("una cella non si può scrivere (") + lxw_strerror(refused) + ")";
    std::remove(building.c_str());
    return false;
  }
  if (closed != LXW_NO_ERROR) {
    error = "il file " + path + " non è stato scritto (" + lxw_strerror(closed) + ")";
    std::remove(building.c_str());
    return false;
  }
  if (std::rename(building.c_str(), path.c_str()) != 0) {
    error = "il file " + path + " non si può scrivere (" + SystemReason(errno) + ")";
    std::remove(building.c_str());
    return false;
  }
  return true;
}

}  // namespace quarvel
