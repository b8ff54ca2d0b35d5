#include "ConstrainedShapeSpaceEvolution.h"

#include "PQMeshNeighborhood.h"
#include "Singularity_ImplicitFuncAbsThirdFairness.h"
#include "Singularity_ImplicitFuncOrthogonality.h"
#include "Singularity_ImplicitFuncPlanarity.h"

#include "ge/GeLog.h"
#include "ge/GeMatrix.h"

#include <cmath>

namespace {

bool allFinite(const GeVector& v)
{
  for (int i = 0; i < v.size; ++i)
    if (!std::isfinite(v.data[i]))
      return false;
  return true;
}

double residualNorm(const GeMatrix& K, const GeVector& z, const GeVector& b)
{
  if (z.size != K.cols)
    return HUGE_VAL;
  return (K * z - b).norm();
}

} // namespace

int ConstrainedShapeSpaceEvolution::run(PQMeshNeighborhood& nb)
{
  nb.clearSamples();
  GeVector x;
  nb.getVariables(-1, x);
  for (int k = 0; k < stepCount; ++k) {
    std::vector<GeVector> normalisedRows, rawRowsCopy, rawRows;
    std::vector<int> faceFlags;
    buildPlanarityRows(nb, k - 1, normalisedRows, rawRowsCopy, rawRows, faceFlags);
    GeVector step;
    if (!constrainedStep(nb, rawRows, step, k)) {
      GeError("ConstrainedShapeSpaceEvolution::run", "Step %i has no finite solution; the evolution stops with %i samples.",
              k, k);
      return k;
    }
    x += step;
    nb.addSample(x);
  }
  return stepCount;
}

void ConstrainedShapeSpaceEvolution::buildPlanarityRows(const PQMeshNeighborhood& nb, int s,
                                                        std::vector<GeVector>& normalisedRows,
                                                        std::vector<GeVector>& rawRowsCopy,
                                                        std::vector<GeVector>& rawRows, std::vector<int>& faceFlags)
{
  normalisedRows.clear();
  rawRows.clear();
  faceFlags.assign(nb.faceCount(), 0);
  for (int face = 0; face < nb.faceCount(); ++face) {
    GeVector row;
    if (!Singularity_ImplicitFuncPlanarity::constraintRow(nb, s, row, face))
      continue;
    rawRows.push_back(row);
    const double length = row.norm();
    normalisedRows.push_back(length > 0.0 ? row.divided(length) : row);
    faceFlags[face] = 1;
  }
  rawRowsCopy = rawRows;
}

bool ConstrainedShapeSpaceEvolution::constrainedStep(const PQMeshNeighborhood& nb,
                                                     const std::vector<GeVector>& rawRows, GeVector& step, int k)
{
  const int s = k - 1;
  const int N = 3 * nb.deformableCount();

  std::vector<int> moved;
  nb.getMovedVariables(moved);
  GeVector xs, x0, xr;
  nb.getVariables(s, xs);
  nb.getVariables(-1, x0);
  nb.getReferenceVariables(xr);

  // Quadratic model c·step + stepᵀ H step of fairness plus orthogonality.
  Singularity_ImplicitFuncAbsThirdFairness fairness;
  GeMatrix fairnessHessian;
  GeVector c;
  fairness.hessian(nb, s, fairnessHessian);
  fairness.gradient(nb, s, c);
  Singularity_ImplicitFuncOrthogonality orthogonality;
  GeMatrix P;
  orthogonality.hessian(nb, s, P);
  P = P.divided(2.0);
  const GeMatrix H = fairnessHessian.divided(2.0) + P;
  // The term's own gradient is zero by design; the step needs the true one, 2 P d.
  c += (P * (xs - x0)).scaled(2.0);

  const int pinRows = 3 * static_cast<int>(moved.size());
  const int T = N + pinRows + static_cast<int>(rawRows.size());
  step = GeVector();
  if (T == 0)
    return true;

  GeMatrix K(T, T);
  GeVector b(T);
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j)
      K.data[i * T + j] = 2.0 * H.data[i * N + j];
    b.data[i] = -c.data[i];
  }
  for (size_t m = 0; m < moved.size(); ++m) {
    for (int t = 0; t < 3; ++t) {
      const int pin = N + 3 * static_cast<int>(m) + t;
      const int variable = 3 * moved[m] + t;
      K.data[pin * T + variable] = 1.0;
      K.data[variable * T + pin] = 1.0;
      b.data[pin] = 0.1 * (xr.data[variable] - x0.data[variable]);
    }
  }
  for (size_t r = 0; r < rawRows.size(); ++r) {
    const int row = N + pinRows + static_cast<int>(r);
    for (int j = 0; j < N && j < rawRows[r].size; ++j) {
      K.data[row * T + j] = rawRows[r].data[j];
      K.data[j * T + row] = rawRows[r].data[j];
    }
  }

  GeVector z = K.solve(b);
  // A NaN residual fails this test too, so a broken solution is never taken as it is.
  if (!(residualNorm(K, z, b) <= residualTolerance)) {
    for (int i = 0; i < T; ++i)
      K.data[i * T + i] += regularisation;
    z = K.solve(b);
  }
  if (z.size != T || !allFinite(z))
    return false;

  step = GeVector(N);
  for (int i = 0; i < N; ++i)
    step.data[i] = z.data[i];
  return true;
}
