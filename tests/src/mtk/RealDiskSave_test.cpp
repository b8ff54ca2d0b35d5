// Saves on real file systems, mounted in a private mount namespace where the tests may
// mount (as root); elsewhere they skip, and the simulated disk of InPlaceSave_test and
// SavePathTests covers the same paths.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "ChildProcess.h"
#include "SaveTestFiles.h"
#include "TempFolder.h"
#include "mtk/FileDescriptor.h"
#include "mtk/ReplacingWrite.h"

namespace fs = std::filesystem;
using Orvanta::mtk::writeReplacing;

namespace {

ino_t inodeOf(const std::string& file)
{
  struct stat status;
  return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

struct ShortDisk
{
  const char* name;
  const char* type;
  bool inPlace; // the file has a second name
};

class RealDiskShortOfSpace : public ::testing::TestWithParam<ShortDisk>
{
};

// The disk holds the earlier file (and its second name) and a filler that leaves `free`
// bytes; then the save. Its outcome is checked: the new content and nothing else, or the
// earlier content byte for byte, nothing else, and the reason. "" when all held.
std::string saveWithFreeSpace(const std::string& disk, bool inPlace, off_t free, const std::string& earlier,
                              const std::string& later, bool& written)
{
  for (const std::string& name : namesIn(disk))
    fs::remove(disk + "/" + name);
  const std::string file = disk + "/mesh.obj", second = disk + "/other.obj", filler = disk + "/filler";
  writeText(file, earlier);
  if (inPlace)
    fs::create_hard_link(file, second);
  ChildProcess::fillUp(disk);
  {
    const Orvanta::mtk::FileDescriptor fd(::open(filler.c_str(), O_WRONLY));
    const off_t size = ::lseek(fd.get(), 0, SEEK_END);
    if (::ftruncate(fd.get(), std::max<off_t>(0, size - free)) != 0 || ::syncfs(fd.get()) != 0)
      return "cannot make room on the disk\n";
  }
  const Orvanta::mtk::ReplacingWriteResult result = writeReplacing(file, later);
  written = result.written;
  std::string failures;
  const std::string at = " with " + std::to_string(free) + " bytes free";
  std::vector<std::string> expected{"filler", "mesh.obj"};
  if (inPlace)
    expected.push_back("other.obj");
  if (namesIn(disk) != expected)
    failures += "the disk holds " + std::to_string(namesIn(disk).size()) + " names" + at + "\n";
  if (written && (contents(file) != later || (inPlace && contents(second) != later)))
    failures += "the saved file is not what was saved" + at + "\n";
  if (!written && (contents(file) != earlier || (inPlace && contents(second) != earlier)))
    failures += "the earlier file changed to " + std::to_string(contents(file).size()) + " bytes" + at + "\n";
  // The space is known to be short before the file is touched: no earlier content had to
  // be put back.
  if (!written && (result.reason.find(std::strerror(ENOSPC)) == std::string::npos ||
                   result.reason.find("is back") != std::string::npos))
    failures += "the save told \"" + result.reason + "\"" + at + "\n";
  return failures;
}

// Short of space by a block (the least a file system can be short of), by a megabyte,
// and by amounts between, a save keeps the earlier file whole and says why; on ext2
// there is no fallocate.
TEST_P(RealDiskShortOfSpace, KeepsTheEarlierFileWholeAndSaysWhy)
{
  TempFolder temp("realdisk");
  const std::string disk = temp.path("disk");
  fs::create_directory(disk);
  const std::string earlier = bytesOf(200000, 1), later = bytesOf(1300000, 2);
  const ChildProcess::Outcome outcome =
    ChildProcess::inPrivateFileSystem(GetParam().type, disk, temp.path("image"), 8 << 20, [&]() -> std::string {
      struct statvfs system;
      if (::statvfs(disk.c_str(), &system) != 0)
        return "no statvfs";
      const off_t block = static_cast<off_t>(system.f_bsize);
      std::string failures;
      bool written = false;
      // The free space, in blocks, from which on the save goes through, found by halving;
      // every save on the way is checked, as are those short of it by one block to a
      // megabyte. Where the file system's own needs make the threshold uneven, a save
      // short by a few blocks may still go through; one short by 64 blocks or more may not.
      off_t fails = 0, succeeds = (4 << 20) / block;
      failures += saveWithFreeSpace(disk, GetParam().inPlace, 0, earlier, later, written);
      if (written)
        return failures + "a save went through on a full disk\n";
      failures += saveWithFreeSpace(disk, GetParam().inPlace, succeeds * block, earlier, later, written);
      if (!written)
        return failures + "no save went through with 4 MB free\n";
      while (succeeds - fails > 1)
      {
        const off_t middle = (fails + succeeds) / 2;
        failures += saveWithFreeSpace(disk, GetParam().inPlace, middle * block, earlier, later, written);
        (written ? succeeds : fails) = middle;
      }
      for (const off_t shortBy : {off_t(1), off_t(2), off_t(3), off_t(7), off_t(64), (off_t(1) << 20) / block})
      {
        failures += saveWithFreeSpace(disk, GetParam().inPlace, (succeeds - shortBy) * block, earlier, later, written);
        if (written && shortBy >= 64)
          failures += "the save went through short of " + std::to_string(shortBy) + " blocks\n";
      }
      return failures;
    });
  if (!outcome.ran && outcome.text.empty())
    GTEST_SKIP() << "no " << GetParam().type << " file system here (" << outcome.skipped
                 << "); the simulated full disk covers these saves";
  EXPECT_TRUE(outcome.ran) << outcome.text;
  EXPECT_EQ(outcome.text, "");
}

INSTANTIATE_TEST_SUITE_P(FileSystems, RealDiskShortOfSpace,
                         ::testing::Values(ShortDisk{"Ext2InPlace", "ext2", true}, ShortDisk{"Ext2Replacing", "ext2", false},
                                           ShortDisk{"Ext4InPlace", "ext4", true}, ShortDisk{"Ext4Replacing", "ext4", false}),
                         [](const ::testing::TestParamInfo<ShortDisk>& info) { return std::string(info.param.name); });

// A ramfs reports no free block at all and has neither fallocate nor extended
// attributes: a file of two names is rewritten in place all the same; the plain user's
// own file is replaced (no attribute can be hidden on it), and one of a group the user
// is not in is rewritten in place and keeps its group.
TEST(RealDiskSave, ARamfsTakesInPlaceSavesAndHidesNoAttributes)
{
  TempFolder temp("ramfs");
  const std::string disk = temp.path("disk");
  fs::create_directory(disk);
  fs::permissions(temp.folder(), fs::perms::owner_all | fs::perms::others_exec);
  const std::string later = bytesOf(300000, 3);
  const ChildProcess::Outcome outcome = ChildProcess::inPrivateFileSystem("ramfs", disk, "", 0, [&]() -> std::string {
    std::string failures;
    struct statvfs system;
    if (::statvfs(disk.c_str(), &system) == 0 && system.f_bavail != 0)
      failures += "this ramfs reports free blocks\n";
    const std::string file = disk + "/mesh.obj";
    writeText(file, "earlier");
    fs::create_hard_link(file, disk + "/other.obj");
    const Orvanta::mtk::ReplacingWriteResult linked = writeReplacing(file, later);
    if (!linked.written || contents(disk + "/other.obj") != later)
      failures += "a file of two names: " + linked.reason + "\n";
    fs::remove(disk + "/other.obj");

    const std::string own = disk + "/own.obj", grouped = disk + "/grouped.obj";
    writeText(own, "earlier");
    writeText(grouped, "earlier");
    ::chown(disk.c_str(), ChildProcess::plainUser(), ChildProcess::plainUser());
    ::chown(own.c_str(), ChildProcess::plainUser(), ChildProcess::plainUser());
    ::chown(grouped.c_str(), ChildProcess::plainUser(), 65533);
    ::chmod(grouped.c_str(), 0664);
    const ino_t ownInode = inodeOf(own), groupedInode = inodeOf(grouped);
    const ChildProcess::Outcome plain = ChildProcess::asPlainUser([&] {
      return writeReplacing(own, later).reason + writeReplacing(grouped, later).reason;
    });
    if (!plain.ran || !plain.text.empty())
      failures += "the plain user's saves: " + plain.skipped + plain.text + "\n";
    if (contents(own) != later || inodeOf(own) == ownInode)
      failures += "the plain user's own file was not replaced\n";
    struct stat status;
    if (contents(grouped) != later || inodeOf(grouped) != groupedInode || ::stat(grouped.c_str(), &status) != 0 ||
        status.st_gid != 65533)
      failures += "the file of another group was not rewritten in place\n";
    if (namesIn(disk) != std::vector<std::string>{"grouped.obj", "mesh.obj", "own.obj"})
      failures += "the disk holds " + std::to_string(namesIn(disk).size()) + " names\n";
    return failures;
  });
  if (!outcome.ran && outcome.text.empty())
    GTEST_SKIP() << "no ramfs here (" << outcome.skipped << ")";
  EXPECT_TRUE(outcome.ran) << outcome.text;
  EXPECT_EQ(outcome.text, "");
}

} // namespace
