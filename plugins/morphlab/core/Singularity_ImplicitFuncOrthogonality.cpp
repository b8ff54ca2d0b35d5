/*
 * Measures how far the variables have moved off their base-mesh normals. value sums |N x d|^2 per
 * variable, with d its displacement from the base-mesh variables and N the normal stored in the
 * base mesh. hessianEntries gives the constant 3 by 3 blocks 2(|N|^2 I - N N^T), independent of
 * the sample. gradient only sizes its output to 3n entries.
 */
#include "Singularity_ImplicitFuncOrthogonality.h"

#include "PQMeshNeighborhood.h"

namespace {

// Normal of variable \p k as stored in the base mesh; never recomputed for a sample.
// Variables not yet renumbered have no vertex and so no normal.
Ge3D baseNormal(const PQMeshNeighborhood& nb, int k)
{
  const int vertex = nb.variableVertex(k);
  // A zero normal makes both the variable's value term and its Hessian block vanish.
  if (!nb.mesh() || vertex < 0 || vertex >= static_cast<int>(nb.mesh()->n_vertices()))
    return Ge3D();
  return nb.mesh()->normal(OpenMesh::VertexHandle(vertex));
}

} // namespace

void Singularity_ImplicitFuncOrthogonality::value(const PQMeshNeighborhood& nb, int sampleIndex,
                                                  double* out) const
{
  GeVector base;
  GeVector moved;
  nb.getVariables(-1, base);
  nb.getVariables(sampleIndex, moved);
  double sum = 0.0;
  // Variables are stored three coordinates apiece, so k runs over base.size / 3 variables.
  for (int k = 0; 3 * k < base.size; ++k) {
    const Ge3D d(moved.data[3 * k] - base.data[3 * k], moved.data[3 * k + 1] - base.data[3 * k + 1],
                 moved.data[3 * k + 2] - base.data[3 * k + 2]);
    sum += cross(baseNormal(nb, k), d).sqrnorm();
  }
  *out = sum;
}

void Singularity_ImplicitFuncOrthogonality::gradient(const PQMeshNeighborhood& nb, int sampleIndex,
                                                     GeVector& out) const
{
  out = GeVector(3 * nb.deformableCount());
}

void Singularity_ImplicitFuncOrthogonality::hessian(const PQMeshNeighborhood& nb, int sampleIndex,
                                                    GeMatrix& out) const
{
  denseHessian(nb, sampleIndex, out);
}

void Singularity_ImplicitFuncOrthogonality::hessianEntries(const PQMeshNeighborhood& nb, int,
                                                           Entries& out) const
{
  const int n = nb.deformableCount();
  for (int k = 0; k < n; ++k) {
    const Ge3D normal = baseNormal(nb, k);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const double identity = r == c ? normal.sqrnorm() : 0.0;
        // For N = (0, 0, 1) the block is diag(2, 2, 0): motion along the normal costs nothing,
        // sideways motion costs 2 per unit squared.
        out.emplace_back(3 * k + r, 3 * k + c, 2.0 * (identity - normal[r] * normal[c]));
      }
  }
}
