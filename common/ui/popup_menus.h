#pragma once

#include <QObject>
#include <map>
#include <string>

class QMenu;
class QWidget;

namespace quarvel {

// The program's pop-up menus: "PopMenu1" (cut, copy, paste and select all)
// on every entry field, "PopMenu7" in the notes editor, "PopMenu3" on the
// worksheet grid. Built once; a
// right-button press in an entry field opens "PopMenu1" at the pointer.
class PopupMenus : public QObject {
  Q_OBJECT

 public:
  // Builds the menus and starts watching every entry field of the program.
  static void BuildPopupMenus(QWidget* owner);
  static PopupMenus& Instance();
  ~PopupMenus() override;

  // Opens the named menu at the pointer for the field that has the focus.
  void ShowPopupMenu(const std::string& name);
  // Carries out an item by its key, on the field that has the focus.
  void OnPopupItem(const std::string& key);

  QMenu* Menu(const std::string& name) const;

 signals:
  // The notes items that are not editing: "pop7e", "pop7f", "pop7g".
  void NotesItem(const QString& key);
  // The worksheet grid's items, "pop3a" to "pop3r".
  void WorksheetItem(const QString& key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit PopupMenus(QWidget* owner);

  std::map<std::string, QMenu*> menus_;
};

}  // namespace quarvel
