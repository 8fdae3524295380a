#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "store/record.h"

namespace quarvel {

// Converts between a typed record struct and the store's generic Record.
// A typed record names its layout text in kLayout and hands its members, in
// layout order, to a visitor in its static Fields(self, visit); a std::array
// member is one "A" field.
template <typename T>
Record ToRecord(const T& typed) {
  Record record{std::string(T::kLayout), {}};
  T::Fields(typed, [&record](const auto& member) {
    using M = std::decay_t<decltype(member)>;
    if constexpr (requires { typename M::value_type; } && !std::is_same_v<M, std::string>) {
      record.fields.emplace_back(std::vector<typename M::value_type>(member.begin(), member.end()));
    } else {
      record.fields.emplace_back(member);
    }
  });
  return record;
}

// Fills `typed` from `record`; false (and `typed` untouched) when the record
// is not of T's layout.
template <typename T>
bool FromRecord(const Record& record, T& typed) {
  if (record.layout != T::kLayout) return false;
  T filled;
  std::size_t next = 0;
  bool fits = true;
  T::Fields(filled, [&](auto& member) {
    using M = std::decay_t<decltype(member)>;
    if (!fits || next >= record.fields.size()) {
      fits = false;
      return;
    }
    const FieldValue& field = record.fields[next++];
    if constexpr (requires { typename M::value_type; } && !std::is_same_v<M, std::string>) {
      const auto* values = std::get_if<std::vector<typename M::value_type>>(&field);
      if (!values || values->size() != member.size()) {
        fits = false;
        return;
      }
      std::copy(values->begin(), values->end(), member.begin());
    } else {
      const auto* value = std::get_if<M>(&field);
      if (!value) {
        fits = false;
        return;
      }
      member = *value;
    }
  });
  if (!fits || next != record.fields.size()) return false;
  typed = std::move(filled);
  return true;
}

// An empty record of T's layout, ready to be read into.
template <typename T>
Record EmptyRecordOf() {
  return Record{std::string(T::kLayout), {}};
}

}  // namespace quarvel
