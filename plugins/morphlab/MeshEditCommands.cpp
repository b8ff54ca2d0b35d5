#include "MeshEditCommands.h"

#include "PQMeshNeighborhood.h"
#include "PanelSelection.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

#include <list>
#include <map>
#include <memory>
#include <set>

namespace {

bool isVertexOf(const GeMeshTemplate& mesh, int vertex)
{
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
  Facetry* source = objects.isEmpty() ? nullptr : dynamic_cast<Facetry*>(objects.first());
  if (!source || !source->mesh())
    return;
  const GeMeshTemplate& mesh = *source->mesh();
  std::list<int> selected;
  host.getObjectSelection(source, nullptr, nullptr, &selected);

  auto* copy = new GeMeshTemplate;
  std::map<int, OpenMesh::VertexHandle> copied;
  std::set<int> facesTaken;
  for (int face : selected) {
    // A face twice would be refused by the mesh as a complex edge.
    if (face < 0 || face >= static_cast<int>(mesh.n_faces()) || !facesTaken.insert(face).second)
      continue;
    std::vector<OpenMesh::VertexHandle> corners;
    for (OpenMesh::HalfedgeHandle h : mesh.fh_range(OpenMesh::FaceHandle(face))) {
      const OpenMesh::VertexHandle v = mesh.to_vertex_handle(h);
      auto found = copied.find(v.idx());
      if (found == copied.end())
        found = copied.emplace(v.idx(), copy->add_vertex(mesh.point(v))).first;
      corners.push_back(found->second);
    }
    copy->add_face(corners);
  }
  copy->update_normals();
  host.appendObject(new Facetry(copy), "New Mesh");
}

bool MeshEditCommands::moveSelectedVertexAlongNormal(const PQMeshNeighborhood* neighborhood, int sample,
                                                     double distance)
{
  QList<Scenelet*> selectedObjects;
  host.getSelectedObjects(nullptr, &selectedObjects);
  std::vector<int> vertices;
  if (!neighborhood || selectedObjects.size() != 1 || !PanelSelection::selectedVertices(host, vertices) ||
      vertices.size() != 1)
    return false;
  Facetry* object = dynamic_cast<Facetry*>(selectedObjects.first());
  const std::unique_ptr<GeMeshTemplate> sampleMesh(neighborhood->sampleMesh(sample));
  const int v = vertices.front();
  if (!object || !object->mesh() || !sampleMesh || !isVertexOf(*sampleMesh, v) || !isVertexOf(*object->mesh(), v))
    return false;
  // The copy carries the base mesh's normals: those of the sample are computed anew.
  sampleMesh->update_normals();
  const OpenMesh::VertexHandle vh(v);
  object->mesh()->set_point(vh, sampleMesh->point(vh) + distance * sampleMesh->normal(vh));
  object->updateSoShape();
  return true;
}

bool MeshEditCommands::appendPatch(const PQMeshNeighborhood* neighborhood, std::vector<OpenMesh::Vec3d>& path,
                                   int sample)
{
  if (!neighborhood || !neighborhood->mesh() || sample < -1 || sample >= neighborhood->sampleCount())
    return false;
  for (int vertex : PatchVertices)
    if (!isVertexOf(*neighborhood->mesh(), vertex))
      return false;

  auto* patch = new GeMeshTemplate;
  std::vector<OpenMesh::VertexHandle> corners;
  for (int vertex : PatchVertices) {
    const Ge3D p = neighborhood->vertexPosition(vertex, sample);
    path.emplace_back(p.x, p.y, p.z);
    corners.push_back(patch->add_vertex(p));
  }
  for (int row = 1; row < 4; ++row)
    for (int column = 0; column < 3; ++column) {
      const int j = 4 * row + column;
      patch->add_face(corners[j - 4], corners[j], corners[j + 1], corners[j - 3]);
    }
  patch->update_normals();
  host.appendObject(new Facetry(patch), "submesh");
  return true;
}
