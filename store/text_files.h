#pragma once

#include <optional>
#include <string>

namespace quarvel {

// The one-line text files (`rr`, `www`, "BK.DAT"). An item is written in
// double quotes; reading takes the first item of the first line: a quoted
// item whole (commas inside it included), otherwise the text up to the first
// comma or the line end. nullopt when the file cannot be opened or is empty.
std::optional<std::string> ReadFirstItem(const std::string& path);

// Replaces the file with one line holding `item`; the old content stays whole
// until the new one is complete. False when it could not be written.
bool WriteOneItem(const std::string& path, const std::string& item);

}  // namespace quarvel
