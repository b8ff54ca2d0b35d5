// Edit mode with transform manipulators, vertex dragging and the tree-selection slot.

#include "ZovMainWidget.h"

void ZovMainWidget::scaleObj()
{
}

void ZovMainWidget::grabObj()
{
}

void ZovMainWidget::rotateObj()
{
}

void ZovMainWidget::cancelTrans()
{
}

void ZovMainWidget::modeToggle(bool on)
{
}

void ZovMainWidget::dragToggle(bool on)
{
}

void ZovMainWidget::dragCancel()
{
}

void ZovMainWidget::changeSelection()
{
    rebuildPickStyleCombo();
    emit selectionChanged();
}
