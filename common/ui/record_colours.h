#pragma once

#include <QColor>
#include <cstdint>

namespace quarvel {

// The records keep colours as one number: red + green·256 + blue·65536.
inline QColor ColourOfValue(std::int32_t value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
inline std::int32_t ValueOfColour(const QColor& colour) {
  return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

}  // namespace quarvel
