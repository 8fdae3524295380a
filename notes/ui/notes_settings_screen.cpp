#include "notes/ui/notes_settings_screen.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/app_state.h"
#include "common/ui/form.h"
#include "common/ui/record_colours.h"
#include "common/ui/screen_look.h"
#include "notes/notes_store.h"
#include "notes/ui/notes_screen.h"

namespace quarvel {

PARNOTE2::PARNOTE2(NOTES2* notes, QWidget* parent) : QDialog(parent), notes_(notes) {
  setObjectName("PARNOTE2");
  setWindowTitle("Parametri Notes");
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Etichetta", this), 0, 0);
  grid->addWidget(new QLabel("Colore", this), 0, 1, 1, 2);
  grid->addWidget(new QLabel("Colore etichetta", this), 0, 3, 1, 2);
  LoadNotesSettings();
  const NotesParamRecord& settings = State().NotesSettings;
  for (int row = 1; row <= kNotesPages; ++row) {
    captions_[row] = new QLineEdit(QString::fromStdString(settings.TabCaption[row]), this);
    captions_[row]->setObjectName(QString("Text2_%1").arg(row));
    colours_[row] = settings.TabColour[row];
    swatches_[row] = new QLabel(this);
    swatches_[row]->setObjectName(QString("colore2_%1").arg(row));
    swatches_[row]->setFixedSize(48, 20);
    swatches_[row]->setFrameShape(QFrame::Box);
    swatches_[row]->setAutoFillBackground(true);
    Paint(swatches_[row], QPalette::Window, ColourOfValue(colours_[row]));
    auto* pick = new QPushButton("...", this);
    pick->setObjectName(QString("Command1_%1").arg(row));
    pick->setFixedWidth(30);
    connect(pick, &QPushButton::clicked, this, [this, row] {
      const QColor chosen = QColorDialog::getColor(ColourOfValue(colours_[row]), this, "Colore");
      if (!chosen.isValid()) return;  // cancelled: the swatch stays
      colours_[row] = ValueOfColour(chosen);
      Paint(swatches_[row], QPalette::Window, chosen);
    });
    white_[row] = new QRadioButton("Bianco", this);
    white_[row]->setObjectName(QString("Option1_%1").arg(row));
    black_[row] = new QRadioButton("Nero", this);
    black_[row]->setObjectName(QString("Option2_%1").arg(row));
    auto* group = new QButtonGroup(this);
    group->addButton(white_[row]);
    group->addButton(black_[row]);
    white_[row]->setChecked(settings.TabLabelColour[row] == 1);
    black_[row]->setChecked(settings.TabLabelColour[row] == 2);
    grid->addWidget(captions_[row], row, 0);
    grid->addWidget(swatches_[row], row, 1);
    grid->addWidget(pick, row, 2);
    grid->addWidget(white_[row], row, 3);
    grid->addWidget(black_[row], row, 4);
  }
  QPushButton* ok = MakeButton(this, "command1", "OK");
  QPushButton* cancel = MakeButton(this, "command2", "&Annulla");
  connect(ok, &QPushButton::clicked, this, &PARNOTE2::Save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow({ok, cancel}));
  ApplyScreenBackground(this);
  adjustSize();
  CentreOnScreen(this);
}

void PARNOTE2::Save() {
  NotesParamRecord tabs;
  for (int row = 1; row <= kNotesPages; ++row) {
    tabs.TabCaption[row] = captions_[row]->text().toStdString();
    tabs.TabColour[row] = colours_[row];
    tabs.TabLabelColour[row] = white_[row]->isChecked() ? 1 : black_[row]->isChecked() ? 2 : 0;
  }
  if (!SaveNotesSettings(tabs)) return;  // reported; the screen stays open
  if (notes_) notes_->ShowSettings();
  accept();
}

}  // namespace quarvel
