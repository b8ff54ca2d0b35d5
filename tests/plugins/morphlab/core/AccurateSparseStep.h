#ifndef ZOV_TESTS_MORPHLAB_ACCURATESPARSESTEP_H
#define ZOV_TESTS_MORPHLAB_ACCURATESPARSESTEP_H

#include "AccurateStep.h"

class ConstrainedStepSystem;

/// The step of a ConstrainedStepSystem in extended precision by sparse
/// factors: the reference of large neighbourhoods, where AccurateStep's dense
/// long double factors take many seconds a step.
///
/// A QR factorisation in long double of Aᵀ, every row of A scaled to unit
/// length and the pin rows first, sets aside the rows that depend on the
/// others (the part of a row outside the span of the rows before it below
/// 1e-12 of its length). The system of the others, [G A'ᵀ; A' 0], is
/// factored by LU in long double and its solution refined with residuals in
/// quadruple precision. The rows set aside must hold for the step to exist.
/// The solvers under test share none of this: Eigen's sparse QR and LU are
/// theirs alone here.
struct AccurateSparseStep
{
  /// Unique, Inconsistent, or NotUnique where the system of the independent
  /// rows is singular or refinement does not converge on it.
  static AccurateStep of(const ConstrainedStepSystem& system);
};

#endif
