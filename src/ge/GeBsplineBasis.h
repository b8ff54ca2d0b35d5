#ifndef GE_GEBSPLINEBASIS_H
#define GE_GEBSPLINEBASIS_H

#include "ge/GeMatrix.h"

/// \name Knot vectors and B-spline basis
/// Knot arrays are allocated with new[] and belong to the caller (delete[]).
//@{

/// Clamped uniform knots of degree \p p over \p n control points: p + 1 zeros,
/// k / (n - p) for k = 1 .. n - p - 1, then p + 1 ones (n + p + 1 knots).
/// When n <= p there is no interior and the zeros win; nothing is written past
/// the n + p + 1 entries.
double* GeClampedUniformKnots(int p, int n);

/// Uniform knots t_i = (i - p) / (n - p), i = 0 .. n + p, so that the curve's
/// domain [t_p, t_n] is [0, 1]. Meant for n > p (closed periodic curves).
double* GeUniformKnots(int p, int n);

/// Values and derivatives of all \p n basis functions of degree \p p at \p x.
///
/// Row j holds basis function j and its first \p nder derivatives. Only the
/// p + 1 functions of the knot interval that SISL finds for x are filled (outside
/// the knot range SISL extends the polynomials of the end interval). When SISL
/// refuses the knots, it prints its own error and the matrix stays zero.
/// @param[in] knots  n + p + 1 knots
GeMatrix GeBsplineBasis(const double* knots, int p, int n, double x, int nder);

//@}

#endif
