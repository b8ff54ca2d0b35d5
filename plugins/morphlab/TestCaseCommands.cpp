#include "TestCaseCommands.h"

#include "PQMeshNeighborhood.h"
#include "SceneFile.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

TestCaseCommands::TestCaseCommands(ZovApplicationInterface& host, PQMeshNeighborhood*& neighborhood,
                                   PanelDisplay display)
  : host(host), neighborhood(neighborhood), display(std::move(display))
{
}

Facetry* TestCaseCommands::openMesh(const QString& fileName)
{
  Scenelet* opened = host.openFile(fileName, meshFilter);
  Facetry* mesh = dynamic_cast<Facetry*>(opened);
  if (opened && (!mesh || !mesh->mesh())) {
    discard(opened);
    return nullptr;
  }
  return mesh;
}

void TestCaseCommands::discard(Scenelet* object)
{
  // Never appended: nobody else holds a reference.
  if (!object)
    return;
  object->ref();
  object->unref();
}

bool TestCaseCommands::readSceneFile(const QString& fileName, QString& sceneFolder, MeshCounts& counts)
{
  SceneFile scene;
  const std::string name = fileName.toStdString();
  if (!SceneFile::read(name, scene))
    return false;
  sceneFolder = QString::fromStdString(SceneFile::folderOf(name));

  QList<Scenelet*> previous;
  host.getObjects(nullptr, &previous);
  Facetry* mesh = openMesh(sceneFolder + "/" + QString::fromStdString(scene.meshName));
  if (!mesh)
    return false;
  Facetry* reference = openMesh(sceneFolder + "/" + QString::fromStdString(scene.referenceMeshName));
  if (!reference) {
    discard(mesh);
    return false;
  }

  delete neighborhood;
  neighborhood = new PQMeshNeighborhood;
  const std::string neighborhoodPath = sceneFolder.toStdString() + "/" + scene.neighborhoodName;
  if (!neighborhood->load(new GeMeshTemplate(*mesh->mesh()), neighborhoodPath)) {
    delete neighborhood;
    neighborhood = nullptr;
    discard(reference);
    discard(mesh);
    return false;
  }
  neighborhood->neighborhoodFileName = scene.neighborhoodName;
  neighborhood->meshName = scene.meshName;
  neighborhood->referenceMeshName = scene.referenceMeshName;
  delete neighborhood->referenceMesh;
  neighborhood->referenceMesh = new GeMeshTemplate(*reference->mesh());
  discard(reference);

  for (Scenelet* object : previous)
    host.deleteObject(object);
  QTreeWidgetItem* row = host.appendObject(mesh, QString::fromStdString(scene.meshName));
  const GeMeshTemplate& shown = *mesh->mesh();
  counts.faces = static_cast<int>(shown.n_faces());
  counts.edges = static_cast<int>(shown.n_edges());
  counts.vertices = static_cast<int>(shown.n_vertices());
  if (display)
    display(row, mesh);
  return true;
}
