/*
 * Encodes and decodes store records against a layout text. Layout::Parse turns a text such as
 * "x40$,$,%,A151#" into field specs, and FitsLayout checks a Record's values against them.
 * EncodeRecord writes the values in order with a trailing CRC-32, without looking at the layout.
 * DecodeRecord checks the checksum and reads the fields back by the layout's specs. Only a record
 * that passes FitsLayout decodes back with the same layout.
 */
#include "store/record.h"

#include <zlib.h>

#include <bit>
#include <charconv>
#include <cstring>

namespace quarvel {
namespace {

// Numbers are copied byte for byte from their native form, so the on-disk order is the machine's
// order; this assertion stops builds where that order differs.
static_assert(std::endian::native == std::endian::little,
              "records are encoded in little-endian byte order");

// ReadField allocates arrayLength elements before reading any of them, so this cap limits what a
// layout text can make the decoder allocate.
constexpr int kMaxArrayLength = 100'000;

std::optional<FieldCode> CodeOf(char c) {
  switch (c) {
    case '%':
      return FieldCode::kInt16;
    case '&':
      return FieldCode::kInt32;
    case '#':
      return FieldCode::kDouble;
    case '$':
      return FieldCode::kText;
    default:
      return std::nullopt;
  }
}

// A single character is a scalar; otherwise the item is "A", a decimal count and a code. For
// example, "A151#" gives kDouble with length 151. "A-5#" parses to -5 and is then rejected, and
// "A1x5#" fails because from_chars must stop exactly at the code character.
std::optional<FieldSpec> ParseField(std::string_view item) {
  if (item.size() == 1) {
    const auto code = CodeOf(item[0]);
    if (!code) return std::nullopt;
    return FieldSpec{*code, 0};
  }
  if (item.size() < 3 || item[0] != 'A') return std::nullopt;
  int length = 0;
  const char* last = item.data() + item.size() - 1;
  const auto [end, error] = std::from_chars(item.data() + 1, last, length);
  const auto code = CodeOf(*last);
  if (error != std::errc() || end != last || !code || length < 1 || length > kMaxArrayLength) {
    return std::nullopt;
  }
  return FieldSpec{*code, length};
}

template <typename T>
void AppendScalar(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

void AppendText(std::string& out, const std::string& text) {
  AppendScalar(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  template <typename T>
  bool Scalar(T& value) {
    if (bytes_.size() < sizeof(T)) return false;
    std::memcpy(&value, bytes_.data(), sizeof(T));
    bytes_.remove_prefix(sizeof(T));
    return true;
  }

  // The length prefix is checked against the bytes left, so a damaged length fails instead of
  // reading past the end.
  bool Text(std::string& text) {
    std::uint32_t length = 0;
    if (!Scalar(length) || bytes_.size() < length) return false;
    text.assign(bytes_.substr(0, length));
    bytes_.remove_prefix(length);
    return true;
  }

  bool AtEnd() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
};

template <typename T>
bool ReadValue(Reader& reader, T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return reader.Text(value);
  } else {
    return reader.Scalar(value);
  }
}

template <typename T>
std::optional<FieldValue> ReadField(Reader& reader, int arrayLength) {
  if (arrayLength == 0) {
    T value{};
    if (!ReadValue(reader, value)) return std::nullopt;
    return FieldValue(std::move(value));
  }
  // Any element that cannot be read fails the whole field.
  std::vector<T> values(static_cast<std::size_t>(arrayLength));
  for (auto& value : values) {
    if (!ReadValue(reader, value)) return std::nullopt;
  }
  return FieldValue(std::move(values));
}

std::optional<FieldValue> ReadField(Reader& reader, const FieldSpec& spec) {
  switch (spec.code) {
    case FieldCode::kInt16:
      return ReadField<std::int16_t>(reader, spec.arrayLength);
    case FieldCode::kInt32:
      return ReadField<std::int32_t>(reader, spec.arrayLength);
    case FieldCode::kDouble:
      return ReadField<double>(reader, spec.arrayLength);
    case FieldCode::kText:
      return ReadField<std::string>(reader, spec.arrayLength);
  }
  return std::nullopt;
}

template <typename T>
bool Fits(const FieldValue& value, int arrayLength) {
  // The value must hold exactly the spec's alternative; an int32 value in an int16 field fails,
  // and an array must also have the declared length.
  if (arrayLength == 0) return std::holds_alternative<T>(value);
  const auto* values = std::get_if<std::vector<T>>(&value);
  return values && values->size() == static_cast<std::size_t>(arrayLength);
}

bool Fits(const FieldValue& value, const FieldSpec& spec) {
  switch (spec.code) {
    case FieldCode::kInt16:
      return Fits<std::int16_t>(value, spec.arrayLength);
    case FieldCode::kInt32:
      return Fits<std::int32_t>(value, spec.arrayLength);
    case FieldCode::kDouble:
      return Fits<double>(value, spec.arrayLength);
    case FieldCode::kText:
      return Fits<std::string>(value, spec.arrayLength);
  }
  return false;
}

std::uint32_t Checksum(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace

std::optional<Layout> Layout::Parse(std::string_view text) {
  Layout layout;
  layout.text = std::string(text);
  // A text such as "x40$,..." gives width 40 and leaves "$,..." to split. "x$" fails because
  // from_chars finds no digits, and "x0" is rejected by the width check.
  if (!text.empty() && text.front() == 'x') {
    std::size_t digits = 1;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const auto [end, error] =
        std::from_chars(text.data() + 1, text.data() + digits, layout.secondaryKeyWidth);
    if (error != std::errc() || layout.secondaryKeyWidth < 1) return std::nullopt;
    text.remove_prefix(digits);
  }
  // An empty item (an empty text, ",," or a trailing comma) fails ParseField, so a parsed layout
  // always has at least one field and front() below is defined.
  while (true) {
    const std::size_t comma = text.find(',');
    const auto field = ParseField(text.substr(0, comma));
    if (!field) return std::nullopt;
    layout.fields.push_back(*field);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // The secondary index is kept on the first field, which must be a text.
  if (layout.secondaryKeyWidth > 0 && layout.fields.front() != FieldSpec{FieldCode::kText, 0}) {
    return std::nullopt;
  }
  return layout;
}

bool FitsLayout(const Layout& layout, const Record& record) {
  // The layout texts are compared character for character, so a differently written but equivalent
  // text does not match.
  if (record.layout != layout.text || record.fields.size() != layout.fields.size()) return false;
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    if (!Fits(record.fields[i], layout.fields[i])) return false;
  }
  return true;
}

std::string EncodeRecord(const Record& record) {
  std::string out;
  for (const FieldValue& field : record.fields) {
    std::visit(
        [&out](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            AppendText(out, value);
          } else if constexpr (std::is_arithmetic_v<T>) {
            AppendScalar(out, value);
          } else {
            for (const auto& element : value) {
              if constexpr (std::is_same_v<typename T::value_type, std::string>) {
                AppendText(out, element);
              } else {
                AppendScalar(out, element);
              }
            }
          }
        },
        field);
  }
  // The CRC covers every byte written before it and is appended as four bytes.
  AppendScalar(out, Checksum(out));
  return out;
}

std::optional<Record> DecodeRecord(const Layout& layout, std::string_view bytes) {
  if (bytes.size() < sizeof(std::uint32_t)) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - sizeof(std::uint32_t));
  std::uint32_t stored = 0;
  std::memcpy(&stored, bytes.data() + body.size(), sizeof stored);
  // The checksum is checked before any field is parsed, so damaged bytes are rejected rather than
  // read back as other values.
  if (stored != Checksum(body)) return std::nullopt;

  Reader reader(body);
  // The decoded record takes the layout text it was read with, and since each field is read by its
  // spec, it fits that layout.
  Record record{layout.text, {}};
  record.fields.reserve(layout.fields.size());
  for (const FieldSpec& spec : layout.fields) {
    auto field = ReadField(reader, spec);
    if (!field) return std::nullopt;
    record.fields.push_back(std::move(*field));
  }
  // Leftover bytes, such as those of a record written with more fields, make the whole record
  // invalid.
  if (!reader.AtEnd()) return std::nullopt;
  return record;
}

}  // namespace quarvel
