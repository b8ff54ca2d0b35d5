#ifndef ZOV_BENCH_MORPHLAB_BENCHDEFORMATION_H
#define ZOV_BENCH_MORPHLAB_BENCHDEFORMATION_H

#include "PQMeshNeighborhood.h"
#include "PQMeshTools.h"

#include <memory>
#include <vector>

/// What Deformation hands the evolution on a copy of \p model: the faces within
/// \p rings rings of \p vertex, typed by their stars, and a reference mesh in
/// which \p vertex moved \p distance along its normal.
inline std::unique_ptr<PQMeshNeighborhood> benchDeformation(const GeMeshTemplate& model, int vertex, int rings,
                                                            double distance)
{
  auto* mesh = new GeMeshTemplate(model);
  mesh->update_normals();
  std::vector<int> faces, deformable;
  PQMeshTools(mesh).facesWithinRings(vertex, rings, faces);
  auto nb = std::make_unique<PQMeshNeighborhood>();
  auto* reference = new GeMeshTemplate(*mesh);
  const OpenMesh::VertexHandle moved(vertex);
  reference->set_point(moved, reference->point(moved) + distance * mesh->normal(moved));
  nb->buildFromFaces(mesh, faces);
  nb->classifyVertices(deformable);
  nb->referenceMesh = reference;
  return nb;
}

#endif
