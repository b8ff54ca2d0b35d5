#include "mtk/SpaceReservation.h"

#include "mtk/FileBytes.h"
#include "mtk/SaveSeams.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>

namespace Orvanta {
namespace mtk {

namespace {

/// The unit the file system hands out space in; 4096 where it does not say.
off_t blockSize(int fd)
{
  struct statfs system;
  const bool known = ::fstatfs(fd, &system) == 0 && system.f_bsize > 0 && (system.f_bsize & (system.f_bsize - 1)) == 0;
  return known ? static_cast<off_t>(system.f_bsize) : 4096;
}

/// Writes a zero byte into every block of [0, size) that reads as zero: a block with a
/// byte other than zero holds data already. Past `earlierSize` every block is written.
bool writeBlocks(int fd, off_t size, off_t earlierSize)
{
  const off_t block = blockSize(fd);
  for (off_t offset = (size - 1) % block; offset < size; offset += block)
  {
    if (offset < earlierSize)
    {
      char byte = 0;
      const ssize_t n = ::pread(fd, &byte, 1, offset);
      if (n < 0)
        return false;
      if (n == 1 && byte != 0)
        continue;
    }
    // A simulated disk takes a block for each.
    if (seams::simulatedSpace && seams::takeSimulatedSpace(static_cast<std::size_t>(block)) < static_cast<std::size_t>(block))
    {
      errno = ENOSPC;
      return false;
    }
    if (!writeBytesAt(fd, "", 1, offset, false))
      return false;
  }
  return true;
}

} // namespace

bool reserveSpace(int fd, off_t size, off_t earlierSize)
{
  struct rlimit limit;
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<unsigned long long>(size) > limit.rlim_cur)
  {
    errno = EFBIG;
    return false;
  }
  if (size == 0)
    return true;
  if (!seams::withoutFallocate)
  {
    if (seams::simulatedSpace && seams::takeSimulatedSpace(static_cast<std::size_t>(size)) < static_cast<std::size_t>(size))
    {
      errno = ENOSPC;
      return false;
    }
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
    {
      seams::stepTaken();
      return true;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS)
      return false;
  }
  if (writeBlocks(fd, size, earlierSize))
    return true;
  const int error = errno;
  // Blocks past the earlier end go back; those filled in holes read as zero as before.
  if (::ftruncate(fd, earlierSize) == 0)
    seams::stepTaken();
  errno = error;
  return false;
}

} // namespace mtk
} // namespace Orvanta
