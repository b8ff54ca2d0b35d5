#ifndef SHELL_TEST_RUNTIME_H
#define SHELL_TEST_RUNTIME_H

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "CoinRuntime.h"
#include "Scenelet.h"

// What every main-window test needs once per process: the Qt application, a settings
// store of this test run (never the user's, nor one that tests running at the same time
// share), Coin and the render-object node type. programName must outlive the process.
inline void startShellTestRuntime(const char* programName)
{
    static QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome.path());
    CoinRuntime::init();
    Scenelet::initClass();
}

#endif
