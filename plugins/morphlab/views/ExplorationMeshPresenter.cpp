/*
 * Puts an explored mesh into the host's object list: with no objects it wraps the mesh in a new
 * Facetry and returns its new row; otherwise it swaps the mesh of the first object, which must be
 * a Facetry.
 */
#include "ExplorationMeshPresenter.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

#include <QList>

Facetry* ExplorationMeshPresenter::present(ZovApplicationInterface& host, GeMeshTemplate* mesh,
                                           QTreeWidgetItem** addedRow)
{
  if (addedRow)
    *addedRow = nullptr;
  QList<QTreeWidgetItem*> items;
  QList<Scenelet*> objects;
  host.getObjects(&items, &objects);
  if (objects.isEmpty())
  {
    Facetry* object = new Facetry(mesh);
    QTreeWidgetItem* row = host.appendObject(object, ObjectName);
    if (addedRow)
      *addedRow = row;
    return object;
  }
  Facetry* object = dynamic_cast<Facetry*>(objects.first());
  if (!object)
  {
    // Another kind of object cannot take a polygon mesh.
    delete mesh;
    return nullptr;
  }
  // The object's previous mesh is deleted here because the object takes the new one in its place.
  delete object->mesh();
  object->SetMesh(mesh);
  object->updateSoShape();
  return object;
}
