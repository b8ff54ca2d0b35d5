/*
 * Tests ZovLogWidget, whose tabs each show what one stream writes and pass the text on. SetUp
 * points cout, clog and cerr at recording buffers before it creates the console, so each tab
 * captures a recording buffer; TearDown deletes the console before it puts the original buffers
 * back. The tests check the tab titles, pending text being flushed on removal, buffers being
 * restored on removal or destruction, ignored duplicate names, font handling and live repainting.
 */
#include <gtest/gtest.h>

#include <iostream>

#include <QPlainTextEdit>
#include <QPointer>

#include "ConsoleText.h"
#include "QtTestApplication.h"
#include "RecordingBuffer.h"
#include "ZovLogWidget.h"

namespace {
// The standard streams write into recording buffers while a test runs.
class ZovLogWidgetTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    qtTestApplication();
    // Must come before the console is created, so the console wraps the recording buffers and not
    // the real output.
    originalOut = std::cout.rdbuf(&out);
    originalLog = std::clog.rdbuf(&log);
    originalErr = std::cerr.rdbuf(&err);
    console = new ZovLogWidget;
  }
  void TearDown() override
  {
    // The console is deleted first so it puts back the recording buffers, which are then replaced
    // by the originals; in the other order std::cout would end up on a buffer that is destroyed
    // with the fixture.
    delete console;
    std::cout.rdbuf(originalOut);
    std::clog.rdbuf(originalLog);
    std::cerr.rdbuf(originalErr);
  }

  QPlainTextEdit* viewOf(const std::string& name) const
  {
    // The page is found by stream name; returns null when no tab has that name.
    QWidget* page = console->page(name);
    return page ? page->findChild<QPlainTextEdit*>() : nullptr;
  }

  RecordingBuffer out, log, err;
  std::streambuf* originalOut = nullptr;
  std::streambuf* originalLog = nullptr;
  std::streambuf* originalErr = nullptr;
  ZovLogWidget* console = nullptr;
};
}

TEST_F(ZovLogWidgetTest, StandardTabsMirrorTheirStreams)
{
  console->showOutStream(true);
  console->showLogStream(true);
  console->showErrStream(true);
  // The show calls add tabs in the order they are made.
  ASSERT_EQ(console->count(), 3);
  EXPECT_EQ(console->tabText(0), "Messages (cout)");
  EXPECT_EQ(console->tabText(1), "Log (clog)");
  EXPECT_EQ(console->tabText(2), "Errors (cerr)");

  std::cout << "a\nb";
  std::clog << "logged\n";
  std::cerr << "failed\n";
  // As with ZovLogStream, only finished lines are shown; "b" is still pending.
  EXPECT_EQ(paragraphs(viewOf("zovOutStream")), QStringList{"a"});
  EXPECT_EQ(paragraphs(viewOf("zovLogStream")), QStringList{"logged"});
  EXPECT_EQ(paragraphs(viewOf("zovErrStream")), QStringList{"failed"});
  EXPECT_EQ(out.writes, std::vector<std::string>{"a\nb"});
  EXPECT_EQ(log.all(), "logged\n");
  EXPECT_EQ(err.all(), "failed\n");
}

TEST_F(ZovLogWidgetTest, RemovingFlushesPendingTextAndRestoresTheBuffer)
{
  console->showOutStream(true);
  QPlainTextEdit* view = viewOf("zovOutStream");
  // QPointer becomes null once the view is deleted, which shows that removing the tab deletes its
  // page.
  QPointer<QPlainTextEdit> watch(view);
  std::cout << "a\nb";
  EXPECT_EQ(view->toPlainText(), "a");

  // The page goes with its tab; catch the view's last text on its way out.
  QString flushed;
  // Removing the tab flushes the pending "b" into the view just before the page is deleted; the
  // lambda records the text at that moment.
  QObject::connect(view, &QPlainTextEdit::textChanged, [&] { flushed = view->toPlainText(); });
  console->showOutStream(false);
  EXPECT_EQ(flushed, "a\nb");
  EXPECT_EQ(console->count(), 0);
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(std::cout.rdbuf(), &out);

  std::cout << "later\n";
  // After removal, cout writes go straight to the recording buffer, which also holds the text
  // passed on earlier.
  EXPECT_EQ(out.all(), "a\nblater\n");
}

TEST_F(ZovLogWidgetTest, DestructionRestoresEveryStream)
{
  console->showOutStream(true);
  console->showLogStream(true);
  console->showErrStream(true);
  delete console;
  console = nullptr;
  EXPECT_EQ(std::cout.rdbuf(), &out);
  EXPECT_EQ(std::clog.rdbuf(), &log);
  EXPECT_EQ(std::cerr.rdbuf(), &err);
}

TEST_F(ZovLogWidgetTest, UsedNamesAndUnknownNamesChangeNothing)
{
  RecordingBuffer other;
  std::ostream otherStream(&other);
  console->addStream(std::cout, "shared", "First");
  // A name that is already used makes the call do nothing, and this stream keeps its own buffer.
  console->addStream(otherStream, "shared", "Second");
  EXPECT_EQ(console->count(), 1);
  EXPECT_EQ(console->tabText(0), "First");
  EXPECT_EQ(otherStream.rdbuf(), &other);

  console->removeStream("absent");
  EXPECT_EQ(console->count(), 1);
}

TEST_F(ZovLogWidgetTest, NullTitleUsesTheName)
{
  RecordingBuffer own;
  std::ostream ownStream(&own);
  console->addStream(ownStream, "pluginStream", nullptr);
  EXPECT_EQ(console->tabText(0), "pluginStream");
  ownStream << "x\n";
  EXPECT_EQ(paragraphs(viewOf("pluginStream")), QStringList{"x"});
  console->removeStream("pluginStream");
  EXPECT_EQ(ownStream.rdbuf(), &own);
}

// Two tabs on one stream: removing the lower one first must not leave the
// upper one passing text on to a deleted buffer.
TEST_F(ZovLogWidgetTest, TwoTabsOnOneStreamUnwindInAnyOrder)
{
  // The second tab wraps the buffer the first one installed, so removing "first" while "second"
  // still forwards to it must keep the text flowing to out.
  console->addStream(std::cout, "first", "First");
  console->addStream(std::cout, "second", "Second");
  console->removeStream("first");
  std::cout << "both\n";
  EXPECT_EQ(out.all(), "both\n");
  EXPECT_EQ(paragraphs(viewOf("second")), QStringList{"both"});
  console->removeStream("second");
  EXPECT_EQ(std::cout.rdbuf(), &out);
}

TEST_F(ZovLogWidgetTest, FontAppliesToExistingAndLaterTabs)
{
  console->showOutStream(true);
  EXPECT_EQ(viewOf("zovOutStream")->font().family(), "Courier");
  EXPECT_EQ(viewOf("zovOutStream")->font().pointSize(), 8);

  // Family, point size, weight and italic; the weight is not checked below.
  const QFont chosen(QStringLiteral("Monospace"), 11, QFont::Bold, true);
  console->setConsoleFont(chosen);
  console->showErrStream(true);
  for (const char* name : {"zovOutStream", "zovErrStream"}) {
    const QFont font = viewOf(name)->font();
    EXPECT_EQ(font.family(), "Monospace") << name;
    EXPECT_EQ(font.pointSize(), 11) << name;
    EXPECT_TRUE(font.italic()) << name;
  }
}

TEST_F(ZovLogWidgetTest, LiveUpdateRepaintsOnlyTabsPresentWhenSwitchedOn)
{
  console->showOutStream(true);
  console->setLiveUpdate(true);
  console->showErrStream(true);
  console->show();
  QCoreApplication::processEvents();

  // Counts paint events on a viewport and returns false so painting still happens.
  struct PaintCounter : QObject
  {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
      if (event->type() == QEvent::Paint)
        ++paints;
      return false;
    }
  };
  PaintCounter outPaints, errPaints;
  console->setCurrentIndex(0);
  QCoreApplication::processEvents();
  // Installed after the events are processed, so paints still pending from showing the window are
  // not counted; no events are processed after the write either, so only an immediate repaint is
  // counted.
  viewOf("zovOutStream")->viewport()->installEventFilter(&outPaints);
  std::cout << "now\n";
  EXPECT_GT(outPaints.paints, 0);

  console->setCurrentIndex(1);
  QCoreApplication::processEvents();
  viewOf("zovErrStream")->viewport()->installEventFilter(&errPaints);
  std::cerr << "later\n";
  // The err tab was added after live update was switched on, so its writes cause no immediate
  // repaint.
  EXPECT_EQ(errPaints.paints, 0);
}
