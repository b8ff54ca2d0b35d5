/*
 * Carries out the panel's neighbourhood, floor, ring, transform and export commands against the
 * host's selection. The target mesh comes from PanelSelection or firstSelectedMesh, and the work
 * is passed to PQMeshNeighborhood or PQMeshTools. Results return as host selections or as newly
 * appended objects. The neighbourhood is held by reference to the caller's pointer, so
 * loadNeighborhood replaces it for every holder, and the save and floor commands do nothing while
 * it is null. User errors go to the message handler, except loadFloor's missing-neighbourhood
 * note, which goes to standard output.
 */
#include "NeighborhoodCommands.h"

#include "FileSaving.h"
#include "PanelSceneObject.h"
#include "PQMeshNeighborhood.h"
#include "PQMeshTools.h"
#include "PanelSelection.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"
#include "ZovNames.h"
#include "mtk/PropertyNames.h"

#include <iostream>
#include <vector>

namespace {

// Selection kinds of the host's selection records.
const int vertexKind = 0;
const int edgeKind = 1;
const int faceKind = 2;

} // namespace

NeighborhoodCommands::NeighborhoodCommands(ZovApplicationInterface& host, PQMeshNeighborhood*& neighborhood,
                                           MessageHandler message, PanelSceneObject* shownMesh)
  : host(host), neighborhood(neighborhood), message(std::move(message)), shownMesh(shownMesh)
{
}

void NeighborhoodCommands::loadNeighborhood(const FileChooser& chooseFile)
{
  QString meshName;
  Facetry* object = PanelSelection::selectedMesh(host, meshName);
  if (!object || !object->mesh()) {
    message("Select the right mesh for neighborhood first!!");
    return;
  }
  const QString fileName = chooseFile();
  if (fileName.isEmpty())
    return;

  // Reached only once a file is chosen, so a cancelled dialog keeps the current neighbourhood;
  // from here the caller's pointer refers to the new object.
  delete neighborhood;
  neighborhood = new PQMeshNeighborhood;
  // The neighbourhood owns a copy: the object may be deleted while it lives on.
  GeMeshTemplate* copy = new GeMeshTemplate;
  *copy = *object->mesh();
  std::string reason;
  // On failure the new neighbourhood is deleted and the caller's pointer nulled, so later save and
  // floor commands find no neighbourhood rather than a half-loaded one.
  if (!neighborhood->load(copy, fileName.toStdString(), &reason)) {
    delete neighborhood;
    neighborhood = nullptr;
    message("Load from file failed!!\n" + fileName + ": " + QString::fromStdString(reason));
    return;
  }
  // Keeps the part after the last slash: for "/data/a.nb" lastIndexOf gives 5 and mid(6) is
  // "a.nb"; with no slash lastIndexOf gives -1 and mid(0) keeps the whole name.
  neighborhood->neighborhoodFileName = fileName.mid(fileName.lastIndexOf('/') + 1).toStdString();
  neighborhood->meshName = meshName.toStdString();
  // The mesh the neighbourhood was loaded for becomes the panel's shown mesh, and the reference to
  // the previous one is released.
  if (shownMesh)
    shownMesh->keep(object);

  std::vector<int> faces;
  std::vector<int> edges;
  neighborhood->getFaces(faces);
  // Face indices come from the copy, which numbers faces as the object's mesh does, so the edges
  // found on the object's mesh match them.
  PQMeshTools(object->mesh()).edgesOfFaces(faces, edges);
  host.setObjectSelection(object, edgeKind, PICK_STYLE_EDGE, edges);
  std::vector<int> deformable;
  neighborhood->getDeformableVertices(deformable);
  host.setObjectSelection(object, vertexKind, PICK_STYLE_VERTEX, deformable);
}

void NeighborhoodCommands::saveNeighborhood(const QString& fileName)
{
  std::string reason;
  // Nothing is written or told when the name is empty or no neighbourhood is loaded; only a failed
  // save reaches the handler, with the text saveFailure builds from the name and reason.
  if (!fileName.isEmpty() && neighborhood && !neighborhood->save(fileName.toStdString(), &reason))
    message(QString::fromStdString(saveFailure(fileName.toStdString(), reason)));
}

void NeighborhoodCommands::saveFloor(const QString& fileName)
{
  std::string reason;
  // Same rules as saveNeighborhood, for the floor groups only.
  if (!fileName.isEmpty() && neighborhood && !neighborhood->saveFloor(fileName.toStdString(), &reason))
    message(QString::fromStdString(saveFailure(fileName.toStdString(), reason)));
}


void NeighborhoodCommands::loadFloor(const FileChooser& chooseFile)
{
  // Checked before the chooser runs, so with no neighbourhood no file dialog opens.
  if (!neighborhood) {
    std::cout << "Build Neighborhood first" << std::endl;
    return;
  }
  const QString fileName = chooseFile();
  if (!fileName.isEmpty())
    neighborhood->loadFloor(fileName.toStdString());
}

void NeighborhoodCommands::clearFloor()
{
  if (neighborhood)
    neighborhood->floorGroups.clear();
}

void NeighborhoodCommands::endFloor()
{
  std::vector<int> group;
  PanelSelection::selectedVertices(host, group);
  // Closes the loop, so vertices 4, 7, 9 become the group 4, 7, 9, 4; an empty selection stays
  // empty and is still appended as an empty group.
  if (!group.empty())
    group.push_back(group.front());
  if (neighborhood)
    neighborhood->floorGroups.push_back(group);
}

void NeighborhoodCommands::selectFacesWithinRings(int rings)
{
  QString name;
  Facetry* object = PanelSelection::selectedMesh(host, name);
  std::vector<int> vertices;
  // selectedMesh does not check for a mesh, so that check is made here; only the first selected
  // vertex is used as the centre, and any others are ignored.
  if (!object || !object->mesh() || !PanelSelection::selectedVertices(host, vertices) || vertices.empty())
    return;
  std::vector<int> faces;
  PQMeshTools(object->mesh()).facesWithinRings(vertices.front(), rings, faces);
  host.setObjectSelection(object, faceKind, PICK_STYLE_FACE, faces);
}

void NeighborhoodCommands::selectRingEdges(int rings)
{
  Facetry* object = firstSelectedMesh();
  std::vector<int> vertices;
  // Unlike selectFacesWithinRings, more than one selected vertex makes this a no-op.
  if (!object || !PanelSelection::selectedVertices(host, vertices) || vertices.size() != 1)
    return;
  // The tool only reads the mesh, so the object's own mesh serves.
  const PQMeshTools tools(object->mesh());
  std::vector<int> faces;
  std::vector<int> edges;
  tools.facesWithinRings(vertices.front(), rings, faces);
  tools.edgesOfFaces(faces, edges);
  host.setObjectSelection(object, edgeKind, PICK_STYLE_EDGE, edges);
}

void NeighborhoodCommands::showPlainGeometry(Facetry* renderMesh)
{
  if (!renderMesh)
    return;
  // The per-face colour property is dropped so the diffuse colour set below is what shows; an
  // object without a mesh still gets that colour.
  if (GeMeshTemplate* mesh = renderMesh->mesh()) {
    OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> color;
    if (mesh->get_property_handle(color, Orvanta::mtk::PropertyName::Color))
      mesh->remove_property(color);
  }
  renderMesh->setDiffuseColor(Scenelet::FILLED, 67, 90, 130);
}

Facetry* NeighborhoodCommands::firstSelectedMesh() const
{
  QList<Scenelet*> objects;
  host.getSelectedObjects(nullptr, &objects);
  // Only the first selected object is considered; dynamic_cast yields null for other kinds of
  // scene object.
  Facetry* object = objects.isEmpty() ? nullptr : dynamic_cast<Facetry*>(objects.front());
  return object && object->mesh() ? object : nullptr;
}

void NeighborhoodCommands::appendTransformed(GeMeshTemplate* (PQMeshTools::*transform)() const, const QString& name)
{
  // Calls the given PQMeshTools member through the pointer on a tool over the selected mesh, then
  // wraps the returned mesh in a new Facetry appended under name; with no selected mesh nothing is
  // appended.
  if (Facetry* object = firstSelectedMesh())
    host.appendObject(new Facetry((PQMeshTools(object->mesh()).*transform)()), name);
}

void NeighborhoodCommands::appendBarycenterAtOrigin()
{
  appendTransformed(&PQMeshTools::barycenterToOrigin, "Barycenter Origin");
}

void NeighborhoodCommands::appendNormalizedByBoundingBox()
{
  appendTransformed(&PQMeshTools::normalizeByBoundingBox, "Bounding Box Normalized");
}

void NeighborhoodCommands::appendAverageLengthOne()
{
  appendTransformed(&PQMeshTools::averageEdgeLengthOne, "Average Length 1");
}

void NeighborhoodCommands::exportSelectedToPovRay()
{
  std::string reason;
  Facetry* object = firstSelectedMesh();
  // With no selected mesh nothing is exported and nothing is told.
  if (object && !PQMeshTools(object->mesh()).writePovRayExport(&reason))
    message("POV-Ray export failed!!\n" + QString::fromStdString(reason));
}
