/*
 * Keeps a file's earlier content in a copy beside it while a save rewrites the file in place,
 * removes that copy again, and tells a later reader of the file when a copy was left behind. keep
 * either adopts a copy that an earlier save of this user left, or writes a new one. A new copy is
 * written under a staged name, flushed, and only then published under its own name. It is then
 * registered so that an ending signal removes it, and the folder is synced. remove and
 * discardLeftOver unlink the copy and sync the folder. remove works on the location, name and undo
 * slot that keep stored, so it does nothing until keep has set a name.
 */
#include "mtk/KeptEarlierCopy.h"

#include "mtk/FileBytes.h"
#include "mtk/SaveInterruption.h"
#include "mtk/SaveSeams.h"
#include "mtk/StagedFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Orvanta {
namespace mtk {

namespace {

/// Whether the entry of status `status` is a copy this user's saves left: only the user
/// (and root) can make a file the user owns, also in a folder others write to.
bool leftByUs(const struct stat& status)
{
  // The file must be regular, owned by the effective user, and have a single link, so a folder, a
  // symlink, or a second name of a file that also lives elsewhere does not count.
  return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1;
}

/// The most bytes a name in a folder may have.
constexpr std::size_t longestName = 255;

} // namespace

std::string KeptEarlierCopy::nameFor(const std::string& name)
{
  // Example: "photo.obj" gives ".~photo.earlier.obj", while "mesh" and ".hidden" (dot at position
  // 0) get no extension split and give ".~mesh.earlier" and ".~.hidden.earlier".
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0)
    return ".~" + name + ".earlier";
  return ".~" + name.substr(0, dot) + ".earlier" + name.substr(dot);
}

bool KeptEarlierCopy::keep(const SaveLocation& location, int file, off_t size, std::string& reason)
{
  location_ = location;
  name_ = nameFor(location.name);
  const std::string shown = SaveLocation{location.folder, location.folderName, name_}.fileName();
  const std::string failure = "cannot keep a copy of the earlier content beside the file while it is rewritten in place";
  // The copy's name adds ten bytes (".~" and ".earlier"), so a file name of 246 bytes or more is
  // refused here.
  if (name_.size() > longestName)
  {
    reason = failure + ": its name is too long for " + shown;
    return false;
  }
  const int folder = location.folder->get();
  struct stat status;
  // An entry already under the copy's name is adopted, not overwritten, because it holds content
  // from before an interrupted save. Its size is taken from the opened descriptor. made_ false
  // keeps remove(true) from deleting it.
  if (::fstatat(folder, name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
  {
    if (!leftByUs(status))
    {
      reason = failure + ": " + shown + " is in the way, and no save of this user left it";
      return false;
    }
    copy_.reset(::openat(folder, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (copy_.get() < 0 || ::fstat(copy_.get(), &status) != 0)
    {
      reason = failure + ": " + shown + ": " + std::strerror(errno);
      return false;
    }
    size_ = status.st_size;
    made_ = false;
    return true;
  }
  // The copy gets its name only after every byte is copied and fsynced, so that name never points
  // at a partial copy.
  StagedFile staged;
  if (!staged.create(location, 0600))
  {
    reason = failure + ": cannot create a file in " + location.folderName + ": " + std::strerror(errno);
    return false;
  }
  if (!copyFileBytes(file, staged.fd(), size, true) || ::fsync(staged.fd()) != 0 || !staged.publish(name_))
  {
    reason = failure + ": " + std::strerror(errno);
    return false;
  }
  // Registered after publishing, so a signal removes a complete, named copy; the folder sync then
  // makes the new name durable.
  undoSlot_ = SaveInterruption::temporaryMade(folder, name_.c_str());
  seams::stepTaken();
  location.syncFolder();
  // A duplicate of the staged descriptor is kept for reading the copy back. made_ and size_ are
  // set before the check so that remove() on failure deletes the copy just published.
  copy_.reset(::dup(staged.fd()));
  size_ = size;
  made_ = true;
  if (copy_.get() < 0)
  {
    reason = failure + ": " + std::strerror(errno);
    remove();
    return false;
  }
  return true;
}

void KeptEarlierCopy::remove(bool madeOnly)
{
  if (name_.empty() || (madeOnly && !made_))
    return;
  // The undo slot is released and the folder synced only when the unlink succeeds; the name is
  // cleared either way, so a second call does nothing.
  if (::unlinkat(location_.folder->get(), name_.c_str(), 0) == 0)
  {
    SaveInterruption::temporaryGone(undoSlot_);
    seams::stepTaken();
    location_.syncFolder();
  }
  undoSlot_ = -1;
  name_.clear();
}

void KeptEarlierCopy::discardLeftOver(const SaveLocation& location)
{
  const std::string name = nameFor(location.name);
  struct stat status;
  // Any entry under the copy's name that fails leftByUs is left in place, and nothing is reported.
  if (::fstatat(location.folder->get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && leftByUs(status) &&
      ::unlinkat(location.folder->get(), name.c_str(), 0) == 0)
  {
    seams::stepTaken();
    location.syncFolder();
  }
}

std::string interruptedSaveNotice(const std::string& fileName)
{
  char resolved[PATH_MAX];
  // The path is resolved so that the copy is looked for beside the real file rather than beside a
  // symlink to it; an unresolvable path gives no notice.
  if (!::realpath(fileName.c_str(), resolved))
    return "";
  const std::filesystem::path file = resolved;
  const std::string copy = (file.parent_path() / KeptEarlierCopy::nameFor(file.filename().string())).string();
  // The copy is trusted when the reader made it, or the file's owner, who could have
  // written anything into the file as well.
  struct stat status, fileStatus;
  // lstat looks at the copy's own entry, so a symlink under that name is not regular and gives no
  // notice. stat of the resolved file supplies the owner to compare with.
  if (::lstat(copy.c_str(), &status) != 0 || ::stat(resolved, &fileStatus) != 0 ||
      !(leftByUs(status) || (S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == fileStatus.st_uid)))
    return "";
  return "a save into " + file.string() + " was cut off before it was done, so the file may hold only part of "
         "the saved content; its earlier content is kept in " + copy +
         ". Open that copy instead, or remove it to open the file as it is.";
}

} // namespace mtk
} // namespace Orvanta
