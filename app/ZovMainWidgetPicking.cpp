// Picking in the viewer, the pick-style combo and the per-object selections.

#include "ZovMainWidget.h"

#include <algorithm>
#include <iostream>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/details/SoFaceDetail.h>
#include <Inventor/details/SoLineDetail.h>
#include <Inventor/details/SoPointDetail.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoPickStyle.h>

#include "ZovExaminerViewer.h"
#include "ZovNames.h"
#include "ZovSelectionLists.h"
#include "ZovSelectionRecord.h"

namespace
{
// Plug-ins may take picks through queued connections.
const int pickRecordMetaType = qRegisterMetaType<ZovPickRecord>("ZovPickRecord");

// Passed to selectionRecord as the text added to its cast-failure message.
const char* const SKIP_SELECTION = "Skipping selection event processing.";

// Position on the centred square of a w x h viewer; position in Coin's pixel coordinates
// (origin bottom left).
SbVec2f normalizedPosition(const SbVec2s& position, int w, int h)
{
    // Uses the shorter side. In an 800 x 600 viewer the side is 600 and the x offset 100, so pixel
    // (400, 300) maps to (0.5, 0.5).
    const float side = static_cast<float>(std::min(w, h));
    if (side <= 0.0f)
        return SbVec2f(0.0f, 0.0f);
    return SbVec2f((position[0] - (w - side) * 0.5f) / side, (position[1] - (h - side) * 0.5f) / side);
}

// The deepest render object on the path. Scenelets carry their type's name as node
// name; other nodes may carry it too, so the type decides.
Scenelet* sceneletOnPath(const SoPath* path)
{
    // Walks from the tail, so the innermost Scenelet on the path wins.
    const SoType type = Scenelet::getClassTypeId();
    for (int i = path->getLength() - 1; i >= 0; --i)
    {
        SoNode* node = path->getNode(i);
        if (node->getName() == type.getName() && node->isOfType(type))
            return static_cast<Scenelet*>(node);
    }
    return nullptr;
}

// The index a detail of the expected kind names, or -1 after the detail-kind error.
int pickedIndex(const SoDetail* detail, Scenelet::pickStyleT kind)
{
    switch (kind)
    {
    case Scenelet::POINT_PICK:
        if (detail && detail->isOfType(SoPointDetail::getClassTypeId()))
            return static_cast<const SoPointDetail*>(detail)->getCoordinateIndex();
        break;
    case Scenelet::LINE_PICK:
        if (detail && detail->isOfType(SoLineDetail::getClassTypeId()))
            return static_cast<const SoLineDetail*>(detail)->getLineIndex();
        break;
    case Scenelet::FACE_PICK:
        if (detail && detail->isOfType(SoFaceDetail::getClassTypeId()))
            return static_cast<const SoFaceDetail*>(detail)->getFaceIndex();
        break;
    }
    static const char* const kindNames[] = {"point", "line", "face"};
    std::cerr << "ZovMainWidget: ERROR -- Picked object does not "
              << "correspond to " << kindNames[kind] << " pick style. Check your pick shape "
              << "creation method." << std::endl;
    return -1;
}

bool picksWholeObjects(const std::string& pickStyle)
{
    // The styles in which whole objects, not their elements, take picks; togglePickStyle makes
    // objects pickable only in these.
    return pickStyle == PICK_STYLE_OBJECT || pickStyle == PICK_STYLE_DRAG || pickStyle == PICK_STYLE_RAY;
}
}

// --- Mouse events and picks ---------------------------------------------------------------

bool ZovMainWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Emitted for every mouse move on any watched object, before any other filtering.
    if (event->type() == QEvent::MouseMove)
        emit MouseMove();

    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool move = event->type() == QEvent::MouseMove;
    // Only mouse events are looked at more closely.
    QMouseEvent* mouse = press || move ? static_cast<QMouseEvent*>(event) : nullptr;

    // A right press in the tree pops up the tree menu and is consumed even without a menu, so the
    // tree's own right-click handling never runs.
    if (watched == treeWidget->viewport())
    {
        if (press && mouse->button() == Qt::RightButton)
        {
            if (treeContextMenu)
                treeContextMenu->popup(mouse->globalPos());
            return true;
        }
    }
    else if (watched == viewer && mouse)
    {
        if (press)
        {
            // Buttons and modifiers must equal the stored binding exactly; a superset does not
            // open the menu.
            if (static_cast<int>(mouse->buttons()) == contextBinding &&
                static_cast<int>(mouse->modifiers()) == contextModifiers)
            {
                if (viewerContextMenu)
                    viewerContextMenu->popup(mouse->globalPos());
                return true;
            }
            if (mouse->button() == Qt::LeftButton)
            {
                // In range-pick mode a press only records the position, and picks then follow the
                // drag.
                if (viewer->isRangePick())
                {
                    mouseX = mouse->x();
                    mouseY = mouse->y();
                }
                else
                {
                    pickOnPress(event);
                }
            }
            // Presses still go on to the viewer.
            return false;
        }
        // A move with the left button held picks on every event in range-pick mode.
        if ((mouse->buttons() & Qt::LeftButton) && viewer->isRangePick())
        {
            pickAt(mouse->x(), mouse->y(), static_cast<int>(mouse->modifiers()));
            return false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Picks on a left press, then runs QMainWindow::event but restores the event's earlier accepted
// flag. Returns whether that handling took the event.
bool ZovMainWidget::pickOnPress(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
    {
        QMouseEvent* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            pickAt(mouse->x(), mouse->y(), static_cast<int>(mouse->modifiers()));
    }
    // The window's own handling must not decide whether the viewer takes the press.
    const bool accepted = event->isAccepted();
    const bool handled = QMainWindow::event(event);
    event->setAccepted(accepted);
    return handled;
}

void ZovMainWidget::pickAt(int x, int y, int modifiers)
{
    const int h = viewer->height();
    // Qt counts y from the top and Coin from the bottom; y = 10 in a viewer 600 high becomes 590.
    const SbVec2s position(static_cast<short>(x), static_cast<short>(h - y));
    SoRayPickAction action{SbViewportRegion(static_cast<short>(viewer->width()), static_cast<short>(h))};
    action.setPoint(position);
    // Only the nearest hit is wanted.
    action.setPickAll(FALSE);
    action.apply(viewer->getSceneGraph());
    processPick(action.getPickedPoint(), position, modifiers);
}

void ZovMainWidget::processPick(const SoPickedPoint* pickedPoint, const SbVec2s& position, int modifiers)
{
    // With an empty combo, picks are ignored and no record is made.
    if (pickStyleCombo->count() == 0)
        return;

    const SbVec2f normalized = normalizedPosition(position, viewer->width(), viewer->height());
    SbVec3f rayNear(0.0f, 0.0f, 0.0f), rayFar(0.0f, 0.0f, 0.0f);
    // Without a camera, both ray ends stay at the origin.
    if (SoCamera* camera = getCamera())
        camera->getViewVolume().projectPointToLine(normalized, rayNear, rayFar);

    Scenelet* object = pickedPoint ? sceneletOnPath(pickedPoint->getPath()) : nullptr;
    // A miss, or a hit on no Scenelet, still replaces the last record and is announced, with no
    // object and every index -1.
    if (!object)
    {
        setLastPickRecord(new ZovPickRecord(nullptr, ZovPickRecord::NO_PICK_TYPE, "", modifiers, -1, -1, -1,
                                            rayNear, rayFar, normalized));
        announceLastPick();
        return;
    }

    QTreeWidgetItem* item = findItem(object);
    // Without a row, the object and ray styles are not taken as shell modes, and the pick falls
    // through to the element lookup below.
    if (!item)
        std::cerr << "ZovMainWidget: WARNING -- " << "tree item not found. An object "
                  << "not managed by zov was picked." << std::endl;

    const std::string style = getCurrentPickStyle();
    // Captures by reference and runs only for a hit, since an empty pick returned above.
    auto hitRecord = [&](int pickType, int faceIndex, int lineIndex, int vertexIndex) {
        return new ZovPickRecord(object, pickType, style, modifiers, faceIndex, lineIndex, vertexIndex,
                                 pickedPoint->getPoint(), pickedPoint->getObjectPoint(), rayNear, rayFar,
                                 normalized);
    };

    // Shell modes pick the whole object.
    const bool objectMode = style == PICK_STYLE_OBJECT && item;
    const bool rayMode = style == PICK_STYLE_RAY && item;
    // Drag records without needing a row and is not announced. Only ray picks are announced, and
    // only object picks change the current row.
    if (objectMode || rayMode || style == PICK_STYLE_DRAG)
    {
        setLastPickRecord(hitRecord(ZovPickRecord::NO_PICK_TYPE, -1, -1, -1));
        if (objectMode)
            treeWidget->setCurrentItem(item);
        if (rayMode)
            announceLastPick();
        return;
    }

    std::vector<std::string> names;
    std::vector<Scenelet::pickStyleT> kinds;
    object->getPickStyles(names, kinds);
    // The style must be one the object offers, and its position in names picks the kind. With
    // names {"a","b"}, kinds {FACE_PICK, POINT_PICK} and style "b", the kind is POINT_PICK.
    const auto name = std::find(names.begin(), names.end(), style);
    const size_t offered = name - names.begin();
    if (name == names.end() || offered >= kinds.size())
        return;
    const Scenelet::pickStyleT kind = kinds[offered];
    // Other kinds are dropped without a record.
    if (kind != Scenelet::POINT_PICK && kind != Scenelet::LINE_PICK && kind != Scenelet::FACE_PICK)
        return;
    // A detail of the wrong kind logs an error and drops the pick, keeping the previous record.
    const int index = pickedIndex(pickedPoint->getDetail(), kind);
    if (index < 0)
        return;
    // Only the index of the picked kind is set; the other two stay -1.
    setLastPickRecord(hitRecord(kind, kind == Scenelet::FACE_PICK ? index : -1,
                                kind == Scenelet::LINE_PICK ? index : -1, kind == Scenelet::POINT_PICK ? index : -1));
    announceLastPick();
}

void ZovMainWidget::announceLastPick()
{
    // A copy: a receiver may pick again, which replaces the kept record.
    const ZovPickRecord record = *lastPickRecord;
    emit picked(record);
}

void ZovMainWidget::setLastPickRecord(ZovPickRecord* record)
{
    // The record is owned here, and the previous one is deleted on every replacement.
    delete lastPickRecord;
    lastPickRecord = record;
}

const ZovPickRecord* ZovMainWidget::getLastPickRecord() const
{
    // Null until the first pick, and valid only until the next pick replaces it.
    return lastPickRecord;
}

// --- Selections ---------------------------------------------------------------------------

ZovSelectionRecord* ZovMainWidget::selectionRecord(Scenelet* object, const char* skipped)
{
    // Creates an empty record on first use, so asking for one also adds an entry.
    auto entry = selectionRecords.find(object);
    if (entry == selectionRecords.end())
    {
        ZovSelectionRecord* record = new ZovSelectionRecord(object);
        selectionRecords[object] = record;
        return record;
    }
    // A failed cast logs the caller's text and returns null.
    ZovSelectionRecord* record = dynamic_cast<ZovSelectionRecord*>(entry->second);
    if (!record)
        std::cerr << "Could not cast selection record. " << skipped << std::endl;
    return record;
}

void ZovMainWidget::select(const ZovPickRecord& record)
{
    // Only picks with Shift or Control on an object change selections.
    if (!(record.modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) || !record.object)
        return;
    // A Shift-pick leaves exactly the picked element selected.
    selectNone();
    // selectNone has cleared only the current style's lists of the rows selected in the tree; the
    // picked object's list is edited next.
    ZovSelectionRecord* selection = selectionRecord(record.object, SKIP_SELECTION);
    if (!selection)
        return;
    int index = -1;
    // forPick picks the list that matches the record and sets index to the picked element. Null
    // means there is no element list, and only the signal follows.
    if (std::list<int>* list = ZovSelectionLists::forPick(*selection, record, index))
    {
        ZovSelectionLists::applyModifiers(*list, index, record.modifiers);
        const std::string style = getCurrentPickStyle();
        record.object->setSelection(style, record.object->createSoSelection(style, *list));
    }
    // Emitted even when no list was changed.
    emit itemSelectionChanged(record.object);
}

void ZovMainWidget::selectNone()
{
    selectNoneSlot();
}

void ZovMainWidget::selectNoneSlot()
{
    // Only objects that already have a record are touched; unlike fillSelectionOfSelectedObjects,
    // no record is created here.
    const std::string style = getCurrentPickStyle();
    QList<Scenelet*> objects;
    getSelectedObjects(nullptr, &objects);
    for (Scenelet* object : objects)
    {
        auto entry = selectionRecords.find(object);
        if (entry == selectionRecords.end())
            continue;
        ZovSelectionRecord* record = dynamic_cast<ZovSelectionRecord*>(entry->second);
        std::list<int>* list = record ? ZovSelectionLists::forStyle(*record, style) : nullptr;
        if (!list)
            continue;
        list->clear();
        // Null hides the shown selection. The list is cleared too, unlike in showSelected, which
        // keeps the indices.
        object->setSelection(style, nullptr);
    }
}

void ZovMainWidget::selectAllSlot()
{
    fillSelectionOfSelectedObjects(false);
}

void ZovMainWidget::selectInvSlot()
{
    fillSelectionOfSelectedObjects(true);
}

// With complement false the list becomes all indices of the style. With complement true it becomes
// the indices not in it; for example, all {0,1,2,3} with list {1,3} gives {0,2}.
void ZovMainWidget::fillSelectionOfSelectedObjects(bool complement)
{
    const std::string style = getCurrentPickStyle();
    QList<Scenelet*> objects;
    getSelectedObjects(nullptr, &objects);
    for (Scenelet* object : objects)
    {
        ZovSelectionRecord* record = selectionRecord(object, SKIP_SELECTION);
        std::list<int>* list = record ? ZovSelectionLists::forStyle(*record, style) : nullptr;
        if (!list)
            continue;
        std::list<int> indices;
        if (complement)
            object->getComplementaryIndices(style, *list, indices);
        else
            object->getAllIndices(style, indices);
        ZovSelectionLists::replace(*list, indices);
        object->setSelection(style, object->createSoSelection(style, *list));
    }
}

void ZovMainWidget::setObjectSelection(Scenelet* object, int kind, std::string pickStyle,
                                       const std::vector<int>& indices)
{
    if (!object)
        return;
    ZovSelectionRecord* record = selectionRecord(object, SKIP_SELECTION);
    if (!record)
        return;
    // kind picks the list through forKind, while pickStyle names the style the shown selection is
    // built for; the two are used independently. The signal is emitted even when no list was
    // found.
    if (std::list<int>* list = ZovSelectionLists::forKind(*record, kind))
    {
        ZovSelectionLists::replace(*list, indices);
        object->setSelection(pickStyle, object->createSoSelection(pickStyle, *list));
    }
    emit itemSelectionChanged(object);
}

// Appends to the given lists without clearing them. A null pointer skips that list, and an object
// without a record leaves all three untouched.
void ZovMainWidget::getObjectSelection(Scenelet* object, std::list<int>* vertices, std::list<int>* edges,
                                       std::list<int>* faces)
{
    auto entry = selectionRecords.find(object);
    if (entry == selectionRecords.end())
        return;
    ZovSelectionRecord* record = dynamic_cast<ZovSelectionRecord*>(entry->second);
    if (!record)
        return;
    if (vertices)
        vertices->insert(vertices->end(), record->vertices.begin(), record->vertices.end());
    if (edges)
        edges->insert(edges->end(), record->edges.begin(), record->edges.end());
    if (faces)
        faces->insert(faces->end(), record->faces.begin(), record->faces.end());
}

void ZovMainWidget::deleteSelectionRecord(Scenelet* object)
{
    // The object is about to go: the last pick keeps its point for "Focus", not the object.
    if (lastPickRecord && lastPickRecord->object == object)
        lastPickRecord->object = nullptr;

    auto entry = selectionRecords.find(object);
    if (entry == selectionRecords.end())
        return;
    // A null entry is left in the map, and nothing is deleted.
    if (!entry->second)
    {
        std::cerr << "Could not cast selection record. " << "Skipping delete selection event processing."
                  << std::endl;
        return;
    }
    delete entry->second;
    selectionRecords.erase(entry);
}

// --- Pick styles --------------------------------------------------------------------------

bool ZovMainWidget::setCurrentPickStyle(const std::string& name)
{
    // Exact, case-sensitive match. An unknown name leaves the combo unchanged and returns false.
    const int index =
        pickStyleCombo->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    pickStyleCombo->setCurrentIndex(index);
    return true;
}

std::string ZovMainWidget::getCurrentPickStyle()
{
    // Empty when the combo is empty.
    return pickStyleCombo->currentText().toStdString();
}

void ZovMainWidget::togglePickStyleCombo(const QString& name)
{
    setCurrentPickStyle(name.toStdString());
}

void ZovMainWidget::rebuildPickStyleCombo()
{
    // Every object's pick shape is dropped first, so none survives from an earlier selection.
    QList<Scenelet*> objects;
    getObjects(nullptr, &objects);
    for (Scenelet* object : objects)
        object->setPickShape(nullptr);

    const QString previous = pickStyleCombo->currentText();
    pickStyleCombo->clear();

    QList<Scenelet*> selected;
    getSelectedObjects(nullptr, &selected);
    // Without exactly one selected object the combo stays empty and nothing is picked.
    if (selected.size() != 1)
        return;
    std::vector<std::string> names;
    std::vector<Scenelet::pickStyleT> kinds;
    selected.first()->getPickStyles(names, kinds);
    if (names.empty())
        return;
    // Index 0 is a separator, so the first style sits at index 1. It is selected by default, with
    // the arrow cursor.
    pickStyleCombo->insertSeparator(0);
    for (const std::string& name : names)
        pickStyleCombo->addItem(QString::fromStdString(name));
    pickStyleCombo->setCurrentIndex(1);
    viewer->setCursor(Qt::ArrowCursor);
    // The previous style is kept when the newly selected object offers the same name, and the
    // cross cursor then shows that a pick style is active.
    const int kept =
        previous.isEmpty() ? -1 : pickStyleCombo->findText(previous, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (kept >= 0)
    {
        pickStyleCombo->setCurrentIndex(kept);
        viewer->setCursor(Qt::CrossCursor);
    }
}

void ZovMainWidget::togglePickStyle(const QString& text)
{
    // Switching style first leaves edit and drag modes. It then rebuilds the pick shape of the
    // single selected object; with none or several selected, no shape changes.
    viewer->setCursor(Qt::ArrowCursor);
    if (editModeAction->isChecked())
        editModeAction->setChecked(false);
    if (dragModeAction->isChecked())
        dragModeAction->setChecked(false);

    const std::string style = text.toStdString();
    QList<Scenelet*> selected;
    getSelectedObjects(nullptr, &selected);
    if (selected.size() == 1)
    {
        // A null shape keeps the arrow cursor and still replaces the old pick shape.
        SoSeparator* pickShape = selected.first()->createSoPickShape(style);
        if (pickShape)
            viewer->setCursor(Qt::CrossCursor);
        selected.first()->setPickShape(pickShape);
    }

    // Edit mode was unchecked above, so toggle turns it on.
    if (style == PICK_STYLE_EDIT)
        editModeAction->toggle();
    else if (style == PICK_STYLE_DRAG && selected.size() == 1)
        startVertexDragging(selected.first());

    // In element styles only the pick shapes take picks.
    const SoPickStyle::Style objectPickStyle = picksWholeObjects(style) ? SoPickStyle::SHAPE : SoPickStyle::UNPICKABLE;
    QList<Scenelet*> objects;
    getObjects(nullptr, &objects);
    for (Scenelet* object : objects)
        if (SoPickStyle* pickStyle = object->getPickStyle())
            pickStyle->style = objectPickStyle;
}
