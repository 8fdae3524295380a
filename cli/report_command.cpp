// report: printed documents written as PDF files, through the same
// document model and renderer as the window.
#include "balance/balance_print.h"
#include "cli/commands.h"
#include "common/app_state.h"
#include "common/dates.h"
#include "compare/comparison.h"
#include "print/ui/pdf_output.h"
#include "rating/indicator_parameters.h"
#include "simulation/simulation_reports.h"
#include "simulation/simulation_store.h"

namespace quarvel::cli {
namespace {

// Writes the document to the file given with --pdf and says so.
int WriteReport(const print::Document& document, const std::string& path, const std::string& what,
                std::ostream& out, std::ostream& err) {
  std::string error;
  if (!print::WritePdf(document, path, error)) {
    err << "La stampa non è stata scritta: " << error << '\n';
    return kExitRefused;
  }
  out << what << " dell'azienda " << State().CompanyCode << " scritto in " << path << '\n';
  return kExitOk;
}

int ReportBalance(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  if (invocation.words.size() != 4) return UsageError(err, "indicare CODICE e ANNO");
  const std::string& year = invocation.words[3];
  if (!IsYear(year)) return UsageError(err, "anno non valido: " + year);
  if (!UseCompany(invocation.words[2], err)) return kExitRefused;
  BalanceAmounts amounts;
  if (!LoadStoredYear(year, amounts, err)) return kExitRefused;
  return WriteReport(BuildBalancePrint(State().CurrentCompany.Name, year, amounts),
                     invocation.Option("--pdf"), "Bilancio " + year, out, err);
}

// A stored simulation as the simulation screen shows it once opened and
// rated; false, with the reason, when it cannot be.
bool OpenAndRate(const std::string& name, SimulationDocument& document, std::ostream& err) {
  SimulationRecord stored;
  const Status read = ReadSimulation(name, stored);
  if (read == status::kNotFound) {
    err << "Non risulta registrata una simulazione \"" << name << "\"\n";
  }
  if (read != status::kOk) return false;
  State().LoadedSimulation = stored;
  if (!RestoreLoadedSimulation(document)) return false;
  document.shown = ComputeRating(document.workspace);
  if (!document.shown.rated) {
    err << "La simulazione \"" << name << "\" non si può valutare: nessuna stampa scritta.\n";
    return false;
  }
  return true;
}

int ReportSimulation(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  const std::string& kind = invocation.words[1];
  if (invocation.words.size() != 4) return UsageError(err, "indicare CODICE e NOME");
  if (kind == "indicators" && !invocation.Has("--year")) {
    return UsageError(err, "indicare l'anno degli indici con --year");
  }
  ReportFrame frame;
  frame.header = invocation.Flag("--header");
  if (invocation.Has("--date")) {
    frame.withDate = true;
    frame.date = invocation.Option("--date");
    const std::string& d = frame.date;
    const bool shaped = d.size() == 10 && d[2] == '/' && d[5] == '/' && IsDigits(d.substr(0, 2)) &&
                        IsDigits(d.substr(3, 2)) && IsDigits(d.substr(6, 4));
    if (!shaped || !IsValidDate(d)) {
      return UsageError(err, "data non valida: " + frame.date + " (gg/mm/aaaa)");
    }
  }
  if (!UseCompany(invocation.words[2], err)) return kExitRefused;
  frame.companyName = State().CurrentCompany.Name;
  const std::string& name = invocation.words[3];
  SimulationDocument document;
  if (!OpenAndRate(name, document, err)) return kExitRefused;
  IndicatorRecord indicatorSet;
  if (!LoadIndicatorSet(indicatorSet)) return kExitRefused;
  const std::string path = invocation.Option("--pdf");
  if (kind == "analysis") {
    return WriteReport(BuildAnalysisReport(frame, document, indicatorSet), path,
                       "Analisi della simulazione \"" + name + "\"", out, err);
  }
  if (kind == "data") {
    return WriteReport(BuildBalanceDataReport(frame, document), path,
                       "Dati di bilancio della simulazione \"" + name + "\"", out, err);
  }
  const std::string year = invocation.Option("--year");
  for (int k = 1; k <= kYearColumns; ++k) {
    if (document.workspace.ColumnInUse(k) && document.workspace.YearLabel[k] == year) {
      return WriteReport(BuildIndicatorsReport(frame, document, indicatorSet, k), path,
                         "Indici " + year + " della simulazione \"" + name + "\"", out, err);
    }
  }
  err << "L'anno " << year << " non è tra gli anni della simulazione \"" << name << "\"\n";
  return kExitRefused;
}

int ReportCompare(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  const std::size_t names = invocation.words.size() - 3;
  if (invocation.words.size() < 4 || names > kComparisonPanels) {
    return UsageError(err, "indicare CODICE e da una a sei simulazioni");
  }
  if (!UseCompany(invocation.words[2], err)) return kExitRefused;
  IndicatorRecord indicatorSet;
  if (!LoadIndicatorSet(indicatorSet)) return kExitRefused;
  ComparisonPanels panels;
  for (std::size_t k = 1; k <= names; ++k) {
    const std::string& name = invocation.words[k + 2];
    SimulationRecord stored;
    const Status read = ReadSimulation(name, stored);
    if (read == status::kNotFound) {
      err << "Non risulta registrata una simulazione \"" << name << "\"\n";
    }
    if (read != status::kOk) return kExitRefused;
    ComparisonPanel& panel = panels[k];
    for (int i = 1; i <= kIndicatorCount; ++i) {
      panel.shown.description[i] = indicatorSet.Description[i];
    }
    ShowInPanel(name, stored, panel);
    panel.ticked = true;
  }
  return WriteReport(BuildComparisonReport(panels), invocation.Option("--pdf"),
                     "Confronto di " + std::to_string(names) + " simulazioni", out, err);
}

}  // namespace

int Report(const Invocation& invocation, std::ostream& out, std::ostream& err) {
  const std::string kind = invocation.words.size() > 1 ? invocation.words[1] : "";
  const bool known = kind == "balance" || kind == "analysis" || kind == "data" ||
                     kind == "indicators" || kind == "compare";
  if (!known) return UsageError(err, "report vuole balance, analysis, data, indicators o compare");
  if (!invocation.Has("--pdf")) return UsageError(err, "indicare il file da scrivere con --pdf");
  if (kind == "balance") return ReportBalance(invocation, out, err);
  if (kind == "compare") return ReportCompare(invocation, out, err);
  return ReportSimulation(invocation, out, err);
}

}  // namespace quarvel::cli
