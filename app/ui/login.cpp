#include "app/ui/login.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/main_window.h"
#include "app/ui/password_field.h"
#include "common/ui/form.h"
#include "common/ui/screen_look.h"

namespace quarvel {

PASS::PASS(MDIForm1& main, std::string storedPassword)
    : QDialog(&main), main_(main), storedPassword_(std::move(storedPassword)) {
  setObjectName("PASS");
  setWindowTitle("Password");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ApplyScreenBackground(this);

  auto* label = new QLabel("Inserire la password dell'azienda", this);
  label->setObjectName("Label1");
  field_ = MakePasswordField("TEXT1", this);
  QPushButton* ok = MakeButton(this, "command1", "OK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &PASS::Submit);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(20, 18, 20, 16);
  layout->addWidget(label, 0, 0, 1, 2);
  layout->addWidget(field_, 1, 0);
  layout->addWidget(ok, 1, 1);
  setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
  CentreOnScreen(this);
  field_->setFocus();
}

void PASS::Submit() {
  switch (attempts_.Submit(field_->text().toStdString(), storedPassword_)) {
    case LoginAttempts::Outcome::kAccepted:
      accepted_ = true;
      accept();
      return;
    case LoginAttempts::Outcome::kRefusedClear:
      field_->clear();
      break;
    case LoginAttempts::Outcome::kRefused:
      break;
    case LoginAttempts::Outcome::kEndProgram:
      accepted_ = true;  // the program ends: no further check on closing
      main_.EndProgram();
      accept();
      return;
  }
  field_->setFocus();
}

void PASS::closeEvent(QCloseEvent* event) {
  event->accept();
  if (!accepted_) main_.EndProgram();
}

}  // namespace quarvel
