/*
 * Computes the second-order fairness energy, the squared second difference along the one or two
 * mesh lines through each qualifying vertex. triples() rebuilds the (end, centre, end) vertex
 * triples from the outgoing halfedges of the neighbourhood's vertices on every call. value sums
 * the squared differences at the sample. gradient and hessianEntries spread each triple's
 * derivatives onto its deformable vertices with the weights 1, -2, 1. Vertices outside the mesh
 * are skipped, and with no mesh there are no triples, so the energy is 0.
 */
#include "Singularity_ImplicitFuncAbsFairness.h"

#include "PQMeshNeighborhood.h"
#include "VertexStar.h"

#include <array>
#include <vector>

namespace {

// Weights of a, b, c in P(a) + P(c) - 2 P(b); the derivatives scale by them.
const double secondDifference[3] = {1.0, -2.0, 1.0};

Ge3D tripleDifference(const PQMeshNeighborhood& nb, int sampleIndex, const std::array<int, 3>& t)
{
  return nb.vertexPosition(t[0], sampleIndex) + nb.vertexPosition(t[2], sampleIndex) -
         2.0 * nb.vertexPosition(t[1], sampleIndex);
}

// The triples (u0, v, u2) and (u1, v, u3) of every qualifying vertex v of the neighbourhood.
std::vector<std::array<int, 3>> triples(const PQMeshNeighborhood& nb)
{
  std::vector<std::array<int, 3>> out;
  const GeMeshTemplate* mesh = nb.mesh();
  if (!mesh)
    return out;
  for (int v : nb.vertices) {
    if (v < 0 || v >= static_cast<int>(mesh->n_vertices()))
      continue;
    const OpenMesh::VertexHandle vh(v);
    const std::vector<OpenMesh::HalfedgeHandle> h = outgoingHalfedges(*mesh, vh);
    // A boundary vertex with more than four neighbours has no two mesh lines to take.
    const bool qualifies = h.size() == 4 || (mesh->is_boundary(vh) && h.size() < 4);
    if (!qualifies)
      continue;
    // Halfedges 0 and 2 form one line, and 1 and 3 the other; a boundary vertex with three
    // neighbours gets only the first, one with two or fewer gets none.
    if (h.size() >= 3)
      out.push_back({mesh->to_vertex_handle(h[0]).idx(), v, mesh->to_vertex_handle(h[2]).idx()});
    if (h.size() == 4)
      out.push_back({mesh->to_vertex_handle(h[1]).idx(), v, mesh->to_vertex_handle(h[3]).idx()});
  }
  return out;
}

} // namespace

void Singularity_ImplicitFuncAbsFairness::value(const PQMeshNeighborhood& nb, int sampleIndex, double* out) const
{
  double sum = 0.0;
  for (const std::array<int, 3>& t : triples(nb))
    sum += tripleDifference(nb, sampleIndex, t).sqrnorm();
  *out = sum;
}

void Singularity_ImplicitFuncAbsFairness::gradient(const PQMeshNeighborhood& nb, int sampleIndex,
                                                   GeVector& out) const
{
  out = GeVector(3 * nb.deformableCount());
  for (const std::array<int, 3>& t : triples(nb)) {
    const Ge3D e = tripleDifference(nb, sampleIndex, t);
    for (int i = 0; i < 3; ++i) {
      const int k = nb.variableOfVertex(t[i]);
      if (k >= 0)
        addToVariable(out, k, 2.0 * secondDifference[i] * e);
    }
  }
}

void Singularity_ImplicitFuncAbsFairness::hessian(const PQMeshNeighborhood& nb, int sampleIndex,
                                                  GeMatrix& out) const
{
  denseHessian(nb, sampleIndex, out);
}

void Singularity_ImplicitFuncAbsFairness::hessianEntries(const PQMeshNeighborhood& nb, int,
                                                         Entries& out) const
{
  for (const std::array<int, 3>& t : triples(nb)) {
    const int k[3] = {nb.variableOfVertex(t[0]), nb.variableOfVertex(t[1]), nb.variableOfVertex(t[2])};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (k[i] >= 0 && k[j] >= 0)
          addToBlock(out, k[i], k[j], 2.0 * secondDifference[i] * secondDifference[j]);
  }
}
