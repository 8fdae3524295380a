#pragma once

#include <QDialog>

class QLineEdit;

namespace quarvel {

// "Apertura archivi nuova azienda": registers a company and creates its archives.
class APRIAZ : public QDialog {
  Q_OBJECT

 public:
  explicit APRIAZ(QWidget* parent = nullptr);

 private:
  void Create();

  QLineEdit* name_;
  QLineEdit* address_;
  QLineEdit* city_;
  QLineEdit* vatNumber_;
  QLineEdit* year_;
  QLineEdit* sector_;
  QLineEdit* phone_;
};

}  // namespace quarvel
