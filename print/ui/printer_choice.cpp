#include "print/ui/printer_choice.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include "common/ui/form.h"
#include "common/ui/screen_look.h"

namespace quarvel::print {
namespace {

// Where PDF files are offered to go: the folder chosen last in this run.
QString& LastPdfFolder() {
  static QString folder = QDir::homePath();
  return folder;
}

}  // namespace

PrinterChoice::PrinterChoice(QWidget* parent) : QDialog(parent) {
  setObjectName("PrinterChoice");
  setWindowTitle("Scelta stampante");
  printers_ = new QComboBox(this);
  printers_->setObjectName("Printers");
  printers_->addItems(QPrinterInfo::availablePrinterNames());
  printers_->addItem(kPdfFile);
  const QString system = QPrinterInfo::defaultPrinterName();
  const int systemIndex = system.isEmpty() ? -1 : printers_->findText(system);
  printers_->setCurrentIndex(systemIndex >= 0 ? systemIndex : 0);
  printers_->setMinimumWidth(280);
  QPushButton* ok = MakeButton(this, "command1", "&OK");
  QPushButton* cancel = MakeButton(this, "command2", "&Annulla");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Stampante:", this));
  layout->addWidget(printers_);
  layout->addLayout(ButtonRow({ok, cancel}));
  ApplyScreenBackground(this);
}

std::optional<PrintTarget> PrinterChoice::Ask(QWidget* parent) {
  PrinterChoice choice(parent);
  if (choice.exec() != QDialog::Accepted) return std::nullopt;
  const QString printer = choice.printers_->currentText();
  if (printer != kPdfFile) return PrintTarget{printer.toStdString(), {}};
  QFileDialog save(parent, "Stampa su file PDF", LastPdfFolder() + "/stampa.pdf",
                   "File PDF (*.pdf)");
  save.setAcceptMode(QFileDialog::AcceptSave);
  // The suffix is added before the dialog asks about replacing a file, so
  // the file it asks about is the one written.
  save.setDefaultSuffix("pdf");
  if (save.exec() != QDialog::Accepted || save.selectedFiles().isEmpty()) return std::nullopt;
  const QString file = save.selectedFiles().front();
  LastPdfFolder() = QFileInfo(file).absolutePath();
  return PrintTarget{{}, file.toStdString()};
}

}  // namespace quarvel::print
