#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/utf8.h"

namespace quarvel {

// One field of a record layout text: "%" 16-bit integer, "&" 32-bit integer,
// "#" double, "$" text, "A" + count + code a fixed array of that type.
enum class FieldCode : char { kInt16 = '%', kInt32 = '&', kDouble = '#', kText = '$' };

struct FieldSpec {
  FieldCode code = FieldCode::kText;
  int arrayLength = 0;  // 0 = a single value

  friend bool operator==(const FieldSpec&, const FieldSpec&) = default;
};

// A parsed layout text such as "x40$,$,%,A151#". A leading "x" + width
// declares the secondary index on the first field, that many characters wide.
struct Layout {
  std::string text;
  int secondaryKeyWidth = 0;
  std::vector<FieldSpec> fields;

  static std::optional<Layout> Parse(std::string_view text);
};

using FieldValue =
    std::variant<std::int16_t, std::int32_t, double, std::string, std::vector<std::int16_t>,
                 std::vector<std::int32_t>, std::vector<double>, std::vector<std::string>>;

// A record as the store sees it: the layout text it claims to follow and its
// field values in layout order.
struct Record {
  std::string layout;
  std::vector<FieldValue> fields;

  friend bool operator==(const Record&, const Record&) = default;
};

// True when every field value has the type and array length the layout asks.
bool FitsLayout(const Layout& layout, const Record& record);

// Bytes as kept on disk: the fields in layout order (little-endian numbers,
// texts as a 32-bit length and UTF-8 bytes) followed by a CRC-32 of them, so
// that damaged bytes are noticed instead of read back as other values.
std::string EncodeRecord(const Record& record);
std::optional<Record> DecodeRecord(const Layout& layout, std::string_view bytes);

}  // namespace quarvel
