#include "store/ui/index_rebuild_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/form.h"
#include "common/ui/screen_look.h"
#include "store/index_rebuild.h"

namespace quarvel {

VALL2::VALL2(QWidget* parent) : QDialog(parent) {
  setObjectName("VALL2");
  setWindowTitle("Ricostruzione indici archivi");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ApplyScreenBackground(this);

  auto* warning = new QLabel(
      "Questa operazione deve essere effettuata solo se si sono riscontrati problemi negli "
      "archivi",
      this);
  warning->setObjectName("Label2");
  warning->setWordWrap(true);
  lines_ = new QListWidget(this);
  lines_->setObjectName("List1");
  lines_->setMinimumSize(560, 170);
  QPushButton* ok = MakeButton(this, "command1", "OK");
  QPushButton* cancel = MakeButton(this, "Command2", "&Annulla");
  cancel->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &VALL2::Run);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  QHBoxLayout* buttons = ButtonRow({ok, cancel});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 18, 20, 16);
  layout->addWidget(warning);
  layout->addWidget(lines_);
  layout->addLayout(buttons);
  // Centred once its size is known.
  adjustSize();
  CentreOnScreen(this);
}

void VALL2::Run() {
  lines_->clear();
  // Each line shows as soon as its archive is done: the summary message
  // comes over a list the user can already read.
  const RebuildOutcome outcome = RebuildIndexes([this](const std::string& line) {
    lines_->addItem(QString::fromStdString(line));
    lines_->repaint();
  });
  if (outcome.errorCount == 0) accept();
}

}  // namespace quarvel
