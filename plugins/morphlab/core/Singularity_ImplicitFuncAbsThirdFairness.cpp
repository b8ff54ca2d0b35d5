#include "Singularity_ImplicitFuncAbsThirdFairness.h"

#include "PQMeshNeighborhood.h"
#include "PQMeshTools.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double thirdDifference[4] = {1.0, -3.0, 3.0, -1.0};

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

/// What the derivatives need of one quadruple.
struct QuadrupleTerm
{
  int variable[4]; ///< -1 where the vertex is not deformable
  Ge3D difference; ///< the third difference e
  double weight;   ///< the stretch weight w
};

Ge3D thirdDifferenceOf(const Ge3D (&p)[4])
{
  Ge3D e;
  for (int i = 0; i < 4; ++i)
    e += thirdDifference[i] * p[i];
  return e;
}

/// Significant bits a stretch weight keeps: its products with the
/// coefficients' products (9 at most, four bits) and the sums of those in a
/// row of the Hessian then take no rounding.
constexpr int stretchWeightBits = 40;

/// The stretch weight from the quadruple's sample positions \p p and base positions \p b.
double stretchWeightOf(const Ge3D (&p)[4], const Ge3D (&b)[4])
{
  double weight = -1.0;
  for (int i = 0; i < 3; ++i) {
    const double sampleLength = (p[i] - p[i + 1]).norm();
    // A pair collapsed in the sample says nothing about stretch (and would divide by zero).
    if (sampleLength == 0.0)
      continue;
    weight = std::max(weight, (b[i] - b[i + 1]).norm() / sampleLength);
  }
  if (weight < 0.0)
    return 1.0;
  // Kept exact, a quadruple's Hessian entries cancel on every motion its third
  // difference does not see (quadratic along its line), as they do at the base
  // mesh, where w is 1. Rounded, they gave the model a slope of rounding size
  // along those motions, which on a nearly flat patch with a free border the
  // model hardly penalises: the step along them was decided by that rounding.
  int exponent = 0;
  const double fraction = std::frexp(weight, &exponent);
  return std::ldexp(std::nearbyint(std::ldexp(fraction, stretchWeightBits)), exponent - stretchWeightBits);
}

void positionsOf(const PQMeshNeighborhood& nb, int sampleIndex, const std::array<int, 4>& q, Ge3D (&out)[4])
{
  for (int i = 0; i < 4; ++i)
    out[i] = nb.vertexPosition(q[i], sampleIndex);
}

/// Calls \p visit with the term of every quadruple of \p list in turn; each
/// position is read once.
template <typename Visit>
void forEachQuadrupleTerm(const PQMeshNeighborhood& nb, int sampleIndex,
                          const std::vector<std::array<int, 4>>& list, Visit&& visit)
{
  Ge3D p[4], b[4];
  QuadrupleTerm term;
  for (const std::array<int, 4>& q : list) {
    positionsOf(nb, sampleIndex, q, p);
    term.difference = thirdDifferenceOf(p);
    term.weight = 1.0;
    if (sampleIndex != -1) {
      positionsOf(nb, -1, q, b);
      term.weight = stretchWeightOf(p, b);
    }
    for (int i = 0; i < 4; ++i)
      term.variable[i] = nb.variableOfVertex(q[i]);
    visit(term);
  }
}

/// Room for the Hessian entries of \p count more quadruples (at most 16 blocks
/// of 3 each): one allocation instead of a run of growing copies. Memory only
/// reserved is not touched.
void reserveHessianEntries(Singularity_ImplicitFunc::Entries& entries, std::size_t count)
{
  entries.reserve(entries.size() + 48 * count);
}

} // namespace

double Singularity_ImplicitFuncAbsThirdFairness::stretchWeight(const PQMeshNeighborhood& nb, int sampleIndex,
                                                               const std::array<int, 4>& q)
{
  if (sampleIndex == -1)
    return 1.0;
  Ge3D p[4], b[4];
  positionsOf(nb, sampleIndex, q, p);
  positionsOf(nb, -1, q, b);
  return stretchWeightOf(p, b);
}

void Singularity_ImplicitFuncAbsThirdFairness::addQuadrupleGradient(const int (&k)[4], const Ge3D& e, double w,
                                                                    GeVector& out)
{
  for (int i = 0; i < 4; ++i)
    if (k[i] >= 0)
      addToVariable(out, k[i], w * thirdDifference[i] * e);
}

void Singularity_ImplicitFuncAbsThirdFairness::addQuadrupleHessian(const int (&k)[4], double w,
                                                                   Entries& out)
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (k[i] >= 0 && k[j] >= 0)
        addToBlock(out, k[i], k[j], w * thirdDifference[i] * thirdDifference[j]);
}

void Singularity_ImplicitFuncAbsThirdFairness::value(const PQMeshNeighborhood& nb, int sampleIndex,
                                                     double* out) const
{
  double sum = 0.0;
  Ge3D p[4];
  for (const std::array<int, 4>& q : quadruples(nb)) {
    positionsOf(nb, sampleIndex, q, p);
    sum += 0.5 * thirdDifferenceOf(p).sqrnorm();
  }
  *out = sum;
}

void Singularity_ImplicitFuncAbsThirdFairness::gradient(const PQMeshNeighborhood& nb, int sampleIndex,
                                                        GeVector& out) const
{
  out = GeVector(3 * nb.deformableCount());
  forEachQuadrupleTerm(nb, sampleIndex, quadruples(nb), [&](const QuadrupleTerm& term) { addQuadrupleGradient(term.variable, term.difference, term.weight, out); });
}

void Singularity_ImplicitFuncAbsThirdFairness::hessian(const PQMeshNeighborhood& nb, int sampleIndex,
                                                       GeMatrix& out) const
{
  denseHessian(nb, sampleIndex, out);
}

void Singularity_ImplicitFuncAbsThirdFairness::hessianEntries(const PQMeshNeighborhood& nb, int sampleIndex,
                                                              Entries& out) const
{
  const std::vector<std::array<int, 4>> list = quadruples(nb);
  reserveHessianEntries(out, list.size());
  forEachQuadrupleTerm(nb, sampleIndex, list, [&](const QuadrupleTerm& term) { addQuadrupleHessian(term.variable, term.weight, out); });
}

void Singularity_ImplicitFuncAbsThirdFairness::gradientAndHessianEntries(const PQMeshNeighborhood& nb,
                                                                         int sampleIndex, GeVector& gradient,
                                                                         Entries& entries) const
{
  gradient = GeVector(3 * nb.deformableCount());
  const std::vector<std::array<int, 4>> list = quadruples(nb);
  reserveHessianEntries(entries, list.size());
  forEachQuadrupleTerm(nb, sampleIndex, list, [&](const QuadrupleTerm& term) {
    addQuadrupleGradient(term.variable, term.difference, term.weight, gradient);
    addQuadrupleHessian(term.variable, term.weight, entries);
  });
}
