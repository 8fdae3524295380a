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

void OpenHelp() {
  const std::string guide = HelpFilePath();
  if (CurrentPlatform().OpenWithDesktop(guide)) return;
  ShowMessage(
      "Non è stato trovato un programma per aprire la guida. La guida è nel file:\r" + guide,
      message_style::kInformation, "");
}

namespace {

void SendMail(const std::string& link, const char* address) {
  if (CurrentPlatform().OpenWithDesktop(link)) return;
  ShowMessage(
      std::string("Non è stato trovato un programma di posta elettronica. Scrivete a:\r") + address,
      message_style::kInformation, "");
}

}  // namespace

void SendSupportMail() { SendMail(SupportMailLink(), kSupportAddress); }
void SendSuggestionMail() { SendMail(SuggestionMailLink(), kSuggestionAddress); }

}  // namespace quarvel
