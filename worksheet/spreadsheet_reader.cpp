#include "worksheet/spreadsheet_reader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_csv.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>

namespace quarvel {
namespace {

namespace ss = orcus::spreadsheet;

// The most cells (rows × columns of the used range) a sheet may span.
constexpr double kLargestArea = 4'000'000;
// The largest spreadsheet file read (a packed workbook may unpack to much more).
constexpr std::uintmax_t kLargestFile = 20 * 1024 * 1024;

std::string LowerExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

int LineStyle(ss::border_style_t style) {
  switch (style) {
    case ss::border_style_t::thin:
    case ss::border_style_t::hair:
      return line::kThin;
    case ss::border_style_t::medium:
    case ss::border_style_t::thick:
      return line::kMedium;
    case ss::border_style_t::dotted:
      return line::kDotted;
    case ss::border_style_t::double_border:
    case ss::border_style_t::double_thin:
      return line::kDouble;
    case ss::border_style_t::unknown:
    case ss::border_style_t::none:
      return line::kNone;
    default:
      return line::kThin;
  }
}

CellFormat FormatOf(const ss::styles& styles, std::size_t xf) {
  CellFormat format;
  const ss::cell_format_t* cell = styles.get_cell_format(xf);
  if (!cell) return format;
  if (const ss::font_t* font = styles.get_font(cell->font)) {
    if (!font->name.empty()) format.font = std::string(font->name);
    if (font->size > 0) format.size = font->size;
    format.bold = font->bold;
    format.italic = font->italic;
  }
  if (const ss::fill_t* fill = styles.get_fill(cell->fill);
      fill && fill->pattern_type == ss::fill_pattern_t::solid) {
    format.fill = static_cast<std::uint32_t>(fill->fg_color.red << 16 | fill->fg_color.green << 8 |
                                             fill->fg_color.blue);
  }
  if (const ss::border_t* border = styles.get_border(cell->border)) {
    format.left = LineStyle(border->left.style);
    format.top = LineStyle(border->top.style);
    format.right = LineStyle(border->right.style);
    format.bottom = LineStyle(border->bottom.style);
  }
  switch (cell->hor_align) {
    case ss::hor_alignment_t::left:
      format.alignment = HorizontalAlignment::kLeft;
      break;
    case ss::hor_alignment_t::center:
      format.alignment = HorizontalAlignment::kCentre;
      break;
    case ss::hor_alignment_t::right:
      format.alignment = HorizontalAlignment::kRight;
      break;
    default:
      break;
  }
  return format;
}

}  // namespace

bool ReadSpreadsheet(const std::string& path, Sheet& sheet, std::string& error) {
  const std::string extension = LowerExtension(path);
  std::error_code unreadable;
  if (std::filesystem::file_size(path, unreadable) > kLargestFile && !unreadable) {
    error = "il file " + path + " è troppo grande per essere aperto qui";
    return false;
  }
  ss::document document{ss::range_size_t{1048576, 16384}};
  ss::import_factory factory{document};
  try {
    if (extension == "xlsx") {
      orcus::orcus_xlsx(&factory).read_file(path);
    } else if (extension == "ods") {
      orcus::orcus_ods(&factory).read_file(path);
    } else if (extension == "csv") {
      orcus::orcus_csv(&factory).read_file(path);
    } else {
      error = "il file " + path + " non è un foglio di calcolo (xlsx, ods o csv)";
      return false;
    }
  } catch (const std::exception&) {
    error = "il file " + path + " non si può leggere come foglio di calcolo";
    return false;
  }
  if (document.get_sheet_count() == 0) {
    error = "il file " + path + " non contiene fogli";
    return false;
  }
  const ss::sheet* first = document.get_sheet(0);
  const ixion::model_context& model = document.get_model_context();
  const ixion::formula_name_resolver* names =
      document.get_formula_name_resolver(ss::formula_ref_context_t::global);
  Sheet read;
  read.name = std::string(document.get_sheet_name(0));
  const ixion::abs_range_t used = model.get_data_range(0);
  // A sheet whose used corners are far apart (one cell at the very end) is
  // refused rather than walked cell by cell.
  if (used.valid() &&
      static_cast<double>(used.last.row + 1) * (used.last.column + 1) > kLargestArea) {
    error = "il foglio del file " + path + " è troppo esteso per essere aperto qui";
    return false;
  }
  for (ixion::row_t row = 0; used.valid() && row <= used.last.row; ++row) {
    for (ixion::col_t column = 0; column <= used.last.column; ++column) {
      const ixion::abs_address_t address(0, row, column);
      const int r = row + 1, c = column + 1;
      switch (model.get_celltype(address)) {
        case ixion::celltype_t::string:
          read.SetText(r, c, std::string(*model.get_string(model.get_string_identifier(address))));
          break;
        case ixion::celltype_t::numeric:
          read.SetNumber(r, c, model.get_numeric_value(address));
          break;
        case ixion::celltype_t::boolean:
          read.SetNumber(r, c, model.get_boolean_value(address) ? 1 : 0);
          break;
        case ixion::celltype_t::formula:
          if (const ixion::formula_cell* formula = model.get_formula_cell(address);
              formula && names) {
            read.SetInput(r, c,
                          "=" + ixion::print_formula_tokens(model, address, *names,
                                                            formula->get_tokens()->get()));
          }
          break;
        default:
          break;
      }
      const std::size_t xf = first->get_cell_format(row, column);
      const CellFormat format = FormatOf(document.get_styles(), xf);
      // An empty cell keeps a format only for what shows on it: a fill or a line.
      const bool shows = format.fill || format.left || format.top || format.right || format.bottom;
      if (read.Find(r, c) || shows) read.Format(r, c) = format;
    }
  }
  for (ixion::col_t column = 0; used.valid() && column <= used.last.column; ++column) {
    ixion::col_t start = 0, end = 0;
    const ss::col_width_t width = first->get_col_width(column, &start, &end);
    // Widths come in twips, about 107.7 to a character of the file's width,
    // which holds the padding spreadsheet programs add (0.71 of a character).
    if (width != ss::get_default_column_width()) {
      read.SetColumnWidth(column + 1, std::max(0.0, width / 107.7 - 0.71));
    }
  }
  sheet = std::move(read);
  return true;
}

}  // namespace quarvel
