#ifndef GE_GEBSPLINECURVE_H
#define GE_GEBSPLINECURVE_H

#include "ge/Ge2D.h"
#include "ge/GeMatrix.h"

#include <vector>

struct SISLCurve;

/// GeBsplineCurve is a polynomial B-spline curve built from control points or
/// by interpolation, with its SISL counterpart for evaluation and queries.
///
/// The SISL curve refers to `ctrlPoints` and `knotVector` without copying them,
/// so rebuild it with updateSISLCurve() after changing either array. Failures
/// are logged through GeError/GeWarning and leave the curve without control
/// points, knots or SISL curve (degree and curveType keep what was asked).
template <class C>
class GeBsplineCurve
{
public:
  /// The empty curve: dim 2, degree 0, no points or knots, curveType 2.
  GeBsplineCurve();
  /// A curve through or controlled by \p points.
  /// @param[in] curveType  0 open, 1 closed periodic
  /// @param[in] pointType  0 the points are control points, 1 they are interpolated
  /// @param[in] uniform    interpolation at uniform parameters (else SISL's own)
  GeBsplineCurve(const std::vector<C>& points, unsigned degree, int curveType,
                 int pointType, bool uniform);
  GeBsplineCurve(const GeBsplineCurve& other);
  GeBsplineCurve& operator=(const GeBsplineCurve& other);
  ~GeBsplineCurve();

  /// Replaces the SISL curve by one over the current arrays (none without them).
  void updateSISLCurve();

  /// n + p + 1, or 0 without control points.
  int numKnots() const;
  std::vector<double> knots() const;
  std::vector<C> controlPoints() const;

  /// GeBsplineBasis of this curve's knots at \p x.
  GeMatrix basis(double x, int nder) const;
  std::vector<GeMatrix> basis(const std::vector<double>& params, int nder) const;

  /// Takes over \p source's curve (replacing this one) when it has control points
  /// and knots; otherwise nothing changes.
  void _copy(const GeBsplineCurve& source);

  int dim;
  int degree;
  int numCtrlPoints;
  double* ctrlPoints;
  double* knotVector;
  int curveType;
  SISLCurve* sislCurve;

private:
  void clear();
  bool useControlPoints(const std::vector<C>& points);
  bool interpolateUniformClosed(const std::vector<C>& points);
  bool interpolateWithSisl(const std::vector<C>& points, bool uniform);
};

using GeBsplineCurve2D = GeBsplineCurve<Ge2D>;

extern template class GeBsplineCurve<Ge2D>;

#endif
