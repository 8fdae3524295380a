#include "app/ui/about_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "app/about.h"
#include "app/ui/screen_look.h"

namespace quarvel {
namespace {

constexpr const char* kLegalNotice =
    "Quarvel è un programma di stima del rating di un'impresa a partire dai suoi bilanci "
    "riclassificati. I risultati sono una stima indicativa basata su indicatori e valori "
    "standard scelti dall'utente e non sostituiscono la valutazione di una banca o di "
    "un'agenzia di rating.\n\n"
    "Il programma è concesso in licenza d'uso, non venduto. È vietata la riproduzione o la "
    "distribuzione non autorizzata del programma o di sue parti. Il programma è fornito "
    "\"così com'è\", senza garanzie di alcun tipo, esplicite o implicite.";

QToolButton* Link(QWidget* parent, const char* name, const QString& caption,
                  QStyle::StandardPixmap picture) {
  auto* link = new QToolButton(parent);
  link->setObjectName(name);
  link->setText(caption);
  link->setIcon(parent->style()->standardIcon(picture));
  link->setIconSize(QSize(32, 32));
  link->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  link->setAutoRaise(true);
  link->setCursor(Qt::PointingHandCursor);
  link->setMinimumWidth(120);
  return link;
}

}  // namespace

ABOUT::ABOUT(QWidget* parent) : QDialog(parent) {
  setObjectName("ABOUT");
  setWindowTitle("Quarvel");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ApplyScreenBackground(this);

  auto* title = new QLabel("Quarvel", this);
  QFont titleFont = title->font();
  titleFont.setPointSize(titleFont.pointSize() + 8);
  titleFont.setBold(true);
  title->setFont(titleFont);
  auto* version = new QLabel("  Versione: 1.0.1", this);
  version->setObjectName("Label1");
  auto* file = new QLabel("  Filename: Quarvel.exe", this);
  file->setObjectName("Label2");
  auto* notice = new QPlainTextEdit(kLegalNotice, this);
  notice->setObjectName("Text1");
  notice->setReadOnly(true);
  notice->setMinimumHeight(110);

  QToolButton* help = Link(this, "Guida", "Avvia la\nGUIDA IN LINEA", QStyle::SP_DialogHelpButton);
  QToolButton* support =
      Link(this, "Assistenza", "Richiedi Assistenza!", QStyle::SP_MessageBoxInformation);
  QToolButton* suggestion =
      Link(this, "Suggerimento", "Invia Suggerimento!", QStyle::SP_FileDialogInfoView);
  QToolButton* update = Link(this, "Aggiorna", "   Aggiorna      via Internet  il programma!",
                             QStyle::SP_BrowserReload);
  connect(help, &QToolButton::clicked, this, [] { OpenHelp(); });
  connect(support, &QToolButton::clicked, this, [] { SendSupportMail(); });
  connect(suggestion, &QToolButton::clicked, this, [] { SendSuggestionMail(); });
  // This installation has no update component: the link does nothing.
  connect(update, &QToolButton::clicked, this, [] {});

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("command1");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(22, 18, 22, 16);
  layout->addWidget(title, 0, 0, 1, 4);
  layout->addWidget(version, 1, 0, 1, 4);
  layout->addWidget(file, 2, 0, 1, 4);
  layout->addWidget(notice, 3, 0, 1, 4);
  layout->addWidget(help, 4, 0);
  layout->addWidget(support, 4, 1);
  layout->addWidget(suggestion, 4, 2);
  layout->addWidget(update, 4, 3);
  layout->addWidget(ok, 5, 3, Qt::AlignRight);
  setFixedSize(sizeHint().expandedTo(QSize(560, 0)));
  CentreOnScreen(this);
}

}  // namespace quarvel
