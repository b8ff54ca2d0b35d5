#ifndef MTK_REPLACINGWRITE_H
#define MTK_REPLACINGWRITE_H

#include <functional>
#include <string>

namespace Orvanta {
namespace mtk {

/// Writes a file through a temporary one beside it, which takes the file's name only
/// when `write` succeeded: a failed or interrupted write leaves no partial file, and an
/// earlier file of that name stays as it was. The temporary name keeps the extension,
/// which writers choose their format by.
/// @param write  writes the file of the name it is given; false when that failed.
/// @return whether the file was written and put in place.
bool writeReplacing(const std::string& fileName, const std::function<bool(const std::string&)>& write);

} // namespace mtk
} // namespace Orvanta

#endif
