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
/// An eigenvalue of the reduced Hessian below this share of G's largest entry
/// is zero: the reduced Hessian itself may be all rounding.
constexpr Real singularReducedHessian = 1e-12L;
/// Jacobi rotations stop where the off-diagonal part is this share of the whole.
constexpr Real jacobiConverged = 1e-32L;
constexpr int refinementSteps = 3;

/// A sparse matrix by rows, in doubles as the system gives them.
struct SparseRows
{
  explicit SparseRows(int rows) : start(rows + 1, 0) {}
  std::vector<int> start, column;
  std::vector<double> value;
};

/// The null-space solver of one system: its factors, then solve() for any
/// right-hand side. Every dense matrix is stored so that the loops run along
/// contiguous memory: Aᵀ and Q by columns.
class NullSpaceSolver
{
public:
  explicit NullSpaceSolver(const ConstrainedStepSystem& system);

  bool unique() const { return unique_; }
  int rank() const { return rank_; }
  /// x minimising ½ xᵀ G x + cᵀ x subject to A x = d; false when A x = d has
  /// no solution. Without \p dependentRowsHold the rows that depend on the
  /// others are left out, as if they held.
  bool solve(const std::vector<Real>& d, const std::vector<Real>& c, std::vector<Real>& x,
             bool dependentRowsHold = true) const;
  /// d - A x and c + G x in quadruple precision.
  void residuals(const std::vector<Real>& x, std::vector<Real>& d, std::vector<Real>& c) const;

  int n = 0, m = 0;
  SparseRows G{0}, A{0};
  std::vector<double> c, d;

private:
  void factorRows();
  void factorReducedHessian();
  /// G v, in long double.
  std::vector<Real> timesG(const Real* v) const;
  /// Column j of Q, n entries.
  const Real* qColumn(int j) const { return &Q_[static_cast<std::size_t>(j) * n]; }

  std::vector<Real> rowScale_;  ///< 1 / |row i of A|
  std::vector<Real> R_;         ///< by columns: column j is row order_[j] of A, reduced to R above the diagonal
  std::vector<int> order_;      ///< the pivoted column order
  std::vector<Real> Q_;         ///< n by n, by columns
  std::vector<Real> cholesky_;  ///< of Zᵀ G Z, lower triangle, row-major; empty when it is singular
  std::vector<Real> eigenvectors_; ///< of Zᵀ G Z where it is singular, by columns
  std::vector<Real> eigenvalues_;
  Real zero_ = 0.0L;            ///< eigenvalues up to this are zero
  int rank_ = 0;
  bool unique_ = true;
};

NullSpaceSolver::NullSpaceSolver(const ConstrainedStepSystem& system)
{
  n = system.variableCount();
  m = system.size() - n;
  // The entries by rows, duplicates summed.
  std::vector<std::vector<std::pair<int, double>>> rows(system.size());
  for (const ConstrainedStepSystem::Entry& e : system.entries())
    if (e.col() < n)
      rows[e.row()].emplace_back(e.col(), e.value());
  const auto fill = [&](SparseRows& out, int first, int count) {
    out = SparseRows(count);
    for (int i = 0; i < count; ++i) {
      std::vector<std::pair<int, double>>& row = rows[first + i];
      std::sort(row.begin(), row.end());
      for (size_t k = 0; k < row.size(); ++k) {
        if (k > 0 && row[k].first == row[k - 1].first) {
          out.value.back() += row[k].second;
          continue;
        }
        out.column.push_back(row[k].first);
        out.value.push_back(row[k].second);
      }
      out.start[i + 1] = static_cast<int>(out.column.size());
    }
  };
  fill(G, 0, n);
  fill(A, n, m);
  c.resize(n);
  d.resize(m);
  for (int i = 0; i < n; ++i)
    c[i] = -system.rhs().data[i];
  for (int i = 0; i < m; ++i)
    d[i] = system.rhs().data[n + i];
  factorRows();
  factorReducedHessian();
}

std::vector<Real> NullSpaceSolver::timesG(const Real* v) const
{
  std::vector<Real> out(n, 0.0L);
  for (int i = 0; i < n; ++i)
    for (int k = G.start[i]; k < G.start[i + 1]; ++k)
      out[i] += G.value[k] * v[G.column[k]];
  return out;
}

void NullSpaceSolver::factorRows()
{
  // Aᵀ with every row of A scaled to unit length: scaling a constraint changes
  // neither its solutions nor whether it depends on the others.
  rowScale_.assign(m, 0.0L);
  R_.assign(static_cast<std::size_t>(n) * m, 0.0L);
  const auto column = [&](int j) { return &R_[static_cast<std::size_t>(j) * n]; };
  for (int j = 0; j < m; ++j) {
    Real length = 0.0L;
    for (int k = A.start[j]; k < A.start[j + 1]; ++k)
      length += static_cast<Real>(A.value[k]) * A.value[k];
    length = std::sqrt(length);
    rowScale_[j] = length > 0.0L ? 1.0L / length : 0.0L;
    for (int k = A.start[j]; k < A.start[j + 1]; ++k)
      column(j)[A.column[k]] = A.value[k] * rowScale_[j];
  }
  order_.resize(m);
  for (int j = 0; j < m; ++j)
    order_[j] = j;

  // Householder QR with column pivoting; the reflectors are applied to Qᵀ as
  // they come (Q = Q H_k is Qᵀ = H_k Qᵀ), whose rows are Q's columns.
  std::vector<Real> Qt(static_cast<std::size_t>(n) * n, 0.0L);
  for (int i = 0; i < n; ++i)
    Qt[static_cast<std::size_t>(i) * n + i] = 1.0L;
  std::vector<Real> v(n), w(n);
  rank_ = 0;
  for (int k = 0; k < std::min(n, m); ++k) {
    int best = k;
    Real bestNorm = -1.0L;
    for (int j = k; j < m; ++j) {
      Real norm = 0.0L;
      const Real* col = column(j);
      for (int i = k; i < n; ++i)
        norm += col[i] * col[i];
      if (norm > bestNorm) {
        bestNorm = norm;
        best = j;
      }
    }
    if (std::sqrt(bestNorm) <= dependentRow)
      break;
    std::swap_ranges(column(k), column(k) + n, column(best));
    std::swap(order_[k], order_[best]);

    const Real length = std::sqrt(bestNorm);
    const Real* pivot = column(k);
    const Real alpha = pivot[k] > 0.0L ? -length : length;
    Real vv = 0.0L;
    for (int i = k; i < n; ++i) {
      v[i] = pivot[i] - (i == k ? alpha : 0.0L);
      vv += v[i] * v[i];
    }
    const Real beta = 2.0L / vv;
    for (int j = k; j < m; ++j) {
      Real* col = column(j);
      Real dot = 0.0L;
      for (int i = k; i < n; ++i)
        dot += v[i] * col[i];
      for (int i = k; i < n; ++i)
        col[i] -= beta * dot * v[i];
    }
    // Rows k .. n - 1 of Qᵀ: w = vᵀ Qᵀ, then Qᵀ -= beta v w.
    std::fill(w.begin(), w.end(), 0.0L);
    for (int i = k; i < n; ++i) {
      const Real* row = &Qt[static_cast<std::size_t>(i) * n];
      for (int r = 0; r < n; ++r)
        w[r] += v[i] * row[r];
    }
    for (int i = k; i < n; ++i) {
      Real* row = &Qt[static_cast<std::size_t>(i) * n];
      const Real scale = beta * v[i];
      for (int r = 0; r < n; ++r)
        row[r] -= scale * w[r];
    }
    rank_ = k + 1;
  }
  Q_.swap(Qt); // the rows of Qᵀ are the columns of Q
}

void NullSpaceSolver::factorReducedHessian()
{
  // Zᵀ G Z with Z the columns rank .. n - 1 of Q.
  const int z = n - rank_;
  std::vector<std::vector<Real>> GZ(z);
  for (int j = 0; j < z; ++j)
    GZ[j] = timesG(qColumn(rank_ + j));
  std::vector<Real> H(static_cast<std::size_t>(z) * z, 0.0L);
  for (int i = 0; i < z; ++i) {
    const Real* zi = qColumn(rank_ + i);
    for (int j = 0; j <= i; ++j) {
      Real sum = 0.0L;
      for (int k = 0; k < n; ++k)
        sum += zi[k] * GZ[j][k];
      H[static_cast<std::size_t>(i) * z + j] = H[static_cast<std::size_t>(j) * z + i] = sum;
    }
  }
  Real largestG = 0.0L;
  for (double v : G.value)
    largestG = std::max(largestG, static_cast<Real>(std::fabs(v)));
  zero_ = singularReducedHessian * largestG;

  // Cholesky while every pivot is clear of zero.
  cholesky_ = H;
  Real* L = cholesky_.data();
  for (int j = 0; j < z; ++j) {
    Real* rowJ = L + static_cast<std::size_t>(j) * z;
    Real pivot = rowJ[j];
    for (int k = 0; k < j; ++k)
      pivot -= rowJ[k] * rowJ[k];
    if (!(pivot > zero_)) {
      cholesky_.clear();
      break;
    }
    pivot = std::sqrt(pivot);
    rowJ[j] = pivot;
    for (int i = j + 1; i < z; ++i) {
      Real* rowI = L + static_cast<std::size_t>(i) * z;
      Real sum = rowI[j];
      for (int k = 0; k < j; ++k)
        sum -= rowI[k] * rowJ[k];
      rowI[j] = sum / pivot;
    }
  }
  if (!cholesky_.empty())
    return;

  // Singular: its eigenvectors by cyclic Jacobi rotations, for the shortest minimiser.
  eigenvectors_.assign(static_cast<std::size_t>(z) * z, 0.0L);
  for (int i = 0; i < z; ++i)
    eigenvectors_[static_cast<std::size_t>(i) * z + i] = 1.0L;
  const auto at = [z](std::vector<Real>& M, int i, int j) -> Real& { return M[static_cast<std::size_t>(i) * z + j]; };
  Real whole = 0.0L;
  for (Real v : H)
    whole += v * v;
  for (int sweep = 0; sweep < 100; ++sweep) {
    Real off = 0.0L;
    for (int i = 0; i < z; ++i)
      for (int j = 0; j < z; ++j)
        if (i != j)
          off += at(H, i, j) * at(H, i, j);
    if (off <= jacobiConverged * whole)
      break;
    for (int p = 0; p < z; ++p)
      for (int q = p + 1; q < z; ++q) {
        if (at(H, p, q) == 0.0L)
          continue;
        const Real theta = (at(H, q, q) - at(H, p, p)) / (2.0L * at(H, p, q));
        const Real t = (theta >= 0.0L ? 1.0L : -1.0L) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0L));
        const Real c = 1.0L / std::sqrt(t * t + 1.0L), s = t * c;
        for (int k = 0; k < z; ++k) { // H = Jᵀ H J, columns then rows
          const Real hp = at(H, k, p), hq = at(H, k, q);
          at(H, k, p) = c * hp - s * hq;
          at(H, k, q) = s * hp + c * hq;
        }
        for (int k = 0; k < z; ++k) {
          const Real hp = at(H, p, k), hq = at(H, q, k);
          at(H, p, k) = c * hp - s * hq;
          at(H, q, k) = s * hp + c * hq;
        }
        for (int k = 0; k < z; ++k) { // eigenvectors by columns: V = V J
          const Real vp = at(eigenvectors_, k, p), vq = at(eigenvectors_, k, q);
          at(eigenvectors_, k, p) = c * vp - s * vq;
          at(eigenvectors_, k, q) = s * vp + c * vq;
        }
      }
  }
  eigenvalues_.resize(z);
  for (int i = 0; i < z; ++i)
    eigenvalues_[i] = at(H, i, i);
  unique_ = false;
}

bool NullSpaceSolver::solve(const std::vector<Real>& dIn, const std::vector<Real>& cIn, std::vector<Real>& x,
                            bool dependentRowsHold) const
{
  const auto R = [&](int i, int j) { return R_[static_cast<std::size_t>(j) * n + i]; };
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
  for (int j = rank_; j < m && dependentRowsHold; ++j) {
    Real sum = scaled[j];
    for (int k = 0; k < rank_; ++k)
      sum -= R(k, j) * u[k];
    if (std::fabs(sum) > inconsistency * std::max(size, 1e-300L))
      return false;
  }
  x.assign(n, 0.0L);
  for (int i = 0; i < rank_; ++i) {
    const Real* q = qColumn(i);
    for (int r = 0; r < n; ++r)
      x[r] += q[r] * u[i];
  }

  // The rest minimises the model: Zᵀ G Z w = -Zᵀ (c + G x).
  const int z = n - rank_;
  std::vector<Real> gradient = timesG(x.data());
  for (int i = 0; i < n; ++i)
    gradient[i] += cIn[i];
  std::vector<Real> w(z, 0.0L);
  for (int j = 0; j < z; ++j) {
    const Real* q = qColumn(rank_ + j);
    for (int k = 0; k < n; ++k)
      w[j] -= q[k] * gradient[k];
  }
  if (!cholesky_.empty()) {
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
  } else {
    // The shortest minimiser: nothing along the eigenvectors of a zero eigenvalue.
    std::vector<Real> along(z, 0.0L);
    for (int e = 0; e < z; ++e) {
      if (!(eigenvalues_[e] > zero_))
        continue;
      Real dot = 0.0L;
      for (int k = 0; k < z; ++k)
        dot += eigenvectors_[static_cast<std::size_t>(k) * z + e] * w[k];
      along[e] = dot / eigenvalues_[e];
    }
    for (int k = 0; k < z; ++k) {
      w[k] = 0.0L;
      for (int e = 0; e < z; ++e)
        w[k] += eigenvectors_[static_cast<std::size_t>(k) * z + e] * along[e];
    }
  }
  for (int j = 0; j < z; ++j) {
    const Real* q = qColumn(rank_ + j);
    for (int r = 0; r < n; ++r)
      x[r] += q[r] * w[j];
  }
  return true;
}

void NullSpaceSolver::residuals(const std::vector<Real>& x, std::vector<Real>& dOut, std::vector<Real>& cOut) const
{
  const auto times = [&](const SparseRows& M, int i, Wide sum, Wide sign) {
    for (int k = M.start[i]; k < M.start[i + 1]; ++k)
      sum += sign * static_cast<Wide>(M.value[k]) * static_cast<Wide>(x[M.column[k]]);
    return static_cast<Real>(sum);
  };
  dOut.resize(m);
  cOut.resize(n);
  for (int i = 0; i < m; ++i)
    dOut[i] = times(A, i, d[i], -1);
  for (int i = 0; i < n; ++i)
    cOut[i] = times(G, i, c[i], 1);
}

} // namespace

AccurateStep AccurateStep::of(const ConstrainedStepSystem& system)
{
  AccurateStep result;
  const NullSpaceSolver solver(system);
  result.dependentRows = solver.m - solver.rank();
  if (!solver.unique())
    result.kind = NotUnique;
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

namespace {

/// K z's terms row by row, as the backward error measures the residual
/// against them: K's variable rows are G and Aᵀ, its constraint rows A.
struct RowTerms
{
  RowTerms(const NullSpaceSolver& solver, const ConstrainedStepSystem& system, const GeVector& z);

  /// |b - K z|_i, its residual, in quadruple precision.
  std::vector<Real> residual;
  /// |b_i| + Σ_j |K_ij z_j| + max over the variables j of |K_ij| times the
  /// largest of the step's entries and the model's step scale.
  std::vector<Real> weight;
};

RowTerms::RowTerms(const NullSpaceSolver& solver, const ConstrainedStepSystem& system, const GeVector& z)
{
  const int n = solver.n, m = solver.m;
  const SparseRows &G = solver.G, &A = solver.A;
  Real largestVariable = system.modelStepScale();
  for (int j = 0; j < n; ++j)
    largestVariable = std::max(largestVariable, static_cast<Real>(std::fabs(z.data[j])));
  std::vector<Wide> sum(n + m);
  std::vector<Real> largestEntry(n + m, 0.0L);
  weight.resize(n + m);
  for (int i = 0; i < n + m; ++i) {
    sum[i] = system.rhs().data[i];
    weight[i] = std::fabs(system.rhs().data[i]);
  }
  const auto add = [&](int row, double entry, double value) {
    sum[row] -= static_cast<Wide>(entry) * static_cast<Wide>(value);
    weight[row] += std::fabs(static_cast<Real>(entry) * value);
  };
  for (int i = 0; i < n; ++i)
    for (int k = G.start[i]; k < G.start[i + 1]; ++k) {
      add(i, G.value[k], z.data[G.column[k]]);
      largestEntry[i] = std::max(largestEntry[i], static_cast<Real>(std::fabs(G.value[k])));
    }
  for (int j = 0; j < m; ++j)
    for (int k = A.start[j]; k < A.start[j + 1]; ++k) {
      add(A.column[k], A.value[k], z.data[n + j]);
      add(n + j, A.value[k], z.data[A.column[k]]);
      largestEntry[n + j] = std::max(largestEntry[n + j], static_cast<Real>(std::fabs(A.value[k])));
    }
  residual.resize(n + m);
  for (int i = 0; i < n + m; ++i) {
    residual[i] = std::fabs(static_cast<Real>(sum[i]));
    weight[i] += largestEntry[i] * largestVariable;
  }
}

} // namespace

double AccurateStep::backwardError(const ConstrainedStepSystem& system, const GeVector& z)
{
  const NullSpaceSolver solver(system);
  const RowTerms terms(solver, system, z);
  Real worst = 0.0L;
  for (size_t i = 0; i < terms.residual.size(); ++i)
    if (terms.residual[i] > 0.0L)
      worst = std::max(worst, terms.residual[i] / terms.weight[i]);
  return static_cast<double>(worst);
}

double AccurateStep::errorBound(const ConstrainedStepSystem& system, const GeVector& z, double backwardError)
{
  const NullSpaceSolver solver(system);
  const int n = solver.n, m = solver.m;
  const RowTerms terms(solver, system, z);

  // The step's change for a unit residual in each row (G Δx + Aᵀ Δλ = r_v,
  // A Δx = r_c), weighted. A residual in K's range leaves a dependent row
  // the combination of the others' residuals: it adds nothing of its own.
  std::vector<Real> reach(n, 0.0L), d(m), c(n), x;
  for (int row = 0; row < n + m; ++row) {
    std::fill(d.begin(), d.end(), 0.0L);
    std::fill(c.begin(), c.end(), 0.0L);
    if (row < n)
      c[row] = -1.0L;
    else
      d[row - n] = 1.0L;
    solver.solve(d, c, x, false);
    for (int i = 0; i < n; ++i)
      reach[i] += std::fabs(x[i]) * terms.weight[row];
  }
  Real largest = 0.0L;
  for (int v = 0; v < n / 3; ++v)
    largest = std::max(largest, std::sqrt(reach[3 * v] * reach[3 * v] + reach[3 * v + 1] * reach[3 * v + 1] +
                                          reach[3 * v + 2] * reach[3 * v + 2]));
  return backwardError * static_cast<double>(largest);
}
