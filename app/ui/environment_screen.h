#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quarvel {

class MDIForm1;

// "Parametri ambiente": the look of the program, the printing defaults,
// the external spreadsheet program, the backup reminder and whether the
// data live on a server.
class Parges : public QWidget {
  Q_OBJECT

 public:
  explicit Parges(MDIForm1& main);

 private:
  void Show();
  void Save();
  void ShowNetwork(bool network);

  MDIForm1& main_;
  QLabel* swatch_;
  int colour_ = 0;  // the swatch's colour as the record keeps it
  QCheckBox* toolbar_;
  QCheckBox* statusBar_;
  QCheckBox* agenda_;
  QCheckBox* picture_;
  QLineEdit* backupDays_;
  QRadioButton* styles_[4];
  QComboBox* fonts_;
  QLineEdit* fontSize_;
  QLineEdit* lines_;
  QLineEdit* topMargin_;
  QLineEdit* leftMargin_;
  QRadioButton* portrait_;
  QRadioButton* landscape_;
  QComboBox* zoom_;
  QCheckBox* externalSpreadsheet_;
  QLabel* spreadsheetPath_;
  QRadioButton* singleUser_;
  QRadioButton* network_;
  QLabel* networkCaption_;
  QLabel* networkPath_;
  QPushButton* networkBrowse_;
  QRadioButton* server_;
  QLineEdit* serverAddress_;
  QPushButton* checkConnection_;
  QLabel* connectionOutcome_;
};

}  // namespace quarvel
