/*
 * Mirrors an ostream into a text view. No put area is ever set, so single characters reach
 * overflow and bulk writes reach xsputn. Both pass text on unless muted, gather it into line and
 * emit each completed line as a paragraph.
 */
#include "ZovLogStream.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>

ZovLogStream::ZovLogStream(std::ostream& stream, QPlainTextEdit* view, bool mute)
  : stream(&stream)
  , previousBuffer(stream.rdbuf())
  , view(view)
  , mute(mute)
  , liveUpdate(false)
{
  // previousBuffer was already captured in the initialiser; installing first would make writes
  // forward to this buffer itself.
  stream.rdbuf(this);
}

ZovLogStream::~ZovLogStream()
{
  if (!line.empty())
    appendParagraph(line);
  // Someone may have taken the stream over after us; then their buffer stays.
  if (stream->rdbuf() == this)
    stream->rdbuf(previousBuffer);
}

void ZovLogStream::setLiveUpdate(bool on)
{
  liveUpdate = on;
}

std::streambuf* ZovLogStream::getPreviousBuffer() const
{
  return previousBuffer;
}

void ZovLogStream::setPreviousBuffer(std::streambuf* buffer)
{
  previousBuffer = buffer;
}

ZovLogStream::int_type ZovLogStream::overflow(int_type c)
{
  // End of file is a signal, not a character: nothing to pass on or show.
  if (traits_type::eq_int_type(c, traits_type::eof()))
    return traits_type::not_eof(c);

  const char ch = traits_type::to_char_type(c);
  if (!mute && previousBuffer)
    previousBuffer->sputc(ch);
  if (ch == '\n') {
    appendParagraph(line);
    line.clear();
  } else {
    line += ch;
  }
  showEnd();
  // Returning c rather than eof tells the stream the write succeeded.
  return c;
}

std::streamsize ZovLogStream::xsputn(const char* s, std::streamsize n)
{
  if (n <= 0)
    return 0;
  if (!mute && previousBuffer)
    previousBuffer->sputn(s, n);
  line.append(s, static_cast<std::size_t>(n));
  std::string::size_type newline;
  // Example: with line "ab", writing "c\nd\ne" appends "abc" and "d" and leaves "e" pending.
  while ((newline = line.find('\n')) != std::string::npos) {
    appendParagraph(line.substr(0, newline));
    line.erase(0, newline + 1);
  }
  showEnd();
  return n;
}

void ZovLogStream::appendParagraph(const std::string& text)
{
  if (view)
    view->appendPlainText(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
}

void ZovLogStream::showEnd()
{
  if (!view)
    return;
  QScrollBar* bar = view->verticalScrollBar();
  bar->setValue(bar->maximum());
  if (liveUpdate)
    view->repaint();
}
