#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Formatted text as the notes keep it: paragraphs of runs, each run with
// its font, size, weight, slant, lines and colour; stored as RTF.
namespace quarvel {

struct TextRun {
  std::string text;  // UTF-8
  std::string font;
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  std::optional<std::uint32_t> colour;  // 0xRRGGBB; none: the text colour
  friend bool operator==(const TextRun&, const TextRun&) = default;
};
using RichParagraph = std::vector<TextRun>;
using RichText = std::vector<RichParagraph>;

std::string ToRtf(const RichText& text);
// Reads RTF (the subset above; anything else in it is passed over). A text
// that is not RTF is taken as plain text, one paragraph a line.
RichText FromRtf(const std::string& rtf);

}  // namespace quarvel
