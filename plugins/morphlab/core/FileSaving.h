#ifndef MORPHLAB_FILESAVING_H
#define MORPHLAB_FILESAVING_H

#include "mtk/ReplacingWrite.h"

#include <string>

/// Puts \p content into \p fileName as every save of the program does
/// (Orvanta::mtk::writeReplacing: an earlier file is kept whole on any failure). False,
/// with the cause in \p reason when given, when it cannot be written. The plug-in's
/// writers build their whole text first and hand it over here.
bool saveFileContent(const std::string& fileName, const std::string& content, std::string* reason = nullptr);

/// The same for what \p write streams into the file (in the C locale).
bool saveFileContent(const std::string& fileName, const Orvanta::mtk::ContentWriter& write,
                     std::string* reason = nullptr);

/// What the user is told of a file that could not be saved: "Save to file failed!!",
/// then "<fileName>: <reason>" on a line of its own.
std::string saveFailure(const std::string& fileName, const std::string& reason);

/// The text printf would print for \p format and its arguments, in the C locale's number format.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
