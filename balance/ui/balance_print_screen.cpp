#include "balance/ui/balance_print_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "balance/balance_entry.h"
#include "balance/balance_print.h"
#include "common/app_state.h"
#include "common/ui/form.h"
#include "common/ui/screen_look.h"
#include "print/ui/print_engine.h"
#include "worksheet/report_sheets.h"
#include "worksheet/spreadsheet_export.h"

namespace quarvel {

STABIL::STABIL() {
  setObjectName("STABIL");
  setWindowTitle("Stampa bilancio");
  ApplyScreenBackground(this);

  years_ = new QComboBox(this);
  years_->setObjectName("Combo1");
  years_->setFont(QFont("Courier New", 10));
  years_->setMinimumWidth(120);
  auto* year = new QLabel("Anno", this);
  year->setObjectName("Label1");
  spreadsheet_ = new QCheckBox("Carica dati in Excel", this);
  spreadsheet_->setObjectName("check4");
  preview_ = new QCheckBox("Anteprima di stampa", this);
  preview_->setObjectName("Check50");
  // The two exclude each other.
  for (auto [ticked, other] :
       {std::pair{spreadsheet_, preview_}, std::pair{preview_, spreadsheet_}}) {
    connect(ticked, &QCheckBox::toggled, other, [other](bool on) {
      if (on) other->setChecked(false);
      other->setEnabled(!on);
    });
  }
  QPushButton* print = MakeButton(this, "command1", "&Stampa");
  QPushButton* cancel = MakeButton(this, "Command2", "&Annulla");
  print->setDefault(true);
  connect(print, &QPushButton::clicked, this, &STABIL::Print);
  connect(cancel, &QPushButton::clicked, this, [this] { CloseScreen(this); });

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(24, 20, 24, 18);
  layout->addWidget(year, 0, 0);
  layout->addWidget(years_, 0, 1);
  layout->addWidget(spreadsheet_, 1, 0, 1, 2);
  layout->addWidget(preview_, 2, 0, 1, 2);
  layout->addLayout(ButtonRow({print, cancel}), 3, 0, 1, 2);

  if (const std::optional<std::vector<int>> stored = StoredYears()) {
    for (int stored_year : *stored) years_->addItem(QString::number(stored_year));
  }
  years_->setCurrentIndex(-1);  // the year is the user's choice
}

void STABIL::Print() {
  const std::string year = years_->currentText().toStdString();
  if (year.empty()) {
    ShowMessage("Non è stato selezionato l'anno", message_style::kWarning, "");
    return;
  }
  // The list was filled when the window opened: the year may have gone since.
  const std::optional<std::vector<int>> stored = StoredYears();
  if (!stored) return;  // reported
  if (std::find(stored->begin(), stored->end(), std::stoi(year)) == stored->end()) {
    ShowMessage("Il bilancio dell'anno " + year + " non risulta più registrato.",
                message_style::kWarning, "");
    return;
  }
  BalanceAmounts amounts;
  if (!LoadYear(year, amounts)) return;  // reported
  if (spreadsheet_->isChecked()) {
    SetBusyCursor(true);
    OpenInSpreadsheetProgram(BalanceWorksheet(year, amounts), NextExportPath());
    SetBusyCursor(false);
    return;
  }
  print::PrintReport(this, preview_->isChecked(),
                     [&] { return BuildBalancePrint(State().CurrentCompany.Name, year, amounts); });
}

}  // namespace quarvel
