#ifndef ZOVLOGWIDGET_H
#define ZOVLOGWIDGET_H

#include <map>
#include <ostream>
#include <string>

#include <QFont>
#include <QTabWidget>

class ZovLogStream;

/// ZovLogWidget is the console: a tab widget with one read-only text view per
/// mirrored stream. The three standard tabs show std::cout, std::clog and
/// std::cerr; plug-ins may add tabs for streams of their own.
class ZovLogWidget : public QTabWidget
{
  Q_OBJECT

public:
  explicit ZovLogWidget(QWidget* parent = nullptr);
  /// Gives every mirrored stream its own buffer back before the tabs go.
  ~ZovLogWidget() override;

  /// Mirrors stream in a new last tab titled title (name when null). A name
  /// already in use changes nothing.
  void addStream(std::ostream& stream, const std::string& name, const char* title = nullptr);
  /// Ends the mirroring of name and removes its tab; unknown names are ignored.
  void removeStream(const std::string& name);

  /// \name The standard tabs
  //@{
  void showOutStream(bool on);
  void showLogStream(bool on);
  void showErrStream(bool on);
  //@}

  /// Font of every tab, now and later.
  void setConsoleFont(const QFont& font);
  /// Live update of the current tabs; tabs added later start without it.
  void setLiveUpdate(bool on);

  /// The tab page of name, or null.
  QWidget* page(const std::string& name) const;

private:
  std::map<std::string, ZovLogStream*> streams;
  std::map<std::string, QWidget*> pages;
  QFont font;
};

#endif
