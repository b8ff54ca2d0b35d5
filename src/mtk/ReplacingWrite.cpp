#include "mtk/ReplacingWrite.h"

#include "mtk/FileAttributes.h"
#include "mtk/FileDescriptor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <locale>
#include <optional>
#include <random>
#include <streambuf>

namespace Orvanta {
namespace mtk {

namespace {

namespace fs = std::filesystem;

std::optional<std::size_t> simulatedSpace;
std::optional<std::vector<std::string>> chosenNames;

/// Random names tried before giving up: each try fails only when the name is taken.
constexpr int randomNameTries = 100;

/// Links followed from the name given to the file written, as the system follows them
/// when it opens a file.
constexpr int mostLinksFollowed = 40;

std::string because(const std::string& what, int error)
{
  std::string reason = what + ": " + std::strerror(error);
  struct rlimit limit;
  if (error == EFBIG && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    reason += " (the file-size limit is " + std::to_string(limit.rlim_cur) + " bytes)";
  return reason;
}

/// The file a write to `fileName` is meant for: through links, the file they name, so
/// that saving over a link updates what it points to instead of replacing the link; a
/// link to a file that is not there names the file to create. Empty, with the reason,
/// for a loop of links.
fs::path writtenFile(const std::string& fileName, std::string& reason)
{
  fs::path file = fileName;
  for (int followed = 0;; ++followed)
  {
    struct stat status;
    if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
      return file;
    std::error_code error;
    const fs::path named = fs::read_symlink(file, error);
    if (error || followed == mostLinksFollowed)
    {
      reason = because("cannot follow the link " + file.string(), error ? error.value() : ELOOP);
      return fs::path();
    }
    file = named.is_absolute() ? named : file.parent_path() / named;
  }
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

/// Creates one of `names` exclusively, with `mode` as a plain create would apply it; a
/// name that exists already, as a file or a link, is passed over and never opened. -1,
/// with errno, when none could be created.
int createExclusively(const std::vector<std::string>& names, mode_t mode, std::string& created)
{
  errno = EEXIST;
  for (const std::string& name : names)
  {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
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

/// The stream buffer of a save: the bytes go to the file in large blocks as they come
/// (with no file, they are only counted). A failed write is kept and every later byte
/// dropped, so that the writer runs to its end on a stream that stays good: OpenMesh's
/// writers do not look at the stream, and its OM writer aborts on a short write.
class FileSink : public std::streambuf
{
public:
  explicit FileSink(int fd) : fd_(fd), block_(fd >= 0 ? 256 * 1024 : 16 * 1024) { setp(block_.data(), block_.data() + block_.size()); }

  /// Sends what is held to the file: false, with errno, when a write failed.
  bool finish()
  {
    sync();
    errno = error_;
    return error_ == 0;
  }

  /// The bytes written to the stream.
  std::size_t size() const { return done_ + static_cast<std::size_t>(pptr() - pbase()); }

protected:
  int_type overflow(int_type c) override
  {
    flush();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
    {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override
  {
    for (std::streamsize left = n; left > 0;)
    {
      if (pptr() == epptr())
        flush();
      const std::streamsize chunk = std::min<std::streamsize>(left, epptr() - pptr());
      std::memcpy(pptr(), s, static_cast<std::size_t>(chunk));
      pbump(static_cast<int>(chunk));
      s += chunk;
      left -= chunk;
    }
    return n;
  }

  int sync() override
  {
    flush();
    return 0;
  }

private:
  void flush()
  {
    const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
    if (fd_ >= 0 && error_ == 0)
      writeAll(pbase(), held);
    done_ += held;
    setp(block_.data(), block_.data() + block_.size());
  }

  void writeAll(const char* bytes, std::size_t size)
  {
    while (size > 0)
    {
      std::size_t chunk = size;
      if (simulatedSpace)
      {
        if (*simulatedSpace == 0)
        {
          error_ = ENOSPC;
          return;
        }
        chunk = std::min(chunk, *simulatedSpace);
      }
      const ssize_t n = ::write(fd_, bytes, chunk);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
      {
        error_ = n == 0 ? EIO : errno;
        return;
      }
      bytes += n;
      size -= static_cast<std::size_t>(n);
      if (simulatedSpace)
        *simulatedSpace -= static_cast<std::size_t>(n);
    }
  }

  int fd_;
  std::vector<char> block_;
  std::size_t done_ = 0;
  int error_ = 0;
};

/// Streams what `write` writes into `fd` (from its current offset), or only counts it
/// when `fd` is -1: false, with the reason, when a write failed or the writer threw.
bool streamInto(int fd, const ContentWriter& write, std::size_t& size, std::string& reason)
{
  FileSink sink(fd);
  std::ostream out(&sink);
  out.imbue(std::locale::classic());
  try
  {
    write(out);
  }
  catch (const std::exception& e)
  {
    reason = e.what();
    return false;
  }
  out.flush();
  if (!sink.finish())
  {
    reason = because("cannot write the file", errno);
    return false;
  }
  size = sink.size();
  return true;
}

/// While it lives, a write beyond the file-size limit fails with EFBIG instead of
/// ending the program with SIGXFSZ.
class FileSizeSignalIgnored
{
public:
  FileSizeSignalIgnored()
  {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &previous_);
  }
  ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &previous_, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
  struct sigaction previous_;
};

/// Reserves the disk space for `size` bytes of the file without changing its content;
/// false, with errno, when the file system or the file-size limit cannot give them.
bool reserveSpace(int fd, std::size_t size)
{
  struct rlimit limit;
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur)
  {
    errno = EFBIG;
    return false;
  }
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

/// Rewrites the file itself, for a file that cannot be replaced: hard links, owner and
/// attributes stay. Nothing is changed unless the space for all of the content could be
/// reserved, which the content's size, counted first, tells.
ReplacingWriteResult writeInPlace(const fs::path& target, const ContentWriter& write)
{
  ReplacingWriteResult result;
  FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0)
  {
    result.reason = because("cannot open the file", errno);
    return result;
  }
  result.opened = true;
  std::size_t size = 0;
  if (!streamInto(-1, write, size, result.reason))
    return result;
  if (!reserveSpace(file.get(), size))
  {
    result.reason = because("cannot write the file", errno);
    return result;
  }
  if (!streamInto(file.get(), write, size, result.reason))
    return result;
  if (::ftruncate(file.get(), static_cast<off_t>(size)) != 0)
  {
    result.reason = because("cannot write the file", errno);
    return result;
  }
  if (!synced(file.get(), size, result.reason))
    return result;
  if (!file.close())
  {
    result.reason = because("cannot write the file", errno);
    return result;
  }
  result.written = true;
  return result;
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

/// Removes the temporary file. Given to another user already, it may not be removable
/// in a sticky folder: it is taken back first.
void removeTemporary(const std::string& temporary)
{
  if (::unlink(temporary.c_str()) != 0 && refusedForPermission(errno) &&
      ::lchown(temporary.c_str(), ::geteuid(), ::getegid()) == 0)
    ::unlink(temporary.c_str());
}

/// Writes the content into the fresh temporary `file` and gives it the earlier file's
/// attributes: false, with the reason, when a write fails, and with none when the
/// attributes cannot be given (the caller writes in place then).
bool fillTemporary(FileDescriptor& file, const fs::path& target, const struct stat* earlier,
                   const ContentWriter& write, std::string& reason)
{
  // Tried on the empty file first, so that a file that cannot take them costs no write;
  // again after the write, which clears set-ID bits and file capabilities.
  if (earlier && !takeOverFileAttributes(file.get(), target, *earlier))
    return false;
  std::size_t size = 0;
  if (!streamInto(file.get(), write, size, reason))
    return false;
  if (earlier && !takeOverFileAttributes(file.get(), target, *earlier))
    return false;
  if (!synced(file.get(), size, reason))
    return false;
  if (!file.close())
  {
    reason = because("cannot write the file", errno);
    return false;
  }
  return true;
}

} // namespace

ReplacingWriteResult writeReplacing(const std::string& fileName, const ContentWriter& write)
{
  const FileSizeSignalIgnored fileSizeLimitIsAnError;
  ReplacingWriteResult result;
  const fs::path target = writtenFile(fileName, result.reason);
  if (target.empty())
    return result;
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

  // A new file is created as a plain create makes it (umask, the folder's default access
  // control list); a replacing one privately, until it has the earlier file's attributes.
  std::string temporary;
  FileDescriptor file(createExclusively(temporaryNames(target), replacing ? 0600 : 0666, temporary));
  if (file.get() < 0)
  {
    const int error = errno;
    if (replacing && refusedForPermission(error))
      return writeInPlace(target, write);
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    result.reason = because("cannot create a file in " + folder, error);
    return result;
  }
  result.opened = true;
  if (!fillTemporary(file, target, replacing ? &earlier : nullptr, write, result.reason))
  {
    removeTemporary(temporary);
    if (result.reason.empty())
      return writeInPlace(target, write);
    return result;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0)
  {
    const int error = errno;
    removeTemporary(temporary);
    if (replacing && refusedForPermission(error))
      return writeInPlace(target, write);
    result.reason = because("cannot replace the file", error);
    return result;
  }
  syncFolder(target.parent_path());
  result.written = true;
  return result;
}

ReplacingWriteResult writeReplacing(const std::string& fileName, const std::string& content)
{
  return writeReplacing(fileName, [&content](std::ostream& out) { out.write(content.data(), static_cast<std::streamsize>(content.size())); });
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
