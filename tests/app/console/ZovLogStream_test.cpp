/*
 * Tests ZovLogStream, which takes over an ostream's buffer. It passes each write on unchanged to
 * the previous buffer and shows finished lines as paragraphs in a text view, holding an unfinished
 * line until more text arrives or the stream is destroyed. Destruction puts the previous buffer
 * back. In muted mode text is shown but not passed on.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "ConsoleText.h"
#include "QtTestApplication.h"
#include "RecordingBuffer.h"
#include "ZovLogStream.h"

namespace {
// Reaches the single-character write, which streams call only when their buffer is full.
class OpenLogStream : public ZovLogStream
{
public:
  using ZovLogStream::ZovLogStream;
  using ZovLogStream::overflow;
};

class ZovLogStreamTest : public ::testing::Test
{
protected:
  // Declared first because members are built in declaration order, and the text view needs an
  // application to exist.
  QApplication& application = qtTestApplication();  // before the view
  RecordingBuffer target;
  std::ostream stream{&target};
  QPlainTextEdit view;
};
}

TEST_F(ZovLogStreamTest, BlockIsPassedOnAtOnceAndSplitIntoParagraphs)
{
  {
    ZovLogStream log(stream, &view, false);
    EXPECT_EQ(stream.rdbuf(), &log);
    stream << "a\nb";
    // The block reaches the target as one entry, while the view shows only the finished "a"; "b"
    // waits and later joins with "c".
    EXPECT_EQ(target.writes, std::vector<std::string>{"a\nb"});
    EXPECT_EQ(paragraphs(&view), QStringList{"a"});
    stream << "c\n\nd\n";
    EXPECT_EQ(paragraphs(&view), (QStringList{"a", "bc", "", "d"}));
  }
  EXPECT_EQ(stream.rdbuf(), &target);
  EXPECT_EQ(paragraphs(&view), (QStringList{"a", "bc", "", "d"}));
}

TEST_F(ZovLogStreamTest, SingleCharactersAreCollectedLikeBlocks)
{
  OpenLogStream log(stream, &view, false);
  for (const char c : std::string("xy\nz"))
    EXPECT_EQ(log.overflow(c), c);
  EXPECT_EQ(target.all(), "xy\nz");
  EXPECT_EQ(paragraphs(&view), QStringList{"xy"});
}

TEST_F(ZovLogStreamTest, EndOfFileWritesNothing)
{
  {
    OpenLogStream log(stream, &view, false);
    // Called directly with EOF, overflow must still report success and write nothing.
    const auto result = log.overflow(std::char_traits<char>::eof());
    EXPECT_FALSE(std::char_traits<char>::eq_int_type(result, std::char_traits<char>::eof()));
  }
  EXPECT_TRUE(target.writes.empty());
  EXPECT_TRUE(view.toPlainText().isEmpty());
}

TEST_F(ZovLogStreamTest, PendingTextBecomesLastParagraphAndBufferIsRestored)
{
  {
    ZovLogStream log(stream, &view, false);
    stream << "done\npending";
  }
  EXPECT_EQ(paragraphs(&view), (QStringList{"done", "pending"}));
  EXPECT_EQ(stream.rdbuf(), &target);
}

TEST_F(ZovLogStreamTest, MutedStreamOnlyShows)
{
  ZovLogStream log(stream, &view, true);
  stream << "quiet\n";
  // A single character goes through the same muted path as a block.
  stream.put('!');
  EXPECT_TRUE(target.writes.empty());
  EXPECT_EQ(paragraphs(&view), QStringList{"quiet"});
}
