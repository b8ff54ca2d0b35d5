#include "mtk/ReplacingWrite.h"

#include "mtk/FileAttributes.h"
#include "mtk/FileBytes.h"
#include "mtk/FileDescriptor.h"
#include "mtk/KeptEarlierCopy.h"
#include "mtk/SaveInterruption.h"
#include "mtk/SaveLocation.h"
#include "mtk/SaveSeams.h"
#include "mtk/SpaceReservation.h"
#include "mtk/StagedFile.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <locale>
#include <streambuf>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

std::string because(const std::string& what, int error)
{
  std::string reason = what + ": " + std::strerror(error);
  struct rlimit limit;
  if (error == EFBIG && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    reason += " (the file-size limit is " + std::to_string(limit.rlim_cur) + " bytes)";
  return reason;
}

/// The stream buffer of a save: the bytes go to the file in large blocks as they come. A
/// failed write is kept and every later byte dropped, so that the writer runs to its end
/// on a stream that stays good: OpenMesh's writers do not look at the stream, and its OM
/// writer aborts on a short write.
class FileSink : public std::streambuf
{
public:
  explicit FileSink(int fd) : fd_(fd), block_(256 * 1024) { setp(block_.data(), block_.data() + block_.size()); }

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
    if (error_ == 0 && !writeBytesAt(fd_, pbase(), held, static_cast<off_t>(done_), true))
      error_ = errno;
    done_ += held;
    setp(block_.data(), block_.data() + block_.size());
  }

  int fd_;
  std::vector<char> block_;
  std::size_t done_ = 0;
  int error_ = 0;
};

/// Streams what `write` writes into `fd`: false, with the reason, when a write failed or
/// the writer threw.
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

/// Whether the bytes written are those on the disk: synced, and as many as written.
bool synced(int fd, std::size_t size, std::string& reason)
{
  struct stat written;
  if (::fsync(fd) != 0 || ::fstat(fd, &written) != 0)
  {
    reason = because("cannot write the file", errno);
    return false;
  }
  seams::stepTaken();
  if (static_cast<unsigned long long>(written.st_size) != size)
  {
    reason = "cannot write the file: the disk holds " + std::to_string(written.st_size) + " of its " +
             std::to_string(size) + " bytes";
    return false;
  }
  return true;
}

bool hasCapability(int capability)
{
  __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  return ::syscall(SYS_capget, &header, data) == 0 && (data[capability / 32].effective & (1u << (capability % 32)));
}

/// Whether this process sees every extended attribute that `file` may have, so that a
/// file made anew can be given them all. Without the right to administer the system, the
/// attributes "trusted.*" are hidden from it, on every file system that holds extended
/// attributes at all (which answers for an unknown "security." attribute that it has none).
bool seesEveryAttribute(const std::string& file)
{
  return hasCapability(CAP_SYS_ADMIN) || (::lgetxattr(file.c_str(), "security.zov-probe", nullptr, 0) < 0 && errno == ENOTSUP);
}

/// Whether the file of status `earlier` must be written in place, whatever a new file
/// could be given: a file of several names would keep the earlier content under the
/// others, and one with attributes this process cannot see would lose them.
bool keptInPlace(const SaveLocation& location, const struct stat& earlier)
{
  return earlier.st_nlink > 1 || !seesEveryAttribute(location.fileName());
}

bool refusedForPermission(int error)
{
  return error == EACCES || error == EPERM;
}

/// Rewrites the file itself, for a file that cannot or must not be replaced: its names,
/// owner and attributes stay. The new content, `size` bytes, is on the disk in `content`
/// already. Nothing of the file changes before a copy of its earlier content is on the
/// disk beside it and the space for all of the new content is reserved; should the rewrite
/// fail after all, the earlier content is put back from the copy.
ReplacingWriteResult rewriteInPlace(const SaveLocation& location, const struct stat& earlier, int content,
                                    std::size_t size)
{
  ReplacingWriteResult result;
  result.opened = true;
  const int folder = location.folder->get();
  FileDescriptor target(::openat(folder, location.name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  struct stat status;
  if (target.get() < 0 || ::fstat(target.get(), &status) != 0)
  {
    const int error = errno;
    result.reason = because("cannot open the file", error);
    if (error == EACCES && ::faccessat(folder, location.name.c_str(), R_OK, AT_EACCESS) != 0)
      result.reason = because("cannot write the file in place: its earlier content cannot be read, for a copy "
                              "kept while it is rewritten",
                              error);
    return result;
  }
  if (status.st_ino != earlier.st_ino || status.st_dev != earlier.st_dev)
  {
    result.reason = "cannot write the file: another file took its name while it was saved";
    return result;
  }
  KeptEarlierCopy copy;
  if (!copy.keep(location, target.get(), status.st_size, result.reason))
    return result;
  // Reserving may add blocks of zeros past the end already.
  SaveInterruption::rewriting(folder, target.get(), copy.fd(), copy.name().c_str(), copy.size());
  if (!reserveSpace(target.get(), static_cast<off_t>(size), status.st_size))
  {
    result.reason = because("cannot write the file", errno);
    SaveInterruption::rewritten();
    copy.remove(true);
    return result;
  }
  const bool written = copyFileBytes(content, target.get(), static_cast<off_t>(size), false) &&
                       ::ftruncate(target.get(), static_cast<off_t>(size)) == 0;
  if (written && synced(target.get(), size, result.reason))
  {
    SaveInterruption::rewritten();
    copy.remove();
    result.written = true;
    return result;
  }
  if (written)
    errno = EIO;
  if (result.reason.empty())
    result.reason = because("cannot write the file", errno);
  const bool restored = copyFileBytes(copy.fd(), target.get(), copy.size(), false) &&
                        ::ftruncate(target.get(), copy.size()) == 0 && ::fsync(target.get()) == 0;
  SaveInterruption::rewritten();
  if (restored)
  {
    copy.remove();
    result.reason += "; its earlier content is back";
  }
  else
    result.reason += "; its earlier content is kept in " +
                     SaveLocation{location.folder, location.folderName, copy.name()}.fileName();
  return result;
}

} // namespace

ReplacingWriteResult writeReplacing(const std::string& fileName, const ContentWriter& write)
{
  const FileSizeSignalIgnored fileSizeLimitIsAnError;
  const SaveInterruption undoneOnSignals;
  ReplacingWriteResult result;
  SaveLocation location;
  if (!locateSavedFile(fileName, location, result.reason))
    return result;
  const int folder = location.folder->get();
  struct stat earlier;
  const bool replacing = ::fstatat(folder, location.name.c_str(), &earlier, AT_SYMLINK_NOFOLLOW) == 0;
  if (replacing && !S_ISREG(earlier.st_mode))
  {
    result.reason = S_ISDIR(earlier.st_mode) ? "a folder, not a file" : "not a regular file";
    return result;
  }
  // Replacing by rename needs no right on the file itself: a file the user may not
  // write is not replaced behind its owner's back.
  if (replacing && ::faccessat(folder, location.name.c_str(), W_OK, AT_EACCESS) != 0)
  {
    result.reason = because("cannot open the file", errno);
    return result;
  }
  if (replacing)
    StagedFile::removeStale(location);

  // A new file is created as a plain create makes it (umask, the folder's default access
  // control list); a replacing one privately, until it has the earlier file's attributes.
  // Where the folder takes no new file, an existing file cannot be written in place
  // either: no copy of its earlier content could be kept beside it.
  StagedFile content;
  if (!content.create(location, replacing ? 0600 : 0666))
  {
    result.reason = because("cannot create a file in " + location.folderName, errno);
    if (replacing)
      result.reason += " (nor can the file be rewritten in place without a copy of its earlier content beside it)";
    return result;
  }
  result.opened = true;
  std::size_t size = 0;
  if (!streamInto(content.fd(), write, size, result.reason))
    return result;
  // Attributes are taken over once the bytes are written, which clears set-ID bits and
  // file capabilities.
  bool inPlace = replacing && keptInPlace(location, earlier);
  if (replacing && !inPlace && !takeOverFileAttributes(content.fd(), location.fileName(), earlier))
    inPlace = true;
  if (!synced(content.fd(), size, result.reason))
    return result;
  if (!inPlace)
  {
    if (content.replace(location.name))
    {
      location.syncFolder();
      KeptEarlierCopy::discardLeftOver(location);
      result.written = true;
      return result;
    }
    const int error = errno;
    // A sticky folder holding another user's file refuses the rename.
    if (!replacing || !refusedForPermission(error))
    {
      result.reason = because("cannot replace the file", error);
      return result;
    }
  }
  return rewriteInPlace(location, earlier, content.fd(), size);
}

ReplacingWriteResult writeReplacing(const std::string& fileName, const std::string& content)
{
  return writeReplacing(fileName, [&content](std::ostream& out) { out.write(content.data(), static_cast<std::streamsize>(content.size())); });
}

namespace seams {

std::size_t takeSimulatedSpace(std::size_t bytes)
{
  if (!simulatedSpace)
    return bytes;
  const std::size_t taken = std::min(bytes, *simulatedSpace);
  *simulatedSpace -= taken;
  return taken;
}

void stepTaken()
{
  if (stepWatch)
    stepWatch(++stepsTaken);
}

} // namespace seams

SimulatedDiskSpace::SimulatedDiskSpace(std::size_t bytes)
{
  seams::simulatedSpace = bytes;
}

SimulatedDiskSpace::~SimulatedDiskSpace()
{
  seams::simulatedSpace.reset();
}

ChosenTemporaryNames::ChosenTemporaryNames(std::vector<std::string> names)
{
  seams::chosenNames = std::move(names);
}

ChosenTemporaryNames::~ChosenTemporaryNames()
{
  seams::chosenNames.reset();
}

SaveStepWatch::SaveStepWatch(std::function<void(int step)> step)
{
  seams::stepWatch = std::move(step);
  seams::stepsTaken = 0;
}

SaveStepWatch::~SaveStepWatch()
{
  seams::stepWatch = nullptr;
}

int SaveStepWatch::steps() const
{
  return seams::stepsTaken;
}

ReservationWithoutFallocate::ReservationWithoutFallocate()
{
  seams::withoutFallocate = true;
}

ReservationWithoutFallocate::~ReservationWithoutFallocate()
{
  seams::withoutFallocate = false;
}

} // namespace mtk
} // namespace Orvanta
