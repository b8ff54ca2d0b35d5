/*
 * Opens streams and builds scene-relative include paths for the library's writers, logging an open
 * failure through GeError.
 */
#include "ge/GeFileUtils.h"

#include "ge/GeLog.h"

#include <cstring>

std::fstream* GeOpenFile(const char* path, int openMode)
{
  std::fstream* file = nullptr;
  if (path)
    file = new std::fstream(path, static_cast<std::ios_base::openmode>(openMode));
  if (!file || !file->is_open()) {
    delete file;
    GeError("GeOpenFile", "Couldn't open file %s", path ? path : "");
    return nullptr;
  }
  return file;
}

char* GeLocalPath(const char* path)
{
  const char* name = path ? path : "";
  for (const char* c = name; *c; ++c)
    if (*c == '/' || *c == '\\')
      name = c + 1;
  // POV-Ray on this system reads "./name"; ".\name" names no file here.
  const char prefix[] = "./";
  // sizeof(prefix) counts the terminator, so "a/b.inc" needs 3 + 5 = 8 chars: "./b.inc" plus the
  // closing zero.
  char* local = new char[sizeof(prefix) + std::strlen(name)];
  std::strcpy(local, prefix);
  std::strcat(local, name);
  return local;
}
