#include "ShapeSpaceApproximations.h"

#include "NumericHelpers.h"
#include "PQMeshNeighborhood.h"
#include "Singularity_ImplicitFuncPlanarity.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

const size_t basisCount = 6;
const int fittedFunctionCount = 3;
const int bicubicCoefficientCount = 16;
const double arcStep = 0.01;
// The fitting curve is of degree 6 in its parameter (bicubics along a line).
const int maxDegree = 6;
// Relative size below which a coefficient of the curve is rounding left by cancelling terms.
const double cancellationTolerance = 1e-12;

bool isFiniteVector(const GeVector& v, int entries)
{
  for (int i = 0; i < entries; ++i)
    if (!std::isfinite(v.data[i]))
      return false;
  return true;
}

// Adds a temporary sample of \p v, measures it and removes it again.
double sampledPlanarityError(PQMeshNeighborhood& nb, const GeVector& v)
{
  nb.addSample(v);
  const int sample = nb.sampleCount() - 1;
  const double error = Singularity_ImplicitFuncPlanarity::maxPlanarityError(nb, sample);
  nb.removeSample(sample);
  return error;
}

const std::vector<GeVector>& noFittingCoefficients()
{
  static const std::vector<GeVector> none;
  return none;
}

} // namespace

ShapeSpaceApproximations::ShapeSpaceApproximations(const std::vector<GeVector>& bases,
                                                   const std::vector<GeVector>& fittingCoefficients)
  : bases(bases), fittingCoefficients(fittingCoefficients)
{
}

ShapeSpaceApproximations::ShapeSpaceApproximations(const std::vector<GeVector>& bases)
  : ShapeSpaceApproximations(bases, noFittingCoefficients())
{
}

double ShapeSpaceApproximations::bicubic(const GeVector& c, double j, double k)
{
  double sum = 0.0;
  double jPower = 1.0;
  for (int p = 0; p < 4; ++p) {
    double kPower = 1.0;
    for (int q = 0; q < 4; ++q) {
      sum += c.data[4 * p + q] * jPower * kPower;
      kPower *= k;
    }
    jPower *= j;
  }
  return sum;
}

bool ShapeSpaceApproximations::hasBases(int variableCount) const
{
  if (bases.size() < basisCount)
    return false;
  for (size_t i = 0; i < basisCount; ++i)
    if (bases[i].size != variableCount || !isFiniteVector(bases[i], variableCount))
      return false;
  return true;
}

bool ShapeSpaceApproximations::hasFitting() const
{
  if (static_cast<int>(fittingCoefficients.size()) < fittedFunctionCount)
    return false;
  for (int i = 0; i < fittedFunctionCount; ++i) {
    const GeVector& c = fittingCoefficients[i];
    if (c.size < bicubicCoefficientCount || !isFiniteVector(c, bicubicCoefficientCount))
      return false;
  }
  return true;
}

bool ShapeSpaceApproximations::canBuild(Curve curve) const
{
  const bool basesUsable = bases.size() >= basisCount && hasBases(bases[5].size);
  return basesUsable && (curve != Fitting || hasFitting());
}

GeVector ShapeSpaceApproximations::point(Curve curve, double j, double k) const
{
  return canBuild(curve) ? unsafePoint(curve, j, k) : GeVector();
}

GeVector ShapeSpaceApproximations::unsafePoint(Curve curve, double j, double k) const
{
  // Weights of the second-order bases B0, B1, B2; the tangent has none.
  double w[3] = {0.0, 0.0, 0.0};
  if (curve == Osculant) {
    w[0] = j * j;
    w[1] = j * k;
    w[2] = k * k;
  } else if (curve == Fitting) {
    for (int i = 0; i < fittedFunctionCount; ++i)
      w[i] = bicubic(fittingCoefficients[i], j, k);
  }
  const int n = bases[5].size;
  GeVector v(n);
  for (int i = 0; i < n; ++i) {
    v.data[i] = bases[5].data[i] + j * bases[3].data[i] + k * bases[4].data[i];
    if (curve != Tangent)
      v.data[i] += w[0] * bases[0].data[i] + w[1] * bases[1].data[i] + w[2] * bases[2].data[i];
  }
  return v;
}

bool ShapeSpaceApproximations::staysPut(Curve curve, double a, double b) const
{
  if (!canBuild(curve))
    return true;
  // weights[m][i]: what multiplies basis Bi in the coefficient of D^m; sizes[m][i]:
  // the sum of the sizes of its terms, against which rounding is measured.
  double weights[maxDegree + 1][basisCount] = {};
  double sizes[maxDegree + 1][basisCount] = {};
  const auto add = [&](int m, int i, double term) {
    weights[m][i] += term;
    sizes[m][i] += std::fabs(term);
  };
  add(1, 3, a);
  add(1, 4, b);
  if (curve == Osculant) {
    add(2, 0, a * a);
    add(2, 1, a * b);
    add(2, 2, b * b);
  } else if (curve == Fitting) {
    // fi(D a, D b) = sum of c[4p + q] a^p b^q D^(p + q)
    for (int i = 0; i < fittedFunctionCount; ++i)
      for (int p = 0; p < 4; ++p)
        for (int q = 0; q < 4; ++q)
          if (p + q > 0)
            add(p + q, i, fittingCoefficients[i].data[4 * p + q] * std::pow(a, p) * std::pow(b, q));
  }
  const int n = bases[5].size;
  for (int m = 1; m <= maxDegree; ++m)
    for (int e = 0; e < n; ++e) {
      double coefficient = 0.0;
      double magnitude = 0.0;
      for (size_t i = 0; i < basisCount; ++i) {
        coefficient += weights[m][i] * bases[i].data[e];
        magnitude += sizes[m][i] * std::fabs(bases[i].data[e]);
      }
      // What is left of terms that cancel is rounding, not motion.
      if (std::fabs(coefficient) > cancellationTolerance * magnitude)
        return false;
    }
  return true;
}

ShapeSpaceApproximations::ArcWalk ShapeSpaceApproximations::startWalk(Curve curve, double a, double b) const
{
  ArcWalk walk;
  walk.moves = !staysPut(curve, a, b);
  walk.previous = unsafePoint(curve, 0.0, 0.0);
  return walk;
}

double ShapeSpaceApproximations::arcParameter(Curve curve, double a, double b, double t,
                                              int maxSteps) const
{
  if (std::isnan(t) || !canBuild(curve))
    return std::numeric_limits<double>::quiet_NaN();
  ArcWalk walk = startWalk(curve, a, b);
  return walkTo(curve, a, b, t, walk, maxSteps);
}

double ShapeSpaceApproximations::walkTo(Curve curve, double a, double b, double t, ArcWalk& walk,
                                        int maxSteps) const
{
  const double unreachable = std::numeric_limits<double>::quiet_NaN();
  if (std::isnan(t))
    return unreachable;
  if (std::fabs(t) < 1e-5)
    return 0.0;
  // A curve that stays put never reaches t; one that moves, however slowly, does.
  for (int step = 0; walk.moves && (maxSteps == NoStepLimit || step < maxSteps); ++step) {
    const double next = walk.d + arcStep;
    if (next == walk.d)
      break; // the parameter no longer advances
    GeVector current = unsafePoint(curve, next * a, next * b);
    const double h = (current - walk.previous).norm();
    if (!std::isfinite(h))
      break;
    if (walk.length + h >= t)
      return h > 0.0 ? walk.d + arcStep * (t - walk.length) / h : unreachable;
    walk.length += h;
    walk.d = next;
    walk.previous = std::move(current);
  }
  return unreachable;
}

bool ShapeSpaceApproximations::direction(double x, double y, double& a, double& b)
{
  if (!std::isfinite(x) || !std::isfinite(y) || (x == 0.0 && y == 0.0))
    return false;
  double p[2] = {x, y};
  normalize2(p);
  a = p[0];
  b = p[1];
  return true;
}

std::vector<GraphSeries> ShapeSpaceApproximations::planarityErrorSeries(PQMeshNeighborhood& nb,
                                                                        double x, double y) const
{
  // Bases of another size would add no sample, and the removal would hit an older one.
  if (!hasBases(3 * nb.deformableCount()) || !std::isfinite(x) || !std::isfinite(y))
    return {};
  std::vector<GraphSeries> series(3);
  series[Tangent].name = "tangent";
  series[Osculant].name = "osculant";
  series[Fitting].name = "fitting";
  double a = 0.0;
  double b = 0.0;
  if (!direction(x, y, a, b))
    return series;

  const double r = std::sqrt(x * x + y * y);
  bool curveGoesOn[3] = {true, true, hasFitting()};
  // t grows step by step, so each curve's walk goes on from the last t.
  ArcWalk walks[3];
  for (int curve = Osculant; curve <= Fitting; ++curve)
    if (curveGoesOn[curve])
      walks[curve] = startWalk(static_cast<Curve>(curve), a, b);
  for (int step = 0; step < 2.0 * r; ++step) {
    const double t = step;
    for (int curve = Tangent; curve <= Fitting; ++curve) {
      if (!curveGoesOn[curve])
        continue;
      const double s =
        curve == Tangent ? t : walkTo(static_cast<Curve>(curve), a, b, t, walks[curve], NoStepLimit);
      if (std::isnan(s)) {
        curveGoesOn[curve] = false;
        continue;
      }
      const GeVector v = unsafePoint(static_cast<Curve>(curve), s * a, s * b);
      series[curve].points.emplace_back(t, sampledPlanarityError(nb, v));
    }
  }
  return series;
}
