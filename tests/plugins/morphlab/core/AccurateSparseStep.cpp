#include "AccurateSparseStep.h"

#include "ConstrainedStepSystem.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <Eigen/SparseQR>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Real = long double;
using Wide = __float128;

/// The part of a row outside the span of the rows before it, per its length,
/// below which it depends on them.
constexpr Real dependentRow = 1e-12L;
/// Beyond this share of the step's scale, rows set aside contradict the others.
constexpr Real inconsistency = 1e-9L;
/// Most refinement steps; the last must leave a correction below this share of the solution.
constexpr int refinementSteps = 12;
constexpr Real converged = 1e-17L;

struct Entry
{
  int row, col;
  double value;
};

/// Which of the \p m rows of A (\p n columns) depend on the rows before them,
/// by a sparse QR factorisation of Aᵀ, the rows scaled by \p inverseLength, in \p Scalar.
template <typename Scalar>
std::vector<bool> dependentRows(const std::vector<Entry>& entries, int n, int m, const std::vector<Real>& inverseLength)
{
  using SparseMatrix = Eigen::SparseMatrix<Scalar>;
  std::vector<Eigen::Triplet<Scalar>> triplets;
  for (const Entry& e : entries)
    if (e.row >= n && e.col < n)
      triplets.emplace_back(e.col, e.row - n, static_cast<Scalar>(e.value * inverseLength[e.row - n]));
  SparseMatrix rowsTransposed(n, m);
  rowsTransposed.setFromTriplets(triplets.begin(), triplets.end());
  rowsTransposed.makeCompressed();
  Eigen::SparseQR<SparseMatrix, Eigen::COLAMDOrdering<int>> qr;
  qr.setPivotThreshold(static_cast<Scalar>(dependentRow));
  qr.compute(rowsTransposed);
  // The columns it found dependent go to the end of its order.
  std::vector<bool> dependent(m, false);
  const auto& order = qr.colsPermutation().indices();
  for (int k = static_cast<int>(qr.rank()); k < m; ++k)
    dependent[order[k]] = true;
  return dependent;
}

/// z solving the kept rows of K z = b (\p kept maps a row or column to its
/// place, -1 where set aside), by LU in \p Scalar refined with residuals in
/// quadruple precision; false when the LU fails or refinement does not converge.
template <typename Scalar>
bool refinedSolution(const ConstrainedStepSystem& system, const std::vector<Entry>& entries,
                     const std::vector<int>& kept, int size, std::vector<Real>& z)
{
  using SparseMatrix = Eigen::SparseMatrix<Scalar>;
  using Vector = Eigen::Matrix<Scalar, Eigen::Dynamic, 1>;
  std::vector<Eigen::Triplet<Scalar>> triplets;
  for (const Entry& e : entries)
    if (kept[e.row] >= 0 && kept[e.col] >= 0)
      triplets.emplace_back(kept[e.row], kept[e.col], static_cast<Scalar>(e.value));
  SparseMatrix K(size, size);
  K.setFromTriplets(triplets.begin(), triplets.end());
  K.makeCompressed();
  Eigen::SparseLU<SparseMatrix, Eigen::COLAMDOrdering<int>> lu;
  lu.compute(K);
  if (lu.info() != Eigen::Success)
    return false;
  const int T = system.size();
  z.assign(T, 0.0L);
  Vector residual(size);
  for (int step = 0; step < refinementSteps; ++step) {
    std::vector<Wide> wide(T);
    for (int i = 0; i < T; ++i)
      wide[i] = system.rhs().data[i];
    for (const Entry& e : entries)
      wide[e.row] -= static_cast<Wide>(e.value) * static_cast<Wide>(z[e.col]);
    for (int i = 0; i < T; ++i)
      if (kept[i] >= 0)
        residual[kept[i]] = static_cast<Scalar>(wide[i]);
    const Vector correction = lu.solve(residual);
    Real largest = 0.0L, change = 0.0L;
    for (int i = 0; i < T; ++i) {
      if (kept[i] < 0)
        continue;
      z[i] += static_cast<Real>(correction[kept[i]]);
      largest = std::max(largest, std::fabs(z[i]));
      change = std::max(change, std::fabs(static_cast<Real>(correction[kept[i]])));
    }
    if (!std::isfinite(static_cast<double>(largest)))
      return false;
    if (change <= converged * largest)
      return true;
  }
  return false;
}

} // namespace

AccurateStep AccurateSparseStep::of(const ConstrainedStepSystem& system)
{
  AccurateStep result;
  const int n = system.variableCount();
  const int T = system.size();
  const int m = T - n;
  // The entries with duplicates summed, in doubles as the system gives them.
  std::vector<Entry> entries;
  {
    Eigen::SparseMatrix<double> K(T, T);
    std::vector<Eigen::Triplet<double>> triplets(system.entries().begin(), system.entries().end());
    K.setFromTriplets(triplets.begin(), triplets.end());
    for (int j = 0; j < T; ++j)
      for (Eigen::SparseMatrix<double>::InnerIterator it(K, j); it; ++it)
        if (it.value() != 0.0)
          entries.push_back({static_cast<int>(it.row()), j, it.value()});
  }

  // Double precision first; where its factors are too coarse for the
  // refinement to converge, long double.
  std::vector<Real> length(m, 0.0L), inverseLength(m, 0.0L);
  for (const Entry& e : entries)
    if (e.row >= n && e.col < n)
      length[e.row - n] += static_cast<Real>(e.value) * e.value;
  for (int r = 0; r < m; ++r) {
    length[r] = std::sqrt(length[r]);
    inverseLength[r] = length[r] > 0.0L ? 1.0L / length[r] : 0.0L;
  }
  std::vector<Real> z;
  std::vector<bool> dependent;
  bool solved = false;
  for (int precision = 0; precision < 2 && !solved; ++precision) {
    dependent = precision == 0 ? dependentRows<double>(entries, n, m, inverseLength)
                               : dependentRows<Real>(entries, n, m, inverseLength);
    std::vector<int> kept(T, -1);
    int size = 0;
    for (int i = 0; i < T; ++i)
      if (i < n || !dependent[i - n])
        kept[i] = size++;
    solved = precision == 0 ? refinedSolution<double>(system, entries, kept, size, z)
                            : refinedSolution<Real>(system, entries, kept, size, z);
  }
  result.dependentRows = static_cast<int>(std::count(dependent.begin(), dependent.end(), true));
  if (!solved) {
    result.kind = AccurateStep::NotUnique;
    return result;
  }

  // The rows set aside hold where the step exists: relative to the step's
  // scale, its longest vertex move or the longest its pins ask.
  std::vector<Wide> residual(T);
  for (int i = 0; i < T; ++i)
    residual[i] = system.rhs().data[i];
  for (const Entry& e : entries)
    residual[e.row] -= static_cast<Wide>(e.value) * static_cast<Wide>(z[e.col]);
  Real scale = 0.0L;
  for (int v = 0; v < n / 3; ++v) {
    Real move = 0.0L;
    for (int t = 0; t < 3; ++t)
      move += z[3 * v + t] * z[3 * v + t];
    scale = std::max(scale, std::sqrt(move));
  }
  for (int p = 0; p < system.pinRowCount(); p += 3) {
    Real target = 0.0L;
    for (int t = 0; t < 3; ++t)
      target += static_cast<Real>(system.rhs().data[n + p + t]) * system.rhs().data[n + p + t];
    scale = std::max(scale, std::sqrt(target));
  }
  for (int r = 0; r < m; ++r)
    if (dependent[r] && std::fabs(static_cast<Real>(residual[n + r])) > inconsistency * scale * length[r]) {
      result.kind = AccurateStep::Inconsistent;
      return result;
    }
  result.step = GeVector(n);
  for (int i = 0; i < n; ++i)
    result.step.data[i] = static_cast<double>(z[i]);
  return result;
}
