#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "SavePathTests.h"
#include "TempFolder.h"
#include "mtk/FileDescriptor.h"
#include "mtk/ReplacingWrite.h"

namespace fs = std::filesystem;
using Orvanta::mtk::FileDescriptor;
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

// The extended attribute "system.posix_acl_access" or "system.posix_acl_default" of an
// access control list, in the kernel's layout: a version word, then per entry its tag,
// permissions and user or group id. Entries in the kernel's order: tag, then id.
struct AclEntry
{
  std::uint16_t tag;
  std::uint16_t permissions;
  std::uint32_t id;
};
enum : std::uint16_t { ownerEntry = 0x01, userEntry = 0x02, groupEntry = 0x04, maskEntry = 0x10, otherEntry = 0x20 };
constexpr std::uint32_t noId = 0xffffffffu;

std::string aclBytes(const std::vector<AclEntry>& entries)
{
  std::string bytes;
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
      bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  put(2, 4);
  for (const AclEntry& entry : entries)
  {
    put(entry.tag, 2);
    put(entry.permissions, 2);
    put(entry.id, 4);
  }
  return bytes;
}

// The value of an extended attribute of the file, "" when it has none.
std::string attribute(const std::string& file, const char* name)
{
  char value[1024];
  const ssize_t size = ::lgetxattr(file.c_str(), name, value, sizeof value);
  return size < 0 ? std::string() : std::string(value, static_cast<std::size_t>(size));
}

// Sets an extended attribute; false when the file system has none of this kind.
bool setAttribute(const std::string& file, const char* name, const std::string& value)
{
  if (::lsetxattr(file.c_str(), name, value.data(), value.size(), 0) == 0)
    return true;
  EXPECT_EQ(errno, ENOTSUP) << "setting " << name << " on " << file << ": " << std::strerror(errno);
  return false;
}

struct stat statusOf(const std::string& file)
{
  struct stat status = {};
  EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
  return status;
}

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

// A file with an access control list (another user may write, the group may read, the
// mask lets both) and an attribute of its own keeps them through a save, and the mask
// does not turn into the group's bits.
TEST(ReplacingWrite, TheReplacedFileKeepsItsAccessControlListAndAttributes)
{
  TempFolder temp("replacing");
  const std::string file = temp.path("mesh.obj");
  writeText(file, "earlier");
  const std::string acl = aclBytes({{ownerEntry, 6, noId}, {userEntry, 6, ChildProcess::plainUser()},
                                    {groupEntry, 4, noId}, {maskEntry, 6, noId}, {otherEntry, 0, noId}});
  if (!setAttribute(file, "system.posix_acl_access", acl) || !setAttribute(file, "user.zov.note", "kept"))
    GTEST_SKIP() << "the file system of " << temp.folder() << " holds no access control lists or user attributes";
  ASSERT_EQ(::chown(file.c_str(), ChildProcess::plainUser(), ChildProcess::plainUser()), 0);
  const struct stat earlier = statusOf(file);

  ASSERT_TRUE(writeReplacing(file, later).written);
  EXPECT_EQ(contents(file), later);
  EXPECT_EQ(attribute(file, "system.posix_acl_access"), acl);
  EXPECT_EQ(attribute(file, "user.zov.note"), "kept");
  const struct stat now = statusOf(file);
  EXPECT_EQ(now.st_mode, earlier.st_mode);
  EXPECT_EQ(now.st_uid, earlier.st_uid);
  EXPECT_EQ(now.st_gid, earlier.st_gid);
  EXPECT_EQ(namesIn(temp.folder()), 1u);
}

// A folder whose default access control list lets another user read and write: a file
// of mode 0640 that the list does not cover stays closed to that user after a save,
// while a new file gets what a plain create in that folder gives.
TEST(ReplacingWrite, AFolderDefaultListGivesAReplacedFileNoNewReader)
{
  const UserFolder shared("earlier");
  const std::string& file = shared.file;
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const std::string defaults = aclBytes({{ownerEntry, 7, noId}, {userEntry, 6, ChildProcess::plainUser()},
                                         {groupEntry, 5, noId}, {maskEntry, 7, noId}, {otherEntry, 0, noId}});
  if (!setAttribute(shared.folder, "system.posix_acl_default", defaults))
    GTEST_SKIP() << "the file system of " << shared.folder << " holds no access control lists";
  const std::string plain = shared.folder + "/plain.obj";
  const FileDescriptor plainFile(::open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666));
  ASSERT_GE(plainFile.get(), 0);

  ASSERT_TRUE(writeReplacing(file, later).written);
  ASSERT_TRUE(writeReplacing(shared.folder + "/new.obj", later).written);
  EXPECT_EQ(attribute(file, "system.posix_acl_access"), "");
  EXPECT_EQ(statusOf(file).st_mode & 07777, 0640u);
  EXPECT_EQ(attribute(shared.folder + "/new.obj", "system.posix_acl_access"), attribute(plain, "system.posix_acl_access"));
  EXPECT_EQ(statusOf(shared.folder + "/new.obj").st_mode, statusOf(plain).st_mode);
  const ChildProcess::Outcome outcome = ChildProcess::asPlainUser([&]() -> std::string {
    const FileDescriptor read(::open(file.c_str(), O_RDONLY));
    return read.get() >= 0 ? "the user of the folder's list reads the file" : std::strerror(errno);
  });
  ASSERT_TRUE(outcome.ran) << outcome.skipped;
  EXPECT_EQ(outcome.text, std::strerror(EACCES));
}

// A link to a file that is not there names the file to create; the link stays. A loop
// of links is refused, and nothing replaces the links.
TEST(ReplacingWrite, ADanglingLinkIsFollowedAndALoopRefused)
{
  TempFolder temp("replacing");
  const std::string link = temp.path("link.obj");
  fs::create_symlink("missing.obj", link);
  ASSERT_TRUE(writeReplacing(link, later).written);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(temp.path("missing.obj")), later);

  const std::string first = temp.path("first.obj"), second = temp.path("second.obj");
  fs::create_symlink("second.obj", first);
  fs::create_symlink("first.obj", second);
  const Orvanta::mtk::ReplacingWriteResult loop = writeReplacing(first, later);
  EXPECT_FALSE(loop.written);
  EXPECT_NE(loop.reason.find("cannot follow the link"), std::string::npos) << loop.reason;
  EXPECT_NE(loop.reason.find(std::strerror(ELOOP)), std::string::npos) << loop.reason;
  EXPECT_TRUE(fs::is_symlink(first));
  EXPECT_TRUE(fs::is_symlink(second));
  EXPECT_EQ(namesIn(temp.folder()), 4u);
}

// The temporary name beside a target of 250 bytes stays within the file system's 255.
TEST(ReplacingWrite, ATargetNameOf250BytesIsSaved)
{
  TempFolder temp("replacing");
  const std::string file = temp.path(std::string(246, 'n') + ".obj");
  writeText(file, "earlier");
  const Orvanta::mtk::ReplacingWriteResult result = writeReplacing(file, later);
  EXPECT_TRUE(result.written) << result.reason;
  EXPECT_EQ(contents(file), later);
  EXPECT_EQ(namesIn(temp.folder()), 1u);
}

// A sticky folder holding another user's file that the saving user may write: the file
// cannot be replaced (by a plain user it could not be given its owner, by root without
// the right to change other users' files the rename is refused), so it is written in
// place, and the temporary file made first is gone again.
class StickyFolderSave : public ::testing::TestWithParam<const char*>
{
};

TEST_P(StickyFolderSave, WritesAnotherUsersFileInPlace)
{
  const UserFolder sticky("earlier, and longer than what replaces it\n");
  const uid_t owner = 65533; // neither root nor the plain user of the tests
  ASSERT_EQ(::chown(sticky.file.c_str(), owner, owner), 0);
  ASSERT_EQ(::chmod(sticky.file.c_str(), 0666), 0);
  ASSERT_EQ(::chown(sticky.folder.c_str(), owner, owner), 0);
  ASSERT_EQ(::chmod(sticky.folder.c_str(), 01777), 0);
  const ino_t inode = inodeOf(sticky.file);
  const auto save = [&]() -> std::string { return writeReplacing(sticky.file, later).reason; };

  const ChildProcess::Outcome outcome = std::string(GetParam()) == "PlainUser"
                                          ? ChildProcess::asPlainUser(save)
                                          : ChildProcess::asRootWithout(CAP_FOWNER, save);
  ASSERT_TRUE(outcome.ran) << outcome.skipped << outcome.text;
  EXPECT_EQ(outcome.text, "");
  EXPECT_EQ(contents(sticky.file), later);
  EXPECT_EQ(inodeOf(sticky.file), inode);
  EXPECT_EQ(statusOf(sticky.file).st_uid, owner);
  EXPECT_EQ(namesIn(sticky.folder), 1u);
}

INSTANTIATE_TEST_SUITE_P(Savers, StickyFolderSave, ::testing::Values("PlainUser", "RootWithoutFileOwnerRight"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
