/*
 * Carries out the panel's mesh edits against the host's objects and selections. Each command first
 * checks every index it will use, and only then appends a new Facetry or moves a point, so a
 * refused command changes nothing.
 */
#include "MeshEditCommands.h"

#include "PQMeshNeighborhood.h"
#include "PQMeshTools.h"
#include "PanelSelection.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

#include <list>
#include <memory>

namespace {

bool isVertexOf(const GeMeshTemplate& mesh, int vertex)
{
  // Guards every handle made from an index: with 850 vertices, 845 passes, while 850 and -1 fail.
  return vertex >= 0 && vertex < static_cast<int>(mesh.n_vertices());
}

} // namespace

const int MeshEditCommands::PatchVertices[16] = {311, 601, 414, 840, 600, 14,  820, 231,
                                                 418, 821, 403, 819, 845, 232, 822, 112};

MeshEditCommands::MeshEditCommands(ZovApplicationInterface& host) : host(host) {}

void MeshEditCommands::copySelectedFaces()
{
  QList<Scenelet*> objects;
  host.getObjects(nullptr, &objects);
  // Only the first listed object counts: when it is no mesh the command ends, even if a later
  // object is one.
  Facetry* source = objects.isEmpty() ? nullptr : dynamic_cast<Facetry*>(objects.first());
  if (!source || !source->mesh())
    return;
  std::list<int> selected;
  host.getObjectSelection(source, nullptr, nullptr, &selected);
  const std::vector<int> faces(selected.begin(), selected.end());
  host.appendObject(new Facetry(PQMeshTools(source->mesh()).copyOfFaces(faces)), "New Mesh");
}

bool MeshEditCommands::moveSelectedVertexAlongNormal(const PQMeshNeighborhood* neighborhood, const Facetry* modelMesh,
                                                     int sample, double distance)
{
  Facetry* object = PanelSelection::onlySelectedMesh(host);
  std::vector<int> vertices;
  if (!neighborhood || !object || object != modelMesh || !PanelSelection::selectedVertices(host, vertices) ||
      vertices.size() != 1)
    return false;
  // Owned here, so the sample copy is freed on every return below.
  const std::unique_ptr<GeMeshTemplate> sampleMesh(neighborhood->sampleMesh(sample));
  const int v = vertices.front();
  if (!sampleMesh || !isVertexOf(*sampleMesh, v) || !isVertexOf(*object->mesh(), v))
    return false;
  // The copy carries the base mesh's normals: those of the sample are computed anew.
  sampleMesh->update_normals();
  const OpenMesh::VertexHandle vh(v);
  // E.g. a sample point (1,0,0) with normal (0,0,1) and distance 0.5 puts the vertex at (1,0,0.5).
  object->mesh()->set_point(vh, sampleMesh->point(vh) + distance * sampleMesh->normal(vh));
  object->updateSoShape();
  return true;
}

bool MeshEditCommands::appendPatch(const PQMeshNeighborhood* neighborhood, std::vector<OpenMesh::Vec3d>& path,
                                   int sample)
{
  if (!neighborhood || !neighborhood->mesh() || sample < -1 || sample >= neighborhood->sampleCount())
    return false;
  // All sixteen are checked before any is used, so a failure appends nothing to path or to the
  // scene.
  for (int vertex : PatchVertices)
    if (!isVertexOf(*neighborhood->mesh(), vertex))
      return false;

  std::vector<Ge3D> points;
  for (int vertex : PatchVertices) {
    points.push_back(neighborhood->vertexPosition(vertex, sample));
    path.emplace_back(points.back().x, points.back().y, points.back().z);
  }
  // Rows of four points in PatchVertices order, which gives 3 x 3 = 9 quads.
  GeMeshTemplate* patch = PQMeshTools::quadGrid(points, 4);
  host.appendObject(new Facetry(patch), "submesh");
  return true;
}
