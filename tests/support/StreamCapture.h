#ifndef ZOV_TESTS_STREAM_CAPTURE_H
#define ZOV_TESTS_STREAM_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

/// Collects what is written to a standard stream (std::cerr, std::cout, std::clog) while
/// it lives, so that tests compare messages exactly through the stream they go to.
class StreamCapture {
public:
  explicit StreamCapture(std::ostream& stream) : stream_(stream), previous_(stream.rdbuf(text_.rdbuf())) {}
  ~StreamCapture() { stream_.rdbuf(previous_); }
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;

  std::string text() const { return text_.str(); }
  void clear() { text_.str(""); }

private:
  std::ostream& stream_;
  std::ostringstream text_;
  std::streambuf* previous_;
};

#endif
