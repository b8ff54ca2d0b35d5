#ifndef MTK_REPLACINGWRITE_H
#define MTK_REPLACINGWRITE_H

#include <functional>
#include <ostream>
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

/// Writes the bytes of a file into the stream it is given, which is in the C locale
/// whatever the program's locale. It is called once, or twice where the file must be
/// written in place (first to count the bytes), and must write the same bytes each time.
/// It may throw a std::exception to give up: the save fails with the exception's text as
/// its reason, and nothing of it stays on the disk.
using ContentWriter = std::function<void(std::ostream& out)>;

/// Puts what `write` writes into the file `fileName` so that a failure never costs the
/// earlier file. The bytes stream into the file as they come; they are never all held in
/// memory.
///
/// The content goes to a temporary file that this call creates itself, exclusively and
/// without following links, under an unpredictable name in the target's folder; only
/// when every byte is on the disk (each write checked, then fsync and the file's size)
/// does it take the target's name by rename. On any failure the temporary is removed and
/// the earlier file is untouched; a file-size limit (RLIMIT_FSIZE) is such a failure, not
/// the end of the program. Through a symbolic link the file the link names is written,
/// also when it does not exist yet; a loop of links is refused.
///
/// A replaced file keeps its owner, group, permissions, access control list and extended
/// attributes: the temporary takes them over before a byte is written. Where it cannot
/// (the user may not give it the earlier owner or an attribute), where the folder takes
/// no new file, or where the rename is refused (a sticky folder holding another user's
/// file), the file is written in place instead: only after the space for all of the
/// content is reserved, so that a full disk cannot cut it. A target that exists and is
/// no regular file, or that the user may not write, is refused.
ReplacingWriteResult writeReplacing(const std::string& fileName, const ContentWriter& write);

/// The same for content already at hand.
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
