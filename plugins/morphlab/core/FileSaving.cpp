/*
 * Saves text to files through Orvanta::mtk::writeReplacing and builds the message shown when a
 * save fails. formatted produces printf text in the C locale, so numbers always use a point.
 */
#include "FileSaving.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <vector>

bool saveFileContent(const std::string& fileName, const std::string& content, std::string* reason)
{
  // The string overload wraps content in a writer that streams its bytes unchanged.
  return saveFileContent(
    fileName, [&content](std::ostream& out) { out.write(content.data(), static_cast<std::streamsize>(content.size())); },
    reason);
}

bool saveFileContent(const std::string& fileName, const Orvanta::mtk::ContentWriter& write, std::string* reason)
{
  const Orvanta::mtk::ReplacingWriteResult result = Orvanta::mtk::writeReplacing(fileName, write);
  if (reason)
    *reason = result.reason;
  return result.written;
}

std::string saveFailure(const std::string& fileName, const std::string& reason)
{
  return "Save to file failed!!\n" + fileName + ": " + reason;
}

std::string formatted(const char* format, ...)
{
  // The program's locale may write "0,5": the files take a point whatever the user's language.
  static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
  // uselocale switches only the calling thread, and the previous locale is restored before
  // returning.
  const locale_t previous = ::uselocale(cLocale);
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  // The first vsnprintf consumes arguments, so the copy feeds the second call; a negative length
  // gives an empty string.
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::vector<char> text(length > 0 ? length + 1 : 1);
  if (length > 0)
    std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  ::uselocale(previous);
  return std::string(text.data(), length > 0 ? length : 0);
}
