#include "FileContent.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mtk/FileDescriptor.h"
#include "mtk/KeptEarlierCopy.h"
#include "mtk/RegularFile.h"

namespace {

// The plug-in's files hold at most some megabytes; reading a larger one whole
// would only exhaust the memory.
const off_t largestFile = off_t(1) << 30;

bool refuse(std::string* reason, const std::string& text)
{
  if (reason)
    *reason = text;
  return false;
}

using Descriptor = Orvanta::mtk::FileDescriptor;

} // namespace

bool readFileContent(const char* fileName, std::string& content, std::string* reason)
{
  if (!fileName || !*fileName)
    return refuse(reason, "no file name");
  const std::string notRegular = Orvanta::mtk::notARegularFile(fileName);
  if (!notRegular.empty())
    return refuse(reason, notRegular);
  const std::string cutOff = Orvanta::mtk::interruptedSaveNotice(fileName);
  if (!cutOff.empty())
    return refuse(reason, cutOff);
  // Without O_NONBLOCK, opening a FIFO waits for a writer; the type is checked
  // again on what was opened, so nothing can be swapped in between.
  const Descriptor file(::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0)
    return refuse(reason, std::strerror(errno));
  struct stat status;
  if (::fstat(file.get(), &status) != 0)
    return refuse(reason, std::strerror(errno));
  if (!S_ISREG(status.st_mode))
    return refuse(reason, "not a regular file");
  if (status.st_size > largestFile)
    return refuse(reason, "is too large");

  std::string read;
  read.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      return refuse(reason, std::strerror(errno));
    if (count == 0)
      break;
    if (read.size() + static_cast<std::size_t>(count) > static_cast<std::size_t>(largestFile))
      return refuse(reason, "is too large");
    read.append(buffer, static_cast<std::size_t>(count));
  }
  content.swap(read);
  return true;
}

std::string openFailure(const std::string& fileName, const std::string& reason)
{
  // A cancelled dialog gives no name: there is no file to name.
  const std::string headline = "ERROR: can not open file!!";
  return fileName.empty() ? headline : headline + "\n" + fileName + ": " + reason;
}
