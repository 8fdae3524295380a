#pragma once

#include <QWidget>
#include <array>

#include "rating/indicator_parameters.h"

class QCheckBox;
class QLabel;

namespace quarvel {

class NumericField;

// "Indicatori di bilancio": the company's fifteen indicators, their standard
// values, coefficients and inclusion.
class REGIND : public QWidget {
  Q_OBJECT

 public:
  REGIND();

 private:
  void ShowRow(int index, const IndicatorRow& row);
  IndicatorRows Rows() const;
  void ShowWeightSum();
  void Store();

  IndicatorRecord stored_;
  std::array<NumericField*, kIndicatorCount + 1> values_{};
  std::array<NumericField*, kIndicatorCount + 1> weights_{};
  std::array<QCheckBox*, kIndicatorCount + 1> included_{};
  QLabel* weightSum_;
};

}  // namespace quarvel
