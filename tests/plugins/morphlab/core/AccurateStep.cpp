#include "AccurateStep.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Real = long double;
using Wide = __float128;

/// Rows of A whose part outside the span of the others is below this share of
/// their length (after scaling each row to unit length) depend on the others.
constexpr Real dependentRow = 1e-12L;
/// Beyond this share of the constraints' size, dependent rows contradict the others.
constexpr Real inconsistency = 1e-9L;
/// A reduced Hessian pivot below this share of the largest one is zero.
constexpr Real singularPivot = 1e-15L;
constexpr int refinementSteps = 3;

/// The null-space solver of one system: its factors, then solve() for any
/// right-hand side.
class NullSpaceSolver
{
public:
  explicit NullSpaceSolver(const ConstrainedStepSystem& system);

  bool unique() const { return unique_; }
  int rank() const { return rank_; }
  /// x minimising ½ xᵀ G x + cᵀ x subject to A x = d; false when A x = d has no solution.
  bool solve(const std::vector<Real>& d, const std::vector<Real>& c, std::vector<Real>& x) const;
  /// d - A x and c + G x in quadruple precision.
  void residuals(const std::vector<Real>& x, std::vector<Real>& d, std::vector<Real>& c) const;

  int n = 0, m = 0;
  std::vector<double> G, A; ///< row-major, as given
  std::vector<double> c, d;

private:
  void factorRows();
  void factorReducedHessian();

  std::vector<Real> rowScale_;  ///< 1 / |row i of A|
  std::vector<Real> R_;         ///< n by m, the rows of A as columns, reduced to R above its diagonal
  std::vector<int> order_;      ///< the pivoted column order
  std::vector<Real> Q_;         ///< n by n, row-major
  std::vector<Real> cholesky_;  ///< of Zᵀ G Z, lower triangle, row-major
  int rank_ = 0;
  bool unique_ = true;
};

NullSpaceSolver::NullSpaceSolver(const ConstrainedStepSystem& system)
{
  n = system.variableCount();
  m = system.size() - n;
  G.assign(static_cast<std::size_t>(n) * n, 0.0);
  A.assign(static_cast<std::size_t>(m) * n, 0.0);
  for (const ConstrainedStepSystem::Entry& e : system.entries()) {
    if (e.row() < n && e.col() < n)
      G[static_cast<std::size_t>(e.row()) * n + e.col()] += e.value();
    else if (e.row() >= n && e.col() < n)
      A[static_cast<std::size_t>(e.row() - n) * n + e.col()] += e.value();
  }
  c.resize(n);
  d.resize(m);
  for (int i = 0; i < n; ++i)
    c[i] = -system.rhs().data[i];
  for (int i = 0; i < m; ++i)
    d[i] = system.rhs().data[n + i];
  factorRows();
  factorReducedHessian();
}

void NullSpaceSolver::factorRows()
{
  // Aᵀ with every row of A scaled to unit length: scaling a constraint changes
  // neither its solutions nor whether it depends on the others.
  rowScale_.assign(m, 0.0L);
  R_.assign(static_cast<std::size_t>(n) * m, 0.0L);
  const auto at = [&](int i, int j) -> Real& { return R_[static_cast<std::size_t>(i) * m + j]; };
  for (int j = 0; j < m; ++j) {
    Real length = 0.0L;
    for (int i = 0; i < n; ++i)
      length += static_cast<Real>(A[static_cast<std::size_t>(j) * n + i]) * A[static_cast<std::size_t>(j) * n + i];
    length = std::sqrt(length);
    rowScale_[j] = length > 0.0L ? 1.0L / length : 0.0L;
    for (int i = 0; i < n; ++i)
      at(i, j) = A[static_cast<std::size_t>(j) * n + i] * rowScale_[j];
  }
  order_.resize(m);
  for (int j = 0; j < m; ++j)
    order_[j] = j;

  // Householder QR with column pivoting; the reflectors are applied to Q as they come.
  Q_.assign(static_cast<std::size_t>(n) * n, 0.0L);
  for (int i = 0; i < n; ++i)
    Q_[static_cast<std::size_t>(i) * n + i] = 1.0L;
  std::vector<Real> v(n);
  rank_ = 0;
  for (int k = 0; k < std::min(n, m); ++k) {
    int best = k;
    Real bestNorm = -1.0L;
    for (int j = k; j < m; ++j) {
      Real norm = 0.0L;
      for (int i = k; i < n; ++i)
        norm += at(i, j) * at(i, j);
      if (norm > bestNorm) {
        bestNorm = norm;
        best = j;
      }
    }
    if (std::sqrt(bestNorm) <= dependentRow)
      break;
    for (int i = 0; i < n; ++i)
      std::swap(at(i, k), at(i, best));
    std::swap(order_[k], order_[best]);

    const Real length = std::sqrt(bestNorm);
    const Real alpha = at(k, k) > 0.0L ? -length : length;
    Real vv = 0.0L;
    for (int i = k; i < n; ++i) {
      v[i] = at(i, k) - (i == k ? alpha : 0.0L);
      vv += v[i] * v[i];
    }
    const Real beta = 2.0L / vv;
    for (int j = k; j < m; ++j) {
      Real dot = 0.0L;
      for (int i = k; i < n; ++i)
        dot += v[i] * at(i, j);
      for (int i = k; i < n; ++i)
        at(i, j) -= beta * dot * v[i];
    }
    // Q = Q H_k: the columns k .. n - 1 of every row.
    for (int r = 0; r < n; ++r) {
      Real* row = &Q_[static_cast<std::size_t>(r) * n];
      Real dot = 0.0L;
      for (int i = k; i < n; ++i)
        dot += row[i] * v[i];
      for (int i = k; i < n; ++i)
        row[i] -= beta * dot * v[i];
    }
    rank_ = k + 1;
  }
}

void NullSpaceSolver::factorReducedHessian()
{
  // Zᵀ G Z with Z the columns rank .. n - 1 of Q.
  const int z = n - rank_;
  std::vector<Real> GZ(static_cast<std::size_t>(n) * z, 0.0L);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) {
      const Real g = G[static_cast<std::size_t>(i) * n + k];
      if (g == 0.0L)
        continue;
      for (int j = 0; j < z; ++j)
        GZ[static_cast<std::size_t>(i) * z + j] += g * Q_[static_cast<std::size_t>(k) * n + rank_ + j];
    }
  cholesky_.assign(static_cast<std::size_t>(z) * z, 0.0L);
  for (int i = 0; i < z; ++i)
    for (int j = 0; j <= i; ++j) {
      Real sum = 0.0L;
      for (int k = 0; k < n; ++k)
        sum += Q_[static_cast<std::size_t>(k) * n + rank_ + i] * GZ[static_cast<std::size_t>(k) * z + j];
      cholesky_[static_cast<std::size_t>(i) * z + j] = sum;
    }
  Real largest = 0.0L;
  for (int i = 0; i < z; ++i)
    largest = std::max(largest, std::fabs(cholesky_[static_cast<std::size_t>(i) * z + i]));
  for (int j = 0; j < z; ++j) {
    Real* L = cholesky_.data();
    Real pivot = L[static_cast<std::size_t>(j) * z + j];
    for (int k = 0; k < j; ++k)
      pivot -= L[static_cast<std::size_t>(j) * z + k] * L[static_cast<std::size_t>(j) * z + k];
    if (!(pivot > singularPivot * largest)) {
      unique_ = false;
      return;
    }
    pivot = std::sqrt(pivot);
    L[static_cast<std::size_t>(j) * z + j] = pivot;
    for (int i = j + 1; i < z; ++i) {
      Real sum = L[static_cast<std::size_t>(i) * z + j];
      for (int k = 0; k < j; ++k)
        sum -= L[static_cast<std::size_t>(i) * z + k] * L[static_cast<std::size_t>(j) * z + k];
      L[static_cast<std::size_t>(i) * z + j] = sum / pivot;
    }
  }
}

bool NullSpaceSolver::solve(const std::vector<Real>& dIn, const std::vector<Real>& cIn, std::vector<Real>& x) const
{
  const auto R = [&](int i, int j) { return R_[static_cast<std::size_t>(i) * m + j]; };
  std::vector<Real> scaled(m);
  Real size = 0.0L;
  for (int j = 0; j < m; ++j) {
    scaled[j] = dIn[order_[j]] * rowScale_[order_[j]];
    size = std::max(size, std::fabs(scaled[j]));
  }
  // Rᵀ u = scaled: the first rank rows fix u, the others must agree.
  std::vector<Real> u(rank_);
  for (int i = 0; i < rank_; ++i) {
    Real sum = scaled[i];
    for (int k = 0; k < i; ++k)
      sum -= R(k, i) * u[k];
    u[i] = sum / R(i, i);
  }
  for (int j = rank_; j < m; ++j) {
    Real sum = scaled[j];
    for (int k = 0; k < rank_; ++k)
      sum -= R(k, j) * u[k];
    if (std::fabs(sum) > inconsistency * std::max(size, 1e-300L))
      return false;
  }
  x.assign(n, 0.0L);
  for (int r = 0; r < n; ++r)
    for (int i = 0; i < rank_; ++i)
      x[r] += Q_[static_cast<std::size_t>(r) * n + i] * u[i];

  // The rest minimises the model: Zᵀ G Z w = -Zᵀ (c + G x).
  const int z = n - rank_;
  std::vector<Real> gradient(cIn);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k)
      gradient[i] += G[static_cast<std::size_t>(i) * n + k] * x[k];
  std::vector<Real> w(z, 0.0L);
  for (int j = 0; j < z; ++j)
    for (int k = 0; k < n; ++k)
      w[j] -= Q_[static_cast<std::size_t>(k) * n + rank_ + j] * gradient[k];
  const Real* L = cholesky_.data();
  for (int i = 0; i < z; ++i) {
    for (int k = 0; k < i; ++k)
      w[i] -= L[static_cast<std::size_t>(i) * z + k] * w[k];
    w[i] /= L[static_cast<std::size_t>(i) * z + i];
  }
  for (int i = z - 1; i >= 0; --i) {
    for (int k = i + 1; k < z; ++k)
      w[i] -= L[static_cast<std::size_t>(k) * z + i] * w[k];
    w[i] /= L[static_cast<std::size_t>(i) * z + i];
  }
  for (int r = 0; r < n; ++r)
    for (int j = 0; j < z; ++j)
      x[r] += Q_[static_cast<std::size_t>(r) * n + rank_ + j] * w[j];
  return true;
}

void NullSpaceSolver::residuals(const std::vector<Real>& x, std::vector<Real>& dOut, std::vector<Real>& cOut) const
{
  dOut.resize(m);
  cOut.resize(n);
  for (int i = 0; i < m; ++i) {
    Wide sum = d[i];
    for (int k = 0; k < n; ++k)
      sum -= static_cast<Wide>(A[static_cast<std::size_t>(i) * n + k]) * static_cast<Wide>(x[k]);
    dOut[i] = static_cast<Real>(sum);
  }
  for (int i = 0; i < n; ++i) {
    Wide sum = c[i];
    for (int k = 0; k < n; ++k)
      sum += static_cast<Wide>(G[static_cast<std::size_t>(i) * n + k]) * static_cast<Wide>(x[k]);
    cOut[i] = static_cast<Real>(sum);
  }
}

} // namespace

AccurateStep AccurateStep::of(const ConstrainedStepSystem& system)
{
  AccurateStep result;
  const NullSpaceSolver solver(system);
  result.dependentRows = solver.m - solver.rank();
  if (!solver.unique()) {
    result.kind = NotUnique;
    return result;
  }
  std::vector<Real> x, d(solver.d.begin(), solver.d.end()), c(solver.c.begin(), solver.c.end());
  if (!solver.solve(d, c, x)) {
    result.kind = Inconsistent;
    return result;
  }
  std::vector<Real> correction;
  for (int step = 0; step < refinementSteps; ++step) {
    solver.residuals(x, d, c);
    if (!solver.solve(d, c, correction))
      break;
    for (int i = 0; i < solver.n; ++i)
      x[i] += correction[i];
  }
  result.step = GeVector(solver.n);
  for (int i = 0; i < solver.n; ++i)
    result.step.data[i] = static_cast<double>(x[i]);
  return result;
}
