#include "app/password.h"

#include <optional>

#include "common/app_state.h"
#include "common/platform.h"
#include "store/archives.h"
#include "store/error_report.h"

namespace quarvel {
namespace {

constexpr int kShift = 3;
constexpr char32_t kHighestScramblable = 252;

// Single-byte codes of a UTF-8 text (Latin-1 code points), or nullopt when a
// character lies outside the single-byte range.
std::optional<std::u32string> SingleByteCodes(std::string_view text) {
  std::u32string codes;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      codes += byte;
    } else if ((byte == 0xC2 || byte == 0xC3) && at + 1 < text.size() &&
               (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80) {
      codes += static_cast<char32_t>(((byte & 0x1F) << 6) |
                                     (static_cast<unsigned char>(text[++at]) & 0x3F));
    } else {
      return std::nullopt;
    }
  }
  return codes;
}

std::string Utf8(const std::u32string& codes) {
  std::string text;
  for (char32_t code : codes) {
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

std::u32string Shifted(std::u32string codes, int by) {
  for (char32_t& code : codes) code = static_cast<char32_t>(static_cast<int>(code) + by);
  return codes;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool CanBeScrambled(std::string_view text) {
  const auto codes = SingleByteCodes(text);
  if (!codes) return false;
  for (char32_t code : *codes) {
    if (code < 32 || code > kHighestScramblable) return false;
  }
  return true;
}

std::string ScramblePassword(std::string_view entered) {
  std::u32string codes = SingleByteCodes(entered).value_or(std::u32string());
  codes.resize(kPasswordLength, U' ');
  return Utf8(Shifted(codes, kShift));
}

std::string UnscramblePassword(std::string_view stored) {
  std::u32string codes = SingleByteCodes(stored).value_or(std::u32string());
  codes.resize(kPasswordLength, U' ' + kShift);
  return Utf8(Shifted(codes, -kShift));
}

bool PasswordMatches(std::string_view entered, std::string_view stored) {
  return TrimBlanks(entered) == TrimBlanks(UnscramblePassword(stored));
}

LoginAttempts::Outcome LoginAttempts::Submit(std::string_view entered,
                                             std::string_view storedPassword) {
  if (storedPassword.empty()) {
    if (entered.empty()) return Outcome::kAccepted;
    Beep();
    return Outcome::kRefused;
  }
  if (PasswordMatches(entered, storedPassword)) return Outcome::kAccepted;
  Beep();
  ++wrongEntries_;
  return wrongEntries_ > kMaxWrongEntries ? Outcome::kEndProgram : Outcome::kRefusedClear;
}

CurrentPasswordCheck CheckCurrentPassword(std::string_view entered,
                                          std::string_view storedPassword) {
  if (storedPassword.empty()) {
    if (entered.empty()) return CurrentPasswordCheck::kConfirmed;
    Beep();
    return CurrentPasswordCheck::kRefused;
  }
  if (entered.empty()) return CurrentPasswordCheck::kNothing;
  if (PasswordMatches(entered, storedPassword)) return CurrentPasswordCheck::kConfirmed;
  Beep();
  return CurrentPasswordCheck::kRefused;
}

bool ChangePassword(const std::string& newPassword, const std::string& confirmation) {
  if (confirmation != newPassword) {
    Beep();
    ShowMessage("La nuova password e la conferma password non sono uguali", message_style::kWarning,
                "");
    return false;
  }
  const bool removed = TrimBlanks(newPassword).empty() && TrimBlanks(confirmation).empty();
  AppState& state = State();
  CompanyRecord changed = state.CurrentCompany;
  changed.Password = removed ? std::string() : ScramblePassword(newPassword);
  PutRecord(state.Handles.Companies, state.CompanyCode, changed, kPutRewrite);
  ReportArchiveError(archive_operation::kWrite, archive_code::kCompanies, 445);
  // The company keeps the password the register holds: the old one when the
  // write failed, and the screen stays open.
  if (state.LastStatus != status::kOk) return false;
  state.CurrentCompany = changed;
  return true;
}

}  // namespace quarvel
