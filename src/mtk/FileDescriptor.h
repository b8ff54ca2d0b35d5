#ifndef MTK_FILEDESCRIPTOR_H
#define MTK_FILEDESCRIPTOR_H

#include <unistd.h>

namespace Orvanta {
namespace mtk {

/// A file descriptor, closed on every way out unless closed before.
class FileDescriptor
{
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor()
  {
    if (fd_ >= 0)
      ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }

  /// Holds `fd` from now, closing the one held before.
  void reset(int fd)
  {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = fd;
  }

  /// Closes now; false, with errno, when closing reports a failure (a network file
  /// system reports late writes here).
  bool close()
  {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

} // namespace mtk
} // namespace Orvanta

#endif
