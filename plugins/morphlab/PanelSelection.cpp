#include "PanelSelection.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

#include <QTreeWidgetItem>

#include <list>

Facetry* PanelSelection::selectedMesh(ZovApplicationInterface& host, QString& name)
{
  QList<QTreeWidgetItem*> items;
  QList<Scenelet*> objects;
  host.getSelectedObjects(&items, &objects);
  if (objects.isEmpty())
    return nullptr;
  Facetry* mesh = dynamic_cast<Facetry*>(objects.first());
  if (mesh && !items.isEmpty())
    name = items.first()->text(0);
  return mesh;
}

bool PanelSelection::selectedVertices(ZovApplicationInterface& host, std::vector<int>& vertices)
{
  vertices.clear();
  QList<Scenelet*> objects;
  host.getSelectedObjects(nullptr, &objects);
  if (objects.isEmpty() || !dynamic_cast<Facetry*>(objects.first()))
    return false;
  std::list<int> selected;
  host.getObjectSelection(objects.first(), &selected, nullptr, nullptr);
  vertices.assign(selected.begin(), selected.end());
  return true;
}
