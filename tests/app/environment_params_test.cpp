#include "app/environment_params.h"

#include <gtest/gtest.h>

#include "common/app_state.h"
#include "store/archives.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/test_data.h"

namespace quarvel {
namespace {

TEST(EnvironmentParams, WhatIsLeftEmptyIsSavedWithItsReplacementValue) {
  ParamRecord current;
  current.Field9 = 7;
  current.Field20 = "tenuto";
  current.Texts22To31[3] = "vecchio";
  EnvironmentInput shown;
  const ParamRecord saved = ParamsToSave(current, shown);
  EXPECT_EQ(saved.PrintFont, "Courier New");
  EXPECT_EQ(saved.PrintFontSize, 9);
  EXPECT_EQ(saved.LinesPerPage, 65);
  EXPECT_EQ(saved.BackupReminderDays, 1);
  EXPECT_EQ(saved.Field9, 7);  // fields the screen does not show are kept
  EXPECT_EQ(saved.Field20, "tenuto");
  EXPECT_EQ(saved.Texts22To31[3], "");  // the unused ones are written empty

  shown.printFont = "DejaVu Sans Mono";
  shown.printFontSize = 11;
  shown.linesPerPage = 70;
  shown.backupReminderDays = 15;
  shown.showToolbar = true;
  shown.orientation = 1;
  shown.previewZoom = "85";
  const ParamRecord chosen = ParamsToSave(current, shown);
  EXPECT_EQ(chosen.PrintFont, "DejaVu Sans Mono");
  EXPECT_EQ(chosen.PrintFontSize, 11);
  EXPECT_EQ(chosen.LinesPerPage, 70);
  EXPECT_EQ(chosen.BackupReminderDays, 15);
  EXPECT_EQ(chosen.ShowToolbar, 1);
  EXPECT_EQ(chosen.Orientation, 1);
  EXPECT_EQ(chosen.PreviewZoom, "85");
  EXPECT_EQ(InputFrom(chosen).linesPerPage, 70);
}

TEST(EnvironmentParams, TheNetworkPathMustNameTheProgramInAnyCase) {
  const std::string name = kProgramFileName;
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(NetworkPathProblem("/srv/quarvel/" + name), std::nullopt);
  EXPECT_EQ(NetworkPathProblem("/srv/quarvel/" + lower), std::nullopt);
  EXPECT_EQ(NetworkPathProblem(""), "Non è stato inserito il percorso di rete");
  EXPECT_EQ(NetworkPathProblem("/srv/quarvel/altro"), "Non è stato inserito il percorso di rete");
  EXPECT_EQ(NetworkChoiceText(false, "/srv/quarvel/" + name), "mono");
  EXPECT_EQ(NetworkChoiceText(true, "/srv/quarvel/" + name), "/srv/quarvel/");
  EXPECT_EQ(ProgramPathFor(std::string("/srv/quarvel/")), "/srv/quarvel/" + name);
  EXPECT_EQ(ProgramPathFor(std::string("mono")), "");
  EXPECT_EQ(ProgramPathFor(std::nullopt), "");
}

TEST(EnvironmentParams, ASaveIsReadBackAndSetsTheMargins) {
  testing::TestData data;
  testing::ScriptedPlatform platform;
  data.InstallDataDirectory();
  EnvironmentInput shown;
  shown.topMarginMm = 20;
  shown.leftMarginMm = 15;
  ASSERT_TRUE(SaveParams(ParamsToSave(State().Params, shown)));
  State().Params = {};
  LoadParamsForScreen();
  EXPECT_EQ(State().Params.TopMarginMm, 20);
  EXPECT_EQ(State().TopMargin, "20mm");
  EXPECT_EQ(State().LeftMargin, "15mm");
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace quarvel
