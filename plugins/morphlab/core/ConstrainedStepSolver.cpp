#include "ConstrainedStepSolver.h"

#include "ConstrainedStepFactors.h"
#include "ConstrainedStepNullSpace.h"
#include "PQMeshNeighborhood.h"

#include <algorithm>
#include <cmath>

namespace {

bool allFinite(const GeVector& v)
{
  return std::all_of(v.data, v.data + v.size, [](double x) { return std::isfinite(x); });
}

} // namespace

ConstrainedStepSolver::ConstrainedStepSolver(Method method) : method_(method)
{
  if (method_ == Method::Sparse)
    sparse_ = ConstrainedStepFactors::reuse();
}

ConstrainedStepSolver::~ConstrainedStepSolver()
{
  ConstrainedStepFactors::keep(std::move(sparse_));
}

ConstrainedStepVerdict ConstrainedStepSolver::step(const PQMeshNeighborhood& nb,
                                                   const std::vector<ConstrainedStepSystem::SparseRow>& rows, int k,
                                                   GeVector& step)
{
  system_.assemble(nb, rows, k);
  step = GeVector();
  if (system_.size() == 0)
    return {};
  // A system with a non-finite entry (a broken mesh) has no finite solution to find.
  const ConstrainedStepSystem::Entries& entries = system_.entries();
  if (!allFinite(system_.rhs()) ||
      !std::all_of(entries.begin(), entries.end(), [](const auto& e) { return std::isfinite(e.value()); }))
    return {ConstrainedStepVerdict::NoFiniteSolution, 0.0};

  GeVector z;
  const bool sparse = solve(z);
  ConstrainedStepVerdict verdict = ConstrainedStepVerdict::of(system_, z);
  // Rows nearer to depending on the others than the factors can tell from
  // dependent give steps this long; the dense method decides whether any step exists.
  if (sparse && verdict.kind() == ConstrainedStepVerdict::MovedTooFar && verdict.figure() > rankDecidingMove) {
    solveDense(z);
    verdict = ConstrainedStepVerdict::of(system_, z);
  }
  if (verdict.taken()) {
    step = GeVector(system_.variableCount());
    std::copy(z.data, z.data + step.size, step.data);
  }
  return verdict;
}

bool ConstrainedStepSolver::solve(GeVector& z)
{
  if (method_ == Method::Sparse) {
    const ConstrainedStepFactors::Outcome outcome = sparse_->solve(system_, z);
    if (outcome != ConstrainedStepFactors::Outcome::Rejected) {
      ++counts_.symmetric;
      counts_.held += outcome == ConstrainedStepFactors::Outcome::Held;
      nearlySingular_ = sparse_->nearlySingular();
      uncertainty_ = sparse_->uncertainty();
      return true;
    }
  }
  solveDense(z);
  return false;
}

void ConstrainedStepSolver::solveDense(GeVector& z)
{
  const ConstrainedStepNullSpace::Result result = dense_.solve(system_, z);
  // Rows set aside as depending on others may do so only to a rounding: the
  // step then hangs on that decision.
  nearlySingular_ = !result.unique || result.dependentRows > 0;
  uncertainty_ = result.uncertainty;
  ++counts_.dense;
  // Where rows depend on others to a rounding, the run's later systems are so
  // ill-conditioned that the accepted backward error bounds a step only to
  // about 1e-6 of its scale: GMRES with an earlier system's factors met it
  // with a cylinder's fairing step 2e-8 of its scale off, where fresh
  // factors, refined from their own solution, came within 2e-10.
  if (result.dependentRows > 0 && sparse_)
    sparse_->factorEveryStep();
}
