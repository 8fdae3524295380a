#pragma once

#include <string>
#include <string_view>

namespace quarvel {

// `text` without the `blanks` around it.
std::string Trimmed(std::string_view text, std::string_view blanks = " ");

}  // namespace quarvel
