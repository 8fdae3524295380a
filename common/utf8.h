#pragma once

#include <string_view>

namespace quarvel {

// True when `text` is well-formed UTF-8: no stray continuation bytes, no
// truncated sequences, no overlong forms, surrogates or values past U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace quarvel
