/*
 * Holds one scene object for the panel by reference count. keep() references the new object before
 * releasing the old one, and inScene() lets the object go once the host no longer lists it.
 */
#include "PanelSceneObject.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

#include <QTreeWidgetItem>

PanelSceneObject::~PanelSceneObject()
{
  keep(nullptr);
}

Scenelet* PanelSceneObject::inScene(ZovApplicationInterface& host, QString* name)
{
  if (!object_)
    return nullptr;
  QList<QTreeWidgetItem*> rows;
  QList<Scenelet*> objects;
  host.getObjects(name ? &rows : nullptr, &objects);
  const int index = objects.indexOf(object_);
  if (index < 0) {
    keep(nullptr);
    return nullptr;
  }
  // rows parallels objects, so the same index gives the object's row; a short list or a null row
  // yields an empty name.
  if (name)
    *name = index < rows.size() && rows[index] ? rows[index]->text(0) : QString();
  return object_;
}

Facetry* PanelSceneObject::meshInScene(ZovApplicationInterface& host, QString* name)
{
  auto* object = dynamic_cast<Facetry*>(inScene(host, name));
  return object && object->mesh() ? object : nullptr;
}

void PanelSceneObject::keep(Scenelet* object)
{
  if (object == object_)
    return;
  if (object)
    object->ref();
  Scenelet* previous = object_;
  object_ = object;
  // The last reference to an object the user deleted: it goes now.
  if (previous)
    previous->unref();
}
