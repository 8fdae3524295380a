#include "simulation/simulation_document.h"

#include <charconv>

#include "common/text.h"
#include "rating/simulation_setup.h"

namespace quarvel {
namespace {

bool AllConvert(const SimulationRecord& stored) {
  for (const auto& column : stored.Columns) {
    for (int item = 1; item <= kLastBalanceItem; ++item) {
      if (!FixedPoint4::FromStoredDouble(column[item])) return false;
    }
  }
  for (int i = 1; i <= kIndicatorCount; ++i) {
    if (!FixedPoint4::FromStoredDouble(stored.StandardValue[i]) ||
        !FixedPoint4::FromStoredDouble(stored.Weight[i])) {
      return false;
    }
  }
  for (int k = 1; k <= kYearColumns; ++k) {
    if (!FixedPoint4::FromStoredDouble(stored.YearWeight[k])) return false;
  }
  return true;
}

}  // namespace

SimulationRecord ToSimulationRecord(const SimulationDocument& document) {
  const SimulationWorkspace& ws = document.workspace;
  SimulationRecord record;
  for (int k = 1; k <= kYearColumns; ++k) {
    for (int item = 1; item <= kLastBalanceItem; ++item) {
      record.Columns[k - 1][item] = ws.Amount[k][item].ToDouble();
    }
  }
  for (int i = 1; i <= kIndicatorCount; ++i) {
    record.StandardValue[i] = ws.StandardValue[i];
    record.Weight[i] = ws.Coefficient[i];
    record.Included[i] = ws.Included[i] ? 1 : 0;
    record.GradeText[i] = document.shown.indicators[i].grade;
  }
  record.AverageMode = ws.Mean == MeanMode::kWeighted ? 2 : 1;
  record.ReferenceYear = ws.ReferenceYear;
  record.PreviousYears = document.previousYears;
  record.FollowingYears = document.followingYears;
  for (int k = 1; k <= kYearColumns; ++k) record.YearWeight[k] = ws.YearWeight[k];
  if (document.shown.shownClass) {
    record.ClassText = document.shown.shownClass->letter;
    record.ScoreText = document.shown.shownClass->score;
    record.SPGradeText = document.shown.shownClass->spGrade;
    record.ClassDescription = document.shown.shownClass->description;
  }
  record.PersonalNotes = document.notes;
  return record;
}

bool RestoreSimulation(const SimulationRecord& stored, SimulationDocument& document) {
  if (!AllConvert(stored)) return false;
  SimulationWorkspace& ws = document.workspace;
  for (int i = 1; i <= kIndicatorCount; ++i) {
    ws.StandardValue[i] = FixedPoint4::FromStoredDouble(stored.StandardValue[i])->ToDouble();
    ws.Coefficient[i] = FixedPoint4::FromStoredDouble(stored.Weight[i])->ToDouble();
    ws.Included[i] = stored.Included[i] == 1;
  }
  UpdateWeightSum(ws);

  // A choice the screen does not offer keeps what it showed.
  if (WholeNumberUpTo(stored.PreviousYears, kMostPreviousYears))
    document.previousYears = stored.PreviousYears;
  if (WholeNumberUpTo(stored.FollowingYears, kMostFollowingYears)) {
    document.followingYears = stored.FollowingYears;
  }
  const std::string reference =
      WholeNumberUpTo(stored.ReferenceYear, 9999) ? stored.ReferenceYear : ws.ReferenceYear;
  SetUpYearColumns(ws, reference, *WholeNumberUpTo(document.previousYears, kMostPreviousYears),
                   *WholeNumberUpTo(document.followingYears, kMostFollowingYears));
  // The stored amounts replace the columns the year choice cleared.
  for (int k = 1; k <= kYearColumns; ++k) {
    for (int item = 1; item <= kLastBalanceItem; ++item) {
      ws.Amount[k][item] = *FixedPoint4::FromStoredDouble(stored.Columns[k - 1][item]);
    }
  }
  ws.Unreadable = {};
  if (stored.AverageMode == 1) ws.Mean = MeanMode::kArithmetic;
  if (stored.AverageMode == 2) ws.Mean = MeanMode::kWeighted;
  for (int k = 1; k <= kYearColumns; ++k) ws.YearWeight[k] = stored.YearWeight[k];
  document.notes = stored.PersonalNotes;
  document.shown = {};
  ws.Modified = 1;
  return true;
}

}  // namespace quarvel
