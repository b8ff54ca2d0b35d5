#include "TangentSpace.h"

#include "LapackDecompositions.h"
#include "PQMeshNeighborhood.h"
#include "RegionPlanarity.h"
#include "Singularity_ImplicitFuncAbsFairness.h"
#include "Singularity_ImplicitFuncPlanarity.h"

#include <algorithm>
#include <cmath>

namespace {

/// Singular values below this fraction of the largest count as zero: dependent
/// rows leave values near rounding level, genuine ones stay far above it.
const double RankCut = 1e-9;

} // namespace

TangentSpace::TangentSpace(const PQMeshNeighborhood& nb, const RegionPlanarity& planarity)
{
  const int n = 3 * nb.deformableCount();
  rows_ = GeMatrix(planarity.faceCount(), n);
  for (int f = 0; f < planarity.faceCount(); ++f) {
    GeVector row;
    if (!Singularity_ImplicitFuncPlanarity::constraintRow(nb, -1, row, planarity.neighborhoodFace(f)))
      return;
    std::copy(row.data, row.data + n, rows_.data + static_cast<std::size_t>(f) * n);
  }
  if (rows_.rows < 1 || !singularValueDecomposition(rows_, singularValues_, leftVectors_, rightVectors_))
    return;
  rank_ = static_cast<int>(std::count_if(singularValues_.begin(), singularValues_.end(),
                                         [this](double s) { return s > RankCut * singularValues_[0]; }));

  // The right singular vectors past the rank span the null space.
  std::vector<GeVector> nullBasis;
  for (int i = rank_; i < n; ++i) {
    GeVector z(n);
    std::copy(rightVectors_.data + static_cast<std::size_t>(i) * n,
              rightVectors_.data + static_cast<std::size_t>(i + 1) * n, z.data);
    nullBasis.push_back(std::move(z));
  }
  const int d = static_cast<int>(nullBasis.size());
  if (d < 1)
    return;

  GeMatrix hessian;
  Singularity_ImplicitFuncAbsFairness().hessian(nb, -1, hessian);
  std::vector<GeVector> hz;
  for (const GeVector& z : nullBasis)
    hz.push_back(hessian * z);
  GeMatrix restricted(d, d);
  for (int i = 0; i < d; ++i)
    for (int j = 0; j < d; ++j)
      restricted.data[i * d + j] = nullBasis[i] * hz[j];

  GeMatrix eigenvectors;
  if (!symmetricEigenDecomposition(restricted, eigenvalues_, eigenvectors))
    return;
  for (int k = 0; k < d; ++k) {
    GeVector u(n);
    for (int j = 0; j < d; ++j) {
      const double q = eigenvectors.data[j * d + k];
      for (int i = 0; i < n; ++i)
        u.data[i] += q * nullBasis[j].data[i];
    }
    directions_.push_back(std::move(u));
  }
  valid_ = true;
}

GeVector TangentSpace::minimumNormSolution(const GeVector& b) const
{
  const int m = rows_.rows;
  const int n = rows_.cols;
  const int k = leftVectors_.cols;
  GeVector w(n);
  for (int i = 0; i < rank_; ++i) {
    double coefficient = 0.0;
    for (int r = 0; r < m; ++r)
      coefficient += leftVectors_.data[r * k + i] * b.data[r];
    coefficient /= singularValues_[i];
    for (int j = 0; j < n; ++j)
      w.data[j] += coefficient * rightVectors_.data[static_cast<std::size_t>(i) * n + j];
  }
  return w;
}

double TangentSpace::relativeResidual(const GeVector& w, const GeVector& b) const
{
  const double size = b.norm();
  return size > 0.0 ? (rows_ * w - b).norm() / size : 0.0;
}

double TangentSpace::largestVertexMove(const GeVector& v)
{
  double largest = 0.0;
  for (int k = 0; 3 * k + 2 < v.size; ++k)
    largest = std::max(largest, std::sqrt(v.data[3 * k] * v.data[3 * k] + v.data[3 * k + 1] * v.data[3 * k + 1] +
                                          v.data[3 * k + 2] * v.data[3 * k + 2]));
  return largest;
}
