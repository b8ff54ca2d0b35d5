#include "mtk/ReplacingWrite.h"

#include "mtk/FileDescriptor.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

namespace Orvanta {
namespace mtk {

namespace {

namespace fs = std::filesystem;

std::optional<std::size_t> simulatedSpace;
std::optional<std::vector<std::string>> chosenNames;

/// Random names tried before giving up: each try fails only when the name is taken.
constexpr int randomNameTries = 100;

/// The file a write to `fileName` is meant for: through a link, the file the link names,
/// so that saving over a link updates what it points to instead of replacing the link.
fs::path writtenFile(const std::string& fileName)
{
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(fileName, error);
  return error ? fs::path(fileName) : resolved;
}

std::string because(const std::string& what, int error)
{
  return what + ": " + std::strerror(error);
}

std::string randomSuffix()
{
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[10];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
  {
    std::random_device device;
    for (unsigned char& byte : bytes)
      byte = static_cast<unsigned char>(device());
  }
  std::string suffix;
  for (unsigned char byte : bytes)
    suffix += letters[byte % (sizeof letters - 1)];
  return suffix;
}

/// The names a save may write its temporary file under, beside the target.
std::vector<std::string> temporaryNames(const fs::path& target)
{
  std::vector<std::string> names;
  if (chosenNames)
  {
    for (const std::string& name : *chosenNames)
      names.push_back((target.parent_path() / name).string());
    return names;
  }
  // Cut, so that a long name and the suffix stay within the file system's limit of 255 bytes.
  const std::string stem = ".~" + target.filename().string().substr(0, 200) + ".";
  for (int i = 0; i < randomNameTries; ++i)
    names.push_back((target.parent_path() / (stem + randomSuffix())).string());
  return names;
}

/// Creates one of `names` exclusively; a name that exists already, as a file or a link,
/// is passed over and never opened. -1, with errno, when none could be created.
int createExclusively(const std::vector<std::string>& names, std::string& created)
{
  errno = EEXIST;
  for (const std::string& name : names)
  {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
    {
      created = name;
      return fd;
    }
    if (errno != EEXIST)
      return -1;
  }
  return -1;
}

/// Writes all of `content` from the file's start; false, with errno, when a write fails.
bool writeAll(int fd, const std::string& content)
{
  std::size_t done = 0;
  while (done < content.size())
  {
    std::size_t chunk = content.size() - done;
    if (simulatedSpace)
    {
      if (*simulatedSpace == 0)
      {
        errno = ENOSPC;
        return false;
      }
      chunk = std::min(chunk, *simulatedSpace);
    }
    const ssize_t n = ::pwrite(fd, content.data() + done, chunk, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
    {
      if (n == 0)
        errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
    if (simulatedSpace)
      *simulatedSpace -= static_cast<std::size_t>(n);
  }
  return true;
}

/// Reserves the disk space for `size` bytes of the file without changing its content;
/// false, with errno, when the file system cannot give them.
bool reserveSpace(int fd, std::size_t size)
{
  if (simulatedSpace && size > *simulatedSpace)
  {
    errno = ENOSPC;
    return false;
  }
  if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
    return true;
  if (errno != EOPNOTSUPP && errno != ENOSYS)
    return false;
  // A file system without fallocate: the free space is checked instead, with a block to spare.
  struct stat file;
  struct statvfs system;
  if (::fstat(fd, &file) != 0 || ::fstatvfs(fd, &system) != 0)
    return false;
  const unsigned long long held = static_cast<unsigned long long>(file.st_blocks) * 512u;
  const unsigned long long needed = size > held ? size - held : 0;
  const unsigned long long available = static_cast<unsigned long long>(system.f_bavail) * system.f_frsize;
  if (needed > 0 && needed + system.f_frsize > available)
  {
    errno = ENOSPC;
    return false;
  }
  return true;
}

/// Whether the bytes written are those on the disk: synced, and as many as written.
bool synced(int fd, std::size_t size, std::string& reason)
{
  struct stat written;
  if (::fsync(fd) != 0 || ::fstat(fd, &written) != 0)
  {
    reason = because("cannot write the file", errno);
    return false;
  }
  if (static_cast<unsigned long long>(written.st_size) != size)
  {
    reason = "cannot write the file: the disk holds " + std::to_string(written.st_size) + " of its " +
             std::to_string(size) + " bytes";
    return false;
  }
  return true;
}

/// Rewrites the file itself, for a folder that takes no new file: hard links and owner
/// stay. Nothing is changed unless the space for all of `content` could be reserved.
ReplacingWriteResult writeInPlace(const fs::path& target, const std::string& content)
{
  ReplacingWriteResult result;
  FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0)
  {
    result.reason = because("cannot open the file", errno);
    return result;
  }
  result.opened = true;
  if (!reserveSpace(file.get(), content.size()) || !writeAll(file.get(), content) ||
      ::ftruncate(file.get(), static_cast<off_t>(content.size())) != 0)
  {
    result.reason = because("cannot write the file", errno);
    return result;
  }
  if (!synced(file.get(), content.size(), result.reason))
    return result;
  if (!file.close())
  {
    result.reason = because("cannot write the file", errno);
    return result;
  }
  result.written = true;
  return result;
}

/// Gives the new file the earlier one's owner and permissions, or for a new file those a
/// plain create would give.
void takeOverAttributes(int fd, bool replacing, const struct stat& earlier)
{
  if (!replacing)
  {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fd, 0666 & ~mask);
    return;
  }
  // Only a privileged user may give the file away; for others the owner is the saving user.
  if (earlier.st_uid != ::geteuid() || earlier.st_gid != ::getegid())
    (void)::fchown(fd, earlier.st_uid, earlier.st_gid);
  // After the owner, which clears the set-user-ID bits.
  (void)::fchmod(fd, earlier.st_mode & 07777);
}

/// Makes the rename itself durable; a failure here loses nothing that was there before.
void syncFolder(const fs::path& folder)
{
  const FileDescriptor directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0)
    (void)::fsync(directory.get());
}

bool refusedForPermission(int error)
{
  return error == EACCES || error == EPERM;
}

} // namespace

ReplacingWriteResult writeReplacing(const std::string& fileName, const std::string& content)
{
  ReplacingWriteResult result;
  const fs::path target = writtenFile(fileName);
  struct stat earlier;
  const bool replacing = ::stat(target.c_str(), &earlier) == 0;
  if (replacing && !S_ISREG(earlier.st_mode))
  {
    result.reason = S_ISDIR(earlier.st_mode) ? "a folder, not a file" : "not a regular file";
    return result;
  }
  if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
  {
    result.reason = because("cannot open the file", errno);
    return result;
  }

  std::string temporary;
  FileDescriptor file(createExclusively(temporaryNames(target), temporary));
  if (file.get() < 0)
  {
    const int error = errno;
    if (replacing && refusedForPermission(error))
      return writeInPlace(target, content);
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    result.reason = because("cannot create a file in " + folder, error);
    return result;
  }
  result.opened = true;
  takeOverAttributes(file.get(), replacing, earlier);
  bool written = writeAll(file.get(), content);
  if (!written)
    result.reason = because("cannot write the file", errno);
  written = written && synced(file.get(), content.size(), result.reason);
  if (!file.close() && written)
  {
    result.reason = because("cannot write the file", errno);
    written = false;
  }
  if (!written)
  {
    ::unlink(temporary.c_str());
    return result;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0)
  {
    const int error = errno;
    ::unlink(temporary.c_str());
    if (replacing && refusedForPermission(error))
      return writeInPlace(target, content);
    result.reason = because("cannot replace the file", error);
    return result;
  }
  syncFolder(target.parent_path());
  result.written = true;
  return result;
}

SimulatedDiskSpace::SimulatedDiskSpace(std::size_t bytes)
{
  simulatedSpace = bytes;
}

SimulatedDiskSpace::~SimulatedDiskSpace()
{
  simulatedSpace.reset();
}

ChosenTemporaryNames::ChosenTemporaryNames(std::vector<std::string> names)
{
  chosenNames = std::move(names);
}

ChosenTemporaryNames::~ChosenTemporaryNames()
{
  chosenNames.reset();
}

} // namespace mtk
} // namespace Orvanta
