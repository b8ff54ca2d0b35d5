#include "EvolutionNeighborhoods.h"

#include "ConstrainedShapeSpaceEvolution.h"
#include "PQMeshTools.h"

#include "MeshFixtures.h"

#include <cmath>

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

std::unique_ptr<PQMeshNeighborhood> withDisplacedVertex(GeMeshTemplate* mesh, const std::vector<int>& faces,
                                                        int vertex, double height)
{
  std::unique_ptr<PQMeshNeighborhood> nb = neighborhoodWithReference(mesh, faces);
  displaceReference(*nb, vertex, height * mesh->normal(OpenMesh::VertexHandle(vertex)));
  return nb;
}

Ge3D lifted(double x, double y)
{
  return Ge3D(x, y, 0.06 * x * x - 0.04 * y * y + 0.03 * x * y + 0.2 * std::sin(0.7 * x));
}

std::unique_ptr<PQMeshNeighborhood> draggedGridCentre(const std::function<Ge3D(int i, int j)>& position, int rings,
                                                      double height)
{
  GeMeshTemplate* mesh = makeGrid(10, 10, position);
  const int centre = 5 * 11 + 5;
  std::vector<int> faces;
  PQMeshTools(mesh).facesWithinRings(centre, rings, faces);
  return withDisplacedVertex(mesh, faces, centre, height);
}

std::unique_ptr<PQMeshNeighborhood> curvedGrid()
{
  return draggedGridCentre([](int i, int j) { return lifted(i, j); });
}

std::unique_ptr<PQMeshNeighborhood> deformation(const GeMeshTemplate& model, int vertex, int rings, double distance)
{
  auto* mesh = new GeMeshTemplate(model);
  mesh->update_normals();
  std::vector<int> faces;
  PQMeshTools(mesh).facesWithinRings(vertex, rings, faces);
  return withDisplacedVertex(mesh, faces, vertex, distance);
}

ConstrainedStepSystem stepSystem(const PQMeshNeighborhood& nb, int k,
                                 const std::function<void(std::vector<ConstrainedStepSystem::SparseRow>&)>& changeRows)
{
  std::vector<ConstrainedStepSystem::SparseRow> rows;
  std::vector<int> flags;
  ConstrainedShapeSpaceEvolution::buildPlanarityRows(nb, k - 1, rows, flags);
  if (changeRows)
    changeRows(rows);
  ConstrainedStepSystem system;
  system.assemble(nb, rows, k);
  return system;
}
