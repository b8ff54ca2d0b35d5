#include "Singularity_ImplicitFuncAbsThirdFairness.h"

#include "PQMeshNeighborhood.h"
#include "PQMeshTools.h"

#include <algorithm>
#include <vector>

namespace {

const double thirdDifference[4] = {1.0, -3.0, 3.0, -1.0};

Ge3D quadrupleDifference(const PQMeshNeighborhood& nb, int sampleIndex, const std::array<int, 4>& q)
{
  Ge3D e;
  for (int i = 0; i < 4; ++i)
    e += thirdDifference[i] * nb.vertexPosition(q[i], sampleIndex);
  return e;
}

// The complete line quadruples of all neighbourhood vertices, in vertex order.
std::vector<std::array<int, 4>> quadruples(const PQMeshNeighborhood& nb)
{
  std::vector<std::array<int, 4>> out;
  if (!nb.mesh())
    return out;
  const PQMeshTools tools(nb.mesh());
  for (int v : nb.vertices) {
    const std::array<int, 16> q = tools.lineQuadruples(v);
    for (int first = 0; first < 16; first += 4) {
      const std::array<int, 4> quadruple = {q[first], q[first + 1], q[first + 2], q[first + 3]};
      if (std::none_of(quadruple.begin(), quadruple.end(), [](int vertex) { return vertex < 0; }))
        out.push_back(quadruple);
    }
  }
  return out;
}

} // namespace

double Singularity_ImplicitFuncAbsThirdFairness::stretchWeight(const PQMeshNeighborhood& nb, int sampleIndex,
                                                               const std::array<int, 4>& q)
{
  if (sampleIndex == -1)
    return 1.0;
  double weight = -1.0;
  for (int i = 0; i < 3; ++i) {
    const double sampleLength = (nb.vertexPosition(q[i], sampleIndex) - nb.vertexPosition(q[i + 1], sampleIndex)).norm();
    // A pair collapsed in the sample says nothing about stretch (and would divide by zero).
    if (sampleLength == 0.0)
      continue;
    const double baseLength = (nb.vertexPosition(q[i], -1) - nb.vertexPosition(q[i + 1], -1)).norm();
    weight = std::max(weight, baseLength / sampleLength);
  }
  return weight < 0.0 ? 1.0 : weight;
}

void Singularity_ImplicitFuncAbsThirdFairness::value(const PQMeshNeighborhood& nb, int sampleIndex,
                                                     double* out) const
{
  double sum = 0.0;
  for (const std::array<int, 4>& q : quadruples(nb))
    sum += 0.5 * quadrupleDifference(nb, sampleIndex, q).sqrnorm();
  *out = sum;
}

void Singularity_ImplicitFuncAbsThirdFairness::gradient(const PQMeshNeighborhood& nb, int sampleIndex,
                                                        GeVector& out) const
{
  out = GeVector(3 * nb.deformableCount());
  for (const std::array<int, 4>& q : quadruples(nb)) {
    const Ge3D e = quadrupleDifference(nb, sampleIndex, q);
    const double w = stretchWeight(nb, sampleIndex, q);
    for (int i = 0; i < 4; ++i) {
      const int k = nb.variableOfVertex(q[i]);
      if (k >= 0)
        addToVariable(out, k, w * thirdDifference[i] * e);
    }
  }
}

void Singularity_ImplicitFuncAbsThirdFairness::hessian(const PQMeshNeighborhood& nb, int sampleIndex,
                                                       GeMatrix& out) const
{
  denseHessian(nb, sampleIndex, out);
}

void Singularity_ImplicitFuncAbsThirdFairness::hessianEntries(const PQMeshNeighborhood& nb, int sampleIndex,
                                                              std::vector<Entry>& out) const
{
  for (const std::array<int, 4>& q : quadruples(nb)) {
    const double w = stretchWeight(nb, sampleIndex, q);
    int k[4];
    for (int i = 0; i < 4; ++i)
      k[i] = nb.variableOfVertex(q[i]);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        if (k[i] >= 0 && k[j] >= 0)
          addToBlock(out, k[i], k[j], w * thirdDifference[i] * thirdDifference[j]);
  }
}
