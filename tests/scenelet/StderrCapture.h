/*
 * Redirects std::cerr into a private string stream from construction until destruction, then
 * restores the earlier buffer; copying is deleted so exactly one object restores it.
 */
#ifndef ZOV_TESTS_STDERR_CAPTURE_H
#define ZOV_TESTS_STDERR_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

/// Collects what is written to std::cerr while it lives.
class StderrCapture {
public:
  StderrCapture() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~StderrCapture() { std::cerr.rdbuf(previous_); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::string text() const { return text_.str(); }
  void clear() { text_.str(""); }

private:
  std::ostringstream text_;
  std::streambuf* previous_;
};

#endif
