/*
 * Builds one constrained step's saddle-point system as a triplet list with its right side, then
 * measures how far a solution misses its rows. assemble() writes entries_ in a fixed order: a zero
 * diagonal for every row, the fairness and orthogonality Hessians, the pin entries, and last the
 * planarity entries from planarityBegin_. The measuring methods read that layout back.
 * planarityMiss() scans only the tail, and pinMiss() and stepScale() read each moved variable's
 * three targets from rhs_ just after the first N rows. Each measure therefore needs assemble() to
 * have run first.
 */
#include "ConstrainedStepSystem.h"

#include "PQMeshNeighborhood.h"
#include "Singularity_ImplicitFuncAbsThirdFairness.h"
#include "Singularity_ImplicitFuncOrthogonality.h"

#include "ge/GePagePopulation.h"

#include <algorithm>
#include <cmath>
#include <vector>

void ConstrainedStepSystem::assemble(const PQMeshNeighborhood& nb, const std::vector<SparseRow>& rows, int k)
{
  // s = -1 is the base mesh (k = 0), the same index the base positions x0 are read with.
  const int s = k - 1;
  const int N = 3 * nb.deformableCount();
  variableCount_ = N;

  std::vector<int>& moved = moved_;
  moved.clear(); // getMovedVariables() appends
  nb.getMovedVariables(moved);
  GeVector xs, x0, xr;
  nb.getVariables(s, xs);
  nb.getVariables(-1, x0);
  nb.getReferenceVariables(xr);
  sampleOffset_ = xs - x0;
  const GeVector drags = xr - x0;
  drag_ = 0.0;
  for (int variable : moved)
    drag_ = std::max(drag_, PQMeshNeighborhood::variableLength(drags, variable));

  const int pinRows = 3 * static_cast<int>(moved.size());
  // For example, 2 deformable vertices give N = 6; one moved variable adds 3 pin rows and 4
  // planarity rows make T = 13.
  const int T = N + pinRows + static_cast<int>(rows.size());
  entries_.clear();
  // Room for every entry at once, its pages present: a third-order fairness
  // term adds at most 4 quadruples of 48 entries per vertex, orthogonality 9 per
  // variable's vertex, a row 24 and a pin 2.
  const std::size_t bound = T + 192 * nb.vertexCount() + 3 * N + 24 * rows.size() + 2 * pinRows;
  GePagePopulation::reserve(entries_, bound);
  rhs_ = GeVector(T);
  modelStepScale_ = baseModelStepScale_ = 0.0;
  planarityBegin_ = 0;
  // An empty system keeps rhs_ of size 0 and no entries, so size() is 0 and both scales stay 0.
  if (T == 0)
    return;
  for (int i = 0; i < T; ++i)
    entries_.emplace_back(i, i, 0.0);

  // The quadratic model c·step + stepᵀ H step of fairness plus orthogonality;
  // K's upper left block is 2H = HF + HO.
  Singularity_ImplicitFuncAbsThirdFairness fairness;
  GeVector c;
  fairness.gradientAndHessianEntries(nb, s, c, entries_);
  termEntries_.clear();
  Singularity_ImplicitFuncOrthogonality().hessianEntries(nb, s, termEntries_);
  entries_.insert(entries_.end(), termEntries_.begin(), termEntries_.end());
  // The term's own gradient is zero by design; the step needs the true one, HO (xs - x0).
  GeVector orthogonalityGradient(N);
  // The orthogonality entries are kept apart so that this gradient uses them alone; from the base
  // mesh (s = -1) xs - x0 is zero, and so is this gradient.
  for (const Entry& e : termEntries_)
    orthogonalityGradient.data[e.row()] += e.value() * (xs.data[e.col()] - x0.data[e.col()]);
  double gradient = 0.0, hessian = 0.0;
  for (int i = 0; i < N; ++i) {
    rhs_.data[i] = -(c.data[i] + orthogonalityGradient.data[i]);
    gradient = std::max(gradient, std::fabs(rhs_.data[i]));
  }
  for (const Entry& e : entries_)
    hessian = std::max(hessian, std::fabs(e.value()));
  // The Hessian's largest entry is taken before the pin and planarity entries exist, so their 1s
  // and row values never set it: a gradient of 0.02 over a largest entry of 4 gives 0.005.
  modelStepScale_ = hessian > 0.0 ? gradient / hessian : 0.0;
  // From the base mesh the model's gradient is the fairness term's alone.
  baseModelStepScale_ = modelStepScale_;
  if (s != -1 && hessian > 0.0) {
    // The base gradient is the fairness term's alone, but it is divided by this step's Hessian,
    // not the base mesh's.
    fairness.gradient(nb, -1, c);
    double baseGradient = 0.0;
    for (int i = 0; i < c.size; ++i)
      baseGradient = std::max(baseGradient, std::fabs(c.data[i]));
    baseModelStepScale_ = baseGradient / hessian;
  }

  for (size_t m = 0; m < moved.size(); ++m)
    for (int t = 0; t < 3; ++t) {
      const int pin = N + 3 * static_cast<int>(m) + t;
      const int variable = 3 * moved[m] + t;
      entries_.emplace_back(pin, variable, 1.0);
      entries_.emplace_back(variable, pin, 1.0);
      // Each step asks a moved variable for a tenth of its whole drag from base to reference: a
      // drag of 0.5 along x asks 0.05.
      rhs_.data[pin] = 0.1 * (xr.data[variable] - x0.data[variable]);
    }

  planarityBegin_ = entries_.size();
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = N + pinRows + static_cast<int>(r);
    for (SparseRow::InnerIterator it(rows[r]); it; ++it) {
      // Indices are read in increasing order, so the first one at or past N ends the row; those
      // columns are not variables.
      if (it.index() >= N)
        break;
      entries_.emplace_back(row, static_cast<int>(it.index()), it.value());
      entries_.emplace_back(static_cast<int>(it.index()), row, it.value());
    }
  }
}

double ConstrainedStepSystem::planarityMiss(const GeVector& z) const
{
  const int firstPlanarity = variableCount_ + pinRowCount();
  const int rows = size() - firstPlanarity;
  std::vector<double> residual(rows), lengthSquared(rows, 0.0);
  for (int r = 0; r < rows; ++r)
    residual[r] = rhs_.data[firstPlanarity + r];
  // The planarity rows' entries come last, each row's with their transposes.
  for (auto e = entries_.begin() + planarityBegin_; e != entries_.end(); ++e) {
    const int r = e->row() - firstPlanarity;
    // The transposed entries sit in variables' rows (r < 0) and are skipped, so only a·step
    // counts.
    if (r < 0 || e->col() >= variableCount_)
      continue;
    residual[r] -= e->value() * z.data[e->col()];
    lengthSquared[r] += e->value() * e->value();
  }
  double worst = 0.0;
  for (int r = 0; r < rows; ++r)
    if (residual[r] != 0.0)
      worst = std::max(worst, std::fabs(residual[r]) / std::sqrt(lengthSquared[r]));
  if (worst == 0.0)
    return 0.0;
  GeVector step(variableCount_);
  std::copy(z.data, z.data + step.size, step.data);
  // The early return spares the division for a step that holds every row, even one of no length.
  return worst / stepScale(step);
}

double ConstrainedStepSystem::stepScale(const GeVector& step) const
{
  double scale = std::max(PQMeshNeighborhood::largestVariableLength(step), modelStepScale_);
  GeVector target(3);
  for (size_t m = 0; m < moved_.size(); ++m) {
    std::copy_n(rhs_.data + variableCount_ + 3 * m, 3, target.data);
    scale = std::max(scale, target.norm());
  }
  return scale;
}

double ConstrainedStepSystem::stationarityError(const GeVector& z) const
{
  // Only the variables' rows are summed, but they hold the transposed pin and planarity entries,
  // so the multipliers enter the residual.
  std::vector<double> residual(rhs_.data, rhs_.data + variableCount_), rowSum(variableCount_, 0.0);
  for (const Entry& e : entries_) {
    if (e.row() >= variableCount_)
      continue;
    residual[e.row()] -= e.value() * z.data[e.col()];
    rowSum[e.row()] += std::fabs(e.value());
  }
  double worst = 0.0, rows = 0.0, right = 0.0, solution = 0.0;
  for (int i = 0; i < variableCount_; ++i) {
    worst = std::max(worst, std::fabs(residual[i]));
    rows = std::max(rows, rowSum[i]);
    right = std::max(right, std::fabs(rhs_.data[i]));
  }
  for (int i = 0; i < z.size; ++i)
    solution = std::max(solution, std::fabs(z.data[i]));
  // A residual of 1e-12, a row sum of 10, a largest z entry of 0.5 and a right side of 1 give
  // 1e-12 / 6, about 1.7e-13.
  return worst == 0.0 ? 0.0 : worst / (rows * solution + right);
}

double ConstrainedStepSystem::pinMiss(const GeVector& step) const
{
  double worst = 0.0;
  GeVector miss(3), target(3);
  for (size_t m = 0; m < moved_.size(); ++m) {
    for (int t = 0; t < 3; ++t) {
      target.data[t] = rhs_.data[variableCount_ + 3 * static_cast<int>(m) + t];
      miss.data[t] = step.data[3 * moved_[m] + t] - target.data[t];
    }
    worst = std::max(worst, miss.norm() / target.norm());
  }
  return worst;
}

double ConstrainedStepSystem::largestMoveFromBase(const GeVector& step) const
{
  // sampleOffset_ carries the step's start back to the base, so a run's moves add up across
  // samples.
  return PQMeshNeighborhood::largestVariableLength(sampleOffset_ + step);
}
