#include "simulation/ui/simulation_windows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/app_state.h"
#include "common/ui/form.h"
#include "common/ui/screen_look.h"
#include "simulation/simulation_store.h"

namespace quarvel {
namespace {

const QFont kFixedPitch("Courier New", 10);

// The caption and buttons every window of the simulation store has.
struct WindowParts {
  QGridLayout* fields;
  QPushButton* act;
  QPushButton* cancel;
};

WindowParts BuildWindow(QWidget* window, const char* name, const char* caption,
                        const char* actCaption) {
  window->setObjectName(name);
  window->setWindowTitle(caption);
  ApplyScreenBackground(window);
  WindowParts parts{new QGridLayout, MakeButton(window, "command1", actCaption),
                    MakeButton(window, "Command2", "&Annulla")};
  parts.act->setDefault(true);  // Return confirms what was typed or chosen
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(20, 18, 20, 16);
  layout->addLayout(parts.fields);
  layout->addLayout(ButtonRow({parts.act, parts.cancel}));
  return parts;
}

// The buttons come after the fields in the Tab order.
void ButtonsLast(const WindowParts& parts, QWidget* lastField) {
  QWidget::setTabOrder(lastField, parts.act);
  QWidget::setTabOrder(parts.act, parts.cancel);
}

QComboBox* AddNameList(QGridLayout* fields, QWidget* owner, const char* label, const char* name,
                       const QString& caption) {
  auto* list = new QComboBox(owner);
  list->setObjectName(name);
  list->setFont(kFixedPitch);
  list->setMinimumWidth(360);
  auto* title = new QLabel(caption, owner);
  title->setObjectName(label);
  fields->addWidget(title, fields->rowCount(), 0);
  fields->addWidget(list, fields->rowCount() - 1, 1);
  return list;
}

QLineEdit* AddNameField(QGridLayout* fields, QWidget* owner, const char* label,
                        const QString& caption) {
  auto* field = new QLineEdit(owner);
  field->setObjectName("TEXT1");
  field->setFont(kFixedPitch);
  field->setMaxLength(static_cast<int>(kSimulationNameLength) + 20);  // longer ones are said
  field->setMinimumWidth(360);
  auto* title = new QLabel(caption, owner);
  title->setObjectName(label);
  fields->addWidget(title, fields->rowCount(), 0);
  fields->addWidget(field, fields->rowCount() - 1, 1);
  return field;
}

void Fill(QComboBox* list) {
  list->clear();
  for (const std::string& name : SimulationNames()) list->addItem(QString::fromStdString(name));
  list->setCurrentIndex(-1);
}

}  // namespace

SIM2::SIM2(QWidget* parent) : QDialog(parent) {
  const WindowParts parts = BuildWindow(this, "SIM2", "Salva simulazione", "OK");
  name_ = AddNameField(parts.fields, this, "Label1", "Nome simulazione");
  name_->setText(QString::fromStdString(State().CurrentSimulationName));
  name_->setFocus();
  ButtonsLast(parts, name_);
  connect(parts.act, &QPushButton::clicked, this, [this] {
    if (ChooseNameToSave(name_->text().toStdString()) == NameChoice::kChosen) accept();
  });
  connect(parts.cancel, &QPushButton::clicked, this, [this] {
    State().SimulationChosen = 0;
    reject();
  });
  adjustSize();
  CentreOnScreen(this);
}

SIM3::SIM3(QWidget* parent) : QDialog(parent) {
  const WindowParts parts = BuildWindow(this, "SIM3", "Apri simulazione", "OK");
  names_ = AddNameList(parts.fields, this, "Label1", "Combo1", "Nome simulazione");
  Fill(names_);
  names_->setFocus();
  ButtonsLast(parts, names_);
  connect(parts.act, &QPushButton::clicked, this, [this] {
    if (ChooseSimulationToOpen(names_->currentText().toStdString()) == NameChoice::kChosen) {
      accept();
    }
  });
  connect(parts.cancel, &QPushButton::clicked, this, [this] {
    State().SimulationChosen = 0;
    reject();
  });
  adjustSize();
  CentreOnScreen(this);
}

ANNSIM::ANNSIM(QWidget* parent) : QDialog(parent) {
  const WindowParts parts = BuildWindow(this, "ANNSIM", "Cancellazione simulazione", "&Elimina");
  names_ = AddNameList(parts.fields, this, "Label1", "Combo1", "Nome simulazione");
  FillNames();
  names_->setFocus();
  ButtonsLast(parts, names_);
  connect(parts.act, &QPushButton::clicked, this, [this] {
    if (DeleteSimulation(names_->currentText().toStdString())) FillNames();
  });
  connect(parts.cancel, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
  CentreOnScreen(this);
}

void ANNSIM::FillNames() { Fill(names_); }

COPIASIM::COPIASIM() {
  const WindowParts parts = BuildWindow(this, "COPIASIM", "Copia simulazione", "OK");
  names_ = AddNameList(parts.fields, this, "Label1", "Combo1", "Simulazione da copiare");
  name_ = AddNameField(parts.fields, this, "Label2", "Nome simulazione copiata");
  FillNames();
  names_->setFocus();
  ButtonsLast(parts, name_);
  connect(parts.act, &QPushButton::clicked, this, [this] {
    if (!CopySimulation(names_->currentText().toStdString(), name_->text().toStdString())) {
      return;
    }
    name_->clear();
    FillNames();
  });
  connect(parts.cancel, &QPushButton::clicked, this, [this] { CloseScreen(this); });
}

void COPIASIM::FillNames() { Fill(names_); }

}  // namespace quarvel
