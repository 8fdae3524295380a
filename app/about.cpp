#include "app/about.h"

#include "app/startup.h"
#include "common/platform.h"

namespace quarvel {

std::string SupportMailLink() {
  return std::string("mailto:") + kSupportAddress + "?subject=Richiesta assistenza per Quarvel " +
         kProductCode;
}

std::string SuggestionMailLink() {
  return std::string("mailto:") + kSuggestionAddress + "?subject=Invio suggerimento per Quarvel " +
         kProductCode;
}

void OpenHelp() { CurrentPlatform().OpenWithDesktop(HelpFilePath()); }
void SendSupportMail() { CurrentPlatform().OpenWithDesktop(SupportMailLink()); }
void SendSuggestionMail() { CurrentPlatform().OpenWithDesktop(SuggestionMailLink()); }

}  // namespace quarvel
