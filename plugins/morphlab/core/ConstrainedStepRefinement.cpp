#include "ConstrainedStepRefinement.h"

#include <algorithm>
#include <cmath>

namespace {

/// Largest number of refinement steps, each a Krylov correction that must at
/// least halve the backward error or, once that is a stable solve's, the last
/// correction.
constexpr int refinementSteps = 8;
/// Refinement ends once a correction moves no variable more than this share of
/// the step's scale: what is left of the error is smaller still.
constexpr double settledCorrection = 1e-12;
/// A correction's Krylov space grows until it leaves this share of the residual.
constexpr double krylovTolerance = 1e-10;
/// A correction's Krylov space grows until it leaves this share of the
/// reduction the backward error still needs, or krylovTolerance, whichever is
/// larger: the error is measured row by row, GMRES's residual as a whole.
constexpr double correctionMargin = 1e-2;
/// GMRES never leaves more than the whole residual: no limit on its first iteration.
constexpr double noFirstReductionLimit = 1.0;
/// A candidate whose residual is this many times the last one's is no better.
constexpr double residualGrowth = 10;

} // namespace

void ConstrainedStepRefinement::setSystem(const SparseMatrix& K, const Eigen::VectorXd& b,
                                          const std::vector<double>& variableSign, double modelStepScale)
{
  K_ = &K;
  b_ = &b;
  variableSign_ = &variableSign;
  modelStepScale_ = modelStepScale;
}

double ConstrainedStepRefinement::refine(Eigen::VectorXd& x, Eigen::VectorXd& residual, double error,
                                         const Preconditioner& precondition)
{
  double residualSize = residual.lpNorm<Eigen::Infinity>();
  double lastCorrection = HUGE_VAL; // the variables' part of the last correction taken
  double lastForward = HUGE_VAL;    // of the last one taken below refinedBackwardError
  uncertainty_ = 0.0;
  converged_ = true;
  for (int step = 0; step < refinementSteps; ++step) {
    if (error <= refinedBackwardError && lastCorrection <= settledCorrection * variableScale(x)) {
      uncertainty_ = 0.0;
      return error;
    }
    // The residual need fall no further than the error still to be removed asks.
    const double tolerance =
        error > refinedBackwardError ? std::max(krylovTolerance, correctionMargin * refinedBackwardError / error)
                                     : krylovTolerance;
    krylovCorrection(residual, correction_, krylovDimension, tolerance, noFirstReductionLimit, precondition);
    converged_ = converged_ && reached_;
    const double correctionSize = variableSize(correction_);
    candidate_ = x + correction_;
    const double candidateError = backwardError(candidate_, candidateResidual_);
    const double candidateResidualSize = candidateResidual_.lpNorm<Eigen::Infinity>();
    // A correction along K's null space (the multipliers of rows that depend
    // on others) changes K z by its rounding only, but that rounding grows
    // with it, and so do the terms the backward error measures it against:
    // the error falls while the residual, and the step's distance from the
    // solution, grow. Such a candidate is not taken.
    if (!(candidateResidualSize <= residualGrowth * residualSize))
      break;
    if (error > refinedBackwardError) {
      if (!(candidateError < 0.5 * error)) {
        if (candidateError < error) {
          x.swap(candidate_);
          residual.swap(candidateResidual_);
          error = candidateError;
        }
        break;
      }
    } else {
      // Below refinedBackwardError a correction still removes forward error
      // where K is ill-conditioned, as long as the corrections shrink; the
      // backward error then says nothing more.
      // Until one settles the step, the last one says how far off it may still
      // be: taken, or not taken where the corrections stop shrinking.
      if (!(candidateError <= refinedBackwardError))
        break;
      const double share = correctionSize / variableScale(candidate_);
      if (!(correctionSize < 0.5 * lastForward)) {
        uncertainty_ = std::max(uncertainty_, share);
        break;
      }
      uncertainty_ = share;
      lastForward = correctionSize;
    }
    x.swap(candidate_);
    residual.swap(candidateResidual_);
    error = candidateError;
    residualSize = candidateResidualSize;
    lastCorrection = correctionSize;
  }
  return error;
}

double ConstrainedStepRefinement::variableSize(const Eigen::VectorXd& v) const
{
  const std::vector<double>& sign = *variableSign_;
  double largest = 0.0;
  for (int i = 0; i < v.size(); ++i)
    if (sign[i] > 0.0)
      largest = std::max(largest, std::fabs(v[i]));
  return largest;
}

double ConstrainedStepRefinement::variableScale(const Eigen::VectorXd& x) const
{
  return std::max(variableSize(x), modelStepScale_);
}

bool ConstrainedStepRefinement::krylovCorrection(const Eigen::VectorXd& residual, Eigen::VectorXd& correction,
                                                 int dimension, double tolerance, double firstReduction,
                                                 const Preconditioner& precondition)
{
  // GMRES, preconditioned on the right, so that it minimises K's own
  // residual: on the left the preconditioner would multiply the residual's
  // rounding along K's null space by its inverse, and GMRES would spend itself on it.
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
  reached_ = true;
  if (!(beta > 0.0))
    return true;
  basis_.col(0) = residual / beta;
  g[0] = beta;
  int j = 0;
  Eigen::VectorXd v, p;
  while (j < dimension) {
    v = basis_.col(j);
    precondition(v, p);
    preconditioned_.col(j) = p;
    Eigen::VectorXd& w = product_;
    compensated_.product(*K_, p, w);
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
  reached_ = std::fabs(g[j]) <= tolerance * beta;
  const Eigen::VectorXd y = hessenberg_.topLeftCorner(j, j).triangularView<Eigen::Upper>().solve(g.head(j));
  correction.noalias() = preconditioned_.leftCols(j) * y;
  return true;
}

double ConstrainedStepRefinement::backwardError(const Eigen::VectorXd& x, Eigen::VectorXd& residual)
{
  const SparseMatrix& K = *K_;
  const Eigen::VectorXd& b = *b_;
  const std::vector<double>& sign = *variableSign_;
  compensated_.residual(K, x, b, residual);
  scale_ = b.cwiseAbs();
  floor_.setZero(b.size());
  // A step far shorter than the model's own is known to the rounding of the latter.
  double largestVariable = modelStepScale_;
  const int* outer = K.outerIndexPtr();
  const int* inner = K.innerIndexPtr();
  const double* values = K.valuePtr();
  for (int j = 0; j < K.cols(); ++j) {
    const double xj = x[j];
    const bool variable = sign[j] > 0.0;
    if (variable)
      largestVariable = std::max(largestVariable, std::fabs(xj));
    for (int k = outer[j]; k < outer[j + 1]; ++k) {
      const int i = inner[k];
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
