#ifndef MORPHLAB_FILECONTENT_H
#define MORPHLAB_FILECONTENT_H

#include <string>

/// Reads the whole of \p fileName, byte for byte, into \p content (which it
/// replaces). Only a regular file is read: a folder, a FIFO, a device or a
/// socket is refused before a byte is read, and opening never waits for a
/// writer. False, with \p content unchanged and the cause in \p reason (when
/// given; e.g. "a folder, not a file"), when the file cannot be read or the name is null
/// or empty. The readers of the plug-in's files parse what it gives.
bool readFileContent(const char* fileName, std::string& content, std::string* reason = nullptr);

/// What the user is told of a file that cannot be read: "ERROR: can not open
/// file!!", then "<fileName>: <reason>" on a line of its own when there is a name.
std::string openFailure(const std::string& fileName, const std::string& reason);

#endif
