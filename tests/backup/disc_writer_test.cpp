#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backup/cd_writer.h"
#include "tests/support/temp_directory.h"

namespace quarvel {
namespace {

namespace fs = std::filesystem;

// xorriso takes a disc image file as a drive: the backup is written there
// and read back from it.
TEST(DiscWriter, WritesTheBackupOntoADiscImageWithItsLabel) {
  if (std::system("command -v xorriso >/dev/null 2>&1") != 0) GTEST_SKIP() << "xorriso missing";
  const testing::TempDirectory work;
  const std::string zip = work.Prefix() + "Backup.zip";
  std::ofstream(zip, std::ios::binary) << std::string(300000, 'q');
  const std::string image = "stdio:" + work.Prefix() + "disco.iso";
  EXPECT_TRUE(HasWritableDisc(image));  // a new image is a blank disc
  int lastProgress = -1;
  const DiscWrite written = WriteToDisc(image, zip, "Backup.zip", "ARCHIVI DICEMBRE",
                                        [&](int percent) { lastProgress = percent; });
  ASSERT_TRUE(written.done) << written.failure;
  const std::string back = work.Prefix() + "riletto.zip";
  const std::string extract = "xorriso -osirrox on -indev " + work.Prefix() +
                              "disco.iso -extract /Backup.zip " + back + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(extract.c_str()), 0);
  EXPECT_EQ(fs::file_size(back), 300000u);
  const std::string label = "xorriso -indev " + work.Prefix() +
                            "disco.iso -pvd_info 2>/dev/null | grep -q 'ARCHIVI DICEMBRE'";
  EXPECT_EQ(std::system(label.c_str()), 0);
}

TEST(DiscWriter, AFailedWriteSaysWhatWentWrong) {
  if (std::system("command -v xorriso >/dev/null 2>&1") != 0) GTEST_SKIP() << "xorriso missing";
  const testing::TempDirectory work;
  const DiscWrite written = WriteToDisc("stdio:" + work.Prefix() + "manca/disco.iso",
                                        work.Prefix() + "nessuno.zip", "Backup.zip", "X", {});
  EXPECT_TRUE(written.started);
  EXPECT_FALSE(written.done);
  EXPECT_FALSE(written.failure.empty());
}

}  // namespace
}  // namespace quarvel
