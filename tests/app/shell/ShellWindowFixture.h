#ifndef SHELL_WINDOW_FIXTURE_H
#define SHELL_WINDOW_FIXTURE_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "StreamCapture.h"
#include "UnitSquare.h"
#include "ZovMainWidget.h"

// Runs the main window's command-line step on a window that already has handlers.
class ZovCommandLineTestAccess
{
public:
    static void open(ZovMainWidget& window, const QStringList& arguments);
};

// A main window as the program builds it, without plug-ins, with warning boxes recorded
// instead of shown.
class ShellWindowFixture : public ::testing::Test
{
protected:
    typedef std::pair<QString, QString> Warning; // title, text

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new square appended to the tree under name.
    UnitSquare* addSquare(const QString& name);
    // Makes exactly these objects selected in the tree and lets the queued slots run.
    void selectOnly(const std::vector<Scenelet*>& objects);
    // Runs the queued connections (tree selection, pick-style changes).
    static void settle();

    std::unique_ptr<ZovMainWidget> window;
    std::vector<Warning> warnings;
};

#endif
