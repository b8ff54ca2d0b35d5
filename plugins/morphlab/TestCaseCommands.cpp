#include "TestCaseCommands.h"

#include "ExplorationDataCheck.h"
#include "FileContent.h"
#include "mtk/RegularFile.h"
#include "PanelSceneObject.h"
#include "PQMeshNeighborhood.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

namespace {

// Loads the neighbourhood file \p fileName for a copy of \p mesh and checks
// that the mesh is the quad mesh it indexes; false with the fault otherwise.
bool loadQuadNeighborhood(PQMeshNeighborhood& neighborhood, const GeMeshTemplate& mesh, const std::string& fileName,
                          std::string& fault)
{
  return neighborhood.load(new GeMeshTemplate(mesh), fileName, &fault) &&
         ExplorationDataCheck::checkQuadNeighborhood(neighborhood, fault);
}

} // namespace

TestCaseCommands::PreparedScene::PreparedScene() = default;
TestCaseCommands::PreparedScene::~PreparedScene() = default;

TestCaseCommands::TestCaseCommands(ZovApplicationInterface& host, PQMeshNeighborhood*& neighborhood,
                                   PanelSceneObject& shownMesh, PanelDisplay display)
  : host(host), neighborhood(neighborhood), shownMesh(shownMesh), display(std::move(display))
{
}

Facetry* TestCaseCommands::openMesh(const QString& fileName, QString* reason)
{
  // The host's open handler would refuse a folder or a FIFO in a box of its own;
  // refused here, its cause goes into the loader's one message.
  const std::string notRegular = Orvanta::mtk::notARegularFile(fileName.toLocal8Bit().constData());
  QString fault;
  Facetry* mesh = nullptr;
  if (!notRegular.empty()) {
    fault = QString::fromStdString(notRegular);
  } else {
    Scenelet* opened = host.openFile(fileName, meshFilter);
    mesh = dynamic_cast<Facetry*>(opened);
    // Null: the host has shown the handler's refusal; anything else is told here.
    if (opened && (!mesh || !mesh->mesh())) {
      discard(opened);
      mesh = nullptr;
      fault = "does not open as a polygon mesh";
    }
  }
  if (!mesh && reason)
    *reason = fault;
  return mesh;
}

QString TestCaseCommands::openFailureText(const QString& fileName, const QString& reason)
{
  // One box for a file the host's handler refused: the host's, with the reader's reason.
  if (reason.isEmpty())
    return QString();
  return QString::fromStdString(openFailure(fileName.toStdString(), reason.toStdString()));
}

void TestCaseCommands::discard(Scenelet* object)
{
  // Never appended: nobody else holds a reference.
  if (!object)
    return;
  object->ref();
  object->unref();
}

bool TestCaseCommands::prepareScene(const QString& fileName, const QString& title, PreparedScene& scene,
                                    Message& message)
{
  const auto fail = [&message](const QString& name, const QString& reason) {
    message = {QString(), QString(loadFailedText) + "\n" + name + ": " + reason};
    return false;
  };
  const auto failToOpen = [&message, &title](const QString& name, const QString& reason) {
    message = {title, openFailureText(name, reason)};
    return false;
  };
  const std::string name = fileName.toStdString();
  std::string reason;
  if (!SceneFile::read(name, scene.names, &reason))
    return fail(fileName, QString::fromStdString(reason));
  scene.folder = QString::fromStdString(SceneFile::folderOf(name));

  QString meshReason;
  const QString meshFile = scene.folder + "/" + QString::fromStdString(scene.names.meshName);
  scene.mesh.reset(openMesh(meshFile, &meshReason));
  if (!scene.mesh)
    return failToOpen(meshFile, meshReason);
  const QString referenceFile = scene.folder + "/" + QString::fromStdString(scene.names.referenceMeshName);
  const UnshownMesh reference(openMesh(referenceFile, &meshReason));
  if (!reference)
    return failToOpen(referenceFile, meshReason);

  // The neighbourhood indexes the quads of the mesh and of its reference, which
  // numbers its vertices alike: a file that fits one of them but not the other
  // is not the one at fault.
  const std::string neighborhoodPath = scene.folder.toStdString() + "/" + scene.names.neighborhoodName;
  const auto fitsNeighborhood = [&neighborhoodPath](const GeMeshTemplate& mesh, std::string& fault) {
    PQMeshNeighborhood onMesh;
    return loadQuadNeighborhood(onMesh, mesh, neighborhoodPath, fault);
  };
  scene.neighborhood.reset(new PQMeshNeighborhood);
  if (!loadQuadNeighborhood(*scene.neighborhood, *scene.mesh->mesh(), neighborhoodPath, reason)) {
    scene.neighborhood.reset();
    std::string referenceFault;
    if (fitsNeighborhood(*reference->mesh(), referenceFault))
      return fail(meshFile, QString::fromStdString("is not the quad mesh that " + scene.names.neighborhoodName +
                                                   " indexes: " + reason));
    return fail(QString::fromStdString(neighborhoodPath), QString::fromStdString(reason));
  }
  if (reference->mesh()->n_vertices() != scene.mesh->mesh()->n_vertices()) {
    scene.neighborhood.reset();
    std::string referenceFault;
    if (fitsNeighborhood(*reference->mesh(), referenceFault))
      return fail(meshFile + " and " + referenceFile,
                  QString("do not number their vertices alike: %1 and %2 vertices")
                    .arg(scene.mesh->mesh()->n_vertices())
                    .arg(reference->mesh()->n_vertices()));
    return fail(referenceFile, "does not number its vertices as the mesh does");
  }
  // A mesh short of faces would be explored with a hole where they were.
  if (!ExplorationDataCheck::checkSameFaces(*scene.mesh->mesh(), *reference->mesh(), reason)) {
    scene.neighborhood.reset();
    return fail(meshFile + " and " + referenceFile, QString::fromStdString("do not have the same faces: " + reason));
  }
  scene.neighborhood->neighborhoodFileName = scene.names.neighborhoodName;
  scene.neighborhood->meshName = scene.names.meshName;
  scene.neighborhood->referenceMeshName = scene.names.referenceMeshName;
  scene.neighborhood->referenceMesh = new GeMeshTemplate(*reference->mesh());
  return true;
}

void TestCaseCommands::showScene(PreparedScene& scene, QString& sceneFolder, MeshCounts& counts)
{
  QList<Scenelet*> previous;
  host.getObjects(nullptr, &previous);
  for (Scenelet* object : previous)
    host.deleteObject(object);
  delete neighborhood;
  neighborhood = scene.neighborhood.release();
  sceneFolder = scene.folder;

  Facetry* mesh = scene.mesh.release();
  QTreeWidgetItem* row = host.appendObject(mesh, QString::fromStdString(scene.names.meshName));
  shownMesh.keep(mesh);
  const GeMeshTemplate& shown = *mesh->mesh();
  counts.faces = static_cast<int>(shown.n_faces());
  counts.edges = static_cast<int>(shown.n_edges());
  counts.vertices = static_cast<int>(shown.n_vertices());
  if (display)
    display(row, mesh);
}

bool TestCaseCommands::readSceneFile(const QString& fileName, QString& sceneFolder, MeshCounts& counts,
                                     QString* error)
{
  PreparedScene scene;
  Message message;
  if (!prepareScene(fileName, QString(), scene, message)) {
    if (error)
      *error = message.text;
    return false;
  }
  showScene(scene, sceneFolder, counts);
  return true;
}
