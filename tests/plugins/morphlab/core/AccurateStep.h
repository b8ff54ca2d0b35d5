#ifndef ZOV_TESTS_MORPHLAB_ACCURATESTEP_H
#define ZOV_TESTS_MORPHLAB_ACCURATESTEP_H

#include "ConstrainedStepSystem.h"

#include "ge/GeVector.h"

/// The step of a ConstrainedStepSystem computed far more accurately than the
/// solvers under test can: the reference their steps are judged against.
///
/// The step x minimises ½ xᵀ G x + cᵀ x subject to A x = d (G the system's
/// upper left block, c = -b's head, A its constraint rows, d b's tail). It is
/// found by the null-space method in long double, which the multipliers and
/// dependent rows do not disturb: a QR factorisation with column pivoting of
/// Aᵀ gives the range of the rows and its complement, the constraints fix the
/// part in the range and the reduced Hessian the rest; where it is singular
/// (an eigenvalue below 1e-12 of G's largest entry, by Jacobi rotations) the
/// shortest of the minimisers. Refinement with residuals in quadruple
/// precision removes what long double leaves.
struct AccurateStep
{
  enum Kind {
    Unique,       ///< the step exists and is unique
    Inconsistent, ///< no step satisfies the constraints
    NotUnique     ///< the reduced Hessian is singular: many steps minimise the model
  };

  Kind kind = Unique;
  GeVector step;         ///< the N step entries, the shortest minimiser when NotUnique; empty when Inconsistent
  int dependentRows = 0; ///< constraint rows that depend on the others

  static AccurateStep of(const ConstrainedStepSystem& system);

  /// The backward error of a solution \p z = [step; multipliers] of
  /// \p system as ConstrainedStepFactors::accepts() defines it, measured
  /// here in extended precision: the largest over the rows of |b - K z|_i /
  /// w_i, with w_i = |b_i| + Σ_j |K_ij z_j| + the largest |K_ij| over the
  /// variables j times the largest of |z_j| over the variables and the
  /// system's modelStepScale().
  static double backwardError(const ConstrainedStepSystem& system, const GeVector& z);

  /// How far the step of a solution \p z of \p system can be from the exact
  /// step when z's backward error is \p backwardError: every residual
  /// |b - K z|_i at most backwardError times w_i. The residual lies in K's
  /// range, and the step moves by the step part of K⁺ r, componentwise at
  /// most |S K⁺| w times the backward error (S takes the step's entries): the
  /// bound is its largest vertex distance, to first order. It holds whatever
  /// rounding the solver met, on any processor: a test's tolerance then
  /// follows from the backward error the solver promises and the system's own
  /// conditioning. Where the step is not unique, the bound is the shortest
  /// minimiser's, leaving out the directions in which the minimisers differ.
  static double errorBound(const ConstrainedStepSystem& system, const GeVector& z, double backwardError);
};

#endif
