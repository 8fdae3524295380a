#include "common/ui/popup_menus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace quarvel {
namespace {

PopupMenus* instance = nullptr;

struct Item {
  const char* key;  // nullptr: a separator
  const char* caption;
};

// The field a menu item acts on: the focused line edit or text editor.
QLineEdit* FocusedLine() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
QTextEdit* FocusedText() { return qobject_cast<QTextEdit*>(QApplication::focusWidget()); }

// Tells a field that its text was changed by the user, as typing does.
void MarkEdited(QLineEdit* field) {
  field->setModified(true);
  emit field->textEdited(field->text());
}

}  // namespace

PopupMenus::PopupMenus(QWidget* owner) : QObject(owner) {
  const auto build = [this, owner](const char* name, std::initializer_list<Item> items) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(name);
    for (const Item& item : items) {
      if (!item.key) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(item.caption);
      action->setObjectName(item.key);
      const std::string key = item.key;
      connect(action, &QAction::triggered, this, [this, key] { OnPopupItem(key); });
    }
    menus_[name] = menu;
  };
  build("PopMenu1", {{"popa", "Taglia"},
                     {"popb", "Copia"},
                     {"popc", "Incolla"},
                     {nullptr, ""},
                     {"popd", "Seleziona tutto"}});
  build("PopMenu7", {{"pop7a", "Taglia"},
                     {"pop7b", "Copia"},
                     {"pop7c", "Incolla"},
                     {"pop7d", "Seleziona tutto"},
                     {nullptr, ""},
                     {"pop7e", "Font"},
                     {"pop7f", "Stampa"},
                     {"pop7g", "Parametri"}});
  build("PopMenu3", {{"pop3a", "Inserisci cella (sposta a destra)"},
                     {"pop3b", "Inserisci cella (sposta in basso)"},
                     {"pop3c", "Inserisci riga"},
                     {"pop3d", "Inserisci colonna"},
                     {nullptr, ""},
                     {"pop3e", "Elimina cella (sposta a sinistra)"},
                     {"pop3f", "Elimina cella (sposta in alto)"},
                     {"pop3g", "Elimina riga"},
                     {"pop3h", "Elimina colonna"},
                     {nullptr, ""},
                     {"pop3i", "Altezza riga"},
                     {"pop3l", "Larghezza colonna"},
                     {"pop3m", "Larghezza colonna automatica"},
                     {nullptr, ""},
                     {"pop3n", "Formato numero"},
                     {"pop3o", "Ordinamento"},
                     {"pop3p", "Somma automatica"},
                     {nullptr, ""},
                     {"pop3r", "Impostazioni stampa"}});
}

void PopupMenus::BuildPopupMenus(QWidget* owner) {
  if (instance) return;
  instance = new PopupMenus(owner);
  qApp->installEventFilter(instance);
}

PopupMenus& PopupMenus::Instance() {
  // A window opened before the main window built them (a test) still has them.
  if (!instance) BuildPopupMenus(nullptr);
  return *instance;
}

// Gone with the window that owns it; a new main window builds the menus again.
PopupMenus::~PopupMenus() {
  if (instance == this) instance = nullptr;
}

QMenu* PopupMenus::Menu(const std::string& name) const {
  const auto found = menus_.find(name);
  return found == menus_.end() ? nullptr : found->second;
}

void PopupMenus::ShowPopupMenu(const std::string& name) {
  if (QMenu* menu = Menu(name)) menu->exec(QCursor::pos());
}

void PopupMenus::OnPopupItem(const std::string& key) {
  if (key.starts_with("pop3")) {
    emit WorksheetItem(QString::fromStdString(key));
    return;
  }
  QClipboard* clipboard = QApplication::clipboard();
  const char action = key.back();  // a/b/c/d: cut, copy, paste, select all
  if (QLineEdit* field = FocusedLine()) {
    if (action == 'a' || action == 'b') {
      clipboard->clear();
      if (field->hasSelectedText()) clipboard->setText(field->selectedText());
      if (action == 'a' && field->hasSelectedText() && !field->isReadOnly()) {
        field->del();
        MarkEdited(field);
      }
    } else if (action == 'c' && !field->isReadOnly()) {
      field->insert(clipboard->text());
      MarkEdited(field);
    } else if (action == 'd') {
      field->setSelection(0, static_cast<int>(field->text().size()));
    }
  } else if (QTextEdit* editor = FocusedText()) {
    QTextCursor cursor = editor->textCursor();
    if (action == 'a' || action == 'b') {
      clipboard->clear();
      if (cursor.hasSelection()) clipboard->setText(cursor.selection().toPlainText());
      if (action == 'a' && cursor.hasSelection() && !editor->isReadOnly())
        cursor.removeSelectedText();
    } else if (action == 'c' && !editor->isReadOnly()) {
      cursor.insertText(clipboard->text());
    } else if (action == 'd') {
      editor->selectAll();
    }
  }
  if (key == "pop7e" || key == "pop7f" || key == "pop7g")
    emit NotesItem(QString::fromStdString(key));
}

bool PopupMenus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // The line edit inside a spin box or a combo box is an entry field too.
  auto* field = qobject_cast<QLineEdit*>(watched);
  auto* editor = qobject_cast<QTextEdit*>(watched ? watched->parent() : nullptr);
  if (!field && !(editor && widget == editor->viewport())) return false;
  QWidget* target = field ? static_cast<QWidget*>(field) : editor;
  if (target->contextMenuPolicy() == Qt::CustomContextMenu) return false;
  target->setFocus(Qt::PopupFocusReason);
  ShowPopupMenu("PopMenu1");
  return true;
}

}  // namespace quarvel
