#pragma once

#include <string>

namespace quarvel {

// The links of the about box.
inline constexpr const char* kProductCode = "KV2093";
inline constexpr const char* kSupportAddress = "assistenza@quarvel.example";
inline constexpr const char* kSuggestionAddress = "suggerimenti@quarvel.example";

std::string SupportMailLink();
std::string SuggestionMailLink();

// Opens the program's guide with the desktop; nothing is shown when it fails.
void OpenHelp();
void SendSupportMail();
void SendSuggestionMail();

}  // namespace quarvel
