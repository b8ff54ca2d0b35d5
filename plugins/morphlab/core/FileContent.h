#ifndef MORPHLAB_FILECONTENT_H
#define MORPHLAB_FILECONTENT_H

#include <string>

/// Reads the whole of \p fileName, byte for byte, into \p content (which it
/// replaces); false, and \p content unchanged, when the file cannot be opened or
/// the name is null. The readers of the plug-in's files parse what it gives.
bool readFileContent(const char* fileName, std::string& content);

#endif
