#include "ConstrainedStepFactors.h"

#include <Eigen/OrderingMethods>

#include <algorithm>
#include <cmath>

namespace {

/// Relative size of the quasi-definite shift: refinement removes it in two
/// steps, and it still keeps the factors of dependent constraints apart.
constexpr double quasiDefiniteShift = 1e-12;
/// A variable's pivot within this factor of the shift shows the variables'
/// block singular where no constraint has fixed it: the shift, not K, would
/// pick the solution, which must then be the LU's. (A constraint's pivot is
/// the shift itself when it is eliminated before its corners.)
constexpr double smallPivot = 1e3;
/// Largest number of refinement steps; each must at least halve the residual.
constexpr int refinementSteps = 8;
/// Residuals are measured relative to |K|max |x| + |b|. Refinement stops below
/// the first bound, where an LU's residual is too; a solution is taken below
/// the second, the residual of a backward-stable solve.
constexpr double refinedResidual = 1e-17;
constexpr double backwardStableResidual = 1e-13;

/// \p out becomes the n by n pattern of the \p count (row, column) pairs that
/// \p pairOf gives, duplicates merged, rows ascending in each column, values 0;
/// \p slots, when given, gets each pair's place among the values. Counting
/// sorts keep this linear in the pairs, without a list of triplets.
template <typename PairOf>
void compressPattern(int n, std::size_t count, PairOf pairOf, Eigen::SparseMatrix<double>& out,
                     std::vector<int>* slots)
{
  std::vector<int> start(n + 1, 0);
  for (std::size_t e = 0; e < count; ++e)
    ++start[pairOf(e).second + 1];
  for (int c = 0; c < n; ++c)
    start[c + 1] += start[c];
  std::vector<int> byColumn(count);
  {
    std::vector<int> next(start.begin(), start.end() - 1);
    for (std::size_t e = 0; e < count; ++e)
      byColumn[next[pairOf(e).second]++] = static_cast<int>(e);
  }
  std::vector<int> outer(n + 1, 0), inner, seen(n, -1), place(n, 0);
  if (slots)
    slots->resize(count);
  for (int c = 0; c < n; ++c) {
    const std::size_t first = inner.size();
    for (int k = start[c]; k < start[c + 1]; ++k) {
      const int row = pairOf(byColumn[k]).first;
      if (seen[row] != c) {
        seen[row] = c;
        inner.push_back(row);
      }
    }
    std::sort(inner.begin() + static_cast<std::ptrdiff_t>(first), inner.end());
    outer[c + 1] = static_cast<int>(inner.size());
    if (!slots)
      continue;
    for (std::size_t i = first; i < inner.size(); ++i)
      place[inner[i]] = static_cast<int>(i);
    for (int k = start[c]; k < start[c + 1]; ++k)
      (*slots)[byColumn[k]] = place[pairOf(byColumn[k]).first];
  }
  const std::vector<double> values(inner.size(), 0.0);
  out = Eigen::Map<const Eigen::SparseMatrix<double>>(n, n, static_cast<int>(inner.size()), outer.data(), inner.data(),
                                                       values.data());
}

} // namespace

ConstrainedStepFactors::Outcome ConstrainedStepFactors::solve(const ConstrainedStepSystem& system, double shift,
                                                              GeVector& z)
{
  prepare(system);
  double* values = matrix_.valuePtr();
  std::fill(values, values + matrix_.nonZeros(), 0.0);
  const std::vector<ConstrainedStepSystem::Entry>& entries = system.entries();
  for (size_t e = 0; e < entries.size(); ++e)
    values[slot_[e]] += entries[e].value();
  for (int p = 0; p < matrix_.cols(); ++p)
    values[diagonalSlot_[p]] += shift;

  for (int i = 0; i < system.size(); ++i)
    b_[position_[i]] = system.rhs().data[i];

  Outcome outcome = Outcome::Symmetric;
  if (!solveSymmetric()) {
    if (!lowerUpperAnalysed_)
      lu_.analyzePattern(matrix_);
    lowerUpperAnalysed_ = true;
    lu_.factorize(matrix_);
    if (lu_.info() != Eigen::Success) {
      z = GeVector();
      return Outcome::Singular;
    }
    x_ = lu_.solve(b_);
    outcome = Outcome::LU;
  }
  z = GeVector(system.size());
  for (int i = 0; i < z.size; ++i)
    z.data[i] = x_[position_[i]];
  return outcome;
}

bool ConstrainedStepFactors::samePattern(const ConstrainedStepSystem& system) const
{
  // Every entry must land where the same entry of the last pattern landed.
  const std::vector<ConstrainedStepSystem::Entry>& entries = system.entries();
  if (slot_.size() != entries.size() || matrix_.cols() != system.size())
    return false;
  const int* outer = matrix_.outerIndexPtr();
  const int* inner = matrix_.innerIndexPtr();
  for (size_t e = 0; e < entries.size(); ++e) {
    const int column = position_[entries[e].col()];
    const int slot = slot_[e];
    if (slot < outer[column] || slot >= outer[column + 1] || inner[slot] != position_[entries[e].row()])
      return false;
  }
  return true;
}

void ConstrainedStepFactors::prepare(const ConstrainedStepSystem& system)
{
  if (samePattern(system))
    return;
  orderByBlocks(system);

  // The matrix in that order, and where each entry and each diagonal entry sits
  // among its values: later steps only write values.
  const int size = system.size();
  const std::vector<ConstrainedStepSystem::Entry>& entries = system.entries();
  compressPattern(
      size, entries.size(),
      [&](size_t e) { return std::make_pair(position_[entries[e].row()], position_[entries[e].col()]); }, matrix_,
      &slot_);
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
  lowerUpperAnalysed_ = false;
}

void ConstrainedStepFactors::orderByBlocks(const ConstrainedStepSystem& system)
{
  const int variables = system.variableCount();
  const int vertexBlocks = variables / 3;
  const int blocks = vertexBlocks + system.size() - variables;
  const auto blockOf = [&](int i) { return i < variables ? i / 3 : vertexBlocks + i - variables; };

  const std::vector<ConstrainedStepSystem::Entry>& entries = system.entries();
  SparseMatrix graph;
  compressPattern(
      blocks, entries.size(),
      [&](size_t e) { return std::make_pair(blockOf(entries[e].row()), blockOf(entries[e].col())); }, graph, nullptr);
  Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> eliminationOrder;
  Eigen::AMDOrdering<int>()(graph, eliminationOrder);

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

bool ConstrainedStepFactors::solveSymmetric()
{
  const double largest = matrix_.coeffs().cwiseAbs().maxCoeff();
  const double shift = quasiDefiniteShift * largest;
  quasiDefinite_.coeffs() = matrix_.coeffs();
  double* values = quasiDefinite_.valuePtr();
  for (int p = 0; p < quasiDefinite_.cols(); ++p)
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

  // Refine as far as an LU's residual would go: K may be ill-conditioned, and
  // the solution must still agree with the LU's.
  x_ = ldlt_.solve(b_);
  residual_ = b_ - matrix_ * x_;
  const auto scale = [&] { return largest * x_.norm() + b_.norm(); };
  double residualNorm = residual_.norm();
  for (int step = 0; step < refinementSteps && residualNorm > refinedResidual * scale(); ++step) {
    candidate_ = x_ + ldlt_.solve(residual_);
    correction_ = b_ - matrix_ * candidate_;
    const double candidateNorm = correction_.norm();
    if (!(candidateNorm < 0.5 * residualNorm)) {
      if (candidateNorm < residualNorm)
        x_.swap(candidate_);
      residualNorm = std::min(residualNorm, candidateNorm);
      break;
    }
    x_.swap(candidate_);
    residual_.swap(correction_);
    residualNorm = candidateNorm;
  }
  return residualNorm <= backwardStableResidual * scale();
}
