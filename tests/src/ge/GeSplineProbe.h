#ifndef ZOV_TESTS_GESPLINEPROBE_H
#define ZOV_TESTS_GESPLINEPROBE_H

/// Entry points of a shared object that takes in the spline code and SISL, to
/// prove that both link into shared libraries.

/// Control-point count of a cubic interpolating five points (SISL interpolation).
int geSplineProbeInterpolatedPoints();

/// Sum of the clamped basis of degree \p p over \p n points at \p x; 0 when SISL
/// refuses the knots (n <= p).
double geSplineProbeBasisSum(int p, int n, double x);

#endif
