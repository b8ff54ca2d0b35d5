#include "EvolutionNeighborhoods.h"

std::unique_ptr<PQMeshNeighborhood> neighborhoodWithReference(GeMeshTemplate* mesh, const std::vector<int>& faces)
{
  auto nb = std::make_unique<PQMeshNeighborhood>();
  nb->referenceMesh = new GeMeshTemplate(*mesh);
  nb->buildFromFaces(mesh, faces);
  std::vector<int> deformable;
  nb->classifyVertices(deformable);
  return nb;
}

void displaceReference(PQMeshNeighborhood& nb, int vertex, const Ge3D& offset)
{
  const OpenMesh::VertexHandle vh(vertex);
  nb.referenceMesh->set_point(vh, nb.referenceMesh->point(vh) + offset);
}
