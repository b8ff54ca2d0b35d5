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
/// whatever the program's locale. It is called once. It may throw a std::exception to
/// give up: the save fails with the exception's text as its reason, and nothing of it
/// stays on the disk.
using ContentWriter = std::function<void(std::ostream& out)>;

/// Puts what `write` writes into the file `fileName` so that a failure never costs the
/// earlier file. The bytes stream into the file as they come; they are never all held in
/// memory.
///
/// Links on the way are followed as the system follows them when it opens a file for the
/// user, also with fs.protected_symlinks set (SaveLocation): a save over a link writes the
/// file the link names, also when it does not exist yet; a loop of links, and another
/// user's link in a folder that every user may write to, are refused.
///
/// The content goes to a file of the save's own in the target's folder: unnamed where the
/// file system allows, else under an unpredictable temporary name, made exclusively and
/// without following links (StagedFile). Only when every byte is on the disk (each write
/// checked, then fsync and the file's size) does it take the target's place by rename. On
/// any failure the earlier file is untouched and nothing is left beside it; a file-size
/// limit (RLIMIT_FSIZE) is such a failure, not the end of the program; a signal that ends
/// the program takes the temporary file with it (SaveInterruption).
///
/// A replaced file keeps its owner, group, permissions, access control list and extended
/// attributes. Where a new file cannot be given them (the user may not give the earlier
/// owner or an attribute, or cannot see them all: "trusted.*" without the right to
/// administer the system), where the file has further names (hard links) that are to see
/// the new content, or where the rename is refused (a sticky folder holding another
/// user's file), the file is rewritten in place instead: only once a copy of its earlier
/// content is on the disk beside it (KeptEarlierCopy) and the space for all of the new
/// content is reserved (SpaceReservation), so that neither a full disk nor the end of the
/// program can cost the earlier content. A target that exists and is no regular file, or
/// that the user may not write, is refused, as is a file in a folder that takes no new
/// file.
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

/// While it lives, `step` is called after each step of a save that changes what is on the
/// disk (a write, a sync, a new name, a rename, a removal), with their running number
/// from 1, so that a test can end the program at any of them.
class SaveStepWatch
{
public:
  explicit SaveStepWatch(std::function<void(int step)> step);
  ~SaveStepWatch();
  SaveStepWatch(const SaveStepWatch&) = delete;
  SaveStepWatch& operator=(const SaveStepWatch&) = delete;

  /// The steps taken so far.
  int steps() const;
};

/// While it lives, saves reserve space as on a file system without fallocate, by writing
/// the blocks.
class ReservationWithoutFallocate
{
public:
  ReservationWithoutFallocate();
  ~ReservationWithoutFallocate();
  ReservationWithoutFallocate(const ReservationWithoutFallocate&) = delete;
  ReservationWithoutFallocate& operator=(const ReservationWithoutFallocate&) = delete;
};

//@}

} // namespace mtk
} // namespace Orvanta

#endif
