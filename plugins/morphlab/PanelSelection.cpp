/*
 * Reads the host's selection and object list and narrows them to mesh objects. firstSelected and
 * selectedMesh use the first selected object. onlyManagedMesh and onlySelectedMesh require exactly
 * one object holding a mesh, and share onlyMesh for that test.
 */
#include "PanelSelection.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

#include <QTreeWidgetItem>

#include <list>

namespace {

Facetry* onlyMesh(const QList<Scenelet*>& objects)
{
  // Two or more objects give null, just as none does.
  Facetry* object = objects.size() == 1 ? dynamic_cast<Facetry*>(objects.first()) : nullptr;
  return object && object->mesh() ? object : nullptr;
}

} // namespace

Scenelet* PanelSelection::firstSelected(ZovApplicationInterface& host, QString* name)
{
  QList<QTreeWidgetItem*> items;
  QList<Scenelet*> objects;
  host.getSelectedObjects(&items, &objects);
  if (objects.isEmpty())
    return nullptr;
  if (name && !items.isEmpty())
    *name = items.first()->text(0);
  return objects.first();
}

Facetry* PanelSelection::selectedMesh(ZovApplicationInterface& host, QString& name)
{
  // The name is read into a copy so the caller's name stays unchanged when the first selected
  // object is not a mesh; the mesh pointer itself is not checked here.
  QString firstName = name;
  Facetry* mesh = dynamic_cast<Facetry*>(firstSelected(host, &firstName));
  if (mesh)
    name = firstName;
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
  // Only the vertex list is requested; the host's order is kept in the vector.
  host.getObjectSelection(objects.first(), &selected, nullptr, nullptr);
  vertices.assign(selected.begin(), selected.end());
  return true;
}

Facetry* PanelSelection::onlyManagedMesh(ZovApplicationInterface& host)
{
  QList<Scenelet*> objects;
  host.getObjects(nullptr, &objects);
  return onlyMesh(objects);
}

Facetry* PanelSelection::onlySelectedMesh(ZovApplicationInterface& host)
{
  QList<Scenelet*> objects;
  host.getSelectedObjects(nullptr, &objects);
  return onlyMesh(objects);
}
