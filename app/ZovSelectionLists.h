#ifndef ZOV_SELECTION_LISTS_H
#define ZOV_SELECTION_LISTS_H

#include <list>
#include <string>
#include <vector>

class ZovPickRecord;
class ZovSelectionRecord;

// Which list of a selection record a pick style, a kind or a pick addresses, and the
// edits the main window makes on it. Lists never hold a negative or repeated index.
namespace ZovSelectionLists
{
// "Vertex" -> vertices, "Face" -> faces, "Edge" or "Line" -> edges; null for other styles.
std::list<int>* forStyle(ZovSelectionRecord& record, const std::string& pickStyle);

// 0 -> vertices, 1 -> edges, 2 -> faces; null for other kinds.
std::list<int>* forKind(ZovSelectionRecord& record, int kind);

// The list a picked element belongs to (point, line or face pick with an index >= 0),
// with that index; null when the pick names no element.
std::list<int>* forPick(ZovSelectionRecord& record, const ZovPickRecord& pick, int& index);

// Shift adds the index, Control removes it (both: added, then removed).
void applyModifiers(std::list<int>& list, int index, int modifiers);

// Empties list and fills it from indices, dropping negative and repeated ones.
void replace(std::list<int>& list, const std::vector<int>& indices);
void replace(std::list<int>& list, const std::list<int>& indices);
}

#endif
