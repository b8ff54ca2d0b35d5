#ifndef ZOV_TESTS_CHILD_PROCESS_H
#define ZOV_TESTS_CHILD_PROCESS_H

// Test bodies that need a process of their own: a file system that no other process
// sees, or a user without root's right to write anywhere. The body runs in a forked
// child, which is one thread whatever the test program runs, and reports through a pipe;
// its expectations are a text, "" when everything held, since a child's gtest failures
// never reach the parent.

#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <grp.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>

namespace ChildProcess {

/// What a child made of its body: its text, or why it could not run it (`skipped`).
struct Outcome {
  bool ran = false;
  std::string text;    ///< the body's text when it ran; what went wrong with the child otherwise
  std::string skipped; ///< why the body could not run here, for GTEST_SKIP
};

namespace detail {

inline void writeAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0)
      return;
    done += static_cast<std::size_t>(n);
  }
}

/// Runs `child` in a forked process: it returns 'R' or 'S' and a text. The parent reads
/// them back; a child that dies is a failure.
inline Outcome run(const std::function<std::pair<char, std::string>()>& child) {
  int pipeEnds[2];
  Outcome outcome;
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    outcome.text = std::string("pipe: ") + std::strerror(errno);
    return outcome;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeEnds[0]);
    // An exception must not unwind into the parent's copy of the test program,
    // which would go on running the remaining tests in the child.
    std::pair<char, std::string> result;
    try {
      result = child();
    } catch (const std::exception& e) {
      result = {'R', std::string("the body threw: ") + e.what()};
    } catch (...) {
      result = {'R', "the body threw"};
    }
    writeAll(pipeEnds[1], std::string(1, result.first) + result.second);
    // Skips the atexit handlers and leak checks of the parent's copy.
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      break;
    report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (pid < 0 || report.empty()) {
    outcome.text = pid < 0 ? std::string("fork: ") + std::strerror(errno)
                           : "the child process died" + (WIFSIGNALED(status) ? " of signal " + std::to_string(WTERMSIG(status))
                                                                             : std::string());
    return outcome;
  }
  outcome.ran = report[0] == 'R';
  (outcome.ran ? outcome.text : outcome.skipped) = report.substr(1);
  return outcome;
}

} // namespace detail

/// Runs `body` in a child process, so that what it changes of the process (a limit, a
/// signal's handling) or what ends it stays there.
inline Outcome inChild(const std::function<std::string()>& body) {
  return detail::run([&]() -> std::pair<char, std::string> { return {'R', body()}; });
}

/// Runs `body` with the file system that `mount` mounts on `folder` (an existing, empty
/// folder) in a mount namespace of the child's own, so nothing outside sees the mount and
/// it goes with the child. Needs root (CAP_SYS_ADMIN); elsewhere, or when `mount` returns
/// a reason, the outcome says why it was skipped.
inline Outcome inPrivateMount(const std::function<std::string()>& mount, const std::function<std::string()>& body) {
  return detail::run([&]() -> std::pair<char, std::string> {
    const auto skip = [](const char* step) { return std::make_pair('S', std::string(step) + ": " + std::strerror(errno)); };
    if (::unshare(CLONE_NEWNS) != 0)
      return skip("no mount namespace of its own (unshare)");
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return skip("the mounts stay shared (mount --make-rprivate /)");
    const std::string refused = mount();
    if (!refused.empty())
      return {'S', refused};
    return {'R', body()};
  });
}

/// Runs `body` with a tmpfs of `bytes` bytes mounted on `folder`, as inPrivateMount does.
inline Outcome inPrivateTmpfs(const std::string& folder, std::size_t bytes, const std::function<std::string()>& body) {
  return inPrivateMount(
    [&]() -> std::string {
      const std::string options = "size=" + std::to_string(bytes);
      if (::mount("zovtest", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return std::string("no tmpfs could be mounted: ") + std::strerror(errno);
      return "";
    },
    body);
}

/// Runs `body` with a file system of type `type` ("ext2", "ext4", "ramfs", ...) on
/// `folder`, as inPrivateMount does: a ramfs as it is, any other made by mkfs in an image
/// file `image` of `bytes` bytes and mounted through a loop device.
inline Outcome inPrivateFileSystem(const std::string& type, const std::string& folder, const std::string& image,
                                   std::size_t bytes, const std::function<std::string()>& body) {
  return inPrivateMount(
    [&]() -> std::string {
      if (type == "ramfs")
        return ::mount("zovtest", folder.c_str(), "ramfs", MS_NOSUID | MS_NODEV, nullptr) == 0
                 ? ""
                 : std::string("no ramfs could be mounted: ") + std::strerror(errno);
      if (::truncate(image.c_str(), 0) != 0 && errno != ENOENT)
        return "cannot empty " + image;
      const std::string make = "truncate -s " + std::to_string(bytes) + " '" + image + "' && mkfs." + type +
                               " -q -F '" + image + "' >/dev/null 2>&1";
      if (std::system(make.c_str()) != 0)
        return "no " + type + " file system could be made (mkfs." + type + ")";
      const std::string mount = "mount -o loop '" + image + "' '" + folder + "' >/dev/null 2>&1";
      if (std::system(mount.c_str()) != 0)
        return "no loop device could be mounted (mount -o loop)";
      return "";
    },
    body);
}

/// Runs `body` as a user without root's rights: as "nobody" (65534) when the tests run
/// as root, else as the user the tests run as. Files the body needs must be open to it.
inline Outcome asPlainUser(const std::function<std::string()>& body) {
  return detail::run([&]() -> std::pair<char, std::string> {
    const uid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
      return {'S', std::string("cannot become nobody: ") + std::strerror(errno)};
    return {'R', body()};
  });
}

/// Runs `body` as root without the capability `capability` (CAP_FOWNER, say: the right
/// to change files of other users), so that a test can reach what root alone may not.
/// Elsewhere the outcome says why it was skipped.
inline Outcome asRootWithout(int capability, const std::function<std::string()>& body) {
  return detail::run([&]() -> std::pair<char, std::string> {
    if (::geteuid() != 0)
      return {'S', "the tests do not run as root"};
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    const unsigned bit = 1u << (capability % 32);
    if (::syscall(SYS_capget, &header, data) != 0)
      return {'S', std::string("capget: ") + std::strerror(errno)};
    data[capability / 32].effective &= ~bit;
    data[capability / 32].permitted &= ~bit;
    data[capability / 32].inheritable &= ~bit;
    if (::syscall(SYS_capset, &header, data) != 0)
      return {'S', std::string("capset: ") + std::strerror(errno)};
    return {'R', body()};
  });
}

/// Runs `body` with a file-size limit (RLIMIT_FSIZE) of `bytes`: a write beyond it
/// raises SIGXFSZ, which ends a process that does not ignore it.
inline Outcome withFileSizeLimit(std::size_t bytes, const std::function<std::string()>& body) {
  return detail::run([&]() -> std::pair<char, std::string> {
    const struct rlimit limit = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return {'S', std::string("setrlimit: ") + std::strerror(errno)};
    return {'R', body()};
  });
}

/// The user asPlainUser runs its body as.
inline uid_t plainUser() {
  return ::geteuid() == 0 ? 65534 : ::geteuid();
}

/// Fills the file system of `folder` to the last byte with the file `folder`/filler.
inline void fillUp(const std::string& folder) {
  const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, "f", 1) > 0) {
  }
  ::close(fd);
}

} // namespace ChildProcess

#endif
