#include "ConstrainedStepSolver.h"

#include "ConstrainedStepFactors.h"
#include "PQMeshNeighborhood.h"

#include "ge/GeMatrix.h"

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
    sparse_ = std::make_unique<ConstrainedStepFactors>();
}

ConstrainedStepSolver::~ConstrainedStepSolver() = default;

ConstrainedStepVerdict ConstrainedStepSolver::step(const PQMeshNeighborhood& nb,
                                                   const std::vector<ConstrainedStepSystem::SparseRow>& rows, int k,
                                                   GeVector& step)
{
  system_.assemble(nb, rows, k);
  step = GeVector();
  if (system_.size() == 0)
    return {};
  // A system with a non-finite entry (a broken mesh) has no finite solution to find.
  const std::vector<ConstrainedStepSystem::Entry>& entries = system_.entries();
  if (!allFinite(system_.rhs()) ||
      !std::all_of(entries.begin(), entries.end(), [](const auto& e) { return std::isfinite(e.value()); }))
    return {ConstrainedStepVerdict::NoFiniteSolution, 0.0};

  GeVector z;
  solve(0.0, z);
  // A NaN residual fails this test too, so a broken solution is never taken as it is.
  if (!(system_.residualNorm(z) <= ConstrainedStepVerdict::residualTolerance))
    solve(regularisation, z);
  const ConstrainedStepVerdict verdict = ConstrainedStepVerdict::of(system_, z);
  if (verdict.taken()) {
    step = GeVector(system_.variableCount());
    std::copy(z.data, z.data + step.size, step.data);
  }
  return verdict;
}

void ConstrainedStepSolver::solve(double diagonalShift, GeVector& z)
{
  if (method_ == Method::Dense)
    return solveDense(diagonalShift, z);
  switch (sparse_->solve(system_, diagonalShift, z)) {
  case ConstrainedStepFactors::Outcome::Symmetric: ++counts_.symmetric; break;
  case ConstrainedStepFactors::Outcome::LU: ++counts_.lu; break;
  case ConstrainedStepFactors::Outcome::Rejected: solveDense(diagonalShift, z); break;
  }
}

void ConstrainedStepSolver::solveDense(double diagonalShift, GeVector& z)
{
  GeMatrix K;
  system_.toDense(K, diagonalShift);
  z = K.solve(system_.rhs());
  ++counts_.dense;
}
