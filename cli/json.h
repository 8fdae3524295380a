#pragma once

#include <string>
#include <string_view>

namespace quarvel::cli {

// A JSON string literal: quoted, with quotes, backslashes and control
// characters escaped. Texts are UTF-8 and pass through unchanged otherwise.
std::string JsonString(std::string_view text);

}  // namespace quarvel::cli
