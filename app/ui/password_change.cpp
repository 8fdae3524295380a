#include "app/ui/password_change.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/password.h"
#include "app/ui/main_window.h"
#include "app/ui/password_field.h"
#include "common/app_state.h"
#include "common/ui/form.h"
#include "common/ui/screen_look.h"

namespace quarvel {

PASSW::PASSW(MDIForm1& main) : QDialog(&main) {
  setObjectName("PASSW");
  setWindowTitle("Cambio password");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ApplyScreenBackground(this);

  current_ = MakePasswordField("TEXT1", this);
  newPassword_ = MakePasswordField("Text2", this);
  confirmation_ = MakePasswordField("Text3", this);
  auto* currentLabel = new QLabel("Password attuale", this);
  newLabel_ = new QLabel("Nuova password", this);
  confirmationLabel_ = new QLabel("Conferma password", this);
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("command1");
  ok_->setDefault(true);
  QPushButton* cancel = MakeButton(this, "Command2", "&Annulla");
  connect(ok_, &QPushButton::clicked, this, &PASSW::Save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(20, 18, 20, 16);
  layout->addWidget(currentLabel, 0, 0);
  layout->addWidget(current_, 0, 1);
  layout->addWidget(newLabel_, 1, 0);
  layout->addWidget(newPassword_, 1, 1);
  layout->addWidget(confirmationLabel_, 2, 0);
  layout->addWidget(confirmation_, 2, 1);
  QHBoxLayout* buttons = ButtonRow({ok_, cancel});
  layout->addLayout(buttons, 3, 0, 1, 2);

  for (QWidget* part : std::initializer_list<QWidget*>{newLabel_, newPassword_, confirmationLabel_,
                                                       confirmation_, ok_}) {
    part->setEnabled(false);
  }
  current_->installEventFilter(this);
  setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
  CentreOnScreen(this);
  current_->setFocus();
}

bool PASSW::eventFilter(QObject* watched, QEvent* event) {
  if (watched == current_ && event->type() == QEvent::FocusOut && !confirmed_) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another program is not leaving the field.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      QTimer::singleShot(0, this, &PASSW::CheckCurrent);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void PASSW::CheckCurrent() {
  if (confirmed_ || !isVisible()) return;
  switch (CheckCurrentPassword(current_->text().toStdString(), State().CurrentCompany.Password)) {
    case CurrentPasswordCheck::kNothing:
      return;
    case CurrentPasswordCheck::kRefused:
      current_->clear();
      current_->setFocus();
      return;
    case CurrentPasswordCheck::kConfirmed:
      confirmed_ = true;
      for (QWidget* part : std::initializer_list<QWidget*>{
               newLabel_, newPassword_, confirmationLabel_, confirmation_, ok_}) {
        part->setEnabled(true);
      }
      newPassword_->setFocus();
      return;
  }
}

void PASSW::Save() {
  if (!ChangePassword(newPassword_->text().toStdString(), confirmation_->text().toStdString())) {
    newPassword_->setFocus();
    return;
  }
  accept();
}

}  // namespace quarvel
