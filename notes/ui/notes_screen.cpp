#include "notes/ui/notes_screen.h"

#include <QApplication>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/app_state.h"
#include "common/platform.h"
#include "common/ui/form.h"
#include "common/ui/popup_menus.h"
#include "common/ui/record_colours.h"
#include "common/ui/screen_look.h"
#include "notes/notes_store.h"
#include "notes/ui/notes_settings_screen.h"
#include "notes/ui/rich_text_document.h"
#include "print/ui/print_engine.h"
#include "store/archives.h"

namespace quarvel {
namespace {

constexpr const char* kHint = "ESC per chiudere notes";

}  // namespace

ColouredTabBar::ColouredTabBar(QWidget* parent) : QTabBar(parent) {
  backgrounds_.fill(QColor(Qt::white));
  labels_.fill(QColor(Qt::black));
}

void ColouredTabBar::SetTabColours(int index, const QColor& background, const QColor& label) {
  backgrounds_.at(index) = background;
  labels_.at(index) = label;
  update();
}

QColor ColouredTabBar::TabBackground(int index) const { return backgrounds_.at(index); }

void ColouredTabBar::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  for (int index = 0; index < count(); ++index) {
    QStyleOptionTab option;
    initStyleOption(&option, index);
    option.palette.setColor(QPalette::Window, backgrounds_.at(index));
    option.palette.setColor(QPalette::Button, backgrounds_.at(index));
    option.palette.setColor(QPalette::WindowText, labels_.at(index));
    option.palette.setColor(QPalette::ButtonText, labels_.at(index));
    const QRect area = tabRect(index).adjusted(1, index == currentIndex() ? 0 : 2, -1, 0);
    painter.fillRect(area, backgrounds_.at(index));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    font.setBold(index == currentIndex());
    painter.setFont(font);
    painter.setPen(labels_.at(index));
    painter.drawText(area, Qt::AlignCenter, tabText(index));
  }
}

void ColouredTabBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !dragFrom_)
    dragFrom_ = event->globalPosition().toPoint();
  QTabBar::mousePressEvent(event);
}

void ColouredTabBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && dragFrom_) {
    const QPoint moved = event->globalPosition().toPoint() - *dragFrom_;
    dragFrom_.reset();
    if (!moved.isNull()) emit Dragged(moved);
  }
  QTabBar::mouseReleaseEvent(event);
}

NOTES2::NOTES2(std::function<void(const QString&)> showHint) : showHint_(std::move(showHint)) {
  setObjectName("NOTES2");
  setWindowTitle("Notes");
  tabs_ = new ColouredTabBar(this);
  tabs_->setObjectName("vaTabPro1");
  tabs_->setExpanding(true);
  for (int page = 0; page < kNotesPages; ++page) tabs_->addTab(QString("Tab &%1").arg(page));
  editor_ = new QTextEdit(this);
  editor_->setObjectName("RichTextBox1");
  editor_->setAcceptRichText(true);
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(0);
  layout->addWidget(tabs_);
  layout->addWidget(editor_, 1);
  setMinimumSize(600, 380);
  setFocusProxy(editor_);
  // The hint shows while the focus is in this window.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    showHint_(now && isAncestorOf(now) ? kHint : QString());
  });

  connect(editor_, &QTextEdit::textChanged, this, &NOTES2::StorePage);
  connect(tabs_, &QTabBar::currentChanged, this, &NOTES2::ShowPage);
  connect(tabs_, &ColouredTabBar::Dragged, this, [this](const QPoint& moved) {
    QWidget* frame = parentWidget() ? parentWidget() : this;
    frame->move(std::max(0, frame->x() + moved.x()), std::max(0, frame->y() + moved.y()));
  });
  connect(editor_, &QTextEdit::customContextMenuRequested, this,
          [] { PopupMenus::Instance().ShowPopupMenu("PopMenu7"); });
  connect(&PopupMenus::Instance(), &PopupMenus::NotesItem, this, [this](const QString& key) {
    if (!editor_->hasFocus() && QApplication::focusWidget() != editor_) return;
    if (key == "pop7e") ChooseFont();
    if (key == "pop7f") PrintPage();
    if (key == "pop7g") {
      PARNOTE2 settings(this);
      settings.exec();
    }
  });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] { CloseScreen(this); });

  LoadNotesSettings();
  ShowSettings();
  if (State().Params.ShowBackgroundPicture != 1) {
    Paint(this, QPalette::Window, ColourOfValue(State().Params.BackgroundColour));
    setAutoFillBackground(true);
  }
  OpenNotes();
  const int remembered = std::clamp<int>(State().LastNotesTab, 0, kNotesPages - 1);
  {
    const QSignalBlocker quiet(tabs_);
    tabs_->setCurrentIndex(remembered);
  }
  ShowPage(remembered);
}

NOTES2::~NOTES2() {
  CloseNotes();
  State().LastNotesTab = static_cast<std::int16_t>(tabs_->currentIndex());
  showHint_({});
}

void NOTES2::ShowSettings() {
  const NotesParamRecord& settings = State().NotesSettings;
  for (int page = 0; page < kNotesPages; ++page) {
    tabs_->setTabText(page, QString::fromStdString(settings.TabCaption[page + 1]));
    const std::int16_t flag = settings.TabLabelColour[page + 1];
    tabs_->SetTabColours(page, ColourOfValue(settings.TabColour[page + 1]),
                         flag == 1 ? QColor(Qt::white) : QColor(Qt::black));
  }
  Paint(editor_, QPalette::Base, tabs_->TabBackground(tabs_->currentIndex()));
}

void NOTES2::ShowPage(int page) {
  const QSignalBlocker quiet(editor_);
  FillDocument(*editor_->document(), FromRtf(ReadNotesPage(page)));
  Paint(editor_, QPalette::Base, tabs_->TabBackground(page));
}

void NOTES2::StorePage() {
  const bool written =
      WriteNotesPage(tabs_->currentIndex(), ToRtf(FromDocument(*editor_->document())));
  // Said once, not at every key: the next change that is written ends it.
  if (!written && !unwritten_) {
    ShowMessage(
        "La pagina delle note non è stata registrata: le modifiche potrebbero andare "
        "perse.",
        message_style::kWarning, "");
  }
  unwritten_ = !written;
}

void NOTES2::ChooseFont() {
  const QTextCharFormat current = editor_->currentCharFormat();
  bool chosen = false;
  const QFont font = QFontDialog::getFont(&chosen, current.font(), this, "Font");
  if (!chosen) return;
  QTextCharFormat format;
  format.setFont(font);
  editor_->mergeCurrentCharFormat(format);
}

void NOTES2::PrintPage() {
  const ParamRecord& params = State().Params;
  print::PrintEngine::Shared().PrintText(
      *editor_->document(), params.TopMarginMm, params.LeftMarginMm,
      params.Orientation == 1 ? print::Orientation::kLandscape : print::Orientation::kPortrait);
}

}  // namespace quarvel
