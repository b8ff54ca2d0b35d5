#ifndef MTK_SPACERESERVATION_H
#define MTK_SPACERESERVATION_H

#include <sys/types.h>

namespace Orvanta {
namespace mtk {

/// Makes the disk hold blocks for the first `size` bytes of the file `fd`, whose size is
/// `earlierSize`, so that writing them later cannot run out of space; its content stays.
/// With fallocate the file keeps its size. Where the file system has no fallocate, the
/// blocks are written as posix_fallocate writes them: a zero byte into every block that
/// reads as zero (a hole, or room past the end), so that the file may have grown with
/// zeros. False, with errno, when the space is not there: then the file has its earlier
/// size and content again, and what was taken is given back.
bool reserveSpace(int fd, off_t size, off_t earlierSize);

} // namespace mtk
} // namespace Orvanta

#endif
