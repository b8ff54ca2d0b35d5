#ifndef ZOV_DOCK_WIDTH_KEEPER_H
#define ZOV_DOCK_WIDTH_KEEPER_H

#include <QObject>

class QDockWidget;
class QMainWindow;

/// ZovDockWidthKeeper is a watcher that keeps a side dock of a main window at a
/// width the user can work with. A window made narrow squeezes the dock; when the
/// window widens again, the dock returns to the width it had at the first layout
/// or, once the user has dragged its separator, to the width dragged to, as far
/// as the central widget leaves room.
class ZovDockWidthKeeper : public QObject
{
public:
    /// Watches \p dock of \p window; the keeper is a child of the window.
    ZovDockWidthKeeper(QMainWindow* window, QDockWidget* dock);

    /// Widens a dock that is narrower than the widest size hint it had while the
    /// window was laid out, so that the layout saved now does not start the next
    /// run with a dock too narrow to use (its pages may be gone by then).
    void widenTooNarrowDock();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow* window;
    QDockWidget* dock;
    // The width the dock returns to; -1 before the window's first layout.
    int wanted;
    // The widest size hint of the dock seen at a layout of the window.
    int usable;
    // The dock's width when a mouse button went down on the window; -1 while none is down.
    int widthAtPress;
};

#endif
