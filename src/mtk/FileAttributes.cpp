#include "mtk/FileAttributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

/// What a list or get call of the extended attributes gives, however large: `call` asks
/// for the size with an empty buffer, then fills one. False, with errno, when it fails;
/// a file system without extended attributes has none.
bool readAttributeBytes(const std::function<ssize_t(char*, std::size_t)>& call, std::string& bytes)
{
  for (;;)
  {
    const ssize_t size = call(nullptr, 0);
    if (size < 0)
    {
      bytes.clear();
      return errno == ENOTSUP;
    }
    bytes.resize(static_cast<std::size_t>(size));
    const ssize_t got = call(bytes.data(), bytes.size());
    if (got >= 0)
    {
      bytes.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) // grown since the size was asked: ask again
      return false;
  }
}

/// The names in a list of extended attributes: each ends with a zero byte.
std::vector<std::string> namesIn(const std::string& list)
{
  std::vector<std::string> names;
  for (std::size_t start = 0; start < list.size();)
  {
    const std::size_t end = list.find('\0', start);
    names.push_back(list.substr(start, end - start));
    start = end == std::string::npos ? list.size() : end + 1;
  }
  return names;
}

bool sameAttributes(const std::string& earlier, int fd)
{
  std::string earlierList, newList;
  if (!readAttributeBytes([&](char* b, std::size_t n) { return ::llistxattr(earlier.c_str(), b, n); }, earlierList) ||
      !readAttributeBytes([&](char* b, std::size_t n) { return ::flistxattr(fd, b, n); }, newList))
    return false;
  const std::vector<std::string> kept = namesIn(earlierList);
  for (const std::string& name : namesIn(newList))
    if (std::find(kept.begin(), kept.end(), name) == kept.end() && ::fremovexattr(fd, name.c_str()) != 0)
      return false;
  for (const std::string& name : kept)
  {
    std::string value, present;
    if (!readAttributeBytes([&](char* b, std::size_t n) { return ::lgetxattr(earlier.c_str(), name.c_str(), b, n); },
                            value))
      return false;
    // Only what differs is set: another user's file takes no attribute from a user
    // without the right to change it, even the same.
    const bool same =
      readAttributeBytes([&](char* b, std::size_t n) { return ::fgetxattr(fd, name.c_str(), b, n); }, present) &&
      present == value;
    if (!same && ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
      return false;
  }
  return true;
}

} // namespace

bool takeOverFileAttributes(int fd, const std::string& earlier, const struct stat& earlierStatus)
{
  // Attributes and permissions while the saving user still owns the file, so that a user
  // who may give it away but not change another's file can do it all. With an access
  // control list the group's bits are its mask, which the earlier file's bits give back.
  const mode_t permissions = earlierStatus.st_mode & 07777;
  struct stat now;
  if (!sameAttributes(earlier, fd) || ::fstat(fd, &now) != 0 ||
      ((now.st_mode & 07777) != permissions && (::fchmod(fd, permissions) != 0 || ::fstat(fd, &now) != 0)))
    return false;
  if (now.st_uid != earlierStatus.st_uid || now.st_gid != earlierStatus.st_gid)
  {
    // A new owner clears set-ID bits, which the earlier file's bits give back.
    if (::fchown(fd, earlierStatus.st_uid, earlierStatus.st_gid) != 0 || ::fstat(fd, &now) != 0 ||
        ((now.st_mode & 07777) != permissions && (::fchmod(fd, permissions) != 0 || ::fstat(fd, &now) != 0)))
      return false;
  }
  return now.st_uid == earlierStatus.st_uid && now.st_gid == earlierStatus.st_gid &&
         (now.st_mode & 07777) == permissions;
}

} // namespace mtk
} // namespace Orvanta
