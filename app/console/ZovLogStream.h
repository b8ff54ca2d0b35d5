#ifndef ZOVLOGSTREAM_H
#define ZOVLOGSTREAM_H

#include <ostream>
#include <streambuf>
#include <string>

class QPlainTextEdit;

/// ZovLogStream is a stream buffer that takes over a std::ostream: every
/// character still goes on to the buffer it replaced (unless muted) and is
/// also collected into lines, each appended to a text view as a paragraph.
///
/// The destructor appends a pending partial line and gives the stream its
/// previous buffer back.
class ZovLogStream : public std::basic_streambuf<char>
{
public:
  /// Installs itself as stream's buffer; view is not owned.
  ZovLogStream(std::ostream& stream, QPlainTextEdit* view, bool mute);
  ~ZovLogStream() override;

  ZovLogStream(const ZovLogStream&) = delete;
  ZovLogStream& operator=(const ZovLogStream&) = delete;

  /// Repaint the view after every write instead of leaving it to the event loop.
  void setLiveUpdate(bool on);

  /// The buffer writes are passed on to.
  std::streambuf* getPreviousBuffer() const;
  /// Passes writes on to buffer from now on (when a buffer beneath this one goes).
  void setPreviousBuffer(std::streambuf* buffer);

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
  void appendParagraph(const std::string& text);
  void showEnd();

  std::ostream* stream;
  std::streambuf* previousBuffer;
  std::string line;
  QPlainTextEdit* view;
  bool mute;
  bool liveUpdate;
};

#endif
