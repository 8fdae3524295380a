#include "app/ui/about_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

#include "app/about.h"
#include "common/ui/form.h"
#include "common/ui/screen_look.h"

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

constexpr int kLinkWidth = 120;

// A picture that acts as a link, with its caption wrapped beneath it; a
// click on either follows the link.
class LinkCaption : public QObject {
 public:
  LinkCaption(QToolButton* button, QLabel* caption) : QObject(caption), button_(button) {
    caption->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) button_->click();
    return false;
  }

 private:
  QToolButton* button_;
};

QToolButton* AddLink(QGridLayout* layout, int column, const char* name, const QString& caption,
                     QStyle::StandardPixmap picture) {
  QWidget* owner = layout->parentWidget();
  auto* link = new QToolButton(owner);
  link->setObjectName(name);
  link->setToolTip(QString(caption).simplified());
  link->setIcon(owner->style()->standardIcon(picture));
  link->setIconSize(QSize(32, 32));
  link->setAutoRaise(true);
  link->setCursor(Qt::PointingHandCursor);
  // The caption's runs of blanks stand for its line breaks.
  auto* label = new QLabel(caption.trimmed().replace(QRegularExpression(" {2,}"), "\n"), owner);
  label->setObjectName(QString(name) + "_didascalia");
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setFixedWidth(kLinkWidth);
  label->setCursor(Qt::PointingHandCursor);
  new LinkCaption(link, label);
  layout->addWidget(link, 4, column, Qt::AlignHCenter);
  layout->addWidget(label, 5, column, Qt::AlignHCenter | Qt::AlignTop);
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

  auto* layout = new QGridLayout(this);
  QToolButton* help =
      AddLink(layout, 0, "Guida", "Avvia la\nGUIDA IN LINEA", QStyle::SP_DialogHelpButton);
  QToolButton* support =
      AddLink(layout, 1, "Assistenza", "Richiedi Assistenza!", QStyle::SP_MessageBoxInformation);
  QToolButton* suggestion =
      AddLink(layout, 2, "Suggerimento", "Invia Suggerimento!", QStyle::SP_FileDialogInfoView);
  QToolButton* update =
      AddLink(layout, 3, "Aggiorna", "   Aggiorna      via Internet  il programma!",
              QStyle::SP_BrowserReload);
  connect(help, &QToolButton::clicked, this, [] { OpenHelp(); });
  connect(support, &QToolButton::clicked, this, [] { SendSupportMail(); });
  connect(suggestion, &QToolButton::clicked, this, [] { SendSuggestionMail(); });
  // This installation has no update component: the link does nothing.
  connect(update, &QToolButton::clicked, this, [] {});

  QPushButton* ok = MakeButton(this, "command1", "OK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  layout->setContentsMargins(22, 18, 22, 16);
  layout->addWidget(title, 0, 0, 1, 4);
  layout->addWidget(version, 1, 0, 1, 4);
  layout->addWidget(file, 2, 0, 1, 4);
  layout->addWidget(notice, 3, 0, 1, 4);
  layout->addWidget(ok, 6, 3, Qt::AlignRight);
  setFixedSize(sizeHint().expandedTo(QSize(560, 0)));
  CentreOnScreen(this);
}

}  // namespace quarvel
