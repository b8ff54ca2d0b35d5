#include "ge/GeBsplineCurve.h"

#include "ge/GeBsplineBasis.h"
#include "ge/GeLog.h"

#include <sisl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

const char* const constructorTag = "GeBsplineCurve<C>::GeBsplineCurve";

// Whether x meets A x = b up to rounding (LAPACK gives some x even for a singular A).
bool solves(const GeMatrix& a, const GeVector& x, const GeVector& b)
{
  if (x.size != a.cols)
    return false;
  const GeVector residual = a * x - b;
  double scale = 1.0;
  for (int i = 0; i < b.size; ++i)
    scale = std::max(scale, std::fabs(b.data[i]));
  for (int i = 0; i < residual.size; ++i)
    if (!(std::fabs(residual.data[i]) <= 1e-8 * scale))
      return false;
  return residual.size == b.size;
}

// Whether SISL can interpolate the points without harm. It needs two points to span
// a parameter interval (given one, s1356 and s1357 write past their buffers), and it
// does not look at non-finite coordinates (s1357 makes a NaN curve of them and reports
// success). s1356 parametrizes by chord length: consecutive points it sees as one
// give equal parameters, which it refuses, and when all coincide it writes past its
// buffers before it notices. Points count as one here when their squared distance is
// not a normal double, a margin above SISL's own zero distance (the square underflows).
template <class C>
bool sislCanInterpolate(const std::vector<C>& points, bool chordLength)
{
  if (points.size() < 2)
    return false;
  for (const C& p : points)
    for (int c = 0; c < C::dim(); ++c)
      if (!std::isfinite(p[c]))
        return false;
  if (chordLength)
    for (size_t i = 1; i < points.size(); ++i)
      if (sqrnorm(points[i] - points[i - 1]) < std::numeric_limits<double>::min())
        return false;
  return true;
}

double* copyOf(const double* values, int count)
{
  double* copy = new double[count];
  std::memcpy(copy, values, sizeof(double) * count);
  return copy;
}

} // namespace

template <class C>
GeBsplineCurve<C>::GeBsplineCurve()
    : dim(2), degree(0), numCtrlPoints(0), ctrlPoints(nullptr), knotVector(nullptr),
      curveType(2), sislCurve(nullptr)
{
}

template <class C>
GeBsplineCurve<C>::GeBsplineCurve(const std::vector<C>& points, unsigned degree_,
                                  int curveType_, int pointType, bool uniform)
    : GeBsplineCurve()
{
  degree = static_cast<int>(degree_);
  curveType = curveType_;
  dim = C::dim();

  bool built = false;
  if (pointType == 0) {
    built = useControlPoints(points);
  } else if (pointType == 1) {
    if (degree_ >= points.size())
      GeError(constructorTag, "Too few points for interpolation.");
    else if (curveType != 0 && curveType != 1)
      GeError(constructorTag, "unknown curve type");
    else if (uniform && curveType == 1)
      built = interpolateUniformClosed(points);
    else
      built = interpolateWithSisl(points, uniform);
  } else {
    GeError(constructorTag, "Unknown point type.\n");
  }

  if (built) {
    updateSISLCurve();
  } else {
    // Empty, but still telling what was asked for.
    clear();
    degree = static_cast<int>(degree_);
    curveType = curveType_;
  }
}

template <class C>
GeBsplineCurve<C>::GeBsplineCurve(const GeBsplineCurve& other) : GeBsplineCurve()
{
  _copy(other);
}

template <class C>
GeBsplineCurve<C>& GeBsplineCurve<C>::operator=(const GeBsplineCurve& other)
{
  // Clearing first would empty a curve assigned to itself.
  if (this != &other) {
    clear();
    _copy(other);
  }
  return *this;
}

template <class C>
GeBsplineCurve<C>::~GeBsplineCurve()
{
  clear();
}

template <class C>
void GeBsplineCurve<C>::clear()
{
  if (sislCurve)
    freeCurve(sislCurve);
  delete[] ctrlPoints;
  delete[] knotVector;
  dim = 2;
  degree = 0;
  numCtrlPoints = 0;
  ctrlPoints = nullptr;
  knotVector = nullptr;
  curveType = 2;
  sislCurve = nullptr;
}

template <class C>
void GeBsplineCurve<C>::_copy(const GeBsplineCurve& source)
{
  if (&source == this || source.numCtrlPoints <= 0 || !source.ctrlPoints || !source.knotVector)
    return;
  // Replacing a curve must not leak the old arrays.
  if (sislCurve)
    freeCurve(sislCurve);
  sislCurve = nullptr;
  delete[] ctrlPoints;
  delete[] knotVector;
  degree = source.degree;
  dim = source.dim;
  curveType = source.curveType;
  numCtrlPoints = source.numCtrlPoints;
  ctrlPoints = copyOf(source.ctrlPoints, numCtrlPoints * dim);
  knotVector = copyOf(source.knotVector, source.numKnots());
  updateSISLCurve();
}

template <class C>
void GeBsplineCurve<C>::updateSISLCurve()
{
  if (sislCurve) {
    freeCurve(sislCurve);
    sislCurve = nullptr;
  }
  if (numCtrlPoints <= 0 || !ctrlPoints || !knotVector)
    return;

  // icopy 0: SISL works on our arrays and leaves them to us.
  sislCurve = newCurve(numCtrlPoints, degree + 1, knotVector, ctrlPoints, 1, dim, 0);
  if (!sislCurve) {
    GeError("updateSISLCurve", "SISL returned NULL");
    return;
  }
  if (curveType == 0)
    sislCurve->cuopen = SISL_CRV_OPEN;
  else if (curveType == 1)
    sislCurve->cuopen = SISL_CRV_CLOSED;
}

template <class C>
int GeBsplineCurve<C>::numKnots() const
{
  return numCtrlPoints > 0 ? numCtrlPoints + degree + 1 : 0;
}

template <class C>
std::vector<double> GeBsplineCurve<C>::knots() const
{
  if (!knotVector)
    return {};
  return std::vector<double>(knotVector, knotVector + numKnots());
}

template <class C>
std::vector<C> GeBsplineCurve<C>::controlPoints() const
{
  std::vector<C> points(ctrlPoints ? numCtrlPoints : 0);
  for (size_t i = 0; i < points.size(); ++i)
    for (int k = 0; k < dim && k < C::dim(); ++k)
      points[i][k] = ctrlPoints[i * dim + k];
  return points;
}

template <class C>
GeMatrix GeBsplineCurve<C>::basis(double x, int nder) const
{
  if (!knotVector)
    return GeMatrix();
  return GeBsplineBasis(knotVector, degree, numCtrlPoints, x, nder);
}

template <class C>
std::vector<GeMatrix> GeBsplineCurve<C>::basis(const std::vector<double>& params, int nder) const
{
  std::vector<GeMatrix> result;
  result.reserve(params.size());
  for (double x : params)
    result.push_back(basis(x, nder));
  return result;
}

template <class C>
bool GeBsplineCurve<C>::useControlPoints(const std::vector<C>& points)
{
  const int k = static_cast<int>(points.size());
  if (curveType != 0 && curveType != 1) {
    GeError(constructorTag, "unknown curve type");
    return false;
  }
  // An open curve needs more control points than its degree; a closed one repeats
  // its first `degree` points, so it needs at least that many (and one at all).
  const bool open = curveType == 0;
  const size_t count = points.size();
  const size_t p = static_cast<unsigned>(degree); // as asked, even beyond int
  if (open ? count < p + 1 : count < std::max<size_t>(p, 1)) {
    GeError(constructorTag, "Too few control points.");
    return false;
  }

  if (!open && degree > 0 && sqrnorm(points[degree - 1] - points[k - 1]) < 1e-16)
    GeWarning(constructorTag, "control points seem to be repeated though they should not be.");

  numCtrlPoints = open ? k : k + degree;
  ctrlPoints = new double[numCtrlPoints * dim];
  for (int i = 0; i < numCtrlPoints; ++i)
    for (int c = 0; c < dim; ++c)
      ctrlPoints[i * dim + c] = points[i % k][c];
  knotVector = open ? GeClampedUniformKnots(degree, numCtrlPoints)
                    : GeUniformKnots(degree, numCtrlPoints);
  return true;
}

template <class C>
bool GeBsplineCurve<C>::interpolateUniformClosed(const std::vector<C>& points)
{
  const int k = static_cast<int>(points.size());
  const int n = k + degree;
  numCtrlPoints = n;
  knotVector = GeUniformKnots(degree, n);

  // Rows 0..k: the curve passes point i (and point 0 again) at i / k. Rows after:
  // derivatives 1..degree-1 agree across the seam. Degree 0 has no room for the
  // seam row, and a piecewise-constant curve cannot close anyway.
  GeMatrix system(n, n);
  for (int i = 0; i <= k && i < n; ++i) {
    const GeMatrix b = basis(double(i) / k, 0);
    for (int j = 0; j < n; ++j)
      system.data[i * n + j] = b.data[j * b.cols];
  }
  if (degree > 1) {
    const GeMatrix atStart = basis(0.0, degree - 1);
    const GeMatrix atEnd = basis(1.0, degree - 1);
    for (int r = 1; r < degree; ++r)
      for (int j = 0; j < n; ++j)
        system.data[(k + r) * n + j] = atStart.get(j, r) - atEnd.get(j, r);
  }

  ctrlPoints = new double[n * dim];
  for (int c = 0; c < dim; ++c) {
    GeVector rhs(n);
    for (int i = 0; i <= k && i < n; ++i)
      rhs.data[i] = points[i % k][c];
    const GeVector solution = system.solve(rhs);
    if (!solves(system, solution, rhs)) {
      // With even degree and count the rows pair up and the system is singular.
      GeError(constructorTag, "Interpolation system is singular.");
      return false;
    }
    for (int j = 0; j < n; ++j)
      ctrlPoints[j * dim + c] = solution.data[j];
  }
  return true;
}

template <class C>
bool GeBsplineCurve<C>::interpolateWithSisl(const std::vector<C>& points, bool uniform)
{
  const int k = static_cast<int>(points.size());
  std::vector<double> coordinates(k * dim);
  for (int i = 0; i < k; ++i)
    for (int c = 0; c < dim; ++c)
      coordinates[i * dim + c] = points[i][c];
  std::vector<int> ordinaryPoints(k, 1);
  const int openFlag = curveType == 0 ? 1 : -1;
  const int order = degree + 1;

  SISLCurve* curve = nullptr;
  double* params = nullptr;
  int distinctParams = 0;
  double endParam = 0.0;
  int status = 0;
  // Input SISL cannot take leaves no curve and is reported as SISL's failures are.
  if (sislCanInterpolate(points, !uniform)) {
    if (uniform) {
      std::vector<double> given(k, 0.0);
      for (int i = 1; i < k; ++i)
        given[i] = double(i) / (k - 1);
      s1357(coordinates.data(), k, dim, ordinaryPoints.data(), given.data(), 0, 0, openFlag,
            order, 0.0, &endParam, &curve, &params, &distinctParams, &status);
    } else {
      const int naturalEnds = curveType == 0 ? 1 : 0;
      s1356(coordinates.data(), k, dim, ordinaryPoints.data(), naturalEnds, naturalEnds,
            openFlag, order, 0.0, &endParam, &curve, &params, &distinctParams, &status);
    }
  }
  std::free(params);

  const bool ok = status >= 0 && curve && curve->ik == order && curve->idim == dim &&
                  curve->et[curve->in] > curve->et[degree];
  if (ok) {
    numCtrlPoints = curve->in;
    ctrlPoints = copyOf(curve->ecoef, numCtrlPoints * dim);
    knotVector = new double[numKnots()];
    // Our curves run over [0, 1]. For open curves SISL's domain is [0, endParam];
    // a periodic one is one period long but starts at the second point.
    const double start = curve->et[degree];
    const double length = curve->et[numCtrlPoints] - start;
    for (int i = 0; i < numKnots(); ++i)
      knotVector[i] = (curve->et[i] - start) / length;
  } else {
    GeError(constructorTag, "Problem with s1356 or s1357.");
  }
  if (curve)
    freeCurve(curve);
  return ok;
}

template class GeBsplineCurve<Ge2D>;
