/*
 * Builds the constraint matrix, one planarity row per measured quad, and decomposes it by singular
 * value decomposition. The rank counts the singular values above a cut relative to the first one.
 * The right singular vectors past the rank form the null-space basis z. The fairness Hessian is
 * projected to z H z^T, and its lowest eigenvectors are mapped back through z as directions.
 * valid_ is set only at the end, so every early return leaves the object invalid. dependencies and
 * minimumNormSolution reuse the stored decomposition.
 */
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

TangentSpace::TangentSpace(const PQMeshNeighborhood& nb, const RegionPlanarity& planarity, int directions)
{
  const int n = 3 * nb.deformableCount();
  rows_ = GeMatrix(planarity.faceCount(), n);
  for (int f = 0; f < planarity.faceCount(); ++f) {
    GeVector row;
    // A row that cannot be built stops construction, leaving the space invalid.
    if (!Singularity_ImplicitFuncPlanarity::constraintRow(nb, -1, row, planarity.neighborhoodFace(f)))
      return;
    // Rows are stored row-major: row f starts at f * n.
    std::copy(row.data, row.data + n, rows_.data + static_cast<std::size_t>(f) * n);
  }
  if (rows_.rows < 1 || !singularValueDecomposition(rows_, singularValues_, leftVectors_, rightVectors_))
    return;
  // The cut is relative to singularValues_[0]: a first value of 2 counts only values above 2e-9.
  rank_ = static_cast<int>(std::count_if(singularValues_.begin(), singularValues_.end(),
                                         [this](double s) { return s > RankCut * singularValues_[0]; }));

  // The right singular vectors past the rank span the null space: the rows of z.
  const int d = n - rank_;
  if (d < 1)
    return;
  dimension_ = d;
  // With 60 requested and a null space of dimension 12, count is 12.
  const int count = directions == AllDirections ? d : std::min(directions, d);
  GeMatrix z(d, n), hessian(n, n);
  std::copy(rightVectors_.data + static_cast<std::size_t>(rank_) * n,
            rightVectors_.data + static_cast<std::size_t>(n) * n, z.data);
  for (const Entry& e : fairnessHessian(nb))
    hessian.data[static_cast<std::size_t>(e.row()) * n + e.col()] += e.value();

  GeMatrix eigenvectors;
  // z H z^T is d by d, the Hessian restricted to the null space.
  if (count < 1 ||
      !lowestEigenpairs(product(z, false, product(hessian, false, z, true), false), count, eigenvalues_, eigenvectors))
    return;
  // E^T z turns each eigenvector into a direction over all n variables, one per row.
  const GeMatrix u = product(eigenvectors, true, z, false);
  for (int k = 0; k < count; ++k) {
    GeVector direction(n);
    std::copy(u.data + static_cast<std::size_t>(k) * n, u.data + static_cast<std::size_t>(k + 1) * n, direction.data);
    directions_.push_back(std::move(direction));
  }
  valid_ = true;
}

std::vector<GeVector> TangentSpace::dependencies() const
{
  const int m = rows_.rows;
  const int k = leftVectors_.cols;
  std::vector<GeVector> result;
  // Left singular vectors past the rank, up to the columns computed, satisfy y^T R = 0.
  for (int i = rank_; i < k; ++i) {
    GeVector y(m);
    for (int r = 0; r < m; ++r)
      y.data[r] = leftVectors_.data[r * k + i];
    result.push_back(std::move(y));
  }
  return result;
}

GeVector TangentSpace::minimumNormSolution(const GeVector& b) const
{
  // w = V diag(1 / s) U^T b over the singular values up to the rank.
  const int m = rows_.rows;
  const int n = rows_.cols;
  GeMatrix row(1, m);
  std::copy(b.data, b.data + m, row.data);
  // The row b^T times U gives the coefficients U^T b.
  const GeMatrix coefficients = product(row, false, leftVectors_, false);
  GeMatrix scaled(1, n);
  // Only the first rank singular values are inverted, which truncates the near-zero ones.
  for (int i = 0; i < rank_; ++i)
    scaled.data[i] = coefficients.data[i] / singularValues_[i];
  const GeMatrix w = product(scaled, false, rightVectors_, false);
  GeVector result(n);
  std::copy(w.data, w.data + n, result.data);
  return result;
}

double TangentSpace::relativeResidual(const GeVector& w, const GeVector& b) const
{
  const double size = b.norm();
  // A zero right-hand side yields 0 instead of dividing by zero.
  return size > 0.0 ? (rows_ * w - b).norm() / size : 0.0;
}

std::vector<TangentSpace::Entry> TangentSpace::fairnessHessian(const PQMeshNeighborhood& nb)
{
  Singularity_ImplicitFunc::Entries entries;
  Singularity_ImplicitFuncAbsFairness().hessianEntries(nb, -1, entries);
  return std::vector<Entry>(entries.begin(), entries.end());
}

void TangentSpace::multiply(const std::vector<Entry>& entries, const double* x, int size, double* y)
{
  std::fill(y, y + size, 0.0);
  for (const Entry& e : entries)
    y[e.row()] += e.value() * x[e.col()];
}

double TangentSpace::largestVertexMove(const GeVector& v)
{
  double largest = 0.0;
  // The loop stops at the last full triple, so trailing entries that do not fill one are ignored.
  for (int k = 0; 3 * k + 2 < v.size; ++k)
    largest = std::max(largest, std::sqrt(v.data[3 * k] * v.data[3 * k] + v.data[3 * k + 1] * v.data[3 * k + 1] +
                                          v.data[3 * k + 2] * v.data[3 * k + 2]));
  return largest;
}
