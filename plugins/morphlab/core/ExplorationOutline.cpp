/*
 * Answers queries on a closed polygon whose edge i runs to vertex (i + 1) mod n. These are a
 * winding containment test, the perimeter, points at fractions of arc length, and projection to
 * the nearest outline point. spaceSamples moves samples using distances in shape space, then
 * relies on nearestPoint to put each moved sample back on an edge.
 */
#include "ExplorationOutline.h"

#include "NumericHelpers.h"
#include "ge/GeVector.h"

#include <algorithm>
#include <cmath>

namespace {

const double PI = 3.141592653589793;

double distance(const ExplorationOutline::Point& a, const ExplorationOutline::Point& b)
{
  return std::hypot(b.first - a.first, b.second - a.second);
}

} // namespace

bool ExplorationOutline::contains(double x, double y) const
{
  const size_t n = vertices.size();
  if (n == 0)
    return false;
  // Seen from an inside point the signed angles add up to about ±2pi, and from outside to about 0,
  // so the test at pi separates the two.
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const Point& a = vertices[i];
    const Point& b = vertices[(i + 1) % n];
    double u[2] = {a.first - x, a.second - y};
    double v[2] = {b.first - x, b.second - y};
    normalize2(u);
    normalize2(v);
    double angle = std::atan2(v[1], v[0]) - std::atan2(u[1], u[0]);
    // This wraps the difference into [-pi, pi], giving the signed turn from u to v. For example,
    // atan2 values 3 then -3 give -6, which wraps to about 0.28.
    while (angle > PI)
      angle -= 2 * PI;
    while (angle < -PI)
      angle += 2 * PI;
    sum += angle;
  }
  return std::fabs(sum) >= PI;
}

double ExplorationOutline::perimeter() const
{
  double sum = 0;
  for (size_t i = 0; i < vertices.size(); ++i)
    sum += distance(vertices[i], vertices[(i + 1) % vertices.size()]);
  return sum;
}

std::vector<ExplorationOutline::Point> ExplorationOutline::pointsAtFractions(std::vector<double> unitValues) const
{
  std::vector<Point> points;
  const double P = perimeter();
  // !(P > 0) also refuses a NaN perimeter.
  if (vertices.empty() || !(P > 0))
    return points;
  std::sort(unitValues.begin(), unitValues.end());
  const size_t n = vertices.size();
  for (double r : unitValues) {
    // For example, a unit square has P = 4, so r = 0.3 gives t = 1.2. Edge 0 ends at 1 < 1.2, and
    // edge 1 reaches 2 >= 1.2, so the point lies 0.2 along edge 1.
    const double t = P * r;
    double before = 0;
    for (size_t j = 0; j < n; ++j) {
      const Point& a = vertices[j];
      const Point& b = vertices[(j + 1) % n];
      const double length = distance(a, b);
      // The last edge takes what rounding leaves beyond the perimeter.
      if (before + length >= t || j + 1 == n) {
        double unit[2] = {b.first - a.first, b.second - a.second};
        normalize2(unit);
        points.emplace_back(a.first + (t - before) * unit[0], a.second + (t - before) * unit[1]);
        break;
      }
      before += length;
    }
  }
  return points;
}

ExplorationOutline::Point ExplorationOutline::nearestPoint(double x, double y) const
{
  const Point p(x, y);
  Point best = p;
  double bestDistance = INFINITY;
  const size_t n = vertices.size();
  for (size_t i = 0; i < n; ++i) {
    const Point& a = vertices[i];
    const Point& b = vertices[(i + 1) % n];
    const double ex = b.first - a.first, ey = b.second - a.second;
    const double lengthSquared = ex * ex + ey * ey;
    // t is the projection of (x, y) onto the edge. A zero-length edge gets -1, so an endpoint is
    // chosen.
    const double t = lengthSquared > 0 ? ((x - a.first) * ex + (y - a.second) * ey) / lengthSquared : -1;
    Point candidate;
    if (t >= 0 && t <= 1)
      candidate = Point(a.first + t * ex, a.second + t * ey);
    else
      candidate = distance(p, a) < distance(p, b) ? a : b;
    const double d = distance(p, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

double ExplorationOutline::spaceSamples(std::vector<Point>& samples, const ShapeSpaceMap& shapeSpace) const
{
  const size_t n = samples.size();
  if (n < 2)
    return 0;
  std::vector<GeVector> vectors;
  vectors.reserve(n);
  for (const Point& s : samples)
    vectors.push_back(shapeSpace(s.first, s.second));
  std::vector<double> d(n);
  for (size_t i = 0; i < n; ++i)
    d[i] = (vectors[(i + 1) % n] - vectors[i]).norm();

  std::vector<Point> moved(n);
  for (size_t i = 0; i < n; ++i) {
    const Point& s = samples[i];
    const Point& previous = samples[(i + n - 1) % n];
    const Point& next = samples[(i + 1) % n];
    // a is the distance to the previous sample and b the distance to the next.
    const double a = d[(i + n - 1) % n];
    const double b = d[i];
    if (!(a + b > 0)) {
      moved[i] = s;
      continue;
    }
    // For example, a = 1 and b = 3 give weights 0.25 and 0.75, so the pull towards the farther
    // next sample is three times as strong.
    const double wa = a / (a + b), wb = b / (a + b);
    moved[i] = Point(s.first + 0.2 * (wa * (previous.first - s.first) + wb * (next.first - s.first)),
                     s.second + 0.2 * (wa * (previous.second - s.second) + wb * (next.second - s.second)));
  }

  // The deviation is taken from d, measured before any sample moved.
  double mean = 0;
  for (double di : d)
    mean += di;
  mean /= n;
  double variance = 0;
  for (double di : d)
    variance += (di - mean) * (di - mean);
  const double deviation = std::sqrt(variance / n);

  for (size_t i = 0; i < n; ++i)
    samples[i] = nearestPoint(moved[i].first, moved[i].second);
  return deviation;
}
