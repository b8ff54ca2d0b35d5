/*
 * Helpers for the shell tests. DragDots is a drag-enabled point set of ten points along x that
 * records each vertex write-back instead of applying it. ShellFixture starts a test runtime once
 * per suite. For each test it clears the stored settings, sends the window's warnings into a list
 * and builds a fresh main window together with its test access object. restart, activate,
 * selectRows and processEvents drive the window the way a session would, and onScreen projects
 * world points through the current camera.
 */
#include "ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <Inventor/SbViewVolume.h>
#include <Inventor/manips/SoTransformerManip.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include "shell/ShellTestRuntime.h"

DragDots::DragDots()
{
}

// Every name in pickStyles is reported as a point pick, with the two vectors appended in step.
void DragDots::getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds)
{
    for (const std::string& name : pickStyles)
    {
        names.push_back(name);
        kinds.push_back(POINT_PICK);
    }
}

void DragDots::syncDragVertexCoord3(unsigned index, const SbVec3f& position)
{
    // Records the index and position instead of moving a coordinate, so tests can read what a drag
    // sent.
    written.emplace_back(index, position);
}

SoTransformerManip* DragDots::dragManipulator() const
{
    // Null while there is no multi-drag state.
    return _multiDragData ? _multiDragData->manip : nullptr;
}

SoSeparator* DragDots::createShapeSubgraph()
{
    SoSeparator* shape = new SoSeparator;
    SoCoordinate3* coords = new SoCoordinate3;
    for (int i = 0; i < 10; ++i)
        coords->point.set1Value(i, SbVec3f(float(i), 0.0f, 0.0f));
    shape->addChild(coords);
    shape->addChild(new SoPointSet);
    // Registers the coordinate node as the target of vertex drags.
    setDragVertexCoord3(coords);
    return shape;
}

void ShellFixture::SetUpTestSuite()
{
    startShellTestRuntime("zov_shell_commands_test");
}

void ShellFixture::SetUp()
{
    // Cleared before the first window starts so it reads defaults, and cleared again in TearDown
    // so no test sees another's values.
    QSettings("Orvanta", "ZOV").clear();
    ZovMainWidget::setWarningHandler(
        [this](QWidget*, const QString& title, const QString& text) { warnings.emplace_back(title, text); });
    restart(false);
}

void ShellFixture::TearDown()
{
    // The access object is dropped before the window it was built on.
    access.reset();
    window.reset();
    ZovMainWidget::resetWarningHandler();
    QSettings("Orvanta", "ZOV").clear();
}

void ShellFixture::restart(bool close)
{
    // Closing first runs the window's close handling, which writes the settings. Without it the
    // window is simply destroyed.
    if (window && close)
        window->close();
    access.reset();
    window.reset();
    // Static so the program name stays writable and alive for as long as the window holds argv.
    // argc is 1 and argv ends with null.
    static char program[] = "zov";
    char* argv[] = {program, nullptr};
    window.reset(new ZovMainWidget(1, argv));
    access.reset(new ZovMainWidgetTestAccess(window.get()));
    processEvents();
    // The test binary has no plug-in folder beside it; that warning is not under test.
    warnings.clear();
}

void ShellFixture::activate()
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Test programs running beside this one share the X server, and a window they show
    // may take the focus from ours: the request is repeated until ours keeps it.
    QElapsedTimer clock;
    clock.start();
    do
    {
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    } while (!QTest::qWaitForWindowActive(window.get(), 200) && clock.elapsed() < 10000);
    ASSERT_TRUE(window->isActiveWindow());
}

QAction* ShellFixture::action(const QString& text) const
{
    // Returns the first action whose text matches exactly, including any "&" mnemonic. Otherwise
    // it records a non-fatal failure and returns null.
    for (QAction* candidate : window->actions())
        if (candidate->text() == text)
            return candidate;
    ADD_FAILURE() << "no action " << text.toStdString();
    return nullptr;
}

DragDots* ShellFixture::appendDots(const QString& name, const SbVec3f& translation)
{
    DragDots* dots = new DragDots;
    dots->getLocalTransform()->translation = translation;
    window->appendObject(dots, name);
    return dots;
}

void ShellFixture::selectRows(const std::vector<int>& rows)
{
    // One selection change, as a click makes it.
    QTreeWidget* tree = window->getTreeWidget();
    QItemSelection selection;
    for (int row : rows)
    {
        const QModelIndex index = tree->model()->index(row, 0);
        // Column 0 of each row; the Rows flag widens each selection to the whole row.
        selection.select(index, index);
    }
    tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    processEvents();
}

SbVec3f ShellFixture::onScreen(const SbVec3f& world) const
{
    SbVec3f screen;
    // Uses aspect ratio 1. The result is in screen coordinates from 0 to 1, with z holding the
    // depth.
    window->getCamera()->getViewVolume(1.0f).projectToScreen(world, screen);
    return screen;
}

void ShellFixture::processEvents()
{
    // Twice: a queued slot may queue another.
    QApplication::processEvents();
    QApplication::processEvents();
}
