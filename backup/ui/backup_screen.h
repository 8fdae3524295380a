#pragma once

#include <QDialog>
#include <vector>

#include "backup/cd_writer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quarvel {

class DriveAndDirectory;

// "Backup archivi": every archive of the data directory in one ZIP file,
// in a folder of any drive (over several disks when asked) or on a disc.
class BACK1 : public QDialog {
  Q_OBJECT

 public:
  explicit BACK1(QWidget* parent = nullptr);

 private:
  void ChooseDevice(int index);
  void UseDisc(bool disc);
  void Start();
  void WriteDisc(const std::string& zip, const std::string& nameOnDisc);
  void ShowProgress(int percent);
  void Busy(bool busy);

  std::vector<DiscDrive> drives_;
  int device_ = -1;  // the drive chosen, when it can write

  QLineEdit* name_;
  DriveAndDirectory* place_;
  QCheckBox* multivolume_;
  QCheckBox* disc_;
  QComboBox* devices_;
  QComboBox* speeds_;
  QLineEdit* label_;
  std::vector<QWidget*> discParts_;
  QProgressBar* progress_;
  QLabel* status_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace quarvel
