#include "ConstrainedStepNullSpace.h"

#include "ConstrainedStepSystem.h"

#include "ge/GeBlasThreads.h"
#include "ge/GePagePopulation.h"

#include <Eigen/Core>
#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" {
// Fortran LAPACK and BLAS entry points; trailing lengths are those of the character arguments.
void dgeqp3_(const int* m, const int* n, double* a, const int* lda, int* jpvt, double* tau, double* work,
             const int* lwork, int* info);
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, std::size_t uploLength);
void dsyevd_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w, double* work,
             const int* lwork, int* iwork, const int* liwork, int* info, std::size_t jobzLength,
             std::size_t uploLength);
void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha, const double* a,
            const int* lda, const double* beta, double* c, const int* ldc, std::size_t uploLength,
            std::size_t transLength);
void dsyr2k_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha, const double* a,
             const int* lda, const double* b, const int* ldb, const double* beta, double* c, const int* ldc,
             std::size_t uploLength, std::size_t transLength);
void dtrsm_(const char* side, const char* uplo, const char* transa, const char* diag, const int* m, const int* n,
            const double* alpha, const double* a, const int* lda, double* b, const int* ldb, std::size_t sideLength,
            std::size_t uploLength, std::size_t transaLength, std::size_t diagLength);
void dtrmm_(const char* side, const char* uplo, const char* transa, const char* diag, const int* m, const int* n,
            const double* alpha, const double* a, const int* lda, double* b, const int* ldb, std::size_t sideLength,
            std::size_t uploLength, std::size_t transaLength, std::size_t diagLength);
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc, std::size_t transaLength, std::size_t transbLength);
}

namespace {

using Matrix = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;
using MatrixView = Eigen::Map<Matrix>;
using ConstMatrixView = Eigen::Map<const Matrix>;

/// The size of LAPACK's optimal work array from a workspace query's answer.
int workSize(double answer)
{
  return std::max(1, static_cast<int>(answer));
}

} // namespace

/// The factors of one system, and its solution for any right side, in memory
/// kept for the next system.
///
/// Q = H_1 ⋯ H_rank, the reflectors of the independent rows, is kept in the
/// compact form Q = I - V T Vᵀ with T⁻¹ = U, the strict upper triangle of VᵀV
/// plus half its diagonal (Puglisi 1992; Joffrain et al. 2006), so that
/// neither Q nor the null-space basis Z is ever formed. With E the last
/// n - rank columns of the identity and V₂ = Eᵀ V,
///   Z = Q E = E - V T V₂ᵀ,
///   Zᵀ G Z = G₂₂ + X Wᵀ + W Xᵀ,   W = V₂ Tᵀ,  X = ½ W (Vᵀ G V) - Eᵀ G V:
/// products with rank columns instead of n.
class ConstrainedStepNullSpace::Factors
{
public:
  void factor(const ConstrainedStepSystem& system);

  /// [x; y] for the right side [-c; d]: along the reduced Hessian's
  /// eigenvectors of an eigenvalue singular to rounding, nothing, or with
  /// \p floored as if the eigenvalue were that rounding (the preconditioner of
  /// the refinement, which finds how far the solution goes along them).
  void solve(const Vector& c, const Vector& d, Vector& x, Vector& y, bool floored = false) const;

  int n = 0, m = 0;
  int rank = 0;
  bool unique = true;

private:
  /// A \p rows by \p cols matrix in \p buffer, which only grows.
  static MatrixView view(std::vector<double>& buffer, int rows, int cols);
  /// Views of the kept matrices for the sizes of the system factored last.
  ConstMatrixView rows() const { return ConstMatrixView(rows_.data(), n, m); }
  ConstMatrixView U() const { return ConstMatrixView(u_.data(), rank, rank); }
  ConstMatrixView reduced() const { return ConstMatrixView(reduced_.data(), n - rank, n - rank); }

  /// v becomes Q v, or Qᵀ v with \p transposed.
  void applyQ(Vector& v, bool transposed) const;
  /// R, V in place of the factored rows, and U, from the rows and their \p tau.
  void keepFactors(const Vector& tau);
  /// The reduced Hessian Zᵀ G Z, both triangles.
  void formReducedHessian();
  /// Factors it: by Cholesky, or, where it is singular to rounding, into its
  /// eigenvectors. An eigenvalue below \p zero is 0.
  void factorReducedHessian(double zero);
  /// w minimising ½ wᵀ H w + gᵀ w for the reduced Hessian H, the shortest of
  /// them where H is singular; \p floored as solve() has it.
  Vector minimiser(const Vector& g, bool floored) const;

  Eigen::SparseMatrix<double, Eigen::RowMajor> G;
  std::vector<Eigen::Triplet<double>> hessianEntries_;
  std::vector<double> rows_;    ///< Aᵀ scaled; after the factorisation V in its first rank columns
  Vector rowScale;              ///< 1 / |row| per row of A, 0 for a zero row
  std::vector<int> order;       ///< the pivoted order of the rows, from 1
  Matrix R;                     ///< rank by rank, upper triangular
  std::vector<double> u_;       ///< U = T⁻¹, upper triangular
  std::vector<double> product_; ///< G V, then X in its last rows
  std::vector<double> w_, s_;   ///< W and Vᵀ G V
  std::vector<double> reduced_; ///< the reduced Hessian, then its factor
  Vector eigenvalues_;          ///< empty with a Cholesky factor
  double zero_ = 0.0;
};

MatrixView ConstrainedStepNullSpace::Factors::view(std::vector<double>& buffer, int rows, int cols)
{
  const std::size_t size = static_cast<std::size_t>(rows) * cols;
  if (buffer.size() < size)
    GePagePopulation::resize(buffer, size);
  return MatrixView(buffer.data(), rows, cols);
}

void ConstrainedStepNullSpace::Factors::factor(const ConstrainedStepSystem& system)
{
  n = system.variableCount();
  m = system.size() - n;
  rank = 0;
  unique = true;
  MatrixView A = view(rows_, n, m);
  A.setZero();
  hessianEntries_.clear();
  GePagePopulation::reserve(hessianEntries_, system.entries().size());
  for (const ConstrainedStepSystem::Entry& e : system.entries()) {
    if (e.col() >= n)
      continue;
    if (e.row() < n)
      hessianEntries_.push_back(e);
    else
      A(e.col(), e.row() - n) += e.value();
  }
  G.resize(n, n);
  G.setFromTriplets(hessianEntries_.begin(), hessianEntries_.end());

  // Rows of unit length: scaling a constraint changes neither what it asks nor
  // whether it depends on the others, and the threshold gets one meaning.
  rowScale.resize(m);
  for (int j = 0; j < m; ++j) {
    const double length = A.col(j).norm();
    rowScale[j] = length > 0.0 ? 1.0 / length : 0.0;
    A.col(j) *= rowScale[j];
  }

  // Aᵀ P = Q R, the pin rows leading.
  const int reflectors = std::min(n, m);
  order.assign(m, 0);
  std::fill(order.begin(), order.begin() + std::min(m, system.pinRowCount()), 1);
  Vector tau(std::max(1, reflectors));
  int info = 0;
  if (m > 0) {
    int lwork = -1;
    double answer = 0.0;
    dgeqp3_(&n, &m, A.data(), &n, order.data(), tau.data(), &answer, &lwork, &info);
    lwork = workSize(answer);
    std::vector<double> work(lwork);
    dgeqp3_(&n, &m, A.data(), &n, order.data(), tau.data(), work.data(), &lwork, &info);
  }
  while (rank < reflectors && std::fabs(A(rank, rank)) > ConstrainedStepNullSpace::dependentRow)
    ++rank;
  keepFactors(tau);

  eigenvalues_.resize(0);
  if (n > rank) {
    formReducedHessian();
    // Relative to G, not to Zᵀ G Z itself, which may be all rounding.
    const double scale = std::max(G.coeffs().cwiseAbs().maxCoeff(), reduced().diagonal().cwiseAbs().maxCoeff());
    factorReducedHessian(ConstrainedStepNullSpace::singularReducedHessian * scale);
  }
}

void ConstrainedStepNullSpace::Factors::keepFactors(const Vector& tau)
{
  MatrixView A(rows_.data(), n, m);
  R = A.topLeftCorner(rank, rank).triangularView<Eigen::Upper>();
  for (int i = 0; i < rank; ++i) {
    A.col(i).head(i).setZero();
    A(i, i) = 1.0;
    // A tau of 0 leaves a column that was in place already, H_i = I, where the
    // compact form has the reflector I - 2 e_i e_iᵀ: Q's column i and R's row
    // i change sign together.
    if (tau[i] == 0.0)
      R.row(i) *= -1.0;
  }
  MatrixView T = view(u_, rank, rank);
  if (rank == 0)
    return;
  const double one = 1.0, zero = 0.0;
  dsyrk_("U", "T", &rank, &n, &one, A.data(), &n, &zero, T.data(), &rank, 1, 1);
  T.diagonal() *= 0.5;
}

void ConstrainedStepNullSpace::Factors::applyQ(Vector& v, bool transposed) const
{
  if (rank == 0)
    return;
  const auto V = rows().leftCols(rank);
  Vector t = V.transpose() * v;
  const auto T = U().triangularView<Eigen::Upper>();
  if (transposed)
    T.transpose().solveInPlace(t);
  else
    T.solveInPlace(t);
  v.noalias() -= V * t;
}

void ConstrainedStepNullSpace::Factors::formReducedHessian()
{
  const int free = n - rank;
  MatrixView H = view(reduced_, free, free);
  H.setZero();
  for (int i = rank; i < n; ++i)
    for (Eigen::SparseMatrix<double, Eigen::RowMajor>::InnerIterator it(G, i); it; ++it)
      if (it.col() >= rank)
        H(i - rank, it.col() - rank) += it.value();
  if (rank == 0)
    return;
  const double one = 1.0, half = 0.5, minusOne = -1.0;
  const ConstMatrixView A = rows();
  const double* V = A.data();
  const double* V2 = V + rank;
  // W = V₂ U⁻ᵀ.
  MatrixView W = view(w_, free, rank);
  W = A.block(rank, 0, free, rank);
  dtrsm_("R", "U", "T", "N", &free, &rank, &one, u_.data(), &rank, W.data(), &free, 1, 1, 1, 1);
  // P = G V, S = Vᵀ P = V₁ᵀ P₁ + V₂ᵀ P₂ with V₁ unit lower triangular.
  MatrixView P = view(product_, n, rank);
  P.noalias() = G * A.leftCols(rank);
  MatrixView S = view(s_, rank, rank);
  S = P.topRows(rank);
  dtrmm_("L", "L", "T", "U", &rank, &rank, &one, V, &n, S.data(), &rank, 1, 1, 1, 1);
  dgemm_("T", "N", &rank, &rank, &free, &one, V2, &n, P.data() + rank, &n, &one, S.data(), &rank, 1, 1);
  S = 0.5 * (S + S.transpose()).eval();
  // X = ½ W S - P₂ in place of P₂, then H = G₂₂ + X Wᵀ + W Xᵀ.
  double* X = P.data() + rank;
  dgemm_("N", "N", &free, &rank, &rank, &half, W.data(), &free, S.data(), &rank, &minusOne, X, &n, 1, 1);
  dsyr2k_("L", "N", &free, &rank, &one, X, &n, W.data(), &free, &one, H.data(), &free, 1, 1);
  H.triangularView<Eigen::StrictlyUpper>() = H.transpose();
}

void ConstrainedStepNullSpace::Factors::factorReducedHessian(double zero)
{
  zero_ = zero;
  MatrixView H(reduced_.data(), n - rank, n - rank);
  const int size = static_cast<int>(H.rows());
  const Vector diagonal = H.diagonal();
  int info = 0;
  dpotrf_("L", &size, H.data(), &size, &info, 1);
  // A pivot that small shows H singular to rounding: its solutions would be
  // noise, and the eigenvalues decide instead.
  if (info == 0 && H.diagonal().cwiseAbs2().minCoeff() > zero_)
    return;
  // The Cholesky factor took the lower triangle only: H is whole above it.
  H.diagonal() = diagonal;
  eigenvalues_.resize(size);
  int lwork = -1, liwork = -1, iworkAnswer = 0;
  double workAnswer = 0.0;
  dsyevd_("V", "U", &size, H.data(), &size, eigenvalues_.data(), &workAnswer, &lwork, &iworkAnswer, &liwork, &info,
          1, 1);
  lwork = workSize(workAnswer);
  liwork = std::max(1, iworkAnswer);
  std::vector<double> work(lwork);
  std::vector<int> iwork(liwork);
  dsyevd_("V", "U", &size, H.data(), &size, eigenvalues_.data(), work.data(), &lwork, iwork.data(), &liwork, &info,
          1, 1);
  unique = (eigenvalues_.array() > zero_).all();
}

Vector ConstrainedStepNullSpace::Factors::minimiser(const Vector& g, bool floored) const
{
  const ConstMatrixView H = reduced();
  if (eigenvalues_.size() == 0) {
    Vector w = -g;
    H.triangularView<Eigen::Lower>().solveInPlace(w);
    H.transpose().triangularView<Eigen::Upper>().solveInPlace(w);
    return w;
  }
  Vector along = H.transpose() * g;
  for (int i = 0; i < along.size(); ++i)
    along[i] = eigenvalues_[i] > zero_ ? -along[i] / eigenvalues_[i] : floored ? -along[i] / zero_ : 0.0;
  return H * along;
}

void ConstrainedStepNullSpace::Factors::solve(const Vector& c, const Vector& d, Vector& x, Vector& y,
                                              bool floored) const
{
  const auto upper = R.triangularView<Eigen::Upper>();

  // The independent rows fix x in their span: Rᵀ u = their right sides, x = Q [u; 0].
  x = Vector::Zero(n);
  for (int k = 0; k < rank; ++k) {
    const int row = order[k] - 1;
    x[k] = d[row] * rowScale[row];
  }
  auto u = x.head(rank);
  upper.transpose().solveInPlace(u);
  applyQ(x, false);

  // The reduced Hessian picks the rest: x += Z w, w minimising the model along Z.
  if (n > rank) {
    Vector gradient = c + G * x;
    applyQ(gradient, true);
    Vector along = Vector::Zero(n);
    along.tail(n - rank) = minimiser(gradient.tail(n - rank), floored);
    applyQ(along, false);
    x += along;
  }

  // The independent rows' multipliers: Aᵀ y = -(c + G x) in their span.
  y = Vector::Zero(m);
  if (rank > 0) {
    Vector t = -(c + G * x);
    applyQ(t, true);
    auto head = t.head(rank);
    upper.solveInPlace(head);
    for (int k = 0; k < rank; ++k) {
      const int row = order[k] - 1;
      y[row] = t[k] * rowScale[row];
    }
  }
}

ConstrainedStepNullSpace::ConstrainedStepNullSpace() : factors_(std::make_unique<Factors>()) {}

ConstrainedStepNullSpace::~ConstrainedStepNullSpace() = default;

ConstrainedStepNullSpace::Result ConstrainedStepNullSpace::solve(const ConstrainedStepSystem& system, GeVector& z)
{
  Result result;
  const int n = system.variableCount();
  const int T = system.size();
  z = GeVector(T);
  if (n == 0)
    return result;
  const GeBlasThreads threads(n);
  Factors& factors = *factors_;
  factors.factor(system);
  result.dependentRows = factors.m - factors.rank;

  // K and b as the refinement reads them, in the system's own order.
  matrix_.resize(T, T);
  matrix_.setFromTriplets(system.entries().begin(), system.entries().end());
  b_ = Eigen::Map<const Vector>(system.rhs().data, T);
  variableSign_.assign(T, -1.0);
  std::fill(variableSign_.begin(), variableSign_.begin() + n, 1.0);
  refinement_.setSystem(matrix_, b_, variableSign_, system.modelStepScale());

  Vector x, y;
  factors.solve(-b_.head(n), b_.tail(T - n), x, y);
  Vector solution(T), residual;
  solution << x, y;
  // Where the factors leave nothing out, or what they leave out the model
  // does not ask for (the shortest of many fairest steps), their solution is
  // a stable solve's. Otherwise refinement, preconditioned by the factors,
  // goes as far along what they left out as the model asks: a step many
  // times the drag, or the fairest step of a patch whose model hardly
  // penalises some motions, which rounding hides from the factors.
  const double error = refinement_.backwardError(solution, residual);
  result.unique = factors.unique;
  if (error > ConstrainedStepRefinement::refinedBackwardError) {
    const auto precondition = [&](const Vector& v, Vector& out) {
      Vector dx, dy;
      factors.solve(-v.head(n), v.tail(T - n), dx, dy, true);
      out.resize(T);
      out << dx, dy;
    };
    refinement_.refine(solution, residual, error, precondition);
    result.uncertainty = refinement_.uncertainty();
  }
  std::copy(solution.data(), solution.data() + T, z.data);
  return result;
}
