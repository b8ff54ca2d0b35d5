#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "SavePathTests.h"
#include "TempFolder.h"
#include "mtk/ReplacingWrite.h"

namespace fs = std::filesystem;
using Orvanta::mtk::writeReplacing;

namespace {

const std::string later = "later content\n";

void writeText(const std::string& fileName, const std::string& text)
{
  std::ofstream out(fileName, std::ios::binary);
  out << text;
}

std::size_t namesIn(const fs::path& folder)
{
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

ino_t inodeOf(const std::string& file)
{
  struct stat status;
  return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

// mesh.obj in a folder of its own that the plain user of ChildProcess can reach.
struct UserFolder
{
  explicit UserFolder(const std::string& text)
  {
    fs::create_directory(folder);
    writeText(file, text);
    fs::permissions(temp.folder(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  TempFolder temp{"replacing"};
  const std::string folder = temp.path("sub");
  const std::string file = folder + "/mesh.obj";
};

std::vector<SavePath> mechanismSavePaths()
{
  return {savePath("Bytes", "data.bin", [](const std::string& folder) {
    std::string bytes;
    for (int i = 0; i < 10000; ++i)
      bytes += static_cast<char>(i * 7);
    return writeReplacing(folder + "/data.bin", bytes).reason;
  })};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Mechanism, SavePathTest, ::testing::ValuesIn(mechanismSavePaths()), SavePathTest::Name);

TEST(ReplacingWrite, ReplacesTheFileAndLeavesNothingElse)
{
  TempFolder temp("replacing");
  const std::string file = temp.path("mesh.obj");
  writeText(file, "earlier");

  const Orvanta::mtk::ReplacingWriteResult result = writeReplacing(file, later);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.reason, "");
  EXPECT_EQ(contents(file), later);
  EXPECT_EQ(namesIn(temp.folder()), 1u);
}

TEST(ReplacingWrite, TheReplacedFileKeepsItsPermissions)
{
  TempFolder temp("replacing");
  const std::string file = temp.path("mesh.obj");
  writeText(file, "earlier");
  const fs::perms chosen = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(file, chosen);

  ASSERT_TRUE(writeReplacing(file, later).written);
  EXPECT_EQ(fs::status(file).permissions(), chosen);
}

// The temporary file is made private; the file it becomes takes what a plain create gives.
TEST(ReplacingWrite, ANewFileTakesThePermissionsOfAPlainCreate)
{
  TempFolder temp("replacing");
  const mode_t mask = ::umask(022);
  const bool written = writeReplacing(temp.path("new.obj"), later).written;
  ::umask(mask);
  ASSERT_TRUE(written);
  EXPECT_EQ(fs::status(temp.path("new.obj")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(ReplacingWrite, SavingOverALinkWritesTheFileItNames)
{
  TempFolder temp("replacing");
  const std::string file = temp.path("mesh.obj");
  const std::string link = temp.path("link.obj");
  writeText(file, "earlier");
  fs::create_symlink(file, link);

  ASSERT_TRUE(writeReplacing(link, later).written);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(file), later);
}

TEST(ReplacingWrite, AFolderOrAMissingFolderIsNoFileToSave)
{
  TempFolder temp("replacing");
  fs::create_directory(temp.path("folder"));
  EXPECT_EQ(writeReplacing(temp.path("folder"), later).reason, "a folder, not a file");
  const Orvanta::mtk::ReplacingWriteResult missing = writeReplacing(temp.path("missing/x.obj"), later);
  EXPECT_FALSE(missing.written);
  EXPECT_FALSE(missing.opened);
  EXPECT_EQ(missing.reason, "cannot create a file in " + temp.path("missing") + ": " + std::strerror(ENOENT));
  EXPECT_EQ(namesIn(temp.folder()), 1u);
}

// A folder the user may not write holds a file the user may: the file is written in
// place (so that its hard links and owner stay), but only once the space for all of it
// is there, so that a full disk cannot cut it.
TEST(ReplacingWrite, AFileInAFolderTheUserCannotWriteIsWrittenInPlaceWhenTheSpaceIsThere)
{
  const UserFolder locked("earlier, and longer than what replaces it\n");
  const std::string& folder = locked.folder;
  const std::string& file = locked.file;
  fs::create_hard_link(file, locked.temp.path("second name"));
  ASSERT_EQ(::chown(file.c_str(), ChildProcess::plainUser(), static_cast<gid_t>(-1)), 0);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  const ino_t inode = inodeOf(file);

  const ChildProcess::Outcome outcome = ChildProcess::asPlainUser([&]() -> std::string {
    std::string failures;
    const std::string earlier = contents(file);
    Orvanta::mtk::ReplacingWriteResult result;
    {
      Orvanta::mtk::SimulatedDiskSpace full(later.size() - 1);
      result = writeReplacing(file, later);
    }
    if (result.written || result.reason != std::string("cannot write the file: ") + std::strerror(ENOSPC))
      failures += "on a full disk: " + result.reason + "\n";
    if (contents(file) != earlier)
      failures += "a full disk cut the file\n";
    result = writeReplacing(file, later);
    if (!result.written)
      failures += "with space: " + result.reason + "\n";
    return failures;
  });
  fs::permissions(folder, fs::perms::owner_all);
  ASSERT_TRUE(outcome.ran) << outcome.skipped << outcome.text;
  EXPECT_EQ(outcome.text, "");
  EXPECT_EQ(contents(file), later);
  EXPECT_EQ(contents(locked.temp.path("second name")), later);
  EXPECT_EQ(inodeOf(file), inode);
  EXPECT_EQ(namesIn(folder), 1u);
}

// Replacing by rename needs no right on the file itself; a file the user may not write
// is not replaced behind its owner's back.
TEST(ReplacingWrite, AFileTheUserCannotWriteIsLeftAsItWas)
{
  const UserFolder writable("earlier");
  const std::string& folder = writable.folder;
  const std::string& file = writable.file;
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(::chown(folder.c_str(), ChildProcess::plainUser(), static_cast<gid_t>(-1)), 0);

  const ChildProcess::Outcome outcome = ChildProcess::asPlainUser([&] {
    return writeReplacing(file, later).reason;
  });
  ASSERT_TRUE(outcome.ran) << outcome.skipped;
  EXPECT_EQ(outcome.text, std::string("cannot open the file: ") + std::strerror(EACCES));
  EXPECT_EQ(contents(file), "earlier");
  EXPECT_EQ(namesIn(folder), 1u);
}
