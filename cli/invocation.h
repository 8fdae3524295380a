#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quarvel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  // the program refused the input; its message is on stderr
inline constexpr int kExitUsage = 2;

// A command line taken apart: the words of the command and its options.
struct Invocation {
  std::vector<std::string> words;
  std::map<std::string, std::vector<std::string>> options;  // "--set" -> every value given
  std::set<std::string> flags;                              // "--json"

  bool Has(const std::string& option) const { return options.contains(option); }
  // The option's value (the last one when it was given more than once).
  std::string Option(const std::string& option) const;
  std::vector<std::string> Values(const std::string& option) const;
  bool Flag(const std::string& flag) const { return flags.contains(flag); }
};

// True for a text of digits only (an empty text is not).
bool IsDigits(const std::string& text);
// True for a year written with four digits, as balance sheets are keyed.
bool IsYear(const std::string& text);

// Splits the arguments; an option without its value, or one the program
// does not know, is a usage error described in `error`.
std::optional<Invocation> ParseInvocation(const std::vector<std::string>& arguments,
                                          std::string& error);

}  // namespace quarvel::cli
