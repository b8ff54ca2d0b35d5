// Edit mode with transform manipulators, vertex dragging and the tree-selection slot.

#include "ZovMainWidget.h"

#include <iostream>

#include <QAction>
#include <QActionGroup>
#include <QTreeWidgetItem>

#include <Inventor/SoPath.h>
#include <Inventor/manips/SoHandleBoxManip.h>
#include <Inventor/manips/SoTrackballManip.h>
#include <Inventor/manips/SoTransformerManip.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

namespace
{
// The manipulator kinds, by the checked transform action.
enum ManipulatorKind { TRACKBALL = 0, HANDLE_BOX = 1, TRANSFORMER = 2 };

// Moves the selected top-level objects under editRoot, whose first child is a shared transform,
// and puts a manipulator in place of a transform while edit mode is on. installManipulator turns
// any manipulator at the tail of manipulatorPath back into a plain transform, can reset it, and
// then installs the kind chosen by the checked Scale, Translate or Rotate command. On each
// selection change, the edit transform is folded into the local transform of each render object
// under editRoot; those objects go back to objectRoot, and the new selection moves in. The cancel
// signal reaches cancelTrans in edit mode and dragCancel in drag mode.
void setIdentity(SoTransform* transform)
{
    transform->setMatrix(SbMatrix::identity());
}

bool isManipulator(SoNode* node)
{
    return node && node->isOfType(SoTransformManip::getClassTypeId());
}
}

int ZovMainWidget::checkedManipulatorKind() const
{
    // Rotate maps to a trackball, Scale to a handle box and Translate to a transformer. With
    // nothing checked the result is -1, which installManipulator treats as no manipulator.
    const QAction* checked = transformActionGroup->checkedAction();
    if (checked == rotateAction)
        return TRACKBALL;
    if (checked == scaleAction)
        return HANDLE_BOX;
    if (checked == translateAction)
        return TRANSFORMER;
    return -1;
}

void ZovMainWidget::installManipulator(int kind, bool keep)
{
    SoNode* tail = manipulatorPath->getTail();
    // replaceManip puts a plain SoTransform where the manipulator was and carries over its current
    // values, so the manipulation done so far is kept.
    if (isManipulator(tail))
    {
        SoTransform* plain = new SoTransform;
        static_cast<SoTransformManip*>(tail)->replaceManip(manipulatorPath, plain);
    }
    // Without keep the edit transform starts over, manipulated or not.
    if (!keep && manipulatorPath->getTail()->isOfType(SoTransform::getClassTypeId()))
        setIdentity(static_cast<SoTransform*>(manipulatorPath->getTail()));

    SoTransformManip* manipulator = nullptr;
    switch (kind)
    {
    case TRACKBALL:
        manipulator = new SoTrackballManip;
        break;
    case HANDLE_BOX:
        manipulator = new SoHandleBoxManip;
        break;
    case TRANSFORMER:
        manipulator = new SoTransformerManip;
        break;
    // -1 or any unknown kind stops here, leaving the plain transform in place.
    default:
        return;
    }
    // The extra reference keeps the new manipulator alive through replaceNode. unrefNoDelete then
    // drops it without deleting, so the scene graph's reference is left holding the node.
    manipulator->ref();
    manipulator->replaceNode(manipulatorPath);
    manipulator->unrefNoDelete();
}

void ZovMainWidget::modeToggle(bool on)
{
    transformActionGroup->setEnabled(on);
    if (on)
    {
        // UniqueConnection stops repeated toggles from connecting cancelTrans more than once,
        // which would run it several times per Esc.
        connect(this, SIGNAL(cancel()), this, SLOT(cancelTrans()), Qt::UniqueConnection);
        installManipulator(checkedManipulatorKind(), true);
    }
    else
    {
        disconnect(this, SIGNAL(cancel()), this, SLOT(cancelTrans()));
        // Leaving edit mode removes the manipulator but keeps its values in the plain transform.
        installManipulator(-1, true);
    }
}

void ZovMainWidget::rotateObj()
{
    // An unchecked command removes the manipulator instead of installing one.
    installManipulator(rotateAction->isChecked() ? TRACKBALL : -1, true);
}

void ZovMainWidget::scaleObj()
{
    installManipulator(scaleAction->isChecked() ? HANDLE_BOX : -1, true);
}

void ZovMainWidget::grabObj()
{
    installManipulator(translateAction->isChecked() ? TRANSFORMER : -1, true);
}

void ZovMainWidget::cancelTrans()
{
    // Passing keep as false resets the edit transform to identity, so Esc undoes what the
    // manipulator did since the selection last changed.
    installManipulator(checkedManipulatorKind(), false);
}

void ZovMainWidget::foldEditTransform()
{
    // Child 0 is taken as the edit transform and is never moved; a manipulator in that place is
    // still an SoTransform.
    SoTransform* editTransform = static_cast<SoTransform*>(editRoot->getChild(0));
    while (editRoot->getNumChildren() > 1)
    {
        // The index is always 1 because each removal shifts the next node down; the loop ends when
        // only the transform is left.
        SoNode* node = editRoot->getChild(1);
        // Only render objects go under the edit separator; anything else just goes back.
        if (node->isOfType(Scenelet::getClassTypeId()))
            static_cast<Scenelet*>(node)->getLocalTransform()->combineRight(editTransform);
        // Adding to objectRoot before removing from editRoot keeps the node referenced, so it is
        // not deleted between the two steps.
        objectRoot->addChild(node);
        editRoot->removeChild(1);
    }
    // The reset comes after folding, so the objects are not transformed twice.
    setIdentity(editTransform);
}

void ZovMainWidget::changeSelection()
{
    rebuildPickStyleCombo();
    // Folding first sends the previous selection back to objectRoot with its edits applied.
    foldEditTransform();

    QList<QTreeWidgetItem*> items;
    QList<Scenelet*> objects;
    getSelectedObjects(&items, &objects);
    QList<Scenelet*> topLevel;
    for (int i = 0; i < items.size(); ++i)
        if (!items[i]->parent())
            topLevel.append(objects[i]);

    // The manipulator is taken off while objects move, and is put back only if something moved and
    // edit mode is on.
    installManipulator(-1, true);
    // Objects hung elsewhere (head-up display) keep their place.
    bool moved = false;
    for (Scenelet* object : topLevel)
    {
        if (objectRoot->findChild(object) < 0)
            continue;
        // This uses the same add-before-remove order as foldEditTransform.
        editRoot->addChild(object);
        objectRoot->removeChild(object);
        moved = true;
    }
    if (moved && editModeAction->isChecked())
        installManipulator(checkedManipulatorKind(), true);

    QList<Scenelet*> managed;
    getObjects(nullptr, &managed);
    // Every managed object ends any vertex drag, whether it is selected or not.
    for (Scenelet* object : managed)
        object->dragVertexDone();

    emit selectionChanged();
}

void ZovMainWidget::startVertexDragging(Scenelet* object)
{
    std::list<int> indices;
    getObjectSelection(object, &indices, nullptr, nullptr);
    if (indices.empty())
        return;

    // Refused before anything moves: the scale below and the drag read these coordinates.
    SoCoordinate3* coords = object->getDragVertexCoord3();
    if (!coords)
    {
        std::cerr << "ZovMainWidget: WARNING -- " << "the object has no drag coordinates; no drag started."
                  << std::endl;
        return;
    }
    for (int index : indices)
    {
        if (index < 0 || index >= coords->point.getNum())
        {
            std::cerr << "ZovMainWidget: WARNING -- " << "vertex " << index
                      << " is outside the drag coordinates; no drag started." << std::endl;
            return;
        }
    }

    float scale = 1.0f;
    // With one vertex, the scale is the world length that a tenth of the view covers at that
    // vertex; with several vertices it stays 1.
    if (indices.size() == 1)
        scale = getViewVolume().getWorldToScreenScale(coords->point[indices.front()], 0.1f);
    object->dragVertices(indices, scale);
    // Checking drag mode fires toggled, so dragToggle connects cancel to dragCancel.
    dragModeAction->setChecked(true);
}

void ZovMainWidget::dragToggle(bool on)
{
    if (on)
    {
        connect(this, SIGNAL(cancel()), this, SLOT(dragCancel()), Qt::UniqueConnection);
        return;
    }
    QList<Scenelet*> managed;
    getObjects(nullptr, &managed);
    for (Scenelet* object : managed)
    {
        // draggingFinished is emitted for each managed object, whether it was dragged or not.
        object->dragVertexDone();
        emit draggingFinished(object);
    }
    disconnect(this, SIGNAL(cancel()), this, SLOT(dragCancel()));
}

void ZovMainWidget::dragCancel()
{
    QList<Scenelet*> selected;
    // Only selected objects revert their drag, and drag mode stays checked until it is switched
    // off.
    getSelectedObjects(nullptr, &selected);
    for (Scenelet* object : selected)
        object->dragVertexCancel();
}
