#include "ConstrainedStepFactors.h"

#include "ge/GePagePopulation.h"

#include <Eigen/OrderingMethods>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

/// Size of the quasi-definite shift relative to the equilibrated matrix's
/// largest entry. It keeps the factors of dependent constraints apart, and
/// the factors' inverse multiplies K's null space by no more than its inverse:
/// far less, and the rounding of a Krylov basis along that space grows into
/// corrections whose size cancellation ruins (1e-10 left a cylinder's region
/// with several exactly dependent rows a few fallbacks, 1e-12 most).
constexpr double quasiDefiniteShift = 1e-9;
/// Passes of the equilibration; each takes the square root of what is left
/// of a row's imbalance.
constexpr int equilibrationPasses = 3;
/// Largest number of refinement steps, each a Krylov correction that must at
/// least halve the backward error.
constexpr int refinementSteps = 4;
/// Largest dimension of a correction's Krylov space: each eigenvalue of K as
/// small as the shift or smaller (a constraint row that depends on others, or
/// nearly) takes one more.
constexpr int krylovDimension = 20;
/// A correction's Krylov space grows until it leaves this share of the residual.
constexpr double krylovTolerance = 1e-10;
/// Refinement stops below this backward error, a few units of rounding.
constexpr double refinedBackwardError = 1e-15;
/// A correction's Krylov space grows until it leaves this share of the
/// reduction the backward error still needs, or krylovTolerance, whichever is
/// larger: the error is measured row by row, GMRES's residual as a whole.
constexpr double correctionMargin = 1e-2;
/// GMRES never leaves more than the whole residual: no limit on its first iteration.
constexpr double noFirstReductionLimit = 1.0;
/// A candidate whose residual is this many times the last one's is no better.
constexpr double residualGrowth = 10;
/// Largest number of GMRES iterations with the factors of an earlier system:
/// a few solves more than the three a fresh factorisation takes cost less
/// than the factorisation.
constexpr int heldKrylovDimension = 8;
/// Share of the residual the first of them may leave: a 15-ring short drag's
/// leaves 4e-3, a long one's 0.04 and more, and the factors then take dozens.
constexpr double heldFirstReduction = 1e-2;
/// GMRES from zero goes on to this share of the right side, where one
/// correction ends at 1e-10 of a residual already small.
constexpr double heldKrylovTolerance = 1e-14;

/// The factors kept for the next run, and how many analyses were made.
struct Kept
{
  std::mutex mutex;
  std::unique_ptr<ConstrainedStepFactors> factors;
  int analyses = 0;
};

Kept& kept()
{
  static Kept instance;
  return instance;
}

/// \p out becomes the n by n pattern of the \p count (row, column) pairs that
/// \p pairOf gives, duplicates merged, rows ascending in each column, values 0;
/// \p slots, when given, gets each pair's place among the values. Counting
/// sorts keep this linear in the pairs, without a list of triplets.
template <typename PairOf>
void compressPattern(int n, std::size_t count, PairOf pairOf, Eigen::SparseMatrix<double>& out,
                     GeWorkingVector<int>* slots)
{
  std::vector<int> start(n + 1, 0);
  for (std::size_t e = 0; e < count; ++e)
    ++start[pairOf(e).second + 1];
  for (int c = 0; c < n; ++c)
    start[c + 1] += start[c];
  // The pairs' rows, and the pairs themselves, by column: the passes below
  // read them in order instead of going back to the pairs at random.
  GeWorkingVector<int> rowByColumn, byColumn;
  GePagePopulation::resize(rowByColumn, count);
  if (slots)
    GePagePopulation::resize(byColumn, count);
  {
    std::vector<int> next(start.begin(), start.end() - 1);
    for (std::size_t e = 0; e < count; ++e) {
      const std::pair<int, int> pair = pairOf(e);
      const int k = next[pair.second]++;
      rowByColumn[k] = pair.first;
      if (slots)
        byColumn[k] = static_cast<int>(e);
    }
  }
  // The rows of each column without repeats, counted first, so that they go
  // straight into the matrix.
  std::vector<int> seen(n, -1), place(n, 0);
  std::vector<int> outer(n + 1, 0);
  for (int c = 0; c < n; ++c) {
    outer[c + 1] = outer[c];
    for (int k = start[c]; k < start[c + 1]; ++k) {
      const int row = rowByColumn[k];
      if (seen[row] != c) {
        seen[row] = c;
        ++outer[c + 1];
      }
    }
  }
  out.resize(n, n);
  out.resizeNonZeros(outer[n]);
  GePagePopulation::populate(out.innerIndexPtr(), sizeof(int) * outer[n]);
  GePagePopulation::populate(out.valuePtr(), sizeof(double) * outer[n]);
  std::copy(outer.begin(), outer.end(), out.outerIndexPtr());
  int* inner = out.innerIndexPtr();
  std::fill_n(out.valuePtr(), outer[n], 0.0);
  std::fill(seen.begin(), seen.end(), -1);
  if (slots)
    GePagePopulation::resize(*slots, count);
  for (int c = 0; c < n; ++c) {
    int last = outer[c];
    for (int k = start[c]; k < start[c + 1]; ++k) {
      const int row = rowByColumn[k];
      if (seen[row] != c) {
        seen[row] = c;
        inner[last++] = row;
      }
    }
    std::sort(inner + outer[c], inner + last);
    if (!slots)
      continue;
    for (int i = outer[c]; i < last; ++i)
      place[inner[i]] = i;
    for (int k = start[c]; k < start[c + 1]; ++k)
      (*slots)[byColumn[k]] = place[rowByColumn[k]];
  }
}

} // namespace

ConstrainedStepFactors::Outcome ConstrainedStepFactors::solve(const ConstrainedStepSystem& system, GeVector& z)
{
  prepare(system);
  Outcome outcome = Outcome::Held;
  const bool tryHeld = factorsHeld_ && tryHeldFactors_;
  if (!tryHeld || !solveWithHeldFactors()) {
    // Factors of the system just before that fail show that every step of
    // this run changes K too much: fresh ones would not serve the next step either.
    if (tryHeld && heldFactorsOfLastSystem_)
      tryHeldFactors_ = false;
    factorsHeld_ = factorSymmetric();
    heldFactorsOfLastSystem_ = true;
    if (!factorsHeld_ || !refine()) {
      z = GeVector();
      return Outcome::Rejected;
    }
    outcome = Outcome::Symmetric;
  } else {
    heldFactorsOfLastSystem_ = false;
  }
  z = GeVector(system.size());
  for (int i = 0; i < z.size; ++i)
    z.data[i] = x_[position_[i]];
  return outcome;
}

bool ConstrainedStepFactors::accepts(const ConstrainedStepSystem& system, const GeVector& z)
{
  if (z.size != system.size())
    return false;
  prepare(system);
  x_.resize(z.size);
  for (int i = 0; i < z.size; ++i)
    x_[position_[i]] = z.data[i];
  return backwardError(x_, residual_) <= acceptedBackwardError;
}

std::unique_ptr<ConstrainedStepFactors> ConstrainedStepFactors::reuse()
{
  Kept& k = kept();
  const std::lock_guard<std::mutex> lock(k.mutex);
  if (!k.factors)
    return std::make_unique<ConstrainedStepFactors>();
  k.factors->tryHeldFactors_ = true;
  k.factors->heldFactorsOfLastSystem_ = false;
  return std::move(k.factors);
}

void ConstrainedStepFactors::keep(std::unique_ptr<ConstrainedStepFactors> factors)
{
  if (!factors)
    return;
  Kept& k = kept();
  const std::lock_guard<std::mutex> lock(k.mutex);
  k.factors = std::move(factors);
}

int ConstrainedStepFactors::analysesMade()
{
  Kept& k = kept();
  const std::lock_guard<std::mutex> lock(k.mutex);
  return k.analyses;
}

bool ConstrainedStepFactors::addValues(const ConstrainedStepSystem& system)
{
  // Every entry must have the row and column of the same entry of the pattern
  // analysed last; the check rides on the pass that adds the values, since
  // reading the entries costs more than comparing them.
  const ConstrainedStepSystem::Entries& entries = system.entries();
  if (entryPairs_.size() != entries.size() || matrix_.cols() != system.size())
    return false;
  double* values = matrix_.valuePtr();
  std::fill(values, values + matrix_.nonZeros(), 0.0);
  for (size_t e = 0; e < entries.size(); ++e) {
    if (entryPair(entries[e]) != entryPairs_[e])
      return false;
    values[slot_[e]] += entries[e].value();
  }
  return true;
}

void ConstrainedStepFactors::prepare(const ConstrainedStepSystem& system)
{
  if (!addValues(system)) {
    analyse(system);
    addValues(system); // the pattern is this system's own now
  }
  for (int i = 0; i < system.size(); ++i)
    b_[position_[i]] = system.rhs().data[i];

  modelStepScale_ = system.modelStepScale();
}

void ConstrainedStepFactors::analyse(const ConstrainedStepSystem& system)
{
  {
    Kept& k = kept();
    const std::lock_guard<std::mutex> lock(k.mutex);
    ++k.analyses;
  }
  // The entries repeat most places several times: their pattern is merged
  // once, in the system's order, and the order and the matrix in it come from that.
  const int size = system.size();
  const ConstrainedStepSystem::Entries& entries = system.entries();
  SparseMatrix pattern;
  GeWorkingVector<int> patternSlot;
  compressPattern(
      size, entries.size(), [&](size_t e) { return std::make_pair(entries[e].row(), entries[e].col()); }, pattern,
      &patternSlot);
  std::vector<int> columnOf(pattern.nonZeros());
  for (int j = 0; j < size; ++j)
    std::fill(columnOf.begin() + pattern.outerIndexPtr()[j], columnOf.begin() + pattern.outerIndexPtr()[j + 1], j);
  orderByBlocks(system, pattern, columnOf);

  // The matrix in that order, and where each entry and each diagonal entry sits
  // among its values: later steps only write values.
  const int* rowOf = pattern.innerIndexPtr();
  GeWorkingVector<int> placeSlot;
  compressPattern(
      size, columnOf.size(),
      [&](size_t k) { return std::make_pair(position_[rowOf[k]], position_[columnOf[k]]); }, matrix_, &placeSlot);
  GePagePopulation::resize(slot_, entries.size());
  GePagePopulation::resize(entryPairs_, entries.size());
  for (size_t e = 0; e < entries.size(); ++e) {
    slot_[e] = placeSlot[patternSlot[e]];
    entryPairs_[e] = entryPair(entries[e]);
  }
  diagonalSlot_.clear();
  for (int p = 0; p < size; ++p) {
    const int* first = matrix_.innerIndexPtr() + matrix_.outerIndexPtr()[p];
    const int* last = matrix_.innerIndexPtr() + matrix_.outerIndexPtr()[p + 1];
    diagonalSlot_.push_back(static_cast<int>(std::lower_bound(first, last, p) - matrix_.innerIndexPtr()));
  }
  quasiDefiniteSign_.assign(size, 0.0);
  for (int i = 0; i < size; ++i)
    quasiDefiniteSign_[position_[i]] = i < system.variableCount() ? 1.0 : -1.0;

  quasiDefinite_ = matrix_;
  b_.resize(size);
  symmetricAnalysed_ = false;
  factorsHeld_ = false;
}

void ConstrainedStepFactors::orderByBlocks(const ConstrainedStepSystem& system, const SparseMatrix& pattern,
                                           const std::vector<int>& columnOf)
{
  const int variables = system.variableCount();
  const int vertexBlocks = variables / 3;
  const int blocks = vertexBlocks + system.size() - variables;
  const auto blockOf = [&](int i) { return i < variables ? i / 3 : vertexBlocks + i - variables; };

  const int* rowOf = pattern.innerIndexPtr();
  SparseMatrix graph;
  compressPattern(
      blocks, columnOf.size(), [&](size_t k) { return std::make_pair(blockOf(rowOf[k]), blockOf(columnOf[k])); },
      graph, nullptr);
  // The graph is symmetric already, which AMDOrdering would make it first.
  Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> eliminationOrder;
  Eigen::internal::minimum_degree_ordering(graph, eliminationOrder);

  // The block eliminated p-th takes the next places, three for a vertex.
  position_.assign(system.size(), 0);
  int place = 0;
  for (int p = 0; p < blocks; ++p) {
    const int block = eliminationOrder.indices()[p];
    if (block < vertexBlocks)
      for (int c = 0; c < 3; ++c)
        position_[3 * block + c] = place++;
    else
      position_[variables + block - vertexBlocks] = place++;
  }
}

bool ConstrainedStepFactors::factorSymmetric()
{
  // K is equilibrated first: with every row's largest entry near 1 the shift
  // is small against every row, not only against the largest.
  const int size = static_cast<int>(matrix_.cols());
  const int* outer = matrix_.outerIndexPtr();
  const int* inner = matrix_.innerIndexPtr();
  const double* original = matrix_.valuePtr();
  // The scaling is positive: |e_i K_ij e_j| is e_j times the largest e_i |K_ij|.
  equilibrium_.setOnes(size);
  for (int pass = 0; pass < equilibrationPasses; ++pass) {
    largestInColumn_.resize(size);
    for (int j = 0; j < size; ++j) {
      double largest = 0.0;
      for (int k = outer[j]; k < outer[j + 1]; ++k)
        largest = std::max(largest, equilibrium_[inner[k]] * std::fabs(original[k]));
      largestInColumn_[j] = largest * equilibrium_[j];
    }
    for (int j = 0; j < size; ++j)
      if (largestInColumn_[j] > 0.0)
        equilibrium_[j] /= std::sqrt(largestInColumn_[j]);
  }
  double* values = quasiDefinite_.valuePtr();
  double largest = 0.0;
  for (int j = 0; j < size; ++j)
    for (int k = outer[j]; k < outer[j + 1]; ++k) {
      values[k] = equilibrium_[inner[k]] * original[k] * equilibrium_[j];
      largest = std::max(largest, std::fabs(values[k]));
    }
  const double shift = quasiDefiniteShift * largest;
  for (int p = 0; p < size; ++p)
    values[diagonalSlot_[p]] += shift * quasiDefiniteSign_[p];
  if (!symmetricAnalysed_)
    ldlt_.analyzePattern(quasiDefinite_);
  symmetricAnalysed_ = true;
  if (!ldlt_.factorize(quasiDefinite_))
    return false;
  const Eigen::VectorXd& pivots = ldlt_.pivots();
  for (int p = 0; p < pivots.size(); ++p)
    if (quasiDefiniteSign_[p] > 0.0 && !(std::fabs(pivots[p]) > smallPivot * shift))
      return false;
  return true;
}

bool ConstrainedStepFactors::refine()
{
  x_ = precondition(b_);
  return refineFrom(backwardError(x_, residual_));
}

bool ConstrainedStepFactors::refineFrom(double error)
{
  double residualSize = residual_.lpNorm<Eigen::Infinity>();
  for (int step = 0; step < refinementSteps && error > refinedBackwardError; ++step) {
    // The residual need fall no further than the error still to be removed asks.
    const double tolerance = std::max(krylovTolerance, correctionMargin * refinedBackwardError / error);
    krylovCorrection(residual_, correction_, krylovDimension, tolerance, noFirstReductionLimit);
    candidate_ = x_ + correction_;
    const double candidateError = backwardError(candidate_, correction_);
    const double candidateResidualSize = correction_.lpNorm<Eigen::Infinity>();
    // A correction along K's null space (the multipliers of rows that depend
    // on others) changes K z by its rounding only, but that rounding grows
    // with it, and so do the terms the backward error measures it against:
    // the error falls while the residual, and the step's distance from the
    // solution, grow. Such a candidate is not taken.
    if (!(candidateResidualSize <= residualGrowth * residualSize))
      break;
    if (!(candidateError < 0.5 * error)) {
      if (candidateError < error) {
        x_.swap(candidate_);
        error = candidateError;
      }
      break;
    }
    x_.swap(candidate_);
    residual_.swap(correction_);
    error = candidateError;
    residualSize = candidateResidualSize;
  }
  return error <= acceptedBackwardError;
}

bool ConstrainedStepFactors::solveWithHeldFactors()
{
  // From zero, GMRES's first iteration is the factors' own solution, scaled
  // at best, and the later ones keep it in their space instead of restarting.
  x_.setZero(b_.size());
  if (!krylovCorrection(b_, x_, heldKrylovDimension, heldKrylovTolerance, heldFirstReduction))
    return false;
  // Short of the accepted error, more corrections would cost more than fresh
  // factors; within it, refinement polishes the solution as it does theirs.
  const double error = backwardError(x_, residual_);
  return error <= acceptedBackwardError && refineFrom(error);
}

Eigen::VectorXd ConstrainedStepFactors::precondition(const Eigen::VectorXd& v) const
{
  return equilibrium_.cwiseProduct(ldlt_.solve(equilibrium_.cwiseProduct(v)));
}

bool ConstrainedStepFactors::krylovCorrection(const Eigen::VectorXd& residual, Eigen::VectorXd& correction,
                                              int dimension, double tolerance, double firstReduction)
{
  // GMRES, preconditioned on the right, so that it minimises K's own
  // residual: on the left the factors would multiply the residual's rounding
  // along K's null space by their inverse, and GMRES would spend itself on it.
  const int n = static_cast<int>(residual.size());
  // Most corrections take a few vectors: the pages of the others stay untouched.
  if (basis_.rows() != n) {
    basis_.resize(n, krylovDimension + 1);
    preconditioned_.resize(n, krylovDimension);
  }
  hessenberg_.setZero(krylovDimension + 1, krylovDimension);
  rotations_.resize(krylovDimension, 2);
  Eigen::VectorXd g = Eigen::VectorXd::Zero(krylovDimension + 1);
  const double beta = residual.norm();
  correction.setZero(n);
  if (!(beta > 0.0))
    return true;
  basis_.col(0) = residual / beta;
  g[0] = beta;
  int j = 0;
  while (j < dimension) {
    preconditioned_.col(j) = precondition(basis_.col(j));
    Eigen::VectorXd w = matrix_ * preconditioned_.col(j);
    // Gram-Schmidt twice keeps the basis orthogonal to rounding.
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i <= j; ++i) {
        const double h = basis_.col(i).dot(w);
        hessenberg_(i, j) += h;
        w -= h * basis_.col(i);
      }
    const double length = w.norm();
    hessenberg_(j + 1, j) = length;
    // The Givens rotations of the earlier columns, then this column's own.
    for (int i = 0; i < j; ++i) {
      const double c = rotations_(i, 0), s = rotations_(i, 1);
      const double a = hessenberg_(i, j), b = hessenberg_(i + 1, j);
      hessenberg_(i, j) = c * a + s * b;
      hessenberg_(i + 1, j) = -s * a + c * b;
    }
    const double a = hessenberg_(j, j), b = hessenberg_(j + 1, j);
    const double r = std::hypot(a, b);
    const double c = r > 0.0 ? a / r : 1.0, s = r > 0.0 ? b / r : 0.0;
    rotations_(j, 0) = c;
    rotations_(j, 1) = s;
    hessenberg_(j, j) = r;
    hessenberg_(j + 1, j) = 0.0;
    g[j + 1] = -s * g[j];
    g[j] = c * g[j];
    ++j;
    if (j == 1 && !(std::fabs(g[1]) <= firstReduction * beta))
      return false;
    if (!(length > 0.0) || std::fabs(g[j]) <= tolerance * beta)
      break;
    basis_.col(j) = w / length;
  }
  const Eigen::VectorXd y = hessenberg_.topLeftCorner(j, j).triangularView<Eigen::Upper>().solve(g.head(j));
  correction.noalias() = preconditioned_.leftCols(j) * y;
  return true;
}

double ConstrainedStepFactors::backwardError(const Eigen::VectorXd& x, Eigen::VectorXd& residual)
{
  residual = b_;
  scale_ = b_.cwiseAbs();
  floor_.setZero(b_.size());
  // A step far shorter than the model's own is known to the rounding of the latter.
  double largestVariable = modelStepScale_;
  const int* outer = matrix_.outerIndexPtr();
  const int* inner = matrix_.innerIndexPtr();
  const double* values = matrix_.valuePtr();
  for (int j = 0; j < matrix_.cols(); ++j) {
    const double xj = x[j];
    const bool variable = quasiDefiniteSign_[j] > 0.0;
    if (variable)
      largestVariable = std::max(largestVariable, std::fabs(xj));
    for (int k = outer[j]; k < outer[j + 1]; ++k) {
      const int i = inner[k];
      residual[i] -= values[k] * xj;
      scale_[i] += std::fabs(values[k] * xj);
      if (variable)
        floor_[i] = std::max(floor_[i], std::fabs(values[k]));
    }
  }
  double worst = 0.0;
  for (int i = 0; i < residual.size(); ++i) {
    if (residual[i] == 0.0)
      continue;
    const double error = std::fabs(residual[i]) / (scale_[i] + floor_[i] * largestVariable);
    if (!(error <= worst)) // a NaN ends the search as a failure
      worst = std::isnan(error) ? HUGE_VAL : error;
    if (worst == HUGE_VAL)
      break;
  }
  return worst;
}
