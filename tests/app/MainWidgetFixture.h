#ifndef MAIN_WIDGET_FIXTURE_H
#define MAIN_WIDGET_FIXTURE_H

#include <utility>
#include <vector>

#include <QString>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "ShellWindowFixture.h"

// The shell's window fixture with plug-in folders made up from the test plug-ins.
class MainWidgetFixture : public ShellWindowFixture
{
protected:
    void SetUp() override;

    // A new folder "plugins" with one file per pair: a copy of the built test plug-in
    // named first ("A.so" and "b.so" are the probes named A and b, "foreign.so" the
    // plug-in of another kind), or a text file when first is empty, saved as second.
    QString makePluginFolder(const std::vector<std::pair<QString, QString>>& plugins);

    template <class T> T* child(const QString& name) const { return window->findChild<T*>(name); }

    QTemporaryDir tempDir;
};

#endif
