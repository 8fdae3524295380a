#include "print/ui/print_preview.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "common/app_state.h"
#include "print/ui/print_engine.h"
#include "tests/support/pdf_reading.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/temp_directory.h"

namespace quarvel::print {
namespace {

Document Pages(int count) {
  DocumentBuilder engine;
  engine.StartDocument();
  engine.SetFont("Courier New", 9);
  for (int page = 1; page <= count; ++page) {
    if (page > 1) engine.NewPage();
    engine.PrintParagraph("Pagina numero " + std::to_string(page));
  }
  return engine.EndDocument();
}

class PrintPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    State().Params.PreviewZoom = "80";
    PrintEngine::Shared().Reset();
  }
  void TearDown() override { PrintEngine::Shared().Reset(); }

  QString Text(ANTEP& preview, const char* label) {
    return preview.findChild<QLabel*>(label)->text();
  }
  void Click(ANTEP& preview, const char* arrows, bool up) {
    auto* pair = preview.findChild<ArrowPair*>(arrows);
    (up ? pair->Up() : pair->Down())->click();
  }

  testing::ScriptedPlatform platform_;
  testing::TempDirectory directory_;
};

TEST_F(PrintPreview, AOnePageDocumentCannotBePagedBeyondItsPage) {
  ANTEP preview(Pages(1), nullptr);
  EXPECT_EQ(Text(preview, "Label5"), "1/1");
  auto* page = preview.findChild<QSpinBox*>("Spin");
  page->stepUp();
  EXPECT_EQ(page->value(), 1);
  EXPECT_EQ(Text(preview, "Label1"), "1");
}

TEST_F(PrintPreview, PagesAndZoomFollowTheirArrows) {
  ANTEP preview(Pages(3), nullptr);
  EXPECT_EQ(Text(preview, "Label5"), "1/3");
  EXPECT_EQ(Text(preview, "Label3"), "80");  // the parameters' zoom
  Click(preview, "Spin3", true);
  EXPECT_EQ(preview.findChild<QSpinBox*>("Spin")->value(), 3);
  EXPECT_EQ(Text(preview, "Label1"), "3");
  Click(preview, "Spin3", false);
  EXPECT_EQ(Text(preview, "Label1"), "1");
  Click(preview, "Spin2", true);
  EXPECT_EQ(Text(preview, "Label3"), "85");
  Click(preview, "Spin2", false);
  Click(preview, "Spin2", false);
  EXPECT_EQ(Text(preview, "Label3"), "75");
}

TEST_F(PrintPreview, AZoomParameterThatIsNoNumberStartsAtFullSize) {
  State().Params.PreviewZoom = "grande";
  ANTEP preview(Pages(1), nullptr);
  EXPECT_EQ(Text(preview, "Label3"), "100");
}

TEST_F(PrintPreview, ACancelledPrinterChoiceKeepsThePreviewAsItWas) {
  ANTEP preview(Pages(2), nullptr);
  preview.show();
  Click(preview, "Spin3", true);
  Click(preview, "Spin2", true);
  preview.findChild<QPushButton*>("Command2")->click();  // the scripted choice cancels
  EXPECT_EQ(platform_.printerChoices, 1);
  EXPECT_TRUE(preview.isVisible());
  EXPECT_EQ(Text(preview, "Label1"), "2");
  EXPECT_EQ(Text(preview, "Label3"), "85");

  const std::string pdf = directory_.Prefix() + "anteprima.pdf";
  platform_.printTarget = PrintTarget{{}, pdf};
  preview.findChild<QPushButton*>("Command2")->click();
  EXPECT_FALSE(preview.isVisible());
  EXPECT_EQ(preview.result(), QDialog::Accepted);
  EXPECT_EQ(testing::PdfPageCount(pdf), 2);
  EXPECT_NE(testing::PdfText(pdf).find("Pagina numero 2"), std::string::npos);
}

TEST_F(PrintPreview, APrintThatFailsSaysWhyAndKeepsThePreviewOpen) {
  ANTEP preview(Pages(1), nullptr);
  preview.show();
  platform_.printTarget = PrintTarget{{}, directory_.Prefix() + "manca/stampa.pdf"};
  preview.findChild<QPushButton*>("Command2")->click();
  EXPECT_TRUE(preview.isVisible());
  ASSERT_EQ(platform_.messages.size(), 1u);
  EXPECT_EQ(platform_.messages[0].style, message_style::kError);
  EXPECT_NE(platform_.messages[0].text.find("Stampa non eseguita"), std::string::npos);
}

TEST_F(PrintPreview, TheEngineKeepsThePrinterChosenUntilAPreviewCloses) {
  const std::string pdf = directory_.Prefix() + "diretta.pdf";
  platform_.printTarget = PrintTarget{{}, pdf};
  ASSERT_TRUE(PrintEngine::Shared().ChoosePrinter());
  platform_.printTarget.reset();
  // "&Stampa" prints on the printer chosen before, without asking again.
  ANTEP preview(Pages(1), nullptr);
  preview.show();
  preview.findChild<QPushButton*>("command1")->click();
  EXPECT_EQ(platform_.printerChoices, 1);
  EXPECT_EQ(testing::PdfPageCount(pdf), 1);
}

}  // namespace
}  // namespace quarvel::print
