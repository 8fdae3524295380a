#include "compare/comparison.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using print::Document;
using print::Paragraph;
using print::Table;

SimulationRecord Stored(const std::string& previous, const std::string& following) {
  SimulationRecord simulation;
  simulation.ReferenceYear = "2007";
  simulation.PreviousYears = previous;
  simulation.FollowingYears = following;
  for (int i = 1; i <= kIndicatorCount; ++i) simulation.GradeText[i] = "B - Alta";
  simulation.GradeText[4] = "G - Molto bassa";
  simulation.GradeText[5] = "";
  simulation.ClassText = "B";
  simulation.ScoreText = "78,10";
  simulation.SPGradeText = "AA+ AA AA-";
  simulation.ClassDescription = "Qualità alta.\r\nAzienda solida";
  simulation.PersonalNotes = "Con il nuovo mutuo";
  return simulation;
}

TEST(Comparison, YearsTextPlacesTheYearsBeforeAndAfterTheReferenceInSixPlaces) {
  struct Case {
    const char* previous;
    const char* following;
    const char* text;
  };
  for (const Case& c :
       {Case{"0", "0", "Anni: 2007      "}, Case{"0", "1", "Anni: 2007 2008     "},
        Case{"1", "2", "Anni: 2006 2007 2008 2009   "},
        Case{"2", "3", "Anni: 2005 2006 2007 2008 2009 2010 "},
        Case{"2", "0", "Anni: 2005 2006 2007    "}, Case{"2", "x", "Anni: 2005 2006 2007    "},
        Case{"", "1", "Anni: 2008      "}}) {
    SCOPED_TRACE(std::string(c.previous) + "/" + c.following);
    EXPECT_EQ(YearsText(Stored(c.previous, c.following)), c.text);
  }
}

TEST(Comparison, APanelShowsTheStoredResultsWithTheLowGradesInColour) {
  ComparisonPanel panel;
  panel.shown.description[1] = "Indice di copertura";
  ShowInPanel("Piano 2008", Stored("1", "0"), panel);
  EXPECT_EQ(panel.name, "Piano 2008");
  EXPECT_EQ(panel.years, "Anni: 2006 2007     ");
  EXPECT_EQ(panel.shown.description[1], "Indice di copertura");
  EXPECT_EQ(panel.shown.grade[4], "G - Molto bassa");
  EXPECT_EQ(panel.gradeColour[1], kWhite);
  EXPECT_EQ(panel.gradeColour[4], (Rgb{255, 0, 0}));
  EXPECT_EQ(panel.gradeColour[5], (Rgb{240, 240, 240}));
  EXPECT_EQ(ComparisonGradeColour("E - Medio bassa"), (Rgb{255, 255, 128}));
  EXPECT_EQ(ComparisonGradeColour("F - Bassa"), (Rgb{255, 192, 128}));
  EXPECT_EQ(panel.shown.classLetter, "B");
  EXPECT_EQ(panel.shown.notes, "Con il nuovo mutuo");

  ClearPanel(panel);
  EXPECT_EQ(panel.name, "");
  EXPECT_EQ(panel.shown.grade[4], "");
  EXPECT_EQ(panel.gradeColour[5], kWhite);
  EXPECT_EQ(panel.shown.classDescription, "");
  EXPECT_EQ(panel.shown.description[1], "Indice di copertura");  // the descriptions stay
}

TEST(Comparison, PrintingWantsATickedPanelAndAChosenSimulation) {
  ComparisonPanels panels;
  EXPECT_EQ(ComparisonPrintProblem(panels),
            "Non è stata selezionata nessuna simulazione da stampare");
  panels[3].ticked = true;
  EXPECT_EQ(ComparisonPrintProblem(panels), "Non è stata selezionata nessuna simulazione");
  ShowInPanel("Base", Stored("0", "0"), panels[6]);  // chosen, though not ticked
  EXPECT_EQ(ComparisonPrintProblem(panels), "");
}

TEST(Comparison, TickedPanelsPrintOnePageEachInPanelOrder) {
  ComparisonPanels panels;
  ShowInPanel("Prima", Stored("0", "0"), panels[2]);
  ShowInPanel("Seconda", Stored("2", "3"), panels[5]);
  ShowInPanel("Non stampata", Stored("0", "0"), panels[4]);
  panels[5].ticked = panels[2].ticked = true;
  const Document report = BuildComparisonReport(panels);
  EXPECT_EQ(report.orientation, print::Orientation::kPortrait);
  std::vector<std::string> shape;
  for (const print::Block& block : report.blocks) {
    if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
      shape.push_back(paragraph->text);
    } else if (std::holds_alternative<print::PageBreak>(block)) {
      shape.push_back("<pagina>");
    } else {
      shape.push_back("<tabella>");
    }
  }
  EXPECT_EQ(shape, (std::vector<std::string>{"Prima  Anni: 2007      ", "<tabella>", "<tabella>",
                                             "<tabella>", "<pagina>",
                                             "Seconda  Anni: 2005 2006 2007 2008 2009 2010 ",
                                             "<tabella>", "<tabella>", "<tabella>"}));
  // Paper shows the empty grades in grey and no other colour.
  const Table& grades = std::get<Table>(report.blocks[1]);
  EXPECT_EQ(grades.rows[3][1].background, (print::Colour{255, 255, 255}));
  EXPECT_EQ(grades.rows[4][1].background, (print::Colour{240, 240, 240}));
}

TEST(Comparison, ATickedPanelWithoutASimulationPrintsAnEmptyBlock) {
  ComparisonPanels panels;
  ShowInPanel("Base", Stored("0", "0"), panels[1]);
  panels[1].ticked = panels[2].ticked = true;
  panels[2].shown.description[1] = "Indice di copertura";
  const Document report = BuildComparisonReport(panels);
  // Block 2 starts after the page break: its name line, then two tables.
  ASSERT_EQ(report.blocks.size(), 4u + 1u + 3u);
  EXPECT_EQ(std::get<Paragraph>(report.blocks[5]).text, "  ");
  const Table& grades = std::get<Table>(report.blocks[6]);
  EXPECT_EQ(grades.rows[0][0].text, "Indice di copertura");
  EXPECT_EQ(grades.rows[0][1].text, "");
  // An emptied grade is white on screen, so it is white on paper too.
  EXPECT_EQ(grades.rows[0][1].background, (print::Colour{255, 255, 255}));
  EXPECT_EQ(std::get<Table>(report.blocks[7]).rows[1][0].text, "");
}

}  // namespace
}  // namespace quarvel
