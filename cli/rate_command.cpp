// rate: the rating of a company over a run of years, as the simulation
// screen computes it from the stored balance sheets and indicator set.
#include <charconv>
#include <sstream>

#include "cli/commands.h"
#include "cli/json.h"
#include "common/app_state.h"
#include "common/number_format.h"
#include "common/number_parse.h"
#include "rating/indicator_parameters.h"
#include "rating/rating.h"
#include "rating/simulation_setup.h"

namespace quarvel::cli {
namespace {

std::optional<int> Count(const std::string& text, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

// "0.5,0.3,0.2": one weight per year column, each a number from 0 to 1
// with a decimal point.
std::optional<std::vector<double>> Weights(const std::string& text) {
  std::vector<double> weights;
  std::istringstream list(text);
  for (std::string item; std::getline(list, item, ',');) {
    const NumberInput weight = ParseNumber(item, {".", ""});
    if (!weight.value || *weight.value < FixedPoint4() ||
        *weight.value > FixedPoint4::FromRaw(FixedPoint4::kScale)) {
      return std::nullopt;
    }
    weights.push_back(weight.value->ToDouble());
  }
  if (!text.empty() && text.back() == ',') return std::nullopt;
  return weights;
}

int Columns(const SimulationWorkspace& ws) {
  int columns = 0;
  for (int k = 1; k <= kYearColumns; ++k) columns += ws.ColumnInUse(k) ? 1 : 0;
  return columns;
}

void WriteJson(const SimulationWorkspace& ws, const RatingOutcome& outcome, std::ostream& out) {
  const int columns = Columns(ws);
  out << "{\"years\":[";
  for (int k = 1; k <= columns; ++k) out << (k > 1 ? "," : "") << ws.YearLabel[k];
  out << "],\"indicators\":[";
  for (int i = 1; i <= kIndicatorCount; ++i) {
    out << (i > 1 ? "," : "") << "{\"index\":" << i
        << ",\"included\":" << (ws.Included[i] ? "true" : "false") << ",\"values\":[";
    for (int k = 1; k <= columns; ++k) {
      out << (k > 1 ? "," : "") << JsonString(FormatForMachines(ws.IndicatorValue[k][i], 4));
    }
    out << "]";
    if (ws.Included[i]) {
      out << ",\"mean_deviation\":" << JsonString(FormatForMachines(ws.MeanDeviation[i], 4));
    }
    out << ",\"grade\":" << JsonString(outcome.indicators[i].grade)
        << ",\"score\":" << JsonString(FormatForMachines(ws.IndicatorScore[i], 4)) << "}";
  }
  const ShownClass shown = outcome.shownClass.value_or(ShownClass{});
  out << "],\"class\":" << JsonString(shown.letter)
      << ",\"score\":" << JsonString(FormatForMachines(outcome.score, 2))
      << ",\"sp\":" << JsonString(shown.spGrade)
      << ",\"description\":" << JsonString(shown.description) << "}\n";
}

void WriteText(const SimulationWorkspace& ws, const IndicatorRecord& set,
               const RatingOutcome& outcome, std::ostream& out) {
  const int columns = Columns(ws);
  out << "Rating dell'azienda " << State().CompanyCode << " " << State().CurrentCompany.Name
      << "\nAnni:";
  for (int k = 1; k <= columns; ++k) out << ' ' << ws.YearLabel[k];
  out << "\n\n";
  for (int i = 1; i <= kIndicatorCount; ++i) {
    out << i << ". " << set.Description[i] << '\n';
    if (!ws.Included[i]) {
      out << "   escluso dall'analisi\n";
      continue;
    }
    out << "   Valori:";
    for (int k = 1; k <= columns; ++k) {
      out << "  " << ws.YearLabel[k] << " " << FormatIndicator(ws.IndicatorValue[k][i]);
    }
    out << "\n   Delta % medio: " << outcome.indicators[i].meanDeviation
        << "   Valutazione: " << outcome.indicators[i].grade << '\n';
  }
  if (!outcome.shownClass) {
    out << "\nPunteggio " << FormatScore(outcome.score)
        << ": fuori dalla scala 0-100, nessuna classe di rating\n";
    return;
  }
  std::string description = outcome.shownClass->description;
  for (char& c : description) {
    if (c == '\r') c = '\n';
  }
  out << "\nClasse: " << outcome.shownClass->letter << "\nPunteggio: " << outcome.shownClass->score
      << "\nGiudizio S&P: " << outcome.shownClass->spGrade << "\n"
      << description << '\n';
}

}  // namespace

int Rate(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  if (invocation.words.size() != 2) return UsageError(err, "indicare il codice dell'azienda");
  if (!invocation.Has("--year"))
    return UsageError(err, "indicare l'anno di riferimento con --year");
  const auto previous = Count(invocation.Has("--previous") ? invocation.Option("--previous") : "0",
                              kMostPreviousYears);
  const auto following = Count(
      invocation.Has("--following") ? invocation.Option("--following") : "0", kMostFollowingYears);
  if (!previous) return UsageError(err, "--previous va da 0 a 2");
  if (!following) return UsageError(err, "--following va da 0 a 3");
  const std::string year = invocation.Option("--year");
  if (!IsYear(year)) return UsageError(err, "anno non valido: " + year);
  if (!UseCompany(invocation.words[1], err)) return kExitRefused;

  SimulationWorkspace ws;
  SetUpYearColumns(ws, year, *previous, *following);
  if (invocation.Has("--weighted")) {
    const auto weights = Weights(invocation.Option("--weighted"));
    if (!weights || static_cast<int>(weights->size()) != Columns(ws)) {
      return UsageError(err, "--weighted vuole un peso da 0 a 1 per ciascuno dei " +
                                 std::to_string(Columns(ws)) +
                                 " anni, con il punto decimale e separati da virgole");
    }
    ws.Mean = MeanMode::kWeighted;
    for (std::size_t k = 0; k < weights->size(); ++k) ws.YearWeight[k + 1] = (*weights)[k];
  }
  const SheetsLoaded loaded = LoadBalanceSheets(ws);
  // A year with no stored sheet would count as zeros: the user asks for that.
  if (!loaded.missing.empty() && !invocation.Flag("--allow-missing")) {
    err << "Nessun bilancio registrato per " << (loaded.missing.size() > 1 ? "gli anni" : "l'anno");
    for (const std::string& year : loaded.missing) err << ' ' << year;
    err << ": registrarlo, ridurre gli anni o aggiungere --allow-missing per contarli come zero\n";
    return kExitRefused;
  }
  IndicatorRecord set;
  if (!LoadIndicatorSet(set)) return kExitRefused;
  LoadIndicatorParameters(ws, set);

  const RatingOutcome outcome = ComputeRating(ws);
  if (!outcome.rated) return kExitRefused;
  if (invocation.Flag("--json")) {
    WriteJson(ws, outcome, out);
  } else {
    WriteText(ws, set, outcome, out);
  }
  return kExitOk;
}

}  // namespace quarvel::cli
