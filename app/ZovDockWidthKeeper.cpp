#include "ZovDockWidthKeeper.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>

#include <algorithm>

ZovDockWidthKeeper::ZovDockWidthKeeper(QMainWindow* window, QDockWidget* dock)
    : QObject(window), window(window), dock(dock), wanted(-1), usable(0), widthAtPress(-1)
{
    window->installEventFilter(this);
}

void ZovDockWidthKeeper::widenTooNarrowDock()
{
    usable = std::max(usable, dock->sizeHint().width());
    if (dock->width() < usable)
        window->resizeDocks({dock}, {usable}, Qt::Horizontal);
}

bool ZovDockWidthKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window)
        return false;
    switch (event->type())
    {
    case QEvent::Resize:
        // The window's layout has placed the dock before the window hears of its new size.
        if (wanted < 0)
            wanted = dock->width();
        usable = std::max(usable, dock->sizeHint().width());
        if (dock->width() < wanted)
            window->resizeDocks({dock}, {wanted}, Qt::Horizontal);
        break;
    case QEvent::MouseButtonPress:
        widthAtPress = dock->width();
        break;
    case QEvent::MouseButtonRelease:
        // Only a drag of the dock's separator changes its width while a button is down.
        if (widthAtPress >= 0 && dock->width() != widthAtPress)
            wanted = dock->width();
        widthAtPress = -1;
        break;
    default:
        break;
    }
    return false;
}
