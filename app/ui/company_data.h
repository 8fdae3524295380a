#pragma once

#include <QWidget>

class QLineEdit;

namespace quarvel {

class MDIForm1;

// "Variazione dati aziendali": the register data of the company in use.
class REGDATI : public QWidget {
  Q_OBJECT

 public:
  explicit REGDATI(MDIForm1& main);

 private:
  void Save();

  MDIForm1& main_;
  QLineEdit* name_;
  QLineEdit* address_;
  QLineEdit* city_;
  QLineEdit* vatNumber_;
  QLineEdit* sector_;
  QLineEdit* phone_;
  std::string loadedName_;
};

}  // namespace quarvel
