#include "CoinRuntime.h"

#include <QCoreApplication>
#include <QTimer>

#include <Inventor/SbTime.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/sensors/SoSensorManager.h>

namespace {
CoinRuntime* theRuntime = nullptr;

// Milliseconds from now until time, clamped to what QTimer accepts.
int millisecondsUntil(const SbTime& time)
{
  const double ms = (time - SbTime::getTimeOfDay()).getValue() * 1000.0;
  if (ms <= 0.0)
    return 0;
  return ms > 2.0e9 ? 2000000000 : static_cast<int>(ms);
}
}

void CoinRuntime::init()
{
  if (theRuntime)
    return;
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  theRuntime = new CoinRuntime;
  // The runtime lives as long as the application; without one it lives forever.
  if (QCoreApplication::instance())
    theRuntime->setParent(QCoreApplication::instance());
  SoDB::getSensorManager()->setChangedCallback(&CoinRuntime::sensorQueueChanged, theRuntime);
  theRuntime->rescheduleTimers();
}

bool CoinRuntime::isInitialized()
{
  return theRuntime != nullptr;
}

CoinRuntime::CoinRuntime()
  : idleTimer_(new QTimer(this))
  , delayTimeoutTimer_(new QTimer(this))
  , timerQueueTimer_(new QTimer(this))
{
  idleTimer_->setSingleShot(true);
  delayTimeoutTimer_->setSingleShot(true);
  timerQueueTimer_->setSingleShot(true);
  connect(idleTimer_, &QTimer::timeout, this, &CoinRuntime::runIdle);
  connect(delayTimeoutTimer_, &QTimer::timeout, this, &CoinRuntime::runDelayTimeout);
  connect(timerQueueTimer_, &QTimer::timeout, this, &CoinRuntime::runTimers);
}

CoinRuntime::~CoinRuntime()
{
  if (theRuntime == this) {
    SoDB::getSensorManager()->setChangedCallback(nullptr, nullptr);
    theRuntime = nullptr;
  }
}

void CoinRuntime::sensorQueueChanged(void* data)
{
  static_cast<CoinRuntime*>(data)->rescheduleTimers();
}

// Coin calls this whenever a sensor is scheduled or unscheduled; the timers are
// set so that delay sensors run when Qt is idle (or at the latest after the
// delay-sensor timeout) and timer sensors run when they are due.
void CoinRuntime::rescheduleTimers()
{
  SoSensorManager* sensors = SoDB::getSensorManager();

  SbTime due;
  if (sensors->isTimerSensorPending(due))
    timerQueueTimer_->start(millisecondsUntil(due));
  else
    timerQueueTimer_->stop();

  if (sensors->isDelaySensorPending()) {
    if (!idleTimer_->isActive())
      idleTimer_->start(0);
    if (!delayTimeoutTimer_->isActive()) {
      const double timeout = SoDB::getDelaySensorTimeout().getValue() * 1000.0;
      delayTimeoutTimer_->start(timeout > 0.0 ? static_cast<int>(timeout) : 0);
    }
  } else {
    idleTimer_->stop();
    delayTimeoutTimer_->stop();
  }
}

void CoinRuntime::runIdle()
{
  SoDB::getSensorManager()->processTimerQueue();
  SoDB::getSensorManager()->processDelayQueue(TRUE);
  rescheduleTimers();
}

void CoinRuntime::runDelayTimeout()
{
  SoDB::getSensorManager()->processTimerQueue();
  SoDB::getSensorManager()->processDelayQueue(FALSE);
  rescheduleTimers();
}

void CoinRuntime::runTimers()
{
  SoDB::getSensorManager()->processTimerQueue();
  rescheduleTimers();
}
