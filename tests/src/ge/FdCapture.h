#ifndef ZOV_TESTS_FDCAPTURE_H
#define ZOV_TESTS_FDCAPTURE_H

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

/// Redirects a file descriptor of the C runtime (2 for stderr) into a temporary
/// file for the lifetime of the object; text() gives what was written so far.
class FdCapture
{
public:
  explicit FdCapture(int fd) : fd_(fd)
  {
    std::fflush(nullptr);
    char pattern[] = "/tmp/zov-fdcapture-XXXXXX";
    const int file = mkstemp(pattern);
    path_ = pattern;
    saved_ = dup(fd_);
    dup2(file, fd_);
    close(file);
  }

  ~FdCapture()
  {
    restore();
    std::remove(path_.c_str());
  }

  std::string text()
  {
    restore();
    std::ifstream in(path_);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }

private:
  void restore()
  {
    if (saved_ < 0)
      return;
    std::fflush(nullptr);
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
  }

  int fd_;
  int saved_ = -1;
  std::string path_;
};

#endif
