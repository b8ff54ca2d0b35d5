/*
 * Keeps one ZovLogStream and one tab page per name in two maps that are filled and emptied
 * together. addStream builds a scroll area around a read-only text view that the new buffer writes
 * into. The stored font also reaches tabs added later.
 */
#include "ZovLogWidget.h"

#include <iostream>

#include <QPlainTextEdit>
#include <QScrollArea>

#include "ZovLogStream.h"
#include "ZovNames.h"

ZovLogWidget::ZovLogWidget(QWidget* parent)
  : QTabWidget(parent)
  , font(QStringLiteral("Courier"), 8, 50, false)
{
}

ZovLogWidget::~ZovLogWidget()
{
  // removeStream hands buffers stacked on the same stream over, so any order works.
  while (!streams.empty())
    removeStream(streams.begin()->first);
}

void ZovLogWidget::addStream(std::ostream& stream, const std::string& name, const char* title)
{
  if (streams.count(name))
    return;

  auto* area = new QScrollArea;
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setFont(font);
  auto* view = new QPlainTextEdit;
  view->setReadOnly(true);
  area->setWidget(view);
  addTab(area, QString::fromLatin1(title ? title : name.c_str()));

  streams[name] = new ZovLogStream(stream, view, false);
  // addTab appends, so the last page is the scroll area just added.
  pages[name] = widget(count() - 1);
}

void ZovLogWidget::removeStream(const std::string& name)
{
  const auto stream = streams.find(name);
  const auto page = pages.find(name);
  if (stream == streams.end() || page == pages.end())
    return;

  // A buffer mirroring the same stream on top of this one must not be left
  // passing its text on to a deleted buffer.
  for (auto& other : streams)
    if (other.second->getPreviousBuffer() == stream->second)
      other.second->setPreviousBuffer(stream->second->getPreviousBuffer());

  // The buffer goes first because its destructor may still append a pending line to the text view
  // the page owns.
  delete stream->second;
  const int index = indexOf(page->second);
  if (index >= 0)
    removeTab(index);
  // removeTab only detaches the page; deleting it frees the scroll area and its text view.
  delete page->second;
  streams.erase(stream);
  pages.erase(page);
}

void ZovLogWidget::showOutStream(bool on)
{
  if (on)
    addStream(std::cout, OUT_STREAM_NAME, "Messages (cout)");
  else
    removeStream(OUT_STREAM_NAME);
}

void ZovLogWidget::showLogStream(bool on)
{
  if (on)
    addStream(std::clog, LOG_STREAM_NAME, "Log (clog)");
  else
    removeStream(LOG_STREAM_NAME);
}

void ZovLogWidget::showErrStream(bool on)
{
  if (on)
    addStream(std::cerr, ERR_STREAM_NAME, "Errors (cerr)");
  else
    removeStream(ERR_STREAM_NAME);
}

void ZovLogWidget::setConsoleFont(const QFont& newFont)
{
  font = newFont;
  for (auto& page : pages)
    page.second->setFont(font);
}

void ZovLogWidget::setLiveUpdate(bool on)
{
  for (auto& stream : streams)
    stream.second->setLiveUpdate(on);
}

QWidget* ZovLogWidget::page(const std::string& name) const
{
  const auto found = pages.find(name);
  return found == pages.end() ? nullptr : found->second;
}
