#include "store/text_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_directory.h"

namespace quarvel {
namespace {

TEST(TextFiles, FirstItemOfTheFirstLine) {
  testing::TempDirectory directory;
  const std::string path = directory.Prefix() + "rr";
  struct Case {
    const char* content;
    const char* item;
  };
  const Case cases[] = {
      {"mono\n", "mono"},
      {"\"mono\"\r\n", "mono"},
      {"\"/srv/quarvel/\",altro\n", "/srv/quarvel/"},
      {"a,b\n", "a"},
      {"\"Rossi, Bianchi & C.\"\n", "Rossi, Bianchi & C."},
      {"\n", ""},
      {"\"\"\n", ""},
      {"12/12/2026\nseconda riga\n", "12/12/2026"},
      {"senza fine riga", "senza fine riga"},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
    EXPECT_EQ(ReadFirstItem(path), std::optional<std::string>(c.item)) << c.content;
  }
  std::ofstream(path, std::ios::trunc);
  EXPECT_EQ(ReadFirstItem(path), std::nullopt);
  EXPECT_EQ(ReadFirstItem(directory.Prefix() + "missing"), std::nullopt);
}

TEST(TextFiles, WrittenItemsReadBackWhole) {
  testing::TempDirectory directory;
  const std::string path = directory.Prefix() + "www";
  for (const char* item : {"Azienda di prova", "Rossi, Bianchi & C.", "Società \"La Rocca\"", ""}) {
    ASSERT_TRUE(WriteOneItem(path, item));
    EXPECT_EQ(ReadFirstItem(path), std::optional<std::string>(item)) << item;
  }
  EXPECT_FALSE(WriteOneItem(directory.Prefix() + "missing/www", "x"));
}

}  // namespace
}  // namespace quarvel
