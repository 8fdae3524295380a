#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "app/ui/main_window.h"
#include "common/app_state.h"
#include "common/ui/numeric_field.h"
#include "common/ui/popup_menus.h"
#include "notes/notes_store.h"
#include "notes/ui/notes_screen.h"
#include "notes/ui/notes_settings_screen.h"
#include "store/archives.h"
#include "tests/support/find_widget.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"

namespace quarvel {
namespace {

using testing::Find;

class Notes : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.InstallDataDirectory();
    State().LastNotesTab = 0;
    PopupMenus::BuildPopupMenus(&main_);
  }

  std::function<void(const QString&)> Hint() {
    return [this](const QString& hint) { main_.ShowHint(hint); };
  }

  testing::TestData data_;
  testing::ScriptedPlatform platform_;
  MDIForm1 main_;
};

TEST_F(Notes, TextTypedOnAPageStaysThereAcrossTabsAndReopening) {
  {
    NOTES2 notes(Hint());
    auto* tabs = Find<ColouredTabBar>(&notes, "vaTabPro1");
    EXPECT_EQ(tabs->count(), 8);
    EXPECT_EQ(tabs->tabText(1), "Banche");
    tabs->setCurrentIndex(3);
    auto* editor = Find<QTextEdit>(&notes, "RichTextBox1");
    QTest::keyClicks(editor, "Chiamare la banca");
    tabs->setCurrentIndex(5);
    EXPECT_EQ(editor->toPlainText(), "");
    tabs->setCurrentIndex(3);
    EXPECT_EQ(editor->toPlainText(), "Chiamare la banca");
  }
  EXPECT_EQ(State().LastNotesTab, 3);
  NOTES2 again(Hint());  // the tab shown last, for the rest of the run
  EXPECT_EQ(Find<ColouredTabBar>(&again, "vaTabPro1")->currentIndex(), 3);
  EXPECT_EQ(Find<QTextEdit>(&again, "RichTextBox1")->toPlainText(), "Chiamare la banca");
}

TEST_F(Notes, FormattingIsStoredAsRtfAndComesBack) {
  {
    NOTES2 notes(Hint());
    auto* editor = Find<QTextEdit>(&notes, "RichTextBox1");
    QTextCharFormat strong;
    strong.setFontWeight(QFont::Bold);
    strong.setForeground(QColor(200, 0, 0));
    strong.setFontFamilies({"Liberation Mono"});
    editor->textCursor().insertText("Scadenza", strong);
    editor->textCursor().insertText(" IVA", QTextCharFormat());
  }
  OpenNotes();
  const std::string stored = ReadNotesPage(0);
  CloseNotes();
  EXPECT_EQ(stored.rfind("{\\rtf1", 0), 0u);
  NOTES2 reopened(Hint());
  QTextCursor cursor(Find<QTextEdit>(&reopened, "RichTextBox1")->document());
  cursor.setPosition(2);
  EXPECT_TRUE(cursor.charFormat().font().bold());
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(200, 0, 0));
  EXPECT_EQ(cursor.charFormat().font().families().value(0), "Liberation Mono");
}

TEST_F(Notes, ACaptionChangedInTheSettingsRenamesTheOpenTabAtOnce) {
  NOTES2 notes(Hint());
  PARNOTE2 settings(&notes);
  Find<QLineEdit>(&settings, "Text2_3")->setText("Fornitori esteri");
  Find<QPushButton>(&settings, "command1")->click();
  EXPECT_EQ(Find<ColouredTabBar>(&notes, "vaTabPro1")->tabText(2), "Fornitori esteri");
  LoadNotesSettings();
  EXPECT_EQ(State().NotesSettings.TabCaption[3], "Fornitori esteri");
  EXPECT_EQ(State().NotesSettings.TabLabelColour[3], 2);  // kept: a row keeps its flag
}

TEST_F(Notes, CutWithNothingSelectedOnlyEmptiesTheClipboardAndPasteReachesANumericField) {
  QWidget screen;
  auto* name = new QLineEdit("Rossi", &screen);
  auto* amount = new NumericField("importo", 2, true, &screen);
  screen.show();
  QApplication::setActiveWindow(&screen);  // the pop-up menu acts on the focused field
  QApplication::clipboard()->setText("vecchio");
  name->setFocus();
  name->deselect();
  PopupMenus::Instance().OnPopupItem("popa");
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(name->text(), "Rossi");

  QApplication::clipboard()->setText("1250,5");
  amount->setFocus();
  PopupMenus::Instance().OnPopupItem("popd");
  PopupMenus::Instance().OnPopupItem("popc");
  ASSERT_TRUE(amount->Commit());
  EXPECT_EQ(amount->Value(), FixedPoint4::FromRaw(12'505'000));
}

}  // namespace
}  // namespace quarvel
