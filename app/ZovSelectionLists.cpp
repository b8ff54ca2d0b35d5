/*
 * Maps pick styles, pick kinds and single picks to the vertex, edge or face list of a
 * ZovSelectionRecord, and edits such a list through the record's addIndex, removeIndex and addAll.
 * The lookups return pointers into the record, or null when nothing matches, so callers must check
 * before editing.
 */
#include "ZovSelectionLists.h"

#include <Qt>

#include "Scenelet.h"
#include "ZovNames.h"
#include "ZovPickRecord.h"
#include "ZovSelectionRecord.h"

std::list<int>* ZovSelectionLists::forStyle(ZovSelectionRecord& record, const std::string& pickStyle)
{
    if (pickStyle == PICK_STYLE_VERTEX)
        return &record.vertices;
    if (pickStyle == PICK_STYLE_FACE)
        return &record.faces;
    if (pickStyle == PICK_STYLE_EDGE || pickStyle == PICK_STYLE_LINE)
        return &record.edges;
    return nullptr;
}

std::list<int>* ZovSelectionLists::forKind(ZovSelectionRecord& record, int kind)
{
    switch (kind)
    {
    case Scenelet::POINT_PICK:
        return &record.vertices;
    case Scenelet::LINE_PICK:
        return &record.edges;
    case Scenelet::FACE_PICK:
        return &record.faces;
    default:
        return nullptr;
    }
}

std::list<int>* ZovSelectionLists::forPick(ZovSelectionRecord& record, const ZovPickRecord& pick, int& index)
{
    switch (pick.pickType)
    {
    case Scenelet::POINT_PICK:
        index = pick.vertexIndex;
        break;
    case Scenelet::LINE_PICK:
        index = pick.lineIndex;
        break;
    case Scenelet::FACE_PICK:
        index = pick.faceIndex;
        break;
    default:
        // For a pick type that names no element, index is left as the caller had it.
        return nullptr;
    }
    // index is written before this test, so a point pick with vertexIndex -1 returns null and
    // still sets index to -1.
    return index >= 0 ? forKind(record, pick.pickType) : nullptr;
}

void ZovSelectionLists::applyModifiers(std::list<int>& list, int index, int modifiers)
{
    // The two tests are independent, so with neither modifier the list is left unchanged.
    if (modifiers & Qt::ShiftModifier)
        ZovSelectionRecord::addIndex(list, index);
    if (modifiers & Qt::ControlModifier)
        ZovSelectionRecord::removeIndex(list, index);
}

void ZovSelectionLists::replace(std::list<int>& list, const std::vector<int>& indices)
{
    // Clearing first makes the result depend only on indices and not on what the list held.
    list.clear();
    ZovSelectionRecord::addAll(list, indices);
}

void ZovSelectionLists::replace(std::list<int>& list, const std::list<int>& indices)
{
    list.clear();
    ZovSelectionRecord::addAll(list, indices);
}
