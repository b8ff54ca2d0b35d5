#ifndef MTK_SAVELOCATION_H
#define MTK_SAVELOCATION_H

#include "mtk/FileDescriptor.h"

#include <memory>
#include <string>

namespace Orvanta {
namespace mtk {

/// Where a save to a file name writes: the folder that holds the file, open, and the
/// file's name in it. Every link on the way is followed as the system follows it when it
/// opens a file for the user: also the last one, so that a save over a link writes the
/// file the link names (a dangling link names the file to create). A link that another
/// user keeps in a shared folder (sticky and writable by all) is not followed unless that
/// user owns the folder too: what the system does with fs.protected_symlinks set, as
/// Debian sets it, whatever this system's setting.
struct SaveLocation
{
  std::shared_ptr<FileDescriptor> folder; ///< the folder, opened as a path only
  std::string folderName;                 ///< the folder as reached, for messages: "." for the current one
  std::string name;                       ///< the file's name in the folder: no slash, not "." or ".."

  /// The file as reached, for messages and for calls that take a name.
  std::string fileName() const { return folderName == "." ? name : folderName + "/" + name; }

  /// Makes the folder's names, as they are now, durable; a failure loses nothing that was
  /// there before.
  void syncFolder() const;
};

/// The location a save to `fileName` writes, or none and the reason: a loop of links, a
/// refused link, a folder on the way that is missing or cannot be searched.
bool locateSavedFile(const std::string& fileName, SaveLocation& location, std::string& reason);

} // namespace mtk
} // namespace Orvanta

#endif
