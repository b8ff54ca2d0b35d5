#ifndef MAIN_WIDGET_FIXTURE_H
#define MAIN_WIDGET_FIXTURE_H

#include <memory>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ZovMainWidget.h"

// A main window built as the program builds it, with warnings recorded instead of
// shown, and plug-in folders made up from the test plug-ins.
class MainWidgetFixture : public ::testing::Test
{
protected:
    typedef std::pair<QString, QString> Warning; // title, text

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new folder "plugins" with one file per pair: a copy of the built test plug-in
    // named first ("A.so" and "b.so" are the probes named A and b, "foreign.so" the
    // plug-in of another kind), or a text file when first is empty, saved as second.
    QString makePluginFolder(const std::vector<std::pair<QString, QString>>& plugins);

    template <class T> T* child(const QString& name) const { return window->findChild<T*>(name); }

    std::unique_ptr<ZovMainWidget> window;
    std::vector<Warning> warnings;
    QTemporaryDir tempDir;
};

#endif
