#pragma once

#include <QWidget>
#include <array>

#include "compare/comparison.h"
#include "store/records.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;

namespace quarvel {

// "Confronto simulazioni": six panels, each showing one stored simulation
// as it was rated, side by side on the pages of a tab control; the ticked
// panels print one page each.
class SIM5 : public QWidget {
  Q_OBJECT

 public:
  SIM5();

 private:
  // The controls of one panel.
  struct PanelControls {
    QComboBox* names;
    QLabel* years;
    std::array<QLineEdit*, kIndicatorCount + 1> descriptions{};
    std::array<QLabel*, kIndicatorCount + 1> grades{};
    QLabel* classLetter;
    QLabel* score;
    QLabel* spGrade;
    QTextEdit* description;
    QTextEdit* notes;
    QCheckBox* print;
  };

  QWidget* BuildPanel(int k);
  void Choose(int k);
  void Clear(int k);
  // The panel shows what `panels_[k]` holds; the descriptions are the user's own.
  void Show(int k);
  void Print();

  IndicatorRecord companySet_;
  ComparisonPanels panels_;
  std::array<PanelControls, kComparisonPanels + 1> controls_{};
  QCheckBox* preview_;
};

}  // namespace quarvel
