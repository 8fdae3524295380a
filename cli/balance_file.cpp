#include "cli/balance_file.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "common/number_parse.h"

namespace quarvel::cli {
namespace {

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

BalanceFile Refuse(int line, const std::string& why) {
  return {std::nullopt, "Riga " + std::to_string(line) + ": " + why};
}

}  // namespace

BalanceFile ReadBalanceFile(std::istream& in) {
  BalanceAmounts amounts{};
  std::array<int, kBalanceItemSlots> givenOnLine{};
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    text = Trim(text);
    if (text.empty() || text.front() == '#') continue;
    const std::size_t separator = text.find(';');
    if (separator == std::string::npos) {
      return Refuse(line, "formato non valido, atteso voce;importo");
    }
    const std::string itemText = Trim(text.substr(0, separator));
    int item = 0;
    const auto [end, error] =
        std::from_chars(itemText.data(), itemText.data() + itemText.size(), item);
    if (itemText.empty() || error != std::errc() || end != itemText.data() + itemText.size() ||
        item < 1 || item > kLastBalanceItem) {
      return Refuse(line, "voce inesistente \"" + itemText + "\" (le voci vanno da 1 a 150)");
    }
    if (KindOfItem(item) != ItemKind::kEntry) {
      return Refuse(line, "la voce " + itemText +
                              " non si inserisce: è un totale, un titolo o una riga vuota");
    }
    if (givenOnLine[item] != 0) {
      return Refuse(line, "la voce " + itemText + " è già indicata alla riga " +
                              std::to_string(givenOnLine[item]));
    }
    std::string amountText = Trim(text.substr(separator + 1));
    std::replace(amountText.begin(), amountText.end(), '.', ',');
    const NumberInput amount = ParseNumber(amountText, {",", ""});
    if (!amount.value) {
      return Refuse(line, "importo non valido \"" + Trim(text.substr(separator + 1)) + "\"");
    }
    amounts[item] = *amount.value;
    givenOnLine[item] = line;
  }
  if (!ComputeTotals(amounts)) {
    return {std::nullopt, "i totali del bilancio superano l'intervallo dei valori consentiti"};
  }
  return {amounts, ""};
}

}  // namespace quarvel::cli
