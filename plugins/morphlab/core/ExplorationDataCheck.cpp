#include "ExplorationDataCheck.h"

#include "PQMeshTools.h"

#include <algorithm>
#include <cmath>

namespace {

bool refuse(std::string& reason, const std::string& text)
{
  reason = text;
  return false;
}

// Areas below this share of the squared extent are rounding, not a region.
const double relativeArea = 1e-12;

} // namespace

bool ExplorationDataCheck::isReasonable(double value)
{
  return Orvanta::mtk::isDrawableCoordinate(value);
}

bool ExplorationDataCheck::checkOutline(const std::vector<std::pair<double, double>>& outline, std::string& reason)
{
  if (outline.size() < 3)
    return refuse(reason, "the outline has " + std::to_string(outline.size()) + " points, a region needs three");
  double twiceArea = 0.0;
  double extent = 0.0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const auto& p = outline[i];
    const auto& q = outline[(i + 1) % outline.size()];
    twiceArea += p.first * q.second - q.first * p.second;
    extent = std::max({extent, std::fabs(p.first), std::fabs(p.second)});
  }
  if (!(std::fabs(twiceArea) > 2 * relativeArea * extent * extent))
    return refuse(reason, "the outline encloses no area");
  return true;
}

bool ExplorationDataCheck::check2DBases(const std::vector<GeVector>& bases, std::string& reason)
{
  if (bases.size() < bases2DView)
    return refuse(reason, std::to_string(bases.size()) + " bases, the 2-D view needs six");
  return true;
}

bool ExplorationDataCheck::check3DBases(const std::vector<GeVector>& bases, std::string& reason)
{
  if (bases.size() != bases3DView)
    return refuse(reason, std::to_string(bases.size()) + " bases, the 3-D view needs ten");
  return true;
}

bool ExplorationDataCheck::checkPolyhedron(const GeMeshTemplate& polyhedron, std::string& reason)
{
  if (polyhedron.n_faces() == 0)
    return refuse(reason, "the polyhedron has no faces");
  Ge3D low(0, 0, 0), high(0, 0, 0);
  bool first = true;
  for (auto v : polyhedron.vertices()) {
    const Ge3D& p = polyhedron.point(v);
    if (!isReasonable(p[0]) || !isReasonable(p[1]) || !isReasonable(p[2]))
      return refuse(reason, "a polyhedron vertex is not at a reasonable position");
    if (first)
      low = high = p;
    low.minimize(p);
    high.maximize(p);
    first = false;
  }
  const double diagonal = (high - low).norm();
  if (!(PQMeshTools(const_cast<GeMeshTemplate*>(&polyhedron)).faceMeasureSum() > relativeArea * diagonal * diagonal))
    return refuse(reason, "the polyhedron's faces enclose no area");
  return true;
}
