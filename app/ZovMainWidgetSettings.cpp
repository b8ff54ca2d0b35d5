// Settings kept between runs and the preferences dialog.

#include "ZovMainWidget.h"

#include "ZovExaminerViewer.h"

void ZovMainWidget::readSettings()
{
    setWindowState(windowState() | Qt::WindowMaximized);

    // Every start uses the same mouse bindings; the store only records changed ones.
    orbitBinding = Qt::LeftButton;
    orbitModifiers = Qt::NoModifier;
    zoomBinding = Qt::MiddleButton;
    zoomModifiers = Qt::NoModifier;
    panBinding = Qt::LeftButton;
    panModifiers = Qt::ShiftModifier;
    viewer->setOrbitBinding(orbitBinding, orbitModifiers);
    viewer->setZoomBinding(zoomBinding, zoomModifiers);
    viewer->setPanBinding(panBinding, panModifiers);
}

void ZovMainWidget::writeSettings()
{
}

void ZovMainWidget::preferences()
{
}

void ZovMainWidget::prefDialogAccept()
{
}

void ZovMainWidget::prefDialogClose()
{
}

void ZovMainWidget::prefSetConsoleFont()
{
}

void ZovMainWidget::prefConsoleViewToggle(QWidget* box)
{
}
