#ifndef MTK_REGULARFILE_H
#define MTK_REGULARFILE_H

#include <string>

namespace Orvanta {
namespace mtk {

/// Why `fileName` is no file a mesh reader may open, or "" when it names a regular file
/// (through symbolic links). A folder, a FIFO or a device is refused before anything
/// reads it: a FIFO would block the reader, a folder's size is no size of anything.
std::string notARegularFile(const std::string& fileName);

} // namespace mtk
} // namespace Orvanta

#endif
