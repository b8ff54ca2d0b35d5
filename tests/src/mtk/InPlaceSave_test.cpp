// Saves that rewrite a file in place, and what an interrupted save leaves: the earlier
// content is never lost, whatever runs short or ends the program.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "ChildProcess.h"
#include "SaveTestFiles.h"
#include "TempFolder.h"
#include "mtk/FileDescriptor.h"
#include "mtk/KeptEarlierCopy.h"
#include "mtk/ReplacingWrite.h"

namespace fs = std::filesystem;
using Orvanta::mtk::writeReplacing;

namespace {

struct stat statusOf(const std::string& file)
{
  struct stat status = {};
  EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
  return status;
}

// mesh.obj and a second name of it ("other.obj") in a folder of their own that the plain
// user of ChildProcess owns: every save of it is in place.
struct LinkedFile
{
  explicit LinkedFile(const std::string& text)
  {
    fs::create_directory(folder);
    writeText(file, text);
    fs::create_hard_link(file, second);
    fs::permissions(temp.folder(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  void giveToPlainUser() const
  {
    EXPECT_EQ(::chown(folder.c_str(), ChildProcess::plainUser(), ChildProcess::plainUser()), 0);
    EXPECT_EQ(::chown(file.c_str(), ChildProcess::plainUser(), ChildProcess::plainUser()), 0);
  }
  TempFolder temp{"inplace"};
  const std::string folder = temp.path("sub");
  const std::string file = folder + "/mesh.obj";
  const std::string second = folder + "/other.obj";
  const std::string copy = folder + "/" + Orvanta::mtk::KeptEarlierCopy::nameFor("mesh.obj");
};

const std::vector<std::string> theTwoNames{"mesh.obj", "other.obj"};

TEST(InPlaceSave, AFileWithSeveralNamesIsRewrittenInPlace)
{
  const LinkedFile linked("earlier");
  const ino_t inode = statusOf(linked.file).st_ino;
  const std::string later = bytesOf(100000, 1);
  const Orvanta::mtk::ReplacingWriteResult result = writeReplacing(linked.file, later);
  EXPECT_TRUE(result.written) << result.reason;
  EXPECT_EQ(statusOf(linked.file).st_ino, inode);
  EXPECT_TRUE(contents(linked.file) == later);
  EXPECT_TRUE(contents(linked.second) == later);
  EXPECT_EQ(namesIn(linked.folder), theTwoNames);
}

// A user without the right to administer the system sees no "trusted.*" attribute, so a
// new file could never be given them: the file is rewritten in place and keeps them.
TEST(InPlaceSave, ATrustedAttributeSurvivesTheSaveOfAUserWhoCannotSeeIt)
{
  TempFolder temp("inplace");
  const std::string folder = temp.path("sub"), file = folder + "/mesh.obj";
  fs::create_directory(folder);
  writeText(file, "earlier");
  fs::permissions(temp.folder(), fs::perms::owner_all | fs::perms::others_exec);
  if (::lsetxattr(file.c_str(), "trusted.zov", "kept", 4, 0) != 0)
    GTEST_SKIP() << "the file system of " << folder << " holds no trusted attributes: " << std::strerror(errno);
  ASSERT_EQ(::chown(folder.c_str(), ChildProcess::plainUser(), ChildProcess::plainUser()), 0);
  ASSERT_EQ(::chown(file.c_str(), ChildProcess::plainUser(), ChildProcess::plainUser()), 0);
  const ChildProcess::Outcome outcome =
    ChildProcess::asPlainUser([&] { return writeReplacing(file, std::string("later\n")).reason; });
  ASSERT_TRUE(outcome.ran) << outcome.skipped << outcome.text;
  EXPECT_EQ(outcome.text, "");
  EXPECT_EQ(contents(file), "later\n");
  char value[16];
  const ssize_t size = ::lgetxattr(file.c_str(), "trusted.zov", value, sizeof value);
  EXPECT_EQ(std::string(value, size > 0 ? static_cast<std::size_t>(size) : 0), "kept");
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"mesh.obj"});
}

// Whose file may not be given its owner or group by the saver keeps them: the plain
// user's own file of a group the user is not in, another user's file saved by root
// without the right to give files away.
TEST(InPlaceSave, AFileKeepsAnOwnerAndGroupTheSaverMayNotGive)
{
  TempFolder temp("inplace");
  const std::string folder = temp.path("sub"), file = folder + "/mesh.obj";
  fs::create_directory(folder);
  fs::permissions(temp.folder(), fs::perms::owner_all | fs::perms::others_exec);
  const gid_t otherGroup = 65533;
  const std::string later = bytesOf(5000, 2);
  struct Saver
  {
    const char* name;
    uid_t owner;
    std::function<ChildProcess::Outcome(const std::function<std::string()>&)> run;
  };
  const Saver savers[] = {{"the plain user", ChildProcess::plainUser(), ChildProcess::asPlainUser},
                          {"root without CAP_CHOWN", 65533, [](const std::function<std::string()>& body) {
                             return ChildProcess::asRootWithout(CAP_CHOWN, body);
                           }}};
  for (const Saver& saver : savers)
  {
    SCOPED_TRACE(saver.name);
    writeText(file, "earlier");
    ASSERT_EQ(::chown(folder.c_str(), ChildProcess::plainUser(), ChildProcess::plainUser()), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    ASSERT_EQ(::chown(file.c_str(), saver.owner, otherGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    const ino_t inode = statusOf(file).st_ino;
    const ChildProcess::Outcome outcome = saver.run([&] { return writeReplacing(file, later).reason; });
    ASSERT_TRUE(outcome.ran) << outcome.skipped << outcome.text;
    EXPECT_EQ(outcome.text, "");
    EXPECT_TRUE(contents(file) == later);
    const struct stat now = statusOf(file);
    EXPECT_EQ(now.st_ino, inode);
    EXPECT_EQ(now.st_uid, saver.owner);
    EXPECT_EQ(now.st_gid, otherGroup);
    EXPECT_EQ(now.st_mode & 07777, 0664u);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"mesh.obj"});
  }
}

// The saver's own file that the saver may not write, in a folder the saver may write:
// a rename could replace it, and is not made.
TEST(InPlaceSave, TheSaversOwnReadOnlyFileIsLeftAsItWas)
{
  TempFolder temp("inplace");
  const std::string file = temp.path("mesh.obj");
  writeText(file, "earlier");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const ChildProcess::Outcome outcome = ChildProcess::asRootWithout(
    CAP_DAC_OVERRIDE, [&] { return writeReplacing(file, std::string("later\n")).reason; });
  ASSERT_TRUE(outcome.ran) << outcome.skipped << outcome.text;
  EXPECT_EQ(outcome.text, std::string("cannot open the file: ") + std::strerror(EACCES));
  EXPECT_EQ(contents(file), "earlier");
  EXPECT_EQ(namesIn(temp.folder().string()), std::vector<std::string>{"mesh.obj"});
}

// A folder that takes no new file holds a file the user may write: no copy of its earlier
// content could be kept beside it, so it is not rewritten in place either.
TEST(InPlaceSave, AFileInAFolderThatTakesNoNewFileIsLeftAsItWas)
{
  const LinkedFile linked("earlier");
  linked.giveToPlainUser();
  fs::permissions(linked.folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_exec |
                                   fs::perms::others_exec);
  const ChildProcess::Outcome outcome =
    ChildProcess::asPlainUser([&] { return writeReplacing(linked.file, std::string("later\n")).reason; });
  fs::permissions(linked.folder, fs::perms::owner_all);
  ASSERT_TRUE(outcome.ran) << outcome.skipped << outcome.text;
  EXPECT_EQ(outcome.text.find("cannot create a file in " + linked.folder + ": " + std::strerror(EACCES)), 0u)
    << outcome.text;
  EXPECT_NE(outcome.text.find("rewritten in place"), std::string::npos) << outcome.text;
  EXPECT_EQ(contents(linked.file), "earlier");
  EXPECT_EQ(namesIn(linked.folder), theTwoNames);
}

// A disk that runs short anywhere in an in-place save: while the new content is written
// aside, while the earlier content is copied, while the space is reserved (with and
// without fallocate): the file stays byte for byte, nothing is left beside it, and the
// reason is told; with room for everything the save goes through.
TEST(InPlaceSave, ADiskShortOfSpaceAnywhereKeepsTheEarlierFile)
{
  const std::string earlier = bytesOf(30000, 3), later = bytesOf(70000, 4);
  for (const bool fallocate : {true, false})
  {
    SCOPED_TRACE(fallocate ? "with fallocate" : "without fallocate");
    bool succeeded = false;
    for (std::size_t space = 0; !succeeded; space += 3000)
    {
      SCOPED_TRACE("space for " + std::to_string(space) + " bytes");
      const LinkedFile linked(earlier);
      Orvanta::mtk::ReplacingWriteResult result;
      {
        std::optional<Orvanta::mtk::ReservationWithoutFallocate> noFallocate;
        if (!fallocate)
          noFallocate.emplace();
        const Orvanta::mtk::SimulatedDiskSpace disk(space);
        result = writeReplacing(linked.file, later);
      }
      succeeded = result.written;
      EXPECT_TRUE(contents(linked.file) == (succeeded ? later : earlier)) << result.reason;
      // Room for the new content aside, the copy and the file's growth, reserved before
      // the file is touched, is the least a save can go through with.
      if (succeeded)
      {
        EXPECT_GE(space, later.size() + earlier.size() + (later.size() - earlier.size()));
      }
      EXPECT_EQ(result.reason.find("is back"), std::string::npos) << result.reason;
      if (!succeeded)
      {
        EXPECT_TRUE(result.reason == std::string("cannot write the file: ") + std::strerror(ENOSPC) ||
                    result.reason == "cannot keep a copy of the earlier content beside the file while it is "
                                     "rewritten in place: " + std::string(std::strerror(ENOSPC)))
          << result.reason;
      }
      EXPECT_TRUE(contents(linked.second) == contents(linked.file));
      EXPECT_EQ(namesIn(linked.folder), theTwoNames);
      ASSERT_LT(space, 400000u);
    }
  }
}

// Runs `save` in a child process that `signal` ends at the save's step `step`. True when
// it ended so, false when the save was over before.
bool endedAtStep(int signal, int step, const std::function<void()>& save)
{
  const pid_t pid = ::fork();
  if (pid == 0)
  {
    Orvanta::mtk::SaveStepWatch watch([&](int taken) {
      if (taken == step)
        ::raise(signal);
    });
    save();
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
  {
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

int stepsOf(const std::function<void()>& save)
{
  const Orvanta::mtk::SaveStepWatch watch([](int) {});
  save();
  return watch.steps();
}

struct Interruption
{
  const char* name;
  bool inPlace;           // a file of two names
  bool withoutFallocate;  // the reservation writes blocks
  std::size_t earlierSize;
  std::size_t laterSize;
};

class InterruptedSave : public ::testing::TestWithParam<Interruption>
{
protected:
  std::function<void()> saveOf(const LinkedFile& linked, const std::string& later) const
  {
    return [&linked, later, this] {
      std::optional<Orvanta::mtk::ReservationWithoutFallocate> noFallocate;
      if (GetParam().withoutFallocate)
        noFallocate.emplace();
      writeReplacing(linked.file, later);
    };
  }

  void prepare(const LinkedFile& linked) const
  {
    if (!GetParam().inPlace)
      fs::remove(linked.second);
  }

  // The steps of the save when nothing ends it.
  int stepsOfTheSave(const std::string& earlier, const std::string& later) const
  {
    const LinkedFile linked(earlier);
    prepare(linked);
    const int steps = stepsOf(saveOf(linked, later));
    EXPECT_TRUE(contents(linked.file) == later);
    EXPECT_GT(steps, 3);
    return steps;
  }

  std::vector<std::string> names() const
  {
    return GetParam().inPlace ? theTwoNames : std::vector<std::string>{"mesh.obj"};
  }
};

// SIGKILL at every step of the save: a replaced file is the earlier or the later one; a
// file rewritten in place is, or its earlier content is in the kept copy, of which a
// reader is told. The next save goes through and leaves nothing else beside the file.
TEST_P(InterruptedSave, SigkillAtAnyStepLeavesTheEarlierContentRecoverable)
{
  const std::string earlier = bytesOf(GetParam().earlierSize, 5), later = bytesOf(GetParam().laterSize, 6);
  const int steps = stepsOfTheSave(earlier, later);
  for (int step = 1; step <= steps; ++step)
  {
    SCOPED_TRACE("killed at step " + std::to_string(step) + " of " + std::to_string(steps));
    const LinkedFile linked(earlier);
    prepare(linked);
    ASSERT_TRUE(endedAtStep(SIGKILL, step, saveOf(linked, later)));
    const std::string now = contents(linked.file);
    const bool kept = fs::exists(linked.copy);
    if (kept)
    {
      EXPECT_TRUE(contents(linked.copy) == earlier);
      EXPECT_NE(Orvanta::mtk::interruptedSaveNotice(linked.file).find(linked.copy), std::string::npos);
    }
    else
    {
      EXPECT_TRUE(now == earlier || now == later) << "the file holds " << now.size() << " bytes and no copy is kept";
      EXPECT_EQ(Orvanta::mtk::interruptedSaveNotice(linked.file), "");
    }
    if (!GetParam().inPlace)
    {
      EXPECT_TRUE(now == earlier || now == later) << "a replaced file holds " << now.size() << " bytes";
    }
    // What a kill in the step between naming the temporary and the rename leaves goes
    // with the next save once it is stale.
    for (const std::string& name : namesIn(linked.folder))
      if (name.rfind(".~mesh.obj.", 0) == 0)
      {
        const struct timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
        ::utimensat(AT_FDCWD, (linked.folder + "/" + name).c_str(), old, AT_SYMLINK_NOFOLLOW);
      }
    const Orvanta::mtk::ReplacingWriteResult again = writeReplacing(linked.file, later);
    EXPECT_TRUE(again.written) << again.reason;
    EXPECT_TRUE(contents(linked.file) == later);
    EXPECT_EQ(namesIn(linked.folder), names());
  }
}

// SIGTERM (or any ending signal the program leaves to its default) at every step: the
// save undoes itself first. The file is the earlier or the later one and nothing else
// is left.
TEST_P(InterruptedSave, SigtermAtAnyStepLeavesTheFileWholeAndNothingBeside)
{
  const std::string earlier = bytesOf(GetParam().earlierSize, 7), later = bytesOf(GetParam().laterSize, 8);
  const int steps = stepsOfTheSave(earlier, later);
  for (int step = 1; step <= steps; ++step)
  {
    SCOPED_TRACE("ended at step " + std::to_string(step) + " of " + std::to_string(steps));
    const LinkedFile linked(earlier);
    prepare(linked);
    ASSERT_TRUE(endedAtStep(SIGTERM, step, saveOf(linked, later)));
    const std::string now = contents(linked.file);
    EXPECT_TRUE(now == earlier || now == later) << "the file holds " << now.size() << " bytes";
    EXPECT_EQ(namesIn(linked.folder), names());
  }
}

// A write refused from any step of the save on (the file-size limit set to the earlier
// file's size there): the save fails and says why, and the file is the earlier one, put
// back where the new content had begun to replace it, with nothing beside it.
TEST_P(InterruptedSave, AWriteRefusedFromAnyStepOnLeavesTheFileWhole)
{
  const std::string earlier = bytesOf(GetParam().earlierSize, 9), later = bytesOf(GetParam().laterSize, 10);
  const int steps = stepsOfTheSave(earlier, later);
  for (int step = 1; step <= steps; ++step)
  {
    SCOPED_TRACE("writes refused from step " + std::to_string(step) + " of " + std::to_string(steps));
    const LinkedFile linked(earlier);
    prepare(linked);
    const ChildProcess::Outcome outcome = ChildProcess::inChild([&]() -> std::string {
      const Orvanta::mtk::SaveStepWatch watch([&](int taken) {
        struct rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = earlier.size();
        if (taken == step)
          ::setrlimit(RLIMIT_FSIZE, &limit);
      });
      std::optional<Orvanta::mtk::ReservationWithoutFallocate> noFallocate;
      if (GetParam().withoutFallocate)
        noFallocate.emplace();
      const Orvanta::mtk::ReplacingWriteResult result = writeReplacing(linked.file, later);
      if (result.written)
        return contents(linked.file) == later ? "" : "the saved file is not what was saved";
      std::string failures;
      if (result.reason.find(std::strerror(EFBIG)) == std::string::npos)
        failures += "the save told \"" + result.reason + "\"\n";
      if (contents(linked.file) != earlier)
        failures += "the file holds " + std::to_string(contents(linked.file).size()) + " bytes\n";
      return failures;
    });
    ASSERT_TRUE(outcome.ran) << outcome.text;
    EXPECT_EQ(outcome.text, "");
    EXPECT_EQ(namesIn(linked.folder), names());
  }
}

INSTANTIATE_TEST_SUITE_P(
  Saves, InterruptedSave,
  ::testing::Values(Interruption{"Replacing", false, false, 200000, 600000},
                    Interruption{"InPlaceGrowing", true, false, 200000, 600000},
                    Interruption{"InPlaceGrowingWithoutFallocate", true, true, 100000, 150000},
                    Interruption{"InPlaceShrinking", true, false, 600000, 200000}),
  [](const ::testing::TestParamInfo<Interruption>& info) { return std::string(info.param.name); });

// A copy left by a save that was cut off: the reader is told where the earlier content
// is; a save that runs short keeps the copy as it is (not the cut-off content); the save
// that goes through removes it.
TEST(InPlaceSave, ACopyLeftByACutOffSaveIsToldAndKeptUntilASaveIsDone)
{
  const LinkedFile linked("cut off new cont");
  writeText(linked.copy, "earlier content");
  const std::string notice = Orvanta::mtk::interruptedSaveNotice(linked.file);
  EXPECT_NE(notice.find("was cut off before it was done"), std::string::npos) << notice;
  EXPECT_NE(notice.find(linked.copy), std::string::npos) << notice;
  EXPECT_EQ(Orvanta::mtk::interruptedSaveNotice(linked.second), "") << "another name has no copy of its own";

  {
    // Room for the new content aside, none for the file itself.
    const Orvanta::mtk::SimulatedDiskSpace full(5);
    EXPECT_FALSE(writeReplacing(linked.file, std::string("later")).written);
  }
  EXPECT_EQ(contents(linked.copy), "earlier content");
  EXPECT_EQ(contents(linked.file), "cut off new cont");
  EXPECT_TRUE(writeReplacing(linked.file, std::string("later")).written);
  EXPECT_EQ(contents(linked.file), "later");
  EXPECT_EQ(namesIn(linked.folder), theTwoNames);
  EXPECT_EQ(Orvanta::mtk::interruptedSaveNotice(linked.file), "");

  // Another user's file under the copy's name is none of this user's saves: it is not
  // claimed, and an in-place save does not write past it.
  writeText(linked.copy, "planted");
  ASSERT_EQ(::chown(linked.copy.c_str(), 65533, 65533), 0);
  EXPECT_EQ(Orvanta::mtk::interruptedSaveNotice(linked.file), "");
  // The file's owner left it: the reader is told.
  ASSERT_EQ(::chown(linked.file.c_str(), 65533, 65533), 0);
  EXPECT_NE(Orvanta::mtk::interruptedSaveNotice(linked.file), "");
  ASSERT_EQ(::chown(linked.file.c_str(), 0, 0), 0);
  const Orvanta::mtk::ReplacingWriteResult refused = writeReplacing(linked.file, std::string("again"));
  EXPECT_FALSE(refused.written);
  EXPECT_NE(refused.reason.find("is in the way"), std::string::npos) << refused.reason;
  EXPECT_EQ(contents(linked.file), "later");
  EXPECT_EQ(contents(linked.copy), "planted");
}

// Temporaries of this user's saves that the program ended go with the next save of the
// file once nothing has changed them for a minute; a fresh one, one a save holds open,
// another user's and other names stay.
TEST(InPlaceSave, TheNextSaveRemovesStaleTemporaries)
{
  TempFolder temp("stale");
  const std::string file = temp.path("mesh.obj");
  writeText(file, "earlier");
  const auto plant = [&](const std::string& name, bool stale) {
    writeText(temp.path(name), "left");
    if (stale)
    {
      const struct timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
      ::utimensat(AT_FDCWD, temp.path(name).c_str(), old, AT_SYMLINK_NOFOLLOW);
    }
  };
  plant(".~mesh.obj.aaaaaaaaaa", true);
  plant(".~mesh.obj.bbbbbbbbbb", false);
  plant(".~mesh.obj.cccccccccc", true);
  ASSERT_EQ(::chown(temp.path(".~mesh.obj.cccccccccc").c_str(), 65533, 65533), 0);
  plant(".~mesh.obj.dddddddddd", true);
  const Orvanta::mtk::FileDescriptor held(::open(temp.path(".~mesh.obj.dddddddddd").c_str(), O_RDONLY));
  ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
  plant(".~mesh.obj.eeeee", true);
  plant(".~other.obj.ffffffffff", true);

  EXPECT_TRUE(writeReplacing(file, std::string("later")).written);
  EXPECT_EQ(namesIn(temp.folder().string()),
            (std::vector<std::string>{".~mesh.obj.bbbbbbbbbb", ".~mesh.obj.cccccccccc", ".~mesh.obj.dddddddddd",
                                      ".~mesh.obj.eeeee", ".~other.obj.ffffffffff", "mesh.obj"}));
}

} // namespace
