#include "cli/rating_setup.h"

#include <charconv>
#include <sstream>

#include "cli/commands.h"
#include "common/number_parse.h"
#include "common/text.h"
#include "rating/indicator_parameters.h"
#include "rating/simulation_setup.h"

namespace quarvel::cli {
namespace {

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

}  // namespace

int ColumnsInUse(const SimulationWorkspace& workspace) {
  int columns = 0;
  for (int k = 1; k <= kYearColumns; ++k) columns += workspace.ColumnInUse(k) ? 1 : 0;
  return columns;
}

std::optional<RatingSetup> SetUpRating(const Invocation& invocation, const std::string& code,
                                       std::ostream& err, int& exitStatus) {
  exitStatus = kExitUsage;
  if (!invocation.Has("--year")) {
    UsageError(err, "indicare l'anno di riferimento con --year");
    return std::nullopt;
  }
  const auto previous = WholeNumberUpTo(
      invocation.Has("--previous") ? invocation.Option("--previous") : "0", kMostPreviousYears);
  const auto following = WholeNumberUpTo(
      invocation.Has("--following") ? invocation.Option("--following") : "0", kMostFollowingYears);
  const std::string year = invocation.Option("--year");
  if (!previous) {
    UsageError(err, "--previous va da 0 a 2");
    return std::nullopt;
  }
  if (!following) {
    UsageError(err, "--following va da 0 a 3");
    return std::nullopt;
  }
  if (!IsYear(year)) {
    UsageError(err, "anno non valido: " + year);
    return std::nullopt;
  }
  exitStatus = kExitRefused;
  if (!UseCompany(code, err)) return std::nullopt;

  RatingSetup setup;
  setup.previous = *previous;
  setup.following = *following;
  SimulationWorkspace& ws = setup.workspace;
  SetUpYearColumns(ws, year, *previous, *following);
  if (invocation.Has("--weighted")) {
    const auto weights = Weights(invocation.Option("--weighted"));
    if (!weights || static_cast<int>(weights->size()) != ColumnsInUse(ws)) {
      exitStatus = UsageError(err, "--weighted vuole un peso da 0 a 1 per ciascuno dei " +
                                       std::to_string(ColumnsInUse(ws)) +
                                       " anni, con il punto decimale e separati da virgole");
      return std::nullopt;
    }
    ws.Mean = MeanMode::kWeighted;
    for (std::size_t k = 0; k < weights->size(); ++k) ws.YearWeight[k + 1] = (*weights)[k];
  }
  const SheetsLoaded loaded = LoadBalanceSheets(ws);
  // A year with no stored sheet would count as zeros: the user asks for that.
  if (!loaded.missing.empty() && !invocation.Flag("--allow-missing")) {
    err << "Nessun bilancio registrato per " << (loaded.missing.size() > 1 ? "gli anni" : "l'anno");
    for (const std::string& missing : loaded.missing) err << ' ' << missing;
    err << ": registrarlo, ridurre gli anni o aggiungere --allow-missing per contarli come zero\n";
    return std::nullopt;
  }
  if (!LoadIndicatorSet(setup.set)) return std::nullopt;
  LoadIndicatorParameters(ws, setup.set);
  exitStatus = kExitOk;
  return setup;
}

}  // namespace quarvel::cli
