/*
 * Moves file bytes with positional reads and writes, looping until every byte has gone. writeAll
 * retries writes interrupted by a signal and treats a zero-byte write, or no room, as an error.
 * copyAll reads the source block by block and hands each block to a writer at the same offset. The
 * ordinary paths pass every write through the test seams for simulated disk space and step
 * counting; the signal-handler path uses only a stack buffer and no seams.
 */
#include "mtk/FileBytes.h"

#include "mtk/SaveSeams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

/// The bytes one read or write of a copy moves.
constexpr std::size_t copyBlock = 256 * 1024;

/// pwrite until all is written; `room` says how many of the next bytes may be written
/// (a simulated disk's), `written` is told of each write.
template <class Room, class Written>
bool writeAll(int fd, const char* bytes, std::size_t size, off_t offset, Room room, Written written)
{
  while (size > 0)
  {
    // room may grant fewer bytes than asked; 0 means the simulated disk is full, which is reported
    // as ENOSPC.
    const std::size_t chunk = room(size);
    if (chunk == 0)
    {
      errno = ENOSPC;
      return false;
    }
    const ssize_t n = ::pwrite(fd, bytes, chunk, offset);
    // An interrupted write moved nothing, so the same chunk is tried again.
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
    {
      if (n == 0)
        errno = EIO;
      return false;
    }
    bytes += n;
    offset += n;
    size -= static_cast<std::size_t>(n);
    written(static_cast<std::size_t>(n));
  }
  return true;
}

template <class Write>
bool copyAll(int from, off_t size, char* buffer, std::size_t bufferSize, Write write)
{
  for (off_t offset = 0; offset < size;)
  {
    // Example with the 16 KiB stack buffer: a size of 40000 reads 16384, 16384, then 7232 bytes.
    const std::size_t wanted = static_cast<std::size_t>(std::min<off_t>(size - offset, static_cast<off_t>(bufferSize)));
    const ssize_t n = ::pread(from, buffer, wanted, offset);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
    {
      if (n == 0)
        errno = EIO; // the file is shorter than it was
      return false;
    }
    if (!write(buffer, static_cast<std::size_t>(n), offset))
      return false;
    offset += n;
  }
  return true;
}

} // namespace

bool writeBytesAt(int fd, const char* bytes, std::size_t size, off_t offset, bool newSpace)
{
  // Only new space is checked against the simulated disk, and each successful write counts as one
  // step.
  return writeAll(
    fd, bytes, size, offset, [newSpace](std::size_t left) { return newSpace ? seams::takeSimulatedSpace(left) : left; },
    [](std::size_t) { seams::stepTaken(); });
}

bool copyFileBytes(int from, int to, off_t size, bool newSpace)
{
  // The buffer holds the whole file when it is smaller than copyBlock; the extra byte keeps it
  // non-empty when size is 0.
  std::vector<char> buffer(static_cast<std::size_t>(std::min<off_t>(size, static_cast<off_t>(copyBlock))) + 1);
  return copyAll(from, size, buffer.data(), buffer.size(), [&](const char* bytes, std::size_t n, off_t offset) {
    return writeBytesAt(to, bytes, n, offset, newSpace);
  });
}

bool copyFileBytesFromSignalHandler(int from, int to, off_t size)
{
  char buffer[16 * 1024];
  return copyAll(from, size, buffer, sizeof buffer, [to](const char* bytes, std::size_t n, off_t offset) {
    return writeAll(
      to, bytes, n, offset, [](std::size_t left) { return left; }, [](std::size_t) {});
  });
}

} // namespace mtk
} // namespace Orvanta
