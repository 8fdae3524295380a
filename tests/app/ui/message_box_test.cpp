#include "app/ui/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/platform.h"

namespace quarvel {
namespace {

QPushButton* Button(MESSAGG& box, const char* name) { return box.findChild<QPushButton*>(name); }

TEST(MessageBox, WidthFollowsTheMeasuredText) {
  MESSAGG shortBox("Operazione effettuata", message_style::kInformation, "");
  MESSAGG longBox(QString("Parola ").repeated(90), message_style::kInformation, "");
  EXPECT_EQ(shortBox.width(), TwipsToPixels(&shortBox, 4785));
  EXPECT_EQ(longBox.width(), TwipsToPixels(&longBox, 11235));
}

TEST(MessageBox, IsAtLeastAsWideAsItsTitleWithTheContentCentred) {
  MESSAGG box("Errore: 3\rOperazione: apertura file\rArchivio: bilanci\rPosizione: 1328",
              message_style::kWarning, "Errore durante operazione sugli archivi");
  const int title = box.fontMetrics().horizontalAdvance(box.windowTitle());
  EXPECT_GT(box.width(), title + 60);
  // The content moved in with the wider box: equal room on either side of it.
  const QRect content = box.childrenRect();
  EXPECT_NEAR(content.left(), box.width() - content.right(), 12);
}

TEST(MessageBox, ShortTextIsCentredAcrossTheBox) {
  MESSAGG box("Ok?", message_style::kInformation, "");
  const auto* label = box.findChild<QLabel*>("Label1");
  EXPECT_EQ(label->width(), TwipsToPixels(&box, 4780));
  EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);

  MESSAGG wide("Il backup degli archivi non è stato mai effettuato.", message_style::kWarning, "");
  EXPECT_FALSE(wide.findChild<QLabel*>("Label1")->alignment() & Qt::AlignHCenter);
}

TEST(MessageBox, ButtonsAndFocusFollowTheStyle) {
  struct Case {
    int style;
    const char* focused;
    bool yesNo;
  };
  for (const Case& c : {Case{16, "OK", false}, Case{48, "OK", false}, Case{64, "OK", false},
                        Case{36, "SI", true}, Case{292, "NO", true}, Case{308, "NO", true}}) {
    MESSAGG box("Domanda", c.style, "Titolo");
    EXPECT_EQ(Button(box, "OK") != nullptr, !c.yesNo) << c.style;
    EXPECT_EQ(Button(box, "SI") != nullptr, c.yesNo) << c.style;
    ASSERT_NE(box.focusWidget(), nullptr);
    EXPECT_EQ(box.focusWidget()->objectName(), c.focused) << c.style;
  }
  MESSAGG tabOrder("Domanda", message_style::kQuestionNoFirst, "");
  EXPECT_EQ(Button(tabOrder, "NO")->nextInFocusChain(), Button(tabOrder, "SI"));
}

TEST(MessageBox, ResultsOfEachWayOut) {
  MESSAGG yes("Domanda", message_style::kQuestionYesFirst, "");
  Button(yes, "SI")->click();
  EXPECT_EQ(yes.Result(), 6);
  MESSAGG no("Domanda", message_style::kQuestionYesFirst, "");
  Button(no, "NO")->click();
  EXPECT_EQ(no.Result(), 7);
  MESSAGG ok("Fatto", message_style::kInformation, "");
  Button(ok, "OK")->click();
  EXPECT_EQ(ok.Result(), 1);

  // Closed by its close box: 0, which callers take as No.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_EQ(MESSAGG::Show("Terminare?", message_style::kQuestionNoFirst, ""), 0);
}

TEST(MessageBox, EmptyTitleShowsTheProgramTitle) {
  MESSAGG box("Fatto", message_style::kInformation, "");
  EXPECT_EQ(box.windowTitle(), "Quarvel");
  MESSAGG titled("Fatto", message_style::kWarning, "Errore");
  EXPECT_EQ(titled.windowTitle(), "Errore");
}

}  // namespace
}  // namespace quarvel
