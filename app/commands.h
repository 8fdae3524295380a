#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace quarvel {

// How a command opens its screen.
enum class OpenMode {
  kChildWindow,     // a free child window of the main window
  kModal,           // a modal dialog, whatever else is open
  kExclusiveModal,  // a modal dialog, only while no other window is visible
};

struct MenuItem {
  bool separator = false;
  std::string caption;  // "&" marks the access letter
  std::string key;      // the item's identity: dispatch is by key
  std::string screen;   // the screen it opens
  OpenMode mode = OpenMode::kChildWindow;
};

struct Menu {
  std::string caption;
  std::string key;
  std::vector<MenuItem> items;
};

struct ToolbarButton {
  int index;
  std::string label;
};

const std::vector<Menu>& MainMenuTree();
const std::vector<ToolbarButton>& ToolbarButtons();

// Raised by a screen that cannot be loaded; the number goes into the message.
class ModuleLoadError : public std::runtime_error {
 public:
  ModuleLoadError(int number, const std::string& what)
      : std::runtime_error(what), number_(number) {}
  int Number() const { return number_; }

 private:
  int number_;
};

// What the commands ask of the main window.
class CommandHost {
 public:
  virtual ~CommandHost() = default;
  // Every visible window of the program, the main window included.
  virtual int CountVisibleWindows() = 0;
  virtual void ClearHint() = 0;
  virtual void RestoreIfMinimised() = 0;
  // False for screens the program does not have yet: their commands do nothing.
  virtual bool HasScreen(const std::string& screen) = 0;
  // Opens (or brings forward) a screen; may throw when it cannot be loaded.
  virtual void OpenScreen(const std::string& screen, OpenMode mode) = 0;
  virtual void CascadeWindows() = 0;
  // The backup reminder of the exit sequence; sets State().BackupOpenedAtExit.
  virtual void RemindBackup() = 0;
  // Ends the program at once, closing every window without its own checks.
  virtual void EndProgram() = 0;
};

void OnMenuItem(CommandHost& host, const std::string& key);
void OnToolbarButton(CommandHost& host, int index);
// Toolbar button 0 and the main window's close request.
void RunExitSequence(CommandHost& host);
// Closes the company register and writes the company in use to `www`.
void CloseDown();
void OnCompanyLabelClick();

}  // namespace quarvel
