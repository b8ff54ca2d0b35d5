// Times value, gradient and Hessian of the four exploration terms (and the
// planarity constraint rows) on a 30 by 30 neighbourhood of a curved quad grid.
#include "BenchClock.h"
#include "PQMeshNeighborhood.h"
#include "Singularity_ImplicitFuncAbsFairness.h"
#include "Singularity_ImplicitFuncAbsThirdFairness.h"
#include "Singularity_ImplicitFuncOrthogonality.h"
#include "Singularity_ImplicitFuncPlanarity.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// A 32 by 32 quad grid on a gently curved surface; the neighbourhood is the
// central 30 by 30 block of faces, so its 29 by 29 inner vertices are variables.
std::unique_ptr<PQMeshNeighborhood> makeNeighborhood()
{
  // A 33 by 33 vertex lattice, numbered row by row, so vertex (i, j) has index j * (cells + 1) +
  // i.
  const int cells = 32;
  auto* mesh = new GeMeshTemplate;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i)
      mesh->add_vertex(Ge3D(i, j, 0.2 * std::sin(0.3 * i) * std::cos(0.2 * j)));
  std::vector<int> block;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // The corners v, v + 1, v + cells + 2, v + cells + 1 walk the cell counterclockwise; for i =
      // 0, j = 0 they are 0, 1, 34, 33.
      const int v = j * (cells + 1) + i;
      mesh->add_face(OpenMesh::VertexHandle(v), OpenMesh::VertexHandle(v + 1),
                     OpenMesh::VertexHandle(v + cells + 2), OpenMesh::VertexHandle(v + cells + 1));
      // Faces are added row by row, so the one just added has index j * cells + i; i and j from 1
      // to 30 leave out the outer ring of cells and keep 900 faces.
      if (i >= 1 && i <= 30 && j >= 1 && j <= 30)
        block.push_back(j * cells + i);
    }
  mesh->update_normals();

  auto nb = std::make_unique<PQMeshNeighborhood>();
  std::vector<int> deformable;
  nb->buildFromFaces(mesh, block);
  nb->classifyVertices(deformable);
  GeVector x;
  nb->getVariables(-1, x);
  // Each entry moves by at most 0.01, so the stored sample differs from the grid's own positions.
  for (int k = 0; k < x.size; ++k)
    x.data[k] += 0.01 * std::sin(0.7 * k);
  nb->addSample(x);
  return nb;
}

} // namespace

int main()
{
  const std::unique_ptr<PQMeshNeighborhood> nb = makeNeighborhood();
  // Each variable vertex contributes three coordinates to the entry count.
  std::printf("%d faces, %d variables (%d entries)\n", nb->faceCount(), nb->deformableCount(),
              3 * nb->deformableCount());

  struct Term
  {
    const char* name;
    std::unique_ptr<Singularity_ImplicitFunc> term;
  };
  Term terms[] = {
    {"fairness", std::make_unique<Singularity_ImplicitFuncAbsFairness>()},
    {"third-order fairness", std::make_unique<Singularity_ImplicitFuncAbsThirdFairness>()},
    {"orthogonality", std::make_unique<Singularity_ImplicitFuncOrthogonality>()},
    {"planarity", std::make_unique<Singularity_ImplicitFuncPlanarity>()},
  };
  std::printf("%-22s %10s %10s %10s\n", "term", "value s", "gradient s", "Hessian s");
  for (const Term& t : terms) {
    double value = 0.0;
    GeVector gradient;
    GeMatrix hessian;
    // Each figure is one call, not a best of several, so it includes any cost a term pays on its
    // first use.
    const double valueSeconds = secondsOf([&] { t.term->value(*nb, 0, &value); });
    const double gradientSeconds = secondsOf([&] { t.term->gradient(*nb, 0, gradient); });
    const double hessianSeconds = secondsOf([&] { t.term->hessian(*nb, 0, hessian); });
    std::printf("%-22s %10.4f %10.4f %10.4f\n", t.name, valueSeconds, gradientSeconds, hessianSeconds);
  }

  int rows = 0;
  // All faces' rows are timed as one span, and the sum of what constraintRow returns is the row
  // count printed below.
  const double rowSeconds = secondsOf([&] {
    for (int face = 0; face < nb->faceCount(); ++face) {
      GeVector row;
      rows += Singularity_ImplicitFuncPlanarity::constraintRow(*nb, 0, row, face);
    }
  });
  std::printf("%d planarity constraint rows: %.4f s\n", rows, rowSeconds);
  return 0;
}
