#include "ConstrainedStepNullSpace.h"

#include "ConstrainedStepSystem.h"

#include "ge/GeBlasThreads.h"

#include <Eigen/Core>
#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

extern "C" {
// Fortran LAPACK and BLAS entry points; trailing lengths are those of the character arguments.
void dgeqp3_(const int* m, const int* n, double* a, const int* lda, int* jpvt, double* tau, double* work,
             const int* lwork, int* info);
void dorgqr_(const int* m, const int* n, const int* k, double* a, const int* lda, const double* tau, double* work,
             const int* lwork, int* info);
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, std::size_t uploLength);
void dsyevd_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w, double* work,
             const int* lwork, int* iwork, const int* liwork, int* info, std::size_t jobzLength,
             std::size_t uploLength);
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc, std::size_t transaLength, std::size_t transbLength);
}

namespace {

using Matrix = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;

/// The size of LAPACK's optimal work array from a workspace query's answer.
int workSize(double answer)
{
  return std::max(1, static_cast<int>(answer));
}

/// Most refinement steps of a solution; each must at least halve the residual.
constexpr int refinementSteps = 4;

/// The reduced Hessian Zᵀ G Z, factored for the minimisers of ½ wᵀ H w + gᵀ w.
class ReducedHessian
{
public:
  /// Factors \p H (symmetric positive semi-definite): by Cholesky, or, where it
  /// is singular to rounding, into its eigenvectors. An eigenvalue below \p zero is 0.
  ReducedHessian(Matrix H, double zero);

  /// False when H is singular and many w minimise the model.
  bool unique() const { return unique_; }
  /// w minimising ½ wᵀ H w + gᵀ w, the shortest of them where H is singular.
  Vector minimiser(const Vector& g) const;

private:
  Matrix factor_;      ///< the Cholesky factor, or the eigenvectors
  Vector eigenvalues_; ///< empty with a Cholesky factor
  double zero_;
  bool unique_ = true;
};

ReducedHessian::ReducedHessian(Matrix H, double zero) : factor_(std::move(H)), zero_(zero)
{
  const int n = static_cast<int>(factor_.rows());
  const Matrix copy = factor_;
  int info = 0;
  dpotrf_("L", &n, factor_.data(), &n, &info, 1);
  // A pivot that small shows H singular to rounding: its solutions would be
  // noise, and the eigenvalues decide instead.
  if (info == 0 && factor_.diagonal().cwiseAbs2().minCoeff() > zero_)
    return;
  factor_ = copy;
  eigenvalues_.resize(n);
  int lwork = -1, liwork = -1, iworkAnswer = 0;
  double workAnswer = 0.0;
  dsyevd_("V", "L", &n, factor_.data(), &n, eigenvalues_.data(), &workAnswer, &lwork, &iworkAnswer, &liwork, &info,
          1, 1);
  lwork = workSize(workAnswer);
  liwork = std::max(1, iworkAnswer);
  std::vector<double> work(lwork);
  std::vector<int> iwork(liwork);
  dsyevd_("V", "L", &n, factor_.data(), &n, eigenvalues_.data(), work.data(), &lwork, iwork.data(), &liwork, &info,
          1, 1);
  unique_ = (eigenvalues_.array() > zero_).all();
}

Vector ReducedHessian::minimiser(const Vector& g) const
{
  if (eigenvalues_.size() == 0) {
    Vector w = -g;
    factor_.triangularView<Eigen::Lower>().solveInPlace(w);
    factor_.transpose().triangularView<Eigen::Upper>().solveInPlace(w);
    return w;
  }
  Vector along = factor_.transpose() * g;
  for (int i = 0; i < along.size(); ++i)
    along[i] = eigenvalues_[i] > zero_ ? -along[i] / eigenvalues_[i] : 0.0;
  return factor_ * along;
}

/// The factors of one system, and its solution for any right side.
class NullSpaceFactors
{
public:
  explicit NullSpaceFactors(const ConstrainedStepSystem& system);

  /// [x; y] for the right side [-c; d].
  void solve(const Vector& c, const Vector& d, Vector& x, Vector& y) const;

  int n = 0, m = 0;
  int rank = 0;
  bool unique = true;
  Eigen::SparseMatrix<double> G;
  Matrix rows;       ///< Aᵀ scaled, then R above the diagonal and the reflectors below
  Vector rowScale;   ///< 1 / |row| per row of A, 0 for a zero row
  std::vector<int> order; ///< the pivoted order of the rows, from 1
  Matrix Q;          ///< n by n
  std::unique_ptr<ReducedHessian> reduced; ///< null when the rows leave no freedom
};

NullSpaceFactors::NullSpaceFactors(const ConstrainedStepSystem& system)
    : n(system.variableCount()), m(system.size() - system.variableCount()), G(n, n), rows(Matrix::Zero(n, m)),
      rowScale(m), order(m, 0)
{
  std::vector<Eigen::Triplet<double>> hessian;
  for (const ConstrainedStepSystem::Entry& e : system.entries()) {
    if (e.col() >= n)
      continue;
    if (e.row() < n)
      hessian.push_back(e);
    else
      rows(e.col(), e.row() - n) += e.value();
  }
  G.setFromTriplets(hessian.begin(), hessian.end());

  // Rows of unit length: scaling a constraint changes neither what it asks nor
  // whether it depends on the others, and the threshold gets one meaning.
  for (int j = 0; j < m; ++j) {
    const double length = rows.col(j).norm();
    rowScale[j] = length > 0.0 ? 1.0 / length : 0.0;
    rows.col(j) *= rowScale[j];
  }

  // Aᵀ P = Q R, the pin rows leading.
  const int reflectors = std::min(n, m);
  std::fill(order.begin(), order.begin() + std::min(m, system.pinRowCount()), 1);
  Vector tau(std::max(1, reflectors));
  int info = 0;
  if (m > 0) {
    int lwork = -1;
    double answer = 0.0;
    dgeqp3_(&n, &m, rows.data(), &n, order.data(), tau.data(), &answer, &lwork, &info);
    lwork = workSize(answer);
    std::vector<double> work(lwork);
    dgeqp3_(&n, &m, rows.data(), &n, order.data(), tau.data(), work.data(), &lwork, &info);
  }
  while (rank < reflectors && std::fabs(rows(rank, rank)) > ConstrainedStepNullSpace::dependentRow)
    ++rank;

  Q = Matrix::Identity(n, n);
  if (reflectors > 0) {
    Q.leftCols(reflectors) = rows.leftCols(reflectors);
    int lwork = -1;
    double answer = 0.0;
    dorgqr_(&n, &n, &reflectors, Q.data(), &n, tau.data(), &answer, &lwork, &info);
    lwork = workSize(answer);
    std::vector<double> work(lwork);
    dorgqr_(&n, &n, &reflectors, Q.data(), &n, tau.data(), work.data(), &lwork, &info);
  }

  // Zᵀ G Z, Z the columns of Q beyond the rows' span.
  const int free = n - rank;
  if (free > 0) {
    const auto Z = Q.rightCols(free);
    const Matrix GZ = G * Z;
    Matrix H(free, free);
    const double one = 1.0, none = 0.0;
    dgemm_("T", "N", &free, &free, &n, &one, Z.data(), &n, GZ.data(), &n, &none, H.data(), &free, 1, 1);
    H = 0.5 * (H + H.transpose()).eval();
    // Relative to G, not to Zᵀ G Z itself, which may be all rounding.
    const double scale = std::max(G.coeffs().cwiseAbs().maxCoeff(), H.diagonal().cwiseAbs().maxCoeff());
    reduced = std::make_unique<ReducedHessian>(std::move(H), ConstrainedStepNullSpace::singularReducedHessian * scale);
    unique = reduced->unique();
  }
}

void NullSpaceFactors::solve(const Vector& c, const Vector& d, Vector& x, Vector& y) const
{
  const auto R = rows.topLeftCorner(rank, rank).triangularView<Eigen::Upper>();
  const auto range = Q.leftCols(rank);
  const auto Z = Q.rightCols(n - rank);

  // The independent rows fix x in their span: Rᵀ u = their right sides.
  Vector u(rank);
  for (int k = 0; k < rank; ++k) {
    const int row = order[k] - 1;
    u[k] = d[row] * rowScale[row];
  }
  R.transpose().solveInPlace(u);
  x = range * u;

  // The reduced Hessian picks the rest.
  if (reduced)
    x += Z * reduced->minimiser(Z.transpose() * (c + G * x));

  // The independent rows' multipliers: Aᵀ y = -(c + G x) in their span.
  y = Vector::Zero(m);
  if (rank > 0) {
    Vector t = -(range.transpose() * (c + G * x));
    R.solveInPlace(t);
    for (int k = 0; k < rank; ++k) {
      const int row = order[k] - 1;
      y[row] = t[k] * rowScale[row];
    }
  }
}

} // namespace

ConstrainedStepNullSpace::Result ConstrainedStepNullSpace::solve(const ConstrainedStepSystem& system, GeVector& z)
{
  Result result;
  const int n = system.variableCount();
  const int T = system.size();
  z = GeVector(T);
  if (n == 0)
    return result;
  const GeBlasThreads threads(n);
  const NullSpaceFactors factors(system);
  result.dependentRows = factors.m - factors.rank;
  result.unique = factors.unique;

  // Solve, then refine: a step many times the drag loses digits to
  // cancellation, which the residual gives back.
  const Eigen::Map<const Vector> b(system.rhs().data, T);
  Vector solution = Vector::Zero(T), residual = b, x, y;
  double residualNorm = HUGE_VAL;
  for (int step = 0; step < refinementSteps; ++step) {
    factors.solve(-residual.head(n), residual.tail(T - n), x, y);
    Vector candidate = solution;
    candidate.head(n) += x;
    candidate.tail(T - n) += y;
    Vector candidateResidual = b;
    for (const ConstrainedStepSystem::Entry& e : system.entries())
      candidateResidual[e.row()] -= e.value() * candidate[e.col()];
    const double candidateNorm = candidateResidual.norm();
    if (!(candidateNorm < 0.5 * residualNorm)) {
      if (candidateNorm < residualNorm)
        solution.swap(candidate);
      break;
    }
    solution.swap(candidate);
    residual.swap(candidateResidual);
    residualNorm = candidateNorm;
  }
  std::copy(solution.data(), solution.data() + T, z.data);
  return result;
}
