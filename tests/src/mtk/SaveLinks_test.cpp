// Links on the way to a saved file are followed as the system follows them for the user,
// with fs.protected_symlinks set whatever this system's setting.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "mtk/ReplacingWrite.h"

namespace fs = std::filesystem;
using Orvanta::mtk::writeReplacing;

namespace {

const std::string later = "later content\n";
const uid_t anotherUser = 65533, folderOwner = 65532;

void writeText(const std::string& fileName, const std::string& text)
{
  std::ofstream out(fileName, std::ios::binary);
  out << text;
}

// A link in a folder of the given mode and owner, owned by `linkOwner`, naming a file in
// a folder beside it: followed or not.
struct LinkCase
{
  const char* name;
  mode_t folderMode;
  uid_t linkOwner; // -1: the saver
  bool dangling;
  bool followed;
};

class LinkInAFolder : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(LinkInAFolder, IsFollowedAsTheSystemFollowsIt)
{
  const LinkCase& c = GetParam();
  TempFolder temp("links");
  const std::string shared = temp.path("shared"), victim = temp.path("victim");
  fs::create_directory(shared);
  fs::create_directory(victim);
  const std::string precious = victim + "/precious.txt";
  if (!c.dangling)
    writeText(precious, "precious");
  const std::string link = shared + "/out.obj";
  fs::create_symlink("../victim/precious.txt", link);
  ASSERT_EQ(::lchown(link.c_str(), c.linkOwner == static_cast<uid_t>(-1) ? ::geteuid() : c.linkOwner, -1), 0);
  ASSERT_EQ(::chown(shared.c_str(), folderOwner, folderOwner), 0);
  ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);

  const Orvanta::mtk::ReplacingWriteResult result = writeReplacing(link, later);
  EXPECT_TRUE(fs::is_symlink(link));
  if (c.followed)
  {
    EXPECT_TRUE(result.written) << result.reason;
    EXPECT_EQ(contents(precious), later);
    return;
  }
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.reason.find("cannot follow the link " + link + ": " + std::strerror(EACCES)), 0u) << result.reason;
  EXPECT_NE(result.reason.find("another user's"), std::string::npos) << result.reason;
  EXPECT_EQ(fs::exists(precious), !c.dangling);
  if (!c.dangling)
  {
    EXPECT_EQ(contents(precious), "precious");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), c.dangling ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, LinkInAFolder,
  ::testing::Values(LinkCase{"AnotherUsersInASharedFolder", 01777, anotherUser, false, false},
                    LinkCase{"AnotherUsersDanglingInASharedFolder", 01777, anotherUser, true, false},
                    LinkCase{"TheSaversInASharedFolder", 01777, static_cast<uid_t>(-1), false, true},
                    LinkCase{"TheFolderOwnersInASharedFolder", 01777, folderOwner, false, true},
                    LinkCase{"AnotherUsersInAFolderAllMayWriteButNotSticky", 0777, anotherUser, false, true},
                    LinkCase{"AnotherUsersInAStickyFolderNotAllMayWrite", 01775, anotherUser, false, true}),
  [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// a -> b -> file, the second link absolute and in another folder: the file is written,
// both links stay; a chain that ends at no file creates it.
TEST(SaveLinks, AChainOfTwoLinksIsFollowedToTheFile)
{
  TempFolder temp("links");
  fs::create_directory(temp.path("other"));
  writeText(temp.path("mesh.obj"), "earlier");
  fs::create_symlink(temp.path("mesh.obj"), temp.path("other/b.obj"));
  fs::create_symlink("other/b.obj", temp.path("a.obj"));
  const Orvanta::mtk::ReplacingWriteResult result = writeReplacing(temp.path("a.obj"), later);
  EXPECT_TRUE(result.written) << result.reason;
  EXPECT_EQ(contents(temp.path("mesh.obj")), later);
  EXPECT_TRUE(fs::is_symlink(temp.path("a.obj")));
  EXPECT_TRUE(fs::is_symlink(temp.path("other/b.obj")));

  fs::create_symlink("../new.obj", temp.path("other/d.obj"));
  fs::create_symlink("other/d.obj", temp.path("c.obj"));
  EXPECT_TRUE(writeReplacing(temp.path("c.obj"), later).written);
  EXPECT_EQ(contents(temp.path("new.obj")), later);
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.folder()), fs::directory_iterator()), 5);
}

// Another user's link to a folder, in a shared folder, on the way to the file: refused
// like the last link of a path.
TEST(SaveLinks, AnotherUsersLinkToAFolderInASharedFolderIsRefused)
{
  TempFolder temp("links");
  const std::string shared = temp.path("shared");
  fs::create_directory(shared);
  fs::create_directory(temp.path("victim"));
  fs::create_symlink("../victim", shared + "/dir");
  ASSERT_EQ(::lchown((shared + "/dir").c_str(), anotherUser, anotherUser), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const Orvanta::mtk::ReplacingWriteResult result = writeReplacing(shared + "/dir/out.obj", later);
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.reason.find("cannot follow the link " + shared + "/dir: " + std::strerror(EACCES)), 0u) << result.reason;
  EXPECT_TRUE(fs::is_empty(temp.path("victim")));
}

} // namespace
