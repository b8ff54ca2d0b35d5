/*
 * Builds a translational test net and returns its middle block as a neighbourhood, with its
 * vertices classified.
 */
#include "GeneratorFixtures.h"

#include "MeshFixtures.h"

#include <cmath>

std::unique_ptr<PQMeshNeighborhood> translationalBlock(int size)
{
  auto nb = std::make_unique<PQMeshNeighborhood>();
  const int n = size + 2;
  GeMeshTemplate* mesh = makeGrid(n, n, [](int i, int j) {
    // The height is a function of i plus a function of j, with no mixed term.
    return Ge3D(i, j, 0.3 * std::sin(0.7 * i) + 0.2 * std::cos(0.5 * j) + 0.05 * i * i);
  });
  std::vector<int> faces;
  for (int j = 1; j <= size; ++j)
    for (int i = 1; i <= size; ++i)
      faces.push_back(j * n + i);
  nb->buildFromFaces(mesh, faces);
  std::vector<int> deformable;
  nb->classifyVertices(deformable);
  return nb;
}
