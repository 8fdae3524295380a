#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarvel {

// `text` without the `blanks` around it.
std::string Trimmed(std::string_view text, std::string_view blanks = " ");

// A whole number written with digits only, from 0 to `highest`.
std::optional<int> WholeNumberUpTo(std::string_view text, int highest);

}  // namespace quarvel
