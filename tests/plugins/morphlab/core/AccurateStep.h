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
};

#endif
