#pragma once

#include <QDialog>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace quarvel {

// "Unità" and "Directory": the mounted drives of the machine, and the
// folders of the chosen one; the folder list follows the drive.
class DriveAndDirectory : public QWidget {
  Q_OBJECT

 public:
  explicit DriveAndDirectory(QWidget* parent);

  // The folder chosen, with a trailing separator.
  QString Directory() const;
  void SetDirectory(const QString& path);
  QString Drive() const;
  void SetEnabledAndGrey(bool enabled);

 signals:
  void DriveChanged(const QString& drive);

 private:
  void ShowDrive(const QString& root);

  QLabel* driveCaption_;
  QLabel* directoryCaption_;
  QLabel* chosen_;  // the folder chosen, written out
  QComboBox* drives_;
  QTreeView* directories_;
  QFileSystemModel* model_;
};

// "Selezione directory": a folder chosen among the drives.
class SCANN2 : public QDialog {
  Q_OBJECT

 public:
  explicit SCANN2(QWidget* parent);
  // The folder chosen, or an empty text when cancelled.
  static QString Choose(QWidget* parent, const QString& start);

 private:
  DriveAndDirectory* choice_;
};

}  // namespace quarvel
