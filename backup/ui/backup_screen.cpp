#include "backup/ui/backup_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "backup/backup_run.h"
#include "backup/ui/directory_choice.h"
#include "common/app_state.h"
#include "common/platform.h"
#include "common/ui/background_work.h"
#include "common/ui/form.h"
#include "common/ui/screen_look.h"
#include "store/archives.h"

namespace quarvel {
namespace {

const QColor kGreyedField(224, 224, 224);

// The compressor's prompt between disks, with its caption of one blank.
bool AskForDisk(int volume) {
  bool go = false;
  OnWindowThread([&] {
    go = ShowMessage("Inserire il disco numero " + std::to_string(volume),
                     message_style::kInformation, " ") == message_result::kOk;
  });
  return go;
}

// The drive floppies are in keeps spanning on.
bool IsFloppyDrive(const QString& drive) {
  return drive.compare("A:", Qt::CaseInsensitive) == 0 ||
         drive.compare("A:/", Qt::CaseInsensitive) == 0 ||
         drive.compare("A:\\", Qt::CaseInsensitive) == 0;
}

}  // namespace

BACK1::BACK1(QWidget* parent) : QDialog(parent) {
  setObjectName("BACK1");
  setWindowTitle("Backup archivi");

  name_ = new QLineEdit("Backup", this);
  name_->setObjectName("TEXT1");
  place_ = new DriveAndDirectory(this);
  multivolume_ = new QCheckBox("Multivolume", this);
  multivolume_->setObjectName("Check1");
  disc_ = new QCheckBox("Backup su masterizzatore ", this);
  disc_->setObjectName("Check2");
  devices_ = new QComboBox(this);
  devices_->setObjectName("Combo1");
  speeds_ = new QComboBox(this);
  speeds_->setObjectName("Combo2");
  label_ = new QLineEdit(this);
  label_->setObjectName("text90");
  label_->setMaxLength(30);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("ProgressBar1");
  progress_->setRange(0, 100);
  progress_->setValue(0);
  status_ = new QLabel(this);
  status_->setObjectName("Label50");
  status_->setMinimumWidth(150);
  ok_ = MakeButton(this, "command1", "OK");
  cancel_ = MakeButton(this, "Command2", "&Annulla");
  ok_->setDefault(true);

  auto* deviceCaption = new QLabel("Drive", this);
  auto* speedCaption = new QLabel("Velocità", this);
  auto* labelCaption = new QLabel("Etichetta di volume", this);
  discParts_ = {devices_, speeds_, label_, deviceCaption, speedCaption, labelCaption};

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel("Nome file di backup", this), 0, 0);
  fields->addWidget(name_, 0, 1);
  fields->addWidget(place_, 1, 0, 1, 2);
  fields->addWidget(multivolume_, 2, 1);
  fields->addWidget(disc_, 3, 0, 1, 2);
  fields->addWidget(deviceCaption, 4, 0);
  fields->addWidget(devices_, 4, 1);
  fields->addWidget(speedCaption, 5, 0);
  fields->addWidget(speeds_, 5, 1);
  fields->addWidget(labelCaption, 6, 0);
  fields->addWidget(label_, 6, 1);
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(progress_, 1);
  progressRow->addWidget(status_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(progressRow);
  layout->addLayout(ButtonRow({ok_, cancel_}));

  connect(place_, &DriveAndDirectory::DriveChanged, this,
          [this](const QString& drive) { multivolume_->setChecked(IsFloppyDrive(drive)); });
  connect(disc_, &QCheckBox::toggled, this, &BACK1::UseDisc);
  connect(devices_, &QComboBox::currentIndexChanged, this, &BACK1::ChooseDevice);
  connect(ok_, &QPushButton::clicked, this, &BACK1::Start);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  ApplyScreenBackground(this);
  place_->SetDirectory(QDir::homePath());
  drives_ = DiscDrives();
  for (const DiscDrive& drive : drives_) {
    devices_->addItem(
        QString::fromStdString(drive.address + ": " + drive.vendor + " " + drive.model));
  }
  if (!drives_.empty()) ChooseDevice(0);
  UseDisc(false);
  resize(sizeHint().expandedTo(QSize(520, 0)));
  CentreOnScreen(this);
  name_->setFocus();
  name_->selectAll();
}

void BACK1::ChooseDevice(int index) {
  device_ = index >= 0 && index < static_cast<int>(drives_.size()) ? index : -1;
  speeds_->clear();
  if (device_ < 0) return;
  const std::vector<int> speeds = SpeedChoices(HighestWriteSpeed(drives_[device_].address));
  if (speeds.empty()) speeds_->addItem("Default", 0);
  for (const int speed : speeds) speeds_->addItem(QString("%1x").arg(speed), speed);
  speeds_->setCurrentIndex(0);
}

void BACK1::UseDisc(bool disc) {
  for (QWidget* part : discParts_) part->setEnabled(disc);
  Paint(label_, QPalette::Base, disc ? QColor(Qt::white) : kGreyedField);
  place_->SetEnabledAndGrey(!disc);
  if (disc) multivolume_->setChecked(false);
}

void BACK1::ShowProgress(int percent) {
  QMetaObject::invokeMethod(
      progress_, [this, percent] { progress_->setValue(percent); }, Qt::QueuedConnection);
}

void BACK1::Busy(bool busy) {
  ok_->setEnabled(!busy);
  cancel_->setEnabled(!busy);
  SetBusyCursor(busy);
}

void BACK1::Start() {
  progress_->setRange(0, 100);
  progress_->setValue(0);
  const std::string name = name_->text().toStdString();
  if (const char* problem = BackupNameProblem(name)) {
    if (name.empty()) {
      ShowMessage(problem, message_style::kWarning, "");
    } else {
      Beep();
      ShowMessage(problem, message_style::kWarning, "Errore");
    }
    name_->setFocus();
    return;
  }
  const bool disc = disc_->isChecked();
  if (disc && device_ < 0) {
    ShowMessage("Non esiste, o non è stato selezionato, un masterizzatore supportato",
                message_style::kInformation, "");
    return;
  }
  if (disc && !HasWritableDisc(drives_[device_].address)) {
    ShowMessage("Inserire un CD registrabile prima di proseguire", message_style::kInformation, "");
    return;
  }
  BackupRequest request;
  request.dataDirectory = State().DataDirectory;
  const std::string folder = disc ? FilesDirectory() + "Temp/" : place_->Directory().toStdString();
  request.zipPath = folder + name + ".zip";
  request.multivolume = !disc && (multivolume_->isChecked() || IsFloppyDrive(place_->Drive()));
  if (request.multivolume) {
    request.volumes.room = [folder](int) { return FreeSpaceFor(folder); };
    request.volumes.next = AskForDisk;
  }
  request.progress = [this](int percent) { ShowProgress(percent); };
  status_->setText("Compressione file");
  Busy(true);
  const std::string failure = RunBackup(request, WhileResponsive);
  Busy(false);
  progress_->setValue(0);
  status_->clear();
  if (!disc || !failure.empty()) Beep();
  if (!disc) {
    if (failure.empty()) {
      ShowMessage("Operazione effettuata", message_style::kInformation, "");
    } else {
      ShowMessage("Il backup non è stato effettuato: " + failure + ".", message_style::kWarning,
                  "");
    }
    return;
  }
  if (!failure.empty()) {
    ShowMessage(
        "L'operazione di compressione file non è stata effettuata. La scrittura su disco "
        "non sarà effettuata.",
        message_style::kWarning, "");
    return;
  }
  WriteDisc(request.zipPath, name + ".zip");
}

void BACK1::WriteDisc(const std::string& zip, const std::string& nameOnDisc) {
  status_->setText("Scrittura su disco");
  Busy(true);
  DiscWrite written;
  const std::string address = drives_[device_].address;
  const std::string label = label_->text().toStdString();
  WhileResponsive([&] {
    written = WriteToDisc(address, zip, nameOnDisc, label,
                          [this](int percent) { ShowProgress(percent); });
  });
  Busy(false);
  if (!written.started) {
    ShowMessage("Disc Write could not be started.", message_style::kError, "");
  } else if (written.done) {
    progress_->setValue(100);
    ShowMessage("Operazione di scrittura su CD completata", message_style::kInformation, "");
  } else {
    ShowMessage(
        "An unknown device error has occurred (1051).\r\nExtended Error Data - " + written.failure,
        message_style::kWarning, "Operazione di scrittura non effettuata causa errore");
  }
  status_->clear();
  progress_->setValue(0);
}

}  // namespace quarvel
