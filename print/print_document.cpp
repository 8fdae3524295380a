#include "print/print_document.h"

#include <charconv>

namespace quarvel::print {
namespace {

constexpr double kCmPerInch = 2.54;

int RowsOf(const Table& table) { return static_cast<int>(table.rows.size()); }
int ColumnsOf(const Table& table) { return static_cast<int>(table.columnWidthsCm.size()); }

std::optional<double> NumberOf(const SettingValue& value) {
  if (const double* number = std::get_if<double>(&value)) return *number;
  return std::nullopt;
}

}  // namespace

std::optional<double> LengthInCm(const std::string& length) {
  double number = 0;
  const char* begin = length.data();
  const char* end = begin + length.size();
  const auto [stop, error] = std::from_chars(begin, end, number);
  if (error != std::errc() || stop == begin) return std::nullopt;
  const std::string unit(stop, end);
  if (unit == "cm") return number;
  if (unit == "mm") return number / 10;
  if (unit == "in") return number * kCmPerInch;
  if (unit == "pt") return number / 72 * kCmPerInch;
  return std::nullopt;
}

void DocumentBuilder::SetOrientation(Orientation orientation) {
  document_.orientation = orientation;
}

void DocumentBuilder::StartDocument() {
  const Orientation orientation = document_.orientation;
  document_ = {};
  document_.orientation = orientation;
  table_.reset();
}

Document DocumentBuilder::EndDocument() {
  if (table_) EndTable();
  return document_;
}

void DocumentBuilder::SetFont(const std::string& name, double size) {
  font_.name = name;
  font_.size = size;
}

void DocumentBuilder::SetBold(bool bold) { font_.bold = bold; }

void DocumentBuilder::PrintParagraph(const std::string& text) {
  document_.blocks.emplace_back(Paragraph{text, font_});
}

void DocumentBuilder::NewPage() { document_.blocks.emplace_back(PageBreak{}); }

void DocumentBuilder::StartTable() {
  table_ = Table{};
  tableDefaults_ = Cell{};
  tableDefaults_.fontName = font_.name;
  tableDefaults_.fontSize = font_.size;
}

void DocumentBuilder::SetTableTop(const std::string& length) {
  if (table_) table_->topCm = LengthInCm(length);
}

void DocumentBuilder::SetTableBorder(int style) {
  if (table_) table_->border = style;
}

void DocumentBuilder::EndTable() {
  if (!table_) return;
  document_.blocks.emplace_back(std::move(*table_));
  table_.reset();
}

void DocumentBuilder::Resize() {
  Table& table = *table_;
  for (auto& row : table.rows) row.resize(table.columnWidthsCm.size(), tableDefaults_);
}

bool DocumentBuilder::SetTableCell(int which, const SettingValue& value) {
  return Apply(which, 0, 0, value);
}

bool DocumentBuilder::SetTableCell(int which, int row, int column, const SettingValue& value) {
  return Apply(which, row, column, value);
}

bool DocumentBuilder::SetTableCell(int which, int row1, int column1, int row2, int column2,
                                   const SettingValue& value) {
  bool applied = true;
  for (int row = row1; row <= row2; ++row) {
    for (int column = column1; column <= column2; ++column) {
      applied = Apply(which, row, column, value) && applied;
    }
  }
  return applied;
}

bool DocumentBuilder::Apply(int which, int row, int column, const SettingValue& value) {
  if (!table_) return false;
  Table& table = *table_;
  switch (which) {
    case setting::kIndent:
      if (const auto* text = std::get_if<std::string>(&value)) {
        if (const auto cm = LengthInCm(*text)) table.indentCm = *cm;
        return true;
      }
      return false;
    case setting::kRows:
      if (const auto rows = NumberOf(value); rows && *rows >= 0) {
        table.rows.resize(static_cast<std::size_t>(*rows));
        Resize();
        return true;
      }
      return false;
    case setting::kColumns:
      if (const auto columns = NumberOf(value); columns && *columns >= 0) {
        table.columnWidthsCm.resize(static_cast<std::size_t>(*columns), 1.0);
        Resize();
        return true;
      }
      return false;
    case setting::kColumnWidth: {
      const auto* text = std::get_if<std::string>(&value);
      const auto cm = text ? LengthInCm(*text) : std::nullopt;
      if (!cm || column < 1 || column > ColumnsOf(table)) return false;
      table.columnWidthsCm[column - 1] = *cm;
      return true;
    }
    default:
      break;
  }
  // A cell setting: one cell, or every cell (and those made later) without one.
  const auto change = [which, &value](Cell& cell) {
    switch (which) {
      case setting::kText:
        if (const auto* text = std::get_if<std::string>(&value)) cell.text = *text;
        return std::holds_alternative<std::string>(value);
      case setting::kAlignment:
        if (const auto code = NumberOf(value)) cell.alignment = static_cast<int>(*code);
        return NumberOf(value).has_value();
      case setting::kBackground:
        if (const auto* colour = std::get_if<Colour>(&value)) cell.background = *colour;
        return std::holds_alternative<Colour>(value);
      case setting::kFontSize:
        if (const auto size = NumberOf(value)) cell.fontSize = *size;
        return NumberOf(value).has_value();
      case setting::kBold:
        if (const auto bold = NumberOf(value)) cell.bold = *bold != 0;
        return NumberOf(value).has_value();
      default:
        return false;
    }
  };
  if (row == 0 && column == 0) {
    if (!change(tableDefaults_)) return false;
    for (auto& cells : table.rows) {
      for (Cell& cell : cells) change(cell);
    }
    return true;
  }
  if (row < 1 || row > RowsOf(table) || column < 1 || column > ColumnsOf(table)) return false;
  return change(table.rows[row - 1][column - 1]);
}

}  // namespace quarvel::print
