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
/// The shift where the model hardly penalises some motions that no constraint
/// fixes, such as moving the whole of a nearly flat patch with a free border
/// along its normal. With the narrow shift, far above what the model charges
/// for them, the updates of the constraints eliminated before those motions
/// grow as the inverse of the constraints' shift, and the factors lose all
/// their digits to them (on such nets they solved their own matrix to 0.3 to
/// 2.5 of the right side). With this shift on both blocks they keep five
/// digits or more, and GMRES takes one iteration for each motion the shift
/// makes dearer than it is. Where the narrow shift serves, it stays: a
/// constraint shift this wide would take more iterations on the rows that
/// depend on others.
constexpr double wideShift = 1e-6;
/// Passes of the equilibration; each takes the square root of what is left
/// of a row's imbalance.
constexpr int equilibrationPasses = 3;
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
    heldFactorsOfLastSystem_ = true;
    if (!factorAndRefine()) {
      factorsHeld_ = false;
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

bool ConstrainedStepFactors::factorAndRefine()
{
  // A run whose systems needed the wide shift starts there. One whose factors
  // with the narrow shift show a motion the model hardly penalises tries the
  // wide one. Where they show none but the solution still falls short, rows
  // depend on others to a rounding and do not quite agree: the wide shift
  // would enforce them all, and the dense method decides which to set aside.
  if (!runTakesWideShift_) {
    factorsHeld_ = factorSymmetric(quasiDefiniteShift);
    if (factorsHeld_ && refine() && refinement_.converged())
      return true;
    if (!nearlySingular_)
      return false;
  }
  factorsHeld_ = factorSymmetric(wideShift);
  if (!factorsHeld_ || !refine())
    return false;
  runTakesWideShift_ = true;
  return true;
}

bool ConstrainedStepFactors::accepts(const ConstrainedStepSystem& system, const GeVector& z)
{
  if (z.size != system.size())
    return false;
  prepare(system);
  x_.resize(z.size);
  for (int i = 0; i < z.size; ++i)
    x_[position_[i]] = z.data[i];
  return refinement_.backwardError(x_, residual_) <= acceptedBackwardError;
}

std::unique_ptr<ConstrainedStepFactors> ConstrainedStepFactors::reuse()
{
  Kept& k = kept();
  const std::lock_guard<std::mutex> lock(k.mutex);
  if (!k.factors)
    return std::make_unique<ConstrainedStepFactors>();
  k.factors->tryHeldFactors_ = true;
  k.factors->heldFactorsOfLastSystem_ = false;
  k.factors->runTakesWideShift_ = false;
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

  refinement_.setSystem(matrix_, b_, quasiDefiniteSign_, system.modelStepScale());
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

bool ConstrainedStepFactors::factorSymmetric(double relativeShift)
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
  const double shift = relativeShift * largest;
  for (int p = 0; p < size; ++p)
    values[diagonalSlot_[p]] += shift * quasiDefiniteSign_[p];
  if (!symmetricAnalysed_)
    ldlt_.analyzePattern(quasiDefinite_);
  symmetricAnalysed_ = true;
  nearlySingular_ = false;
  if (!ldlt_.factorize(quasiDefinite_))
    return false;
  const Eigen::VectorXd& pivots = ldlt_.pivots();
  // The narrow shift's limit is far above it: a pivot below it shows a motion
  // that the model hardly penalises, for the wide shift. The wide shift's is
  // near it: only a motion the model does not penalise at all leaves the
  // shift most of a pivot.
  const bool wide = relativeShift != quasiDefiniteShift;
  const double limit = (wide ? singularPivot : smallPivot) * shift;
  double smallest = HUGE_VAL;
  for (int p = 0; p < pivots.size(); ++p)
    if (quasiDefiniteSign_[p] > 0.0)
      smallest = std::min(smallest, std::fabs(pivots[p]));
  nearlySingular_ = wide || !(smallest > nearlySingularPivot * shift);
  return smallest > limit;
}

bool ConstrainedStepFactors::refine()
{
  x_ = precondition(b_);
  const double error = refinement_.backwardError(x_, residual_);
  return refinement_.refine(x_, residual_, error, preconditioner()) <= acceptedBackwardError;
}

bool ConstrainedStepFactors::solveWithHeldFactors()
{
  // From zero, GMRES's first iteration is the factors' own solution, scaled
  // at best, and the later ones keep it in their space instead of restarting.
  x_.setZero(b_.size());
  if (!refinement_.krylovCorrection(b_, x_, heldKrylovDimension, heldKrylovTolerance, heldFirstReduction,
                                    preconditioner()))
    return false;
  // Short of the accepted error, more corrections would cost more than fresh
  // factors; within it, refinement polishes the solution as it does theirs.
  const double error = refinement_.backwardError(x_, residual_);
  return error <= acceptedBackwardError &&
         refinement_.refine(x_, residual_, error, preconditioner()) <= acceptedBackwardError &&
         refinement_.converged();
}

ConstrainedStepRefinement::Preconditioner ConstrainedStepFactors::preconditioner() const
{
  return [this](const Eigen::VectorXd& v, Eigen::VectorXd& out) { out = precondition(v); };
}

Eigen::VectorXd ConstrainedStepFactors::precondition(const Eigen::VectorXd& v) const
{
  return equilibrium_.cwiseProduct(ldlt_.solve(equilibrium_.cwiseProduct(v)));
}
