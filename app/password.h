#pragma once

#include <string>
#include <string_view>

namespace quarvel {

// Passwords are at most this many characters; the stored form is exactly
// this long (or empty: no password).
constexpr std::size_t kPasswordLength = 15;

// True when every character of `text` has a single-byte code that can be
// shifted by 3 (codes 32..252): what the password fields accept.
bool CanBeScrambled(std::string_view text);

// Pads the entered password with blanks to 15 characters and shifts every
// character's single-byte code up by 3 (a blank becomes "#"). Texts are UTF-8.
std::string ScramblePassword(std::string_view entered);
// Shifts the 15 characters of the stored form back down by 3.
std::string UnscramblePassword(std::string_view stored);

// The login comparison: both sides without leading and trailing blanks,
// compared exactly (case matters).
bool PasswordMatches(std::string_view entered, std::string_view stored);

// The login screen's "OK" on a company's stored password.
class LoginAttempts {
 public:
  enum class Outcome {
    kAccepted,      // close the login, open the company
    kRefused,       // beep, focus back in the field
    kRefusedClear,  // beep, field cleared, focus back
    kEndProgram,    // too many wrong passwords
  };

  static constexpr int kMaxWrongEntries = 500;

  Outcome Submit(std::string_view entered, std::string_view storedPassword);
  int WrongEntries() const { return wrongEntries_; }

 private:
  int wrongEntries_ = 0;
};

// The password-change screen's check of the current password when its field
// loses the focus.
enum class CurrentPasswordCheck {
  kNothing,    // protected company, nothing typed: wait
  kRefused,    // beep, field cleared, focus stays
  kConfirmed,  // enable the new-password part, focus to "Nuova password"
};
CurrentPasswordCheck CheckCurrentPassword(std::string_view entered,
                                          std::string_view storedPassword);

// The password-change screen's "OK": refuses a confirmation that differs
// (beep and message, returns false); otherwise stores the new password of the
// company in use (empty removes it) by rewriting its register record. A
// failed write is reported with position 445 and returns false, the company
// keeping its old password; true once the new one is stored.
bool ChangePassword(const std::string& newPassword, const std::string& confirmation);

}  // namespace quarvel
