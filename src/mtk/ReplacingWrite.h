#ifndef MTK_REPLACINGWRITE_H
#define MTK_REPLACINGWRITE_H

#include <string>
#include <vector>

namespace Orvanta {
namespace mtk {

/// What became of a save through writeReplacing.
struct ReplacingWriteResult
{
  bool written = false; ///< the file holds the new content, on disk
  bool opened = false;  ///< a file to write to was made or opened: the failure, if any, came later
  std::string reason;   ///< why not, with the system's words, e.g. "cannot write the file: No space left on device"
};

/// Puts `content` into the file `fileName` so that a failure never costs the earlier file.
///
/// The content goes to a temporary file that this call creates itself, exclusively and
/// without following links, under an unpredictable name in the target's folder; only
/// when every byte is on the disk (each write checked, then fsync and the file's size)
/// does it take the target's name by rename. On any failure the temporary is removed and
/// the earlier file is untouched. Through a symbolic link the file the link names is
/// written; a replaced file keeps its permissions (and, where allowed, its owner).
///
/// Where the folder takes no new file or the rename is refused (a folder the user may
/// not write to, holding a file the user may), the file is written in place: only after
/// the space for all of the content is reserved, so that a full disk cannot cut it.
/// A target that exists and is no regular file, or that the user may not write, is
/// refused.
ReplacingWriteResult writeReplacing(const std::string& fileName, const std::string& content);

/// \name Seams for tests
//@{

/// While it lives, saves behave as if the file system had only `bytes` bytes left:
/// writes beyond them fail with "No space left on device", as does reserving more.
class SimulatedDiskSpace
{
public:
  explicit SimulatedDiskSpace(std::size_t bytes);
  ~SimulatedDiskSpace();
  SimulatedDiskSpace(const SimulatedDiskSpace&) = delete;
  SimulatedDiskSpace& operator=(const SimulatedDiskSpace&) = delete;
};

/// While it lives, saves try exactly these temporary names (in the target's folder, in
/// order) instead of random ones, so that a test can plant links and files on each.
class ChosenTemporaryNames
{
public:
  explicit ChosenTemporaryNames(std::vector<std::string> names);
  ~ChosenTemporaryNames();
  ChosenTemporaryNames(const ChosenTemporaryNames&) = delete;
  ChosenTemporaryNames& operator=(const ChosenTemporaryNames&) = delete;
};

//@}

} // namespace mtk
} // namespace Orvanta

#endif
