#pragma once

#include <string>

namespace quarvel {

// The links of the about box.
inline constexpr const char* kProductCode = "KV2093";
inline constexpr const char* kSupportAddress = "assistenza@quarvel.example";
inline constexpr const char* kSuggestionAddress = "suggerimenti@quarvel.example";

std::string SupportMailLink();
std::string SuggestionMailLink();

// Open the program's guide, or a new mail to an address, with the desktop;
// where no program can, a message gives the file's path or the address.
void OpenHelp();
void SendSupportMail();
void SendSuggestionMail();

}  // namespace quarvel
