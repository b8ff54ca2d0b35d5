#ifndef MTK_KEPTEARLIERCOPY_H
#define MTK_KEPTEARLIERCOPY_H

#include "mtk/FileDescriptor.h"
#include "mtk/SaveLocation.h"

#include <sys/types.h>

#include <string>

namespace Orvanta {
namespace mtk {

/// The copy of a file's earlier content that a save keeps beside it while it rewrites the
/// file in place, named ".~STEM.earlier.EXT" for the file STEM.EXT (so that it opens as
/// the file did). It takes its name only once it holds every byte, on the disk; it goes
/// once the new content is on the disk, or once the earlier content is back. Should the
/// program end between, the copy stays: the next reader of the file is told of it
/// (interruptedSaveNotice), and the next save of the file keeps it until that save is done.
class KeptEarlierCopy
{
public:
  /// The name of the copy of the file named `name`.
  static std::string nameFor(const std::string& name);

  /// Keeps the first `size` bytes of `file` (open for reading), the file of `location`,
  /// in the copy beside it. A copy that an earlier save of this user left is kept as it
  /// is: it holds the content from before that save, and the file may hold part of that
  /// save's. False, with the reason, when no copy can be had.
  bool keep(const SaveLocation& location, int file, off_t size, std::string& reason);

  /// Removes a copy that an earlier save of this user left beside `location`'s file, once
  /// the file holds what was saved last.
  static void discardLeftOver(const SaveLocation& location);

  /// The copy, open for reading, and its size.
  int fd() const { return copy_.get(); }
  off_t size() const { return size_; }
  const std::string& name() const { return name_; }

  /// Removes the copy: the file holds what it should. `madeOnly`: only a copy this save
  /// made (the file is as it was before this save, which an earlier copy may not show).
  void remove(bool madeOnly = false);

private:
  SaveLocation location_;
  FileDescriptor copy_{-1};
  std::string name_;
  off_t size_ = 0;
  bool made_ = false;
  int undoSlot_ = -1; ///< a copy made by this save goes should a signal end the program
};

/// For a reader of `fileName`: "" when no save of it was cut off, else what to tell the
/// user: the file may hold part of a save only, and where its earlier content is kept. A
/// copy counts when the reader or the file's owner left it: another user's file under that
/// name in a shared folder keeps no one from opening the file.
std::string interruptedSaveNotice(const std::string& fileName);

} // namespace mtk
} // namespace Orvanta

#endif
