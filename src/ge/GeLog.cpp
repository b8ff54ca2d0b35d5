/*
 * Both loggers gather their variadic arguments into a va_list and pass it to one writer; they
 * differ only in the level word printed.
 */
#include "ge/GeLog.h"

#include <cstdarg>
#include <cstdio>

namespace {

void writeLogLine(const char* level, const char* tag, const char* format, va_list args)
{
  std::fprintf(stderr, "[libtovira/%s %s] ", tag, level);
  std::vfprintf(stderr, format, args);
  std::fputs("\n", stderr);
}

} // namespace

void GeWarning(const char* tag, const char* format, ...)
{
  va_list args;
  // Each caller starts and ends the list, since the writer only consumes it.
  va_start(args, format);
  writeLogLine("warning", tag, format, args);
  va_end(args);
}

void GeError(const char* tag, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  writeLogLine("error", tag, format, args);
  va_end(args);
}
