#ifndef COINRUNTIME_H
#define COINRUNTIME_H

#include <QObject>

class QTimer;

/// CoinRuntime initialises Coin once per process and runs Coin's sensor queue
/// (delay, idle and timer sensors) from the Qt event loop.
///
/// Call CoinRuntime::init() after the QApplication exists and before any node
/// is created:
/// \code
///   QApplication app(argc, argv);
///   CoinRuntime::init();
/// \endcode
class CoinRuntime : public QObject
{
  Q_OBJECT

public:
  /// Initialises SoDB, the node kits and SoInteraction and hooks the sensor
  /// queue to Qt timers. Later calls do nothing.
  static void init();

  /// True once init() has run.
  static bool isInitialized();

  /// Unhooks the sensor queue from Qt (when the application goes).
  ~CoinRuntime() override;

private:
  CoinRuntime();

  static void sensorQueueChanged(void* data);
  void rescheduleTimers();

private slots:
  void runIdle();
  void runDelayTimeout();
  void runTimers();

private:
  QTimer* idleTimer_;          ///< single shot, 0 ms: delay queue while idle
  QTimer* delayTimeoutTimer_;  ///< delay sensors must run within this time
  QTimer* timerQueueTimer_;    ///< next due timer or alarm sensor
};

#endif
