#ifndef MTK_STAGEDFILE_H
#define MTK_STAGEDFILE_H

#include "mtk/FileDescriptor.h"
#include "mtk/SaveLocation.h"

#include <sys/types.h>

#include <string>

namespace Orvanta {
namespace mtk {

/// A file written in a save's folder before it takes its name. Where the file system can
/// (O_TMPFILE), it has no name until then, so that nothing of it is left should the
/// program end; elsewhere it has a temporary name ".~NAME.XXXXXXXXXX", made exclusively
/// and without following links, which goes with the object, with a signal that ends the
/// program (SaveInterruption) or with the next save of the same file (removeStale).
class StagedFile
{
public:
  StagedFile() = default;
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  /// Makes the file, open for reading and writing, with `mode` as a plain create applies
  /// it, to become `location`'s file or a file beside it: false, with errno, when the
  /// folder takes no new file.
  bool create(const SaveLocation& location, mode_t mode);

  int fd() const { return file_.get(); }

  /// Gives the file the name `name` in the folder, unless a file or link has it: false,
  /// with errno, then. The file stays open; what becomes of the name is the caller's.
  bool publish(const std::string& name);

  /// Gives the file the name `name` in the folder in place of the file there: false, with
  /// errno, when that is refused. The file stays open.
  bool replace(const std::string& name);

  /// Removes the temporary files of earlier saves of `location`'s file that the program
  /// ended before they were done: those of this user that no save holds open and that have
  /// not changed for a minute.
  static void removeStale(const SaveLocation& location);

private:
  bool nameTemporarily();
  void removeTemporaryName();

  SaveLocation location_;
  FileDescriptor file_{-1};
  std::string temporary_; ///< the temporary name, "" while it has none
  int undoSlot_ = -1;
};

} // namespace mtk
} // namespace Orvanta

#endif
