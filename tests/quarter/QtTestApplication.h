#ifndef QTTESTAPPLICATION_H
#define QTTESTAPPLICATION_H

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

/// The one QApplication of a test program; made on first use.
inline QApplication& qtTestApplication()
{
  static int argc = 1;
  static char name[] = "zov-test";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

/// Runs the Qt event loop until done() holds or timeoutMs passed; returns done().
template <typename Predicate>
bool processEventsUntil(Predicate done, int timeoutMs = 2000)
{
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return done();
}

#endif
