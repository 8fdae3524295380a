// chart: why a stored simulation has its class, as a picture for an
// accountant's own report: the score's breakdown, or one indicator's trend.
#include <charconv>

#include "cli/commands.h"
#include "common/app_state.h"
#include "rating/indicator_parameters.h"
#include "rating/score_breakdown.h"
#include "rating/ui/chart_files.h"

namespace quarvel::cli {
namespace {

std::optional<int> WholeNumber(const std::string& text, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int Chart(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  if (invocation.words.size() != 3) return UsageError(err, "indicare CODICE e NOME");
  if (invocation.Has("--png") == invocation.Has("--svg")) {
    return UsageError(err, "indicare il file da scrivere con --png oppure con --svg");
  }
  const std::optional<int> width =
      WholeNumber(invocation.Has("--width") ? invocation.Option("--width") : "900", 200, 8000);
  const std::optional<int> height =
      WholeNumber(invocation.Has("--height") ? invocation.Option("--height") : "700", 150, 8000);
  if (!width || !height)
    return UsageError(err, "--width e --height vogliono pixel (da 200 e 150 a 8000)");
  std::optional<int> indicator;
  if (invocation.Has("--indicator")) {
    indicator = WholeNumber(invocation.Option("--indicator"), 1, kIndicatorCount);
    if (!indicator) return UsageError(err, "--indicator vuole un numero da 1 a 15");
  }
  if (!UseCompany(invocation.words[1], err)) return kExitRefused;
  const std::string& name = invocation.words[2];
  SimulationDocument document;
  if (!OpenAndRate(name, document, err)) return kExitRefused;
  IndicatorRecord set;
  if (!LoadIndicatorSet(set)) return kExitRefused;

  const ChartFile file{invocation.Option(invocation.Has("--svg") ? "--svg" : "--png"),
                       invocation.Has("--svg"), *width, *height};
  std::string error;
  const bool written = indicator
                           ? WriteTrendFile(TrendOf(document.workspace, document.shown, *indicator),
                                            set.Description[*indicator], file, error)
                           : WriteBreakdownFile(BreakDownScore(document.workspace, document.shown),
                                                set, file, error);
  if (!written) {
    err << "Il grafico non è stato scritto: " << error << ".\n";
    return kExitRefused;
  }
  out << "Grafico della simulazione \"" << name << "\" scritto in " << file.path << '\n';
  return kExitOk;
}

}  // namespace quarvel::cli
