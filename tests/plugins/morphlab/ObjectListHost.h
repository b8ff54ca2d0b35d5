#ifndef TESTS_MORPHLAB_OBJECTLISTHOST_H
#define TESTS_MORPHLAB_OBJECTLISTHOST_H

// The stand-in host with a list of managed objects that commands append to and
// delete from, and an open handler that reads mesh files as the program's does.

#include "FakeHost.h"

#include "Facetry.h"

#include <OpenMesh/Core/IO/MeshIO.hh>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class ObjectListHost : public FakeHost
{
public:
  ~ObjectListHost() override
  {
    for (auto& entry : managed)
      entry.first->unref();
    qDeleteAll(rows);
  }

  /// Appends \p object as a managed object under \p name.
  Scenelet* manage(Scenelet* object, const QString& name)
  {
    appendObject(object, name);
    return object;
  }

  QStringList names() const
  {
    QStringList list;
    for (const auto& entry : managed)
      list << entry.second;
    return list;
  }
  Scenelet* object(int index) const { return managed.at(index).first; }

  void getObjects(QList<QTreeWidgetItem*>* items, QList<Scenelet*>* objects) override
  {
    if (items)
      *items = rows;
    if (objects)
      for (const auto& entry : managed)
        objects->append(entry.first);
  }
  QTreeWidgetItem* appendObject(Scenelet* object, const QString& name) override
  {
    object->ref();
    managed.emplace_back(object, name);
    rows << new QTreeWidgetItem(QStringList(name));
    return rows.last();
  }
  void deleteObject(Scenelet* object) override
  {
    auto found = std::find_if(managed.begin(), managed.end(), [object](const auto& e) { return e.first == object; });
    if (found == managed.end())
      return;
    delete rows.takeAt(static_cast<int>(found - managed.begin()));
    managed.erase(found);
    object->unref();
  }
  void setObjectSelection(Scenelet*, int kind, std::string pickStyle, const std::vector<int>& indices) override
  {
    selections.push_back(std::to_string(kind) + " " + pickStyle + " " + std::to_string(indices.size()));
  }
  Scenelet* openFile(QString fileName, QString filter) override
  {
    openedFilters << filter;
    auto* mesh = new GeMeshTemplate;
    if (!OpenMesh::IO::read_mesh(*mesh, fileName.toStdString())) {
      delete mesh;
      return nullptr;
    }
    return new Facetry(mesh);
  }

  std::vector<std::pair<Scenelet*, QString>> managed;
  /// One tree row per managed object, in the same order.
  QList<QTreeWidgetItem*> rows;
  std::vector<std::string> selections;
  QStringList openedFilters;
};

#endif
