#ifndef MTK_FILEBYTES_H
#define MTK_FILEBYTES_H

#include <sys/types.h>

#include <cstddef>

namespace Orvanta {
namespace mtk {

/// Writes all `size` bytes at `offset` of the file `fd`: false, with errno, when a write
/// fails. `newSpace` says that the bytes take new room on the disk, which a simulated
/// full disk (SimulatedDiskSpace) may refuse; bytes written over reserved room take none.
bool writeBytesAt(int fd, const char* bytes, std::size_t size, off_t offset, bool newSpace);

/// Copies the first `size` bytes of the file `from` over those of the file `to`, as
/// writeBytesAt does: false, with errno, when a read or write fails or `from` is shorter.
bool copyFileBytes(int from, int to, off_t size, bool newSpace);

/// The same with nothing but system calls and a buffer on the stack, for a signal
/// handler: no test seam sees it.
bool copyFileBytesFromSignalHandler(int from, int to, off_t size);

} // namespace mtk
} // namespace Orvanta

#endif
