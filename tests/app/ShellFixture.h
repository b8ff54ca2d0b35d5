#ifndef SHELL_FIXTURE_H
#define SHELL_FIXTURE_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include <Inventor/SbLinear.h>

#include "Scenelet.h"
#include "StreamCapture.h"
#include "ZovMainWidget.h"

class QAction;
class QDialog;
class SoCoordinate3;
class SoEnvironment;
class SoTransformerManip;

// Reaches the main window's state and the cores behind the slots that ask the user.
class ZovMainWidgetTestAccess
{
public:
    explicit ZovMainWidgetTestAccess(ZovMainWidget* window) : window(window) {}

    SoSeparator* editRoot() const { return window->editRoot; }
    SoPath* manipulatorPath() const { return window->manipulatorPath; }
    SoEnvironment* environment() const { return window->environment; }
    QDialog* preferencesDialog() const { return window->preferencesDialog; }
    void startVertexDragging(Scenelet* object) { window->startVertexDragging(object); }
    QString toggleRangePick() { return window->toggleRangePick(); }
    void setCamView(SoType type) { window->setCamView(type); }
    void switchMultisampling(bool sampleBuffers) { window->switchMultisampling(sampleBuffers); }
    void applyBackgroundColor(const QColor& color) { window->applyBackgroundColor(color); }
    void applyConsoleFont(const QFont& font) { window->applyConsoleFont(font); }
    static QString aboutText(int year) { return ZovMainWidget::aboutText(year); }
    bool consoleLiveUpdate() const { return window->consoleLiveUpdate; }
    std::pair<int, int> contextBinding() const { return {window->contextBinding, window->contextModifiers}; }

private:
    ZovMainWidget* window;
};

// A render object of ten points on the x axis (x = 0 .. 9) whose vertices can be dragged;
// it records what dragging writes back. It offers the pick styles in pickStyles, none at
// first, so that selecting it leaves the pick-style combo (and with it edit and drag
// mode) alone.
class DragDots : public Scenelet
{
public:
    DragDots();

    bool hasStyle(drawStyleT style) override { return style == POINTS; }
    void getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds) override;
    SoSeparator* createSoPickShape(const std::string&) override { return nullptr; }
    SoShapeKit* createSoSelection(const std::string&, const std::list<int>&) override { return nullptr; }
    void updateSoAppearance(AppearanceT) override {}
    bool hasVertexDrag() override { return true; }
    void syncDragVertexCoord3(unsigned index, const SbVec3f& position) override;

    // The running multi-vertex drag's manipulator; null without one.
    SoTransformerManip* dragManipulator() const;
    // Drops the coordinates the drags work on.
    void forgetDragCoordinates() { setDragVertexCoord3(nullptr); }

    std::vector<std::string> pickStyles;
    std::vector<std::pair<unsigned, SbVec3f>> written;

protected:
    SoSeparator* createShapeSubgraph() override;
};

// A main window built as the program builds it, on a settings store of its own that
// starts empty, with warnings recorded instead of shown.
class ShellFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new main window; the previous one is closed (its settings written) first when close.
    void restart(bool close);
    // Shows the window and makes it the active window, so that its shortcuts work.
    void activate();
    QAction* action(const QString& text) const;
    // Appends a new DragDots object (the whole set of rows lives in the window).
    DragDots* appendDots(const QString& name, const SbVec3f& translation = SbVec3f(0, 0, 0));
    // Selects exactly these tree rows and lets the queued selection slot run.
    void selectRows(const std::vector<int>& rows);
    static void processEvents();
    // Where the current camera shows a world point: x and y across the view from 0 to 1,
    // z its depth from the near (0) to the far plane (1).
    SbVec3f onScreen(const SbVec3f& world) const;

    std::unique_ptr<ZovMainWidget> window;
    std::unique_ptr<ZovMainWidgetTestAccess> access;
    std::vector<std::pair<QString, QString>> warnings;
};

#endif
