#include "rating/indicators.h"

#include <initializer_list>
#include <optional>

namespace quarvel {
namespace {

// Numerator and denominator items of each indicator: their amounts add up.
struct Formula {
  std::initializer_list<int> numerator;
  std::initializer_list<int> denominator;
};

const Formula kFormulas[kIndicatorCount + 1] = {
    {{}, {}},
    {{82}, {26}},          // 1 equity / fixed assets
    {{82}, {26, 4}},       // 2 equity / invested capital
    {{6}, {57}},           // 3 acid test
    {{6, 11}, {57}},       // 4 quick ratio
    {{4}, {57}},           // 5 current ratio
    {{82, 71}, {26}},      // 6 fixed-asset cover
    {{82, 71}, {26, 19}},  // 7 solvency
    {{4}, {26, 4}},        // 8 asset elasticity
    {{57}, {82, 71, 57}},  // 9 liability elasticity (lower is better)
    {{123}, {97}},         // 10 ROS
    {{123}, {26, 4}},      // 11 ROI
    {{134}, {82}},         // 12 ROE
    {{97}, {26, 4}},       // 13 capital turnover
    {{97}, {19}},          // 14 inventory turnover
    {{97}, {4}},           // 15 current-asset turnover
};
constexpr int kReversedIndicator = 9;

std::optional<FixedPoint4> Sum(const BalanceAmounts& amounts, std::initializer_list<int> items) {
  std::optional<FixedPoint4> sum = FixedPoint4();
  for (int item : items) {
    if (!(sum = sum->Plus(amounts[item]))) break;
  }
  return sum;
}

// Divides in double and rounds to four decimals; nullopt for a zero
// denominator or a result out of range.
std::optional<FixedPoint4> Quotient(double numerator, double denominator) {
  if (denominator == 0) return std::nullopt;
  return FixedPoint4::FromDouble(numerator / denominator);
}

// The step's target takes the result, or keeps its value when the step faulted.
void Assign(FixedPoint4& target, std::optional<FixedPoint4> result) {
  if (result) target = *result;
}

int LastColumnInUse(const SimulationWorkspace& workspace) {
  int last = 1;
  for (int k = 2; k <= kYearColumns; ++k) {
    if (workspace.ColumnInUse(k)) last = k;
  }
  return last;
}

std::optional<FixedPoint4> Mean(const SimulationWorkspace& workspace, int i) {
  switch (workspace.Mean) {
    case MeanMode::kArithmetic: {
      std::optional<FixedPoint4> sum = FixedPoint4();
      for (int k = 1; k <= kYearColumns && sum; ++k) {
        sum = sum->Plus(workspace.RelativeDeviation[k][i]);
      }
      if (!sum) return std::nullopt;
      return Quotient(sum->ToDouble(), LastColumnInUse(workspace));
    }
    case MeanMode::kWeighted: {
      double total = 0;
      for (int k = 1; k <= kYearColumns; ++k) {
        total += workspace.YearWeight[k] * workspace.RelativeDeviation[k][i].ToDouble();
      }
      return FixedPoint4::FromDouble(total);
    }
    case MeanMode::kNone:
      break;
  }
  return std::nullopt;
}

}  // namespace

void UpdateWeightSum(SimulationWorkspace& workspace) {
  FixedPoint4 sum;
  for (int i = 1; i <= kIndicatorCount; ++i) {
    const auto coefficient = FixedPoint4::FromDouble(workspace.Coefficient[i]);
    if (coefficient) sum = sum.Plus(*coefficient).value_or(sum);
  }
  workspace.WeightSum = sum;
}

void ComputeIndicators(SimulationWorkspace& ws) {
  for (int k = 1; k <= kYearColumns; ++k) {
    ws.IndicatorValue[k] = {};
    ws.Deviation[k] = {};
    ws.RelativeDeviation[k] = {};
  }
  ws.MeanDeviation = {};

  for (int k = 1; k <= kYearColumns; ++k) {
    if (!ws.ColumnInUse(k)) continue;
    for (int i = 1; i <= kIndicatorCount; ++i) {
      const auto numerator = Sum(ws.Amount[k], kFormulas[i].numerator);
      const auto denominator = Sum(ws.Amount[k], kFormulas[i].denominator);
      if (numerator && denominator) {
        Assign(ws.IndicatorValue[k][i], Quotient(numerator->ToDouble(), denominator->ToDouble()));
      }
    }
  }
  for (int i = 1; i <= kIndicatorCount; ++i) {
    const auto standard = FixedPoint4::FromDouble(ws.StandardValue[i]);
    for (int k = 1; k <= kYearColumns; ++k) {
      if (ws.ColumnInUse(k) && standard) {
        Assign(ws.Deviation[k][i], ws.IndicatorValue[k][i].Minus(*standard));
      }
    }
  }
  const auto standard9 = FixedPoint4::FromDouble(ws.StandardValue[kReversedIndicator]);
  for (int k = 1; k <= kYearColumns; ++k) {
    if (!ws.ColumnInUse(k) || !standard9) continue;
    const auto difference = ws.IndicatorValue[k][kReversedIndicator].Minus(*standard9);
    if (difference) Assign(ws.Deviation[k][kReversedIndicator], FixedPoint4().Minus(*difference));
  }
  for (int i = 1; i <= kIndicatorCount; ++i) {
    for (int k = 1; k <= kYearColumns; ++k) {
      if (!ws.ColumnInUse(k)) continue;
      Assign(ws.RelativeDeviation[k][i],
             Quotient(100 * ws.Deviation[k][i].ToDouble(), ws.StandardValue[i]));
    }
  }
  for (int i = 1; i <= kIndicatorCount; ++i) {
    if (ws.Included[i]) continue;
    for (int k = 1; k <= kYearColumns; ++k) {
      ws.IndicatorValue[k][i] = ws.Deviation[k][i] = ws.RelativeDeviation[k][i] = FixedPoint4();
    }
  }
  for (int i = 1; i <= kIndicatorCount; ++i) Assign(ws.MeanDeviation[i], Mean(ws, i));
}

bool FindMissingAmounts(const SimulationWorkspace& ws) {
  for (int k = 1; k <= kYearColumns; ++k) {
    if (!ws.ColumnInUse(k)) continue;
    for (int i = 1; i <= kIndicatorCount; ++i) {
      if (!ws.Included[i]) continue;
      for (std::initializer_list<int> items : {kFormulas[i].numerator, kFormulas[i].denominator}) {
        for (int item : items) {
          if (ws.Amount[k][item].IsZero()) return true;
        }
      }
    }
  }
  return false;
}

}  // namespace quarvel
