#include "backup/ui/directory_choice.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ui/form.h"
#include "common/ui/screen_look.h"

namespace quarvel {
namespace {

const QColor kGreyedField(224, 224, 224);

// The drives a user may pick: mounted and ready, the system's own
// pseudo file systems left out (removable media under /run/media stay).
QStringList DriveRoots() {
  static const QStringList kSystemTypes{"proc",   "sysfs",   "devtmpfs", "devpts",
                                        "cgroup", "cgroup2", "squashfs", "mqueue"};
  static const QStringList kSystemFolders{"/proc", "/sys", "/dev", "/boot/efi"};
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    const bool system =
        kSystemTypes.contains(QString::fromLatin1(volume.fileSystemType())) ||
        std::any_of(kSystemFolders.begin(), kSystemFolders.end(),
                    [&root](const QString& folder) { return root.startsWith(folder); }) ||
        (root.startsWith("/run") && !root.startsWith("/run/media"));
    if (volume.isValid() && volume.isReady() && !system) roots << root;
  }
  roots.removeDuplicates();
  roots.sort();
  return roots;
}

}  // namespace

DriveAndDirectory::DriveAndDirectory(QWidget* parent) : QWidget(parent) {
  driveCaption_ = new QLabel("Unità", this);
  directoryCaption_ = new QLabel("Directory", this);
  drives_ = new QComboBox(this);
  drives_->setObjectName("Drive1");
  drives_->addItems(DriveRoots());
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  directories_ = new QTreeView(this);
  directories_->setObjectName("Dir1");
  directories_->setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) directories_->hideColumn(column);
  directories_->header()->hide();
  directories_->setMinimumHeight(160);
  chosen_ = new QLabel(this);
  chosen_->setObjectName("Label3");
  chosen_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  connect(directories_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { chosen_->setText(Directory()); });
  // The folders load in the background: the chosen one is shown once there.
  connect(model_, &QFileSystemModel::directoryLoaded, this,
          [this] { directories_->scrollTo(directories_->currentIndex()); });
  connect(drives_, &QComboBox::activated, this, [this] {
    const QString root = drives_->currentText();
    if (!QDir(root).isReadable()) {
      // A drive without a disk: back to the drive of the folder shown.
      drives_->setCurrentText(QStorageInfo(Directory()).rootPath());
      return;
    }
    ShowDrive(root);
    emit DriveChanged(root);
  });
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(driveCaption_, 0, 0);
  layout->addWidget(drives_, 0, 1);
  layout->addWidget(directoryCaption_, 1, 0, Qt::AlignTop);
  layout->addWidget(directories_, 1, 1);
  layout->addWidget(chosen_, 2, 1);
}

void DriveAndDirectory::ShowDrive(const QString& root) {
  directories_->setRootIndex(model_->setRootPath(root));
  directories_->setCurrentIndex(model_->index(root));
}

QString DriveAndDirectory::Directory() const {
  QString path = model_->filePath(directories_->currentIndex());
  if (path.isEmpty()) path = drives_->currentText();
  return path.endsWith('/') ? path : path + '/';
}

void DriveAndDirectory::SetDirectory(const QString& path) {
  const QString root = QStorageInfo(path).rootPath();
  if (drives_->findText(root) < 0) drives_->addItem(root);
  drives_->setCurrentText(root);
  ShowDrive(root);
  const QModelIndex folder = model_->index(path);
  for (QModelIndex above = folder.parent(); above.isValid(); above = above.parent()) {
    directories_->expand(above);
  }
  directories_->setCurrentIndex(folder);
  directories_->scrollTo(folder);
  chosen_->setText(Directory());
}

QString DriveAndDirectory::Drive() const { return drives_->currentText(); }

void DriveAndDirectory::SetEnabledAndGrey(bool enabled) {
  for (QWidget* part :
       std::initializer_list<QWidget*>{driveCaption_, directoryCaption_, drives_, directories_}) {
    part->setEnabled(enabled);
  }
  Paint(directories_, QPalette::Base, enabled ? QColor(Qt::white) : kGreyedField);
}

SCANN2::SCANN2(QWidget* parent) : QDialog(parent) {
  setObjectName("SCANN2");
  setWindowTitle("Selezione directory");
  choice_ = new DriveAndDirectory(this);
  QPushButton* ok = MakeButton(this, "command1", "OK");
  QPushButton* cancel = MakeButton(this, "command2", "&Annulla");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(choice_);
  layout->addLayout(ButtonRow({ok, cancel}));
  ApplyScreenBackground(this);
  resize(460, 360);
  CentreOnScreen(this);
}

QString SCANN2::Choose(QWidget* parent, const QString& start) {
  SCANN2 window(parent);
  window.choice_->SetDirectory(start.isEmpty() ? QDir::homePath() : start);
  return window.exec() == QDialog::Accepted ? window.choice_->Directory() : QString();
}

}  // namespace quarvel
