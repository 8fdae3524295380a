#include "compare/ui/comparison_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/app_state.h"
#include "common/ui/form.h"
#include "common/ui/screen_look.h"
#include "print/ui/print_engine.h"
#include "rating/indicator_parameters.h"
#include "simulation/simulation_store.h"

namespace quarvel {
namespace {

const QFont kFixedPitch("Courier New", 10);

QLabel* Caption(const QString& text, QWidget* parent, bool bold = false) {
  auto* caption = new QLabel(text, parent);
  if (bold) SetBold(caption, true);
  return caption;
}

QTextEdit* TextBox(const QString& name, QWidget* parent) {
  auto* box = new QTextEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setAcceptRichText(false);
  return box;
}

}  // namespace

SIM5::SIM5() {
  setObjectName("SIM5");
  setWindowTitle("Confronto simulazioni");
  setProperty("quarvelTopLeft", true);

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("TabPro1");
  for (int k = 1; k <= kComparisonPanels; ++k) {
    tabs->addTab(BuildPanel(k), QString("Simulazione %1").arg(k));
  }
  if (const std::optional<QColor> colour = BackgroundColour(State().Params.BackgroundStyle)) {
    ApplyScreenBackground(this);
    Paint(tabs, QPalette::Button, *colour);
    for (int k = 0; k < tabs->count(); ++k) ApplyScreenBackground(tabs->widget(k));
  }

  preview_ = new QCheckBox("Anteprima di stampa", this);
  preview_->setObjectName("Check50");
  QPushButton* print = MakeButton(this, "command1", "&Stampa");
  QPushButton* cancel = MakeButton(this, "command2", "&Annulla");
  connect(print, &QPushButton::clicked, this, &SIM5::Print);
  connect(cancel, &QPushButton::clicked, this, [this] { CloseScreen(this); });
  auto* bottom = ButtonRow({print, cancel});
  bottom->insertWidget(0, preview_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->addWidget(tabs);
  layout->addLayout(bottom);

  // The descriptions are the company's current ones, in every panel.
  LoadIndicatorSet(companySet_);
  const std::vector<std::string> names = SimulationNames();
  for (int k = 1; k <= kComparisonPanels; ++k) {
    for (int i = 1; i <= kIndicatorCount; ++i) {
      QLineEdit* description = controls_[k].descriptions[i];
      description->setText(QString::fromStdString(companySet_.Description[i]));
      description->setCursorPosition(0);
      description->setToolTip(description->text());
    }
    for (const std::string& name : names) {
      controls_[k].names->addItem(QString::fromStdString(name));
    }
    controls_[k].names->setCurrentIndex(-1);
    Show(k);
  }
}

QWidget* SIM5::BuildPanel(int k) {
  auto* page = new QWidget;
  PanelControls& c = controls_[k];
  // The panel number stands inside the names: "Label" 3 "201" is Label3201.
  const auto named = [k](const char* before, const QString& after = {}) {
    return before + QString::number(k) + after;
  };

  c.names = new QComboBox(page);
  c.names->setObjectName(named("Combo"));
  c.names->setFont(kFixedPitch);
  c.names->setMinimumWidth(320);
  connect(c.names, &QComboBox::activated, this, [this, k] { Choose(k); });
  c.years = new QLabel(page);
  c.years->setObjectName(named("L"));
  c.years->setFont(kFixedPitch);
  c.print = new QCheckBox("Stampa", page);
  c.print->setObjectName(named("Check"));
  QPushButton* clear = MakeButton(page, named("XPButton20").toLatin1().constData(), "Azzera");
  connect(clear, &QPushButton::clicked, this, [this, k] { Clear(k); });

  auto* top = new QHBoxLayout;
  top->addWidget(Caption("Nome simulazione", page));
  top->addWidget(c.names);
  top->addSpacing(12);
  top->addWidget(c.years, 1);
  top->addWidget(c.print);
  top->addWidget(clear);

  auto* indicators = new QGridLayout;
  indicators->setVerticalSpacing(2);
  indicators->addWidget(Caption("Indicatore", page, true), 0, 0);
  indicators->addWidget(Caption("Valutazione", page, true), 0, 1);
  for (int i = 1; i <= kIndicatorCount; ++i) {
    c.descriptions[i] = new QLineEdit(page);
    c.descriptions[i]->setObjectName(named("Text", QString("01_%1").arg(i)));
    c.descriptions[i]->setMinimumWidth(520);
    c.grades[i] = ResultLabel(named("Label", QString("03_%1").arg(i)), page);
    c.grades[i]->setFont(kFixedPitch);
    c.grades[i]->setMinimumWidth(170);
    indicators->addWidget(c.descriptions[i], i, 0);
    indicators->addWidget(c.grades[i], i, 1);
  }

  indicators->setRowStretch(kIndicatorCount + 1, 1);  // the rows stay together at the top

  c.classLetter = ResultLabel(named("Label", "201"), page);
  c.score = ResultLabel(named("Label", "202"), page);
  c.spGrade = ResultLabel(named("Label", "203"), page);
  c.description = TextBox(k == 1 ? QString("TEXT1") : named("Text"), page);
  c.notes = TextBox(named("Text90"), page);
  auto* rating = new QGridLayout;
  rating->addWidget(Caption("RATING:", page, true), 0, 0, 1, 3);
  rating->addWidget(Caption("Classe", page), 1, 0);
  rating->addWidget(Caption("Indicatore", page), 1, 1);
  rating->addWidget(Caption("Giudizio S&P", page), 1, 2);
  rating->addWidget(c.classLetter, 2, 0);
  rating->addWidget(c.score, 2, 1);
  rating->addWidget(c.spGrade, 2, 2);
  auto* side = new QVBoxLayout;
  side->addLayout(rating);
  side->addWidget(Caption("Descrizione", page));
  side->addWidget(c.description, 1);
  side->addWidget(Caption("Note personali", page));
  side->addWidget(c.notes, 1);

  auto* body = new QHBoxLayout;
  body->addLayout(indicators, 3);
  body->addSpacing(12);
  body->addLayout(side, 2);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addLayout(body, 1);
  return page;
}

void SIM5::Choose(int k) {
  const std::string name = controls_[k].names->currentText().toStdString();
  if (name.empty()) return;
  SimulationRecord stored;
  const Status read = ReadSimulation(name, stored);
  if (read == status::kNotFound) {
    ShowMessage("Non risulta registrata", message_style::kWarning, "");
    return;
  }
  if (read != status::kOk) return;  // already reported
  State().LoadedSimulation = stored;
  ShowInPanel(name, stored, panels_[k]);
  Show(k);
}

void SIM5::Clear(int k) {
  ClearPanel(panels_[k]);
  controls_[k].names->setCurrentIndex(-1);
  Show(k);
}

void SIM5::Show(int k) {
  const ComparisonPanel& panel = panels_[k];
  PanelControls& c = controls_[k];
  for (int i = 1; i <= kIndicatorCount; ++i) {
    c.grades[i]->setText(QString::fromStdString(panel.shown.grade[i]));
    const Rgb colour = panel.gradeColour[i];
    Paint(c.grades[i], QPalette::Window, QColor(colour.red, colour.green, colour.blue));
  }
  c.years->setText(QString::fromStdString(panel.years));
  c.classLetter->setText(QString::fromStdString(panel.shown.classLetter));
  c.score->setText(QString::fromStdString(panel.shown.score));
  c.spGrade->setText(QString::fromStdString(panel.shown.spGrade));
  // Stored descriptions break lines with carriage returns.
  c.description->setPlainText(QString::fromStdString(panel.shown.classDescription)
                                  .replace("\r\n", "\n")
                                  .replace('\r', '\n'));
  c.notes->setPlainText(QString::fromStdString(panel.shown.notes));
}

void SIM5::Print() {
  for (int k = 1; k <= kComparisonPanels; ++k) {
    panels_[k].ticked = controls_[k].print->isChecked();
    panels_[k].name = controls_[k].names->currentText().toStdString();
    // The descriptions print as they stand, edits included.
    for (int i = 1; i <= kIndicatorCount; ++i) {
      panels_[k].shown.description[i] = controls_[k].descriptions[i]->text().toStdString();
    }
  }
  if (const std::string problem = ComparisonPrintProblem(panels_); !problem.empty()) {
    ShowMessage(problem, message_style::kWarning, "");
    return;
  }
  print::PrintReport(this, preview_->isChecked(),
                     [this] { return BuildComparisonReport(panels_); });
}

}  // namespace quarvel
