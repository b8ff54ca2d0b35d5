#ifndef MORPHLAB_PANELMESSAGESINK_H
#define MORPHLAB_PANELMESSAGESINK_H

#include <QString>

#include <functional>

/// PanelMessageSink is where the exploration panel's message boxes go: every
/// box the plug-in shows, a warning with a title or a plain box without one,
/// passes through one sink. By default the sink opens the modal box over the
/// main window; a test puts its own sink in its place, so that it reads what
/// the user would be told and no box waits for a click.
///
/// The interface is header-only, so that a test that loads the built plug-in
/// reaches it with a dynamic_cast from the plug-in's root object.
class PanelMessageSink
{
public:
  /// Takes the box's title (empty for a plain box) and its text.
  typedef std::function<void(const QString& title, const QString& text)> Sink;

  /// Sends the panel's messages to \p sink; an empty sink brings the modal boxes back.
  virtual void setMessageSink(Sink sink) = 0;

protected:
  ~PanelMessageSink() = default;
};

#endif
