#ifndef ZOV_SELECTION_RECORD_H
#define ZOV_SELECTION_RECORD_H

#include <algorithm>
#include <list>
#include <vector>

#include "ZovBaseSelectionRecord.h"

class Scenelet;

// Selected vertex, edge (or line) and face indices of one object, in insertion order.
// A list never holds a negative index or the same index twice.
class ZovSelectionRecord : public ZovBaseSelectionRecord
{
public:
    explicit ZovSelectionRecord(Scenelet* object = nullptr) : object(object) {}

    void clear() override
    {
        vertices.clear();
        edges.clear();
        faces.clear();
    }

    static void addIndex(std::list<int>& list, int index)
    {
        if (index < 0 || std::find(list.begin(), list.end(), index) != list.end())
            return;
        list.push_back(index);
    }

    static void removeIndex(std::list<int>& list, int index)
    {
        std::list<int>::iterator it = std::find(list.begin(), list.end(), index);
        if (it != list.end())
            list.erase(it);
    }

    static void addAll(std::list<int>& list, const std::list<int>& indices)
    {
        for (int index : indices)
            addIndex(list, index);
    }

    static void addAll(std::list<int>& list, const std::vector<int>& indices)
    {
        for (int index : indices)
            addIndex(list, index);
    }

    Scenelet* object;
    std::list<int> vertices;
    std::list<int> edges;
    std::list<int> faces;
};

#endif
