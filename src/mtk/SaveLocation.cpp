/*
 * Turns a file name into an open folder and the last name in it. It walks the path one component
 * at a time, from the root or the current folder, with openat on path-only descriptors opened
 * without following links. A link is inspected itself: it is refused under the protected-symlinks
 * rule, or else read, its components put before those left, and the walk restarted at the root
 * when its target is absolute. A missing last component is the file to create. A missing folder on
 * the way, a loop of more than 40 links or an unreachable folder fails with a reason.
 */
#include "mtk/SaveLocation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

/// Links followed from the name given to the file written, as many as the system follows.
constexpr int mostLinksFollowed = 40;

std::string because(const std::string& what, int error)
{
  return what + ": " + std::strerror(error);
}

// joined(".", "a") is "a", joined("/", "a") is "/a" and joined("x", "a") is "x/a", so no "./" or
// "//" appears in messages.
std::string joined(const std::string& folder, const std::string& name)
{
  if (folder == ".")
    return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

/// The names of a path between its slashes, "." and ".." among them.
std::deque<std::string> componentsOf(const std::string& path)
{
  std::deque<std::string> components;
  for (std::size_t start = 0; start < path.size();)
  {
    // Repeated and trailing slashes give no empty names: "a//b/" yields a and b.
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start)
      components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

std::shared_ptr<FileDescriptor> openedPath(int folder, const char* name)
{
  return std::make_shared<FileDescriptor>(::openat(folder, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

/// Whether the system, with fs.protected_symlinks set, follows the link of status `link`
/// in the folder of status `folder` for this process.
bool followedForUs(const struct stat& link, const struct stat& folder)
{
  // A folder of mode 1777 is shared; there a link is followed only when its owner is the effective
  // user or the folder's owner.
  const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

} // namespace

void SaveLocation::syncFolder() const
{
  // The folder is opened again for reading, as the path-only descriptor cannot be synced; the
  // sync's result is not used.
  const FileDescriptor listed(::openat(folder->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (listed.get() >= 0)
    (void)::fsync(listed.get());
}

bool locateSavedFile(const std::string& fileName, SaveLocation& location, std::string& reason)
{
  location = SaveLocation();
  std::deque<std::string> left = componentsOf(fileName);
  // An empty name leaves no components, so the loop is skipped and "no file name" is the reason.
  const bool absolute = !fileName.empty() && fileName[0] == '/';
  std::shared_ptr<FileDescriptor> folder = openedPath(AT_FDCWD, absolute ? "/" : ".");
  std::string folderName = absolute ? "/" : ".";
  int linksFollowed = 0;
  while (!left.empty())
  {
    if (folder->get() < 0)
    {
      reason = because("cannot reach the folder " + folderName, errno);
      return false;
    }
    const std::string name = left.front();
    left.pop_front();
    if (name == "." || name == "..")
    {
      if (left.empty())
      {
        reason = "a folder, not a file";
        return false;
      }
      if (name == "..")
      {
        // The parent is reached through the folder as opened, after any links, not by cutting the
        // name; folderName only grows "..".
        folder = openedPath(folder->get(), "..");
        folderName = joined(folderName, "..");
      }
      continue;
    }
    struct stat status;
    if (::fstatat(folder->get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    {
      if (errno == ENOENT && left.empty())
      {
        location.name = name; // the file to create
        break;
      }
      std::string missing = joined(folderName, name);
      // For "a/b/c" with "a" missing, the message names "a/b", the folder the file was to go in.
      for (std::size_t i = 0; i + 1 < left.size(); ++i)
        missing = joined(missing, left[i]);
      reason = because(left.empty() ? "cannot reach " + missing : "cannot create a file in " + missing, errno);
      return false;
    }
    if (S_ISLNK(status.st_mode))
    {
      const std::string link = joined(folderName, name);
      struct stat folderStatus;
      if (::fstat(folder->get(), &folderStatus) != 0)
      {
        reason = because("cannot follow the link " + link, errno);
        return false;
      }
      if (!followedForUs(status, folderStatus))
      {
        reason = because("cannot follow the link " + link, EACCES) +
                 " (another user's link in a sticky folder that all users may write to: the system follows such "
                 "a link for its owner only)";
        return false;
      }
      // A link reporting size 0 gets a buffer of 4096 bytes.
      std::vector<char> named(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4095) + 1);
      const ssize_t length = ::readlinkat(folder->get(), name.c_str(), named.data(), named.size());
      // Only links that could be read are counted; the 41st fails with ELOOP.
      if (length < 0 || ++linksFollowed > mostLinksFollowed)
      {
        reason = because("cannot follow the link " + link, length < 0 ? errno : ELOOP);
        return false;
      }
      const std::string target(named.data(), static_cast<std::size_t>(length));
      std::deque<std::string> components = componentsOf(target);
      // A link "b" to "x/y", with "c" still left, leaves x, y, c; a relative target goes on from
      // the link's own folder.
      left.insert(left.begin(), components.begin(), components.end());
      if (!target.empty() && target[0] == '/')
      {
        folder = openedPath(AT_FDCWD, "/");
        folderName = "/";
      }
      if (left.empty())
      {
        reason = "cannot follow the link " + link + ": it names no file";
        return false;
      }
      continue;
    }
    if (left.empty())
    {
      location.name = name;
      break;
    }
    if (!S_ISDIR(status.st_mode))
    {
      reason = because("cannot create a file in " + joined(folderName, name), ENOTDIR);
      return false;
    }
    folder = openedPath(folder->get(), name.c_str());
    folderName = joined(folderName, name);
  }
  if (location.name.empty())
  {
    reason = "no file name";
    return false;
  }
  if (folder->get() < 0)
  {
    reason = because("cannot reach the folder " + folderName, errno);
    return false;
  }
  location.folder = folder;
  location.folderName = folderName;
  return true;
}

} // namespace mtk
} // namespace Orvanta
