/*
 * Records each write as its own entry, so tests can see how a stream split its text.
 */
#ifndef RECORDINGBUFFER_H
#define RECORDINGBUFFER_H

#include <streambuf>
#include <string>
#include <vector>

/// A stream buffer that keeps every write it receives, one entry per call.
class RecordingBuffer : public std::streambuf
{
public:
  std::vector<std::string> writes;

  std::string all() const
  {
    std::string text;
    for (const std::string& w : writes)
      text += w;
    return text;
  }

protected:
  int_type overflow(int_type c) override
  {
    // EOF is a flush request, not a character, so nothing is recorded; not_eof returns a non-EOF
    // value so the caller sees success.
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      writes.emplace_back(1, traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  // One entry for the whole block, which tests use to check that a block is passed on in one
  // write.
  std::streamsize xsputn(const char* s, std::streamsize n) override
  {
    writes.emplace_back(s, static_cast<std::size_t>(n));
    return n;
  }
};

#endif
