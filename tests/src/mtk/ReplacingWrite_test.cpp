#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "mtk/ReplacingWrite.h"

namespace fs = std::filesystem;
using Orvanta::mtk::writeReplacing;

namespace {

bool writeText(const std::string& fileName, const std::string& text)
{
  std::ofstream out(fileName, std::ios::binary);
  out << text;
  return bool(out);
}

} // namespace

TEST(ReplacingWrite, AFailedWriteKeepsTheEarlierFileAndLeavesNothingElse)
{
  TempFolder temp("replacing");
  const std::string file = temp.path("mesh.obj");
  ASSERT_TRUE(writeText(file, "earlier"));

  EXPECT_FALSE(writeReplacing(file, [](const std::string& name) { return writeText(name, "half") && false; }));
  EXPECT_EQ(contents(file), "earlier");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.folder()), fs::directory_iterator()), 1);

  EXPECT_TRUE(writeReplacing(file, [](const std::string& name) { return writeText(name, "later"); }));
  EXPECT_EQ(contents(file), "later");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.folder()), fs::directory_iterator()), 1);
}

TEST(ReplacingWrite, TheReplacedFileKeepsItsPermissions)
{
  TempFolder temp("replacing");
  const std::string file = temp.path("mesh.obj");
  ASSERT_TRUE(writeText(file, "earlier"));
  const fs::perms chosen = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(file, chosen);

  ASSERT_TRUE(writeReplacing(file, [](const std::string& name) { return writeText(name, "later"); }));
  EXPECT_EQ(fs::status(file).permissions(), chosen);
}

TEST(ReplacingWrite, SavingOverALinkWritesTheFileItNames)
{
  TempFolder temp("replacing");
  const std::string file = temp.path("mesh.obj");
  const std::string link = temp.path("link.obj");
  ASSERT_TRUE(writeText(file, "earlier"));
  fs::create_symlink(file, link);

  ASSERT_TRUE(writeReplacing(link, [](const std::string& name) { return writeText(name, "later"); }));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(file), "later");
}
