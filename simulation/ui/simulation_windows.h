#pragma once

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace quarvel {

// "Salva simulazione": the name to save the simulation screen under,
// proposed from the current one.
class SIM2 : public QDialog {
  Q_OBJECT

 public:
  explicit SIM2(QWidget* parent = nullptr);

 private:
  QLineEdit* name_;
};

// "Apri simulazione": the stored simulation to open.
class SIM3 : public QDialog {
  Q_OBJECT

 public:
  explicit SIM3(QWidget* parent = nullptr);

 private:
  QComboBox* names_;
};

// "Cancellazione simulazione".
class ANNSIM : public QDialog {
  Q_OBJECT

 public:
  explicit ANNSIM(QWidget* parent = nullptr);

 private:
  void FillNames();

  QComboBox* names_;
};

// "Copia simulazione": a child window of the main window.
class COPIASIM : public QWidget {
  Q_OBJECT

 public:
  COPIASIM();

 private:
  void FillNames();

  QComboBox* names_;
  QLineEdit* name_;
};

}  // namespace quarvel
