#include "mtk/StagedFile.h"

#include "mtk/SaveInterruption.h"
#include "mtk/SaveSeams.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <random>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

/// Random names tried before giving up: each try fails only when the name is taken.
constexpr int randomNameTries = 100;
constexpr std::size_t suffixLength = 10;
const char suffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

/// A temporary file unchanged this long, and open in no save, is left from a save that ended.
constexpr time_t staleAfterSeconds = 60;

std::string randomSuffix()
{
  unsigned char bytes[suffixLength];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
  {
    std::random_device device;
    for (unsigned char& byte : bytes)
      byte = static_cast<unsigned char>(device());
  }
  std::string suffix;
  for (unsigned char byte : bytes)
    suffix += suffixLetters[byte % (sizeof suffixLetters - 1)];
  return suffix;
}

/// The temporary names of a file start so; cut, so that a long name and the suffix stay
/// within the file system's limit of 255 bytes.
std::string temporaryStem(const std::string& name)
{
  return ".~" + name.substr(0, 200) + ".";
}

/// The names a save may give its temporary file, in the file's folder.
std::vector<std::string> temporaryNames(const std::string& name)
{
  if (seams::chosenNames)
    return *seams::chosenNames;
  std::vector<std::string> names;
  for (int i = 0; i < randomNameTries; ++i)
    names.push_back(temporaryStem(name) + randomSuffix());
  return names;
}

bool isTemporaryOf(const std::string& entry, const std::string& stem)
{
  if (entry.size() != stem.size() + suffixLength || entry.compare(0, stem.size(), stem) != 0)
    return false;
  for (std::size_t i = stem.size(); i < entry.size(); ++i)
    if (std::string(suffixLetters).find(entry[i]) == std::string::npos)
      return false;
  return true;
}

/// Where an unnamed file can get a name: through its entry in /proc.
std::string procPath(int fd)
{
  return "/proc/self/fd/" + std::to_string(fd);
}

bool canNameUnnamedFiles()
{
  return ::access("/proc/self/fd", X_OK) == 0;
}

} // namespace

StagedFile::~StagedFile()
{
  removeTemporaryName();
}

bool StagedFile::create(const SaveLocation& location, mode_t mode)
{
  location_ = location;
  const int folder = location.folder->get();
  if (!seams::chosenNames && canNameUnnamedFiles())
  {
    const int fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0)
    {
      file_.reset(fd);
      ::flock(fd, LOCK_EX);
      seams::stepTaken();
      return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
      return false;
  }
  // Each name is made exclusively and never through a link: one that exists, as a file
  // or a link, is passed over.
  errno = EEXIST;
  for (const std::string& name : temporaryNames(location.name))
  {
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0)
    {
      file_.reset(fd);
      temporary_ = name;
      undoSlot_ = SaveInterruption::temporaryMade(folder, name.c_str());
      ::flock(fd, LOCK_EX);
      seams::stepTaken();
      return true;
    }
    if (errno != EEXIST)
      return false;
  }
  return false;
}

bool StagedFile::nameTemporarily()
{
  if (!temporary_.empty())
    return true;
  const int folder = location_.folder->get();
  errno = EEXIST;
  for (const std::string& name : temporaryNames(location_.name))
  {
    if (::linkat(AT_FDCWD, procPath(file_.get()).c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
    {
      temporary_ = name;
      undoSlot_ = SaveInterruption::temporaryMade(folder, name.c_str());
      seams::stepTaken();
      return true;
    }
    if (errno != EEXIST)
      return false;
  }
  return false;
}

bool StagedFile::publish(const std::string& name)
{
  const int folder = location_.folder->get();
  if (temporary_.empty())
    return ::linkat(AT_FDCWD, procPath(file_.get()).c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  if (::renameat2(folder, temporary_.c_str(), folder, name.c_str(), RENAME_NOREPLACE) != 0)
  {
    // A file system without the flag: a link, which never replaces either, and the
    // temporary name goes.
    if (errno != EINVAL || ::linkat(folder, temporary_.c_str(), folder, name.c_str(), 0) != 0)
      return false;
    removeTemporaryName();
    return true;
  }
  SaveInterruption::temporaryGone(undoSlot_);
  undoSlot_ = -1;
  temporary_.clear();
  return true;
}

bool StagedFile::replace(const std::string& name)
{
  if (!nameTemporarily())
    return false;
  const int folder = location_.folder->get();
  if (::renameat(folder, temporary_.c_str(), folder, name.c_str()) != 0)
    return false;
  seams::stepTaken();
  SaveInterruption::temporaryGone(undoSlot_);
  undoSlot_ = -1;
  temporary_.clear();
  return true;
}

void StagedFile::removeTemporaryName()
{
  if (temporary_.empty())
    return;
  const int folder = location_.folder->get();
  const int error = errno;
  // Given to another user already, it may not be removable in a sticky folder: it is
  // taken back first.
  if (::unlinkat(folder, temporary_.c_str(), 0) != 0 && (errno == EACCES || errno == EPERM) &&
      ::fchownat(folder, temporary_.c_str(), ::geteuid(), ::getegid(), AT_SYMLINK_NOFOLLOW) == 0)
    ::unlinkat(folder, temporary_.c_str(), 0);
  seams::stepTaken();
  errno = error;
  SaveInterruption::temporaryGone(undoSlot_);
  undoSlot_ = -1;
  temporary_.clear();
}

void StagedFile::removeStale(const SaveLocation& location)
{
  const int folder = location.folder->get();
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* const entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (!entries)
  {
    if (listed >= 0)
      ::close(listed);
    return;
  }
  const std::string stem = temporaryStem(location.name);
  const time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(entries))
  {
    if (!isTemporaryOf(entry->d_name, stem))
      continue;
    struct stat status;
    if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || status.st_nlink != 1 || status.st_mtime > now - staleAfterSeconds)
      continue;
    // A save holds its temporary locked while it lives.
    const FileDescriptor file(::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (file.get() >= 0 && ::fstat(file.get(), &opened) == 0 && opened.st_ino == status.st_ino &&
        opened.st_dev == status.st_dev && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(entries);
}

} // namespace mtk
} // namespace Orvanta
