#include "compare/comparison.h"

#include <cctype>

#include "common/text.h"

namespace quarvel {
namespace {

constexpr Rgb kEmptyGradeGrey{240, 240, 240};

// The whole number a text starts with (blanks and a sign allowed), 0 when
// it starts with none: how the stored reference year is read.
int LeadingNumber(const std::string& text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return 0;
  int sign = 1;
  if (text[at] == '-' || text[at] == '+') sign = text[at++] == '-' ? -1 : 1;
  int value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value < 100000;
       ++at) {
    value = value * 10 + (text[at] - '0');
  }
  return sign * value;
}

}  // namespace

std::string YearsText(const SimulationRecord& simulation) {
  const int reference = LeadingNumber(simulation.ReferenceYear);
  std::array<std::optional<int>, kComparisonPanels> slots;
  int filled = 0;  // the slot after the reference year's
  if (simulation.PreviousYears == "0" || simulation.PreviousYears == "1" ||
      simulation.PreviousYears == "2") {
    const int previous = simulation.PreviousYears[0] - '0';
    for (int k = previous; k >= 0; --k) slots[filled++] = reference - k;
  }
  if (simulation.FollowingYears == "1" || simulation.FollowingYears == "2" ||
      simulation.FollowingYears == "3") {
    const int following = simulation.FollowingYears[0] - '0';
    for (int k = 1; k <= following; ++k) slots[filled++] = reference + k;
  }
  std::string text = "Anni: ";
  for (const std::optional<int>& year : slots) {
    text += (year ? std::to_string(*year) : std::string()) + " ";
  }
  return text;
}

Rgb ComparisonGradeColour(const std::string& grade) {
  if (grade.empty()) return kEmptyGradeGrey;
  if (grade == "E - Medio bassa") return {255, 255, 128};
  if (grade == "F - Bassa") return {255, 192, 128};
  if (grade == "G - Molto bassa") return {255, 0, 0};
  return kWhite;
}

void ShowInPanel(const std::string& name, const SimulationRecord& simulation,
                 ComparisonPanel& panel) {
  panel.name = name;
  for (int i = 1; i <= kIndicatorCount; ++i) {
    panel.shown.grade[i] = simulation.GradeText[i];
    panel.gradeColour[i] = ComparisonGradeColour(simulation.GradeText[i]);
  }
  panel.shown.classLetter = simulation.ClassText;
  panel.shown.score = simulation.ScoreText;
  panel.shown.spGrade = simulation.SPGradeText;
  panel.shown.classDescription = simulation.ClassDescription;
  panel.shown.notes = simulation.PersonalNotes;
  panel.years = YearsText(simulation);
}

void ClearPanel(ComparisonPanel& panel) {
  panel.name.clear();
  panel.years.clear();
  for (int i = 1; i <= kIndicatorCount; ++i) {
    panel.shown.grade[i].clear();
    panel.gradeColour[i] = kWhite;
  }
  panel.shown.classLetter.clear();
  panel.shown.score.clear();
  panel.shown.spGrade.clear();
  panel.shown.classDescription.clear();
  panel.shown.notes.clear();
}

std::string ComparisonPrintProblem(const ComparisonPanels& panels) {
  bool ticked = false;
  bool chosen = false;
  for (int k = 1; k <= kComparisonPanels; ++k) {
    ticked = ticked || panels[k].ticked;
    chosen = chosen || !panels[k].name.empty();
  }
  if (!ticked) return "Non è stata selezionata nessuna simulazione da stampare";
  if (!chosen) return "Non è stata selezionata nessuna simulazione";
  return {};
}

print::Document BuildComparisonReport(const ComparisonPanels& panels) {
  print::DocumentBuilder engine;
  engine.SetOrientation(print::Orientation::kPortrait);
  engine.StartDocument();
  engine.SetFont("Courier New", 9);
  bool first = true;
  for (int k = 1; k <= kComparisonPanels; ++k) {
    const ComparisonPanel& panel = panels[k];
    if (!panel.ticked) continue;
    if (!first) engine.NewPage();
    first = false;
    engine.PrintParagraph(panel.name + "  " + panel.years);
    AnalysisBlock block = panel.shown;
    // Paper shows only which grades are empty, not the low grades' colours.
    for (int i = 1; i <= kIndicatorCount; ++i) {
      block.greyGrade[i] = panel.gradeColour[i] == kEmptyGradeGrey;
    }
    AddAnalysisTables(engine, block);
  }
  return engine.EndDocument();
}

}  // namespace quarvel
