/*
 * Validation helpers for exploration data and meshes. Each returns false and puts a readable
 * reason in its out parameter. The outline check uses a shoelace area and a sweep for
 * self-crossings. The basis checks require a count and non-zero basis vectors for named roles. The
 * polyhedron check demands reasonable coordinates, area, closure and volume. The last two checks
 * compare neighbourhood faces and mesh faces.
 */
#include "ExplorationDataCheck.h"

#include "PQMeshNeighborhood.h"
#include "PQMeshTools.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

bool refuse(std::string& reason, const std::string& text)
{
  reason = text;
  return false;
}

// Areas below this share of the squared extent, and volumes below this share
// of the cubed extent, are rounding, not a region.
const double relativeArea = 1e-12;
const double relativeVolume = 1e-12;

using OutlinePoint = std::pair<double, double>;

// Twice the signed area of the triangle o, a, b: its sign says on which side of o-a the point b lies.
double turn(const OutlinePoint& o, const OutlinePoint& a, const OutlinePoint& b)
{
  // Positive when b lies left of the directed line o to a, negative when right, and 0 when
  // collinear.
  return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

int signOf(double value)
{
  return (value > 0.0) - (value < 0.0);
}

// Whether \p q, on the line of the segment p-r, lies on the segment.
bool withinSegment(const OutlinePoint& p, const OutlinePoint& q, const OutlinePoint& r)
{
  // A bounding-box test, enough because the callers only use it for q already collinear with p and
  // r.
  return std::min(p.first, r.first) <= q.first && q.first <= std::max(p.first, r.first) &&
         std::min(p.second, r.second) <= q.second && q.second <= std::max(p.second, r.second);
}

// Whether the segments a-b and c-d have a point in common.
bool segmentsMeet(const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& c, const OutlinePoint& d)
{
  const int abc = signOf(turn(a, b, c)), abd = signOf(turn(a, b, d));
  const int cda = signOf(turn(c, d, a)), cdb = signOf(turn(c, d, b));
  // Proper crossing: each segment's ends lie strictly on opposite sides of the other's line.
  if (abc * abd < 0 && cda * cdb < 0)
    return true;
  // Otherwise they meet only where an end lies on the other segment, including collinear overlaps.
  return (abc == 0 && withinSegment(a, c, b)) || (abd == 0 && withinSegment(a, d, b)) ||
         (cda == 0 && withinSegment(c, a, d)) || (cdb == 0 && withinSegment(c, b, d));
}

// The corners of \p face in their turn around it.
std::vector<int> cornersOf(const GeMeshTemplate& mesh, GeMeshTemplate::FaceHandle face)
{
  std::vector<int> corners;
  for (auto vertex : mesh.fv_range(face))
    corners.push_back(vertex.idx());
  return corners;
}

// "1 2 3 4".
std::string cornerList(const std::vector<int>& corners)
{
  std::string text;
  for (int corner : corners)
    text += (text.empty() ? "" : " ") + std::to_string(corner);
  return text;
}

// Whether \p b is \p a turned to start at another corner.
bool sameTurn(const std::vector<int>& a, std::vector<int> b)
{
  if (a.size() != b.size())
    return false;
  // Finds a's first corner in b. For empty a and b, rotate below is a no-op, and equal empty
  // vectors match.
  const auto first = std::find(b.begin(), b.end(), a.empty() ? 0 : a.front());
  if (!a.empty() && first == b.end())
    return false;
  // For example, a = 1 2 3 4 and b = 3 4 1 2 becomes 1 2 3 4 and matches. The reversed turn 1 4 3
  // 2 does not.
  std::rotate(b.begin(), first, b.end());
  return a == b;
}

} // namespace

bool ExplorationDataCheck::isReasonable(double value)
{
  // A value passes when the library deems it a drawable coordinate.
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
    // Shoelace sum. For the unit square (0,0), (1,0), (1,1), (0,1), twiceArea is 2 against a
    // threshold of 2e-12.
    twiceArea += p.first * q.second - q.first * p.second;
    extent = std::max({extent, std::fabs(p.first), std::fabs(p.second)});
  }
  // Written as a negated comparison so a NaN sum is refused as well.
  if (!(std::fabs(twiceArea) > 2 * relativeArea * extent * extent))
    return refuse(reason, "the outline encloses no area");
  if (outlineCrossesItself(outline))
    return refuse(reason, "the outline crosses itself");
  return true;
}

bool ExplorationDataCheck::outlineCrossesItself(const std::vector<std::pair<double, double>>& outline)
{
  // A point repeated at once (or the first one repeated at the end) adds no edge.
  std::vector<OutlinePoint> p;
  // Consecutive duplicates are dropped so no zero-length edge is compared.
  for (const OutlinePoint& point : outline)
    if (p.empty() || point != p.back())
      p.push_back(point);
  while (p.size() > 1 && p.back() == p.front())
    p.pop_back();
  const std::size_t n = p.size();
  // Fewer than three distinct points cannot cross; checkOutline refuses such outlines by area.
  if (n < 3)
    return false;

  // Edge e runs from p[e] to p[e + 1]; edges are compared only where their x ranges overlap.
  const auto low = [&p, n](std::size_t e) { return std::min(p[e].first, p[(e + 1) % n].first); };
  const auto high = [&p, n](std::size_t e) { return std::max(p[e].first, p[(e + 1) % n].first); };
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t(0));
  // Edges are sorted by their left x. The inner loop stops at the first later edge starting right
  // of e's right end, since no edge after it can overlap e in x.
  std::sort(order.begin(), order.end(), [&low](std::size_t a, std::size_t b) { return low(a) < low(b); });
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t e = order[i];
    for (std::size_t j = i + 1; j < n && low(order[j]) <= high(e); ++j) {
      const std::size_t f = order[j];
      // Neighbouring edges share an end; they cross only by folding back along each other.
      const bool fFollows = f == (e + 1) % n;
      // Adjacent edges share an end and meet there anyway. They count as crossing only when
      // collinear and pointing the same way from the shared point. For example, with shared (0,0),
      // a (1,0) and b (2,0), turn is 0 and along is 2.
      if (fFollows || e == (f + 1) % n) {
        const OutlinePoint& shared = fFollows ? p[f] : p[e];
        const OutlinePoint& a = fFollows ? p[e] : p[f];
        const OutlinePoint& b = fFollows ? p[(f + 1) % n] : p[(e + 1) % n];
        const double along = (a.first - shared.first) * (b.first - shared.first) +
                             (a.second - shared.second) * (b.second - shared.second);
        if (turn(shared, a, b) == 0.0 && along > 0.0)
          return true;
      } else if (segmentsMeet(p[e], p[(e + 1) % n], p[f], p[(f + 1) % n])) {
        return true;
      }
    }
  }
  return false;
}

bool ExplorationDataCheck::checkMovingBases(const std::vector<GeVector>& bases,
                                            std::initializer_list<std::pair<std::size_t, const char*>> roles,
                                            std::string& reason)
{
  for (const auto& role : roles) {
    // Callers check the count first, so each role's index lies within bases.
    const GeVector& basis = bases[role.first];
    // An all-zero basis (or an empty one, for which all_of holds) is refused with its index and
    // role.
    if (std::all_of(basis.data, basis.data + basis.size, [](double value) { return value == 0.0; }))
      return refuse(reason, "basis " + std::to_string(role.first) + ", " + role.second + ", is all 0");
  }
  return true;
}

bool ExplorationDataCheck::check2DBases(const std::vector<GeVector>& bases, std::string& reason)
{
  if (bases.size() < bases2DView)
    return refuse(reason, std::to_string(bases.size()) + " bases, the 2-D view needs six");
  return checkMovingBases(bases, {{5, "the base point"}, {3, "the x term"}, {4, "the y term"}}, reason);
}

bool ExplorationDataCheck::check3DBases(const std::vector<GeVector>& bases, std::string& reason)
{
  if (bases.size() != bases3DView)
    return refuse(reason, std::to_string(bases.size()) + " bases, the 3-D view needs ten");
  return checkMovingBases(bases, {{9, "the base point"}, {6, "the a term"}, {7, "the b term"}, {8, "the c term"}},
                          reason);
}

bool ExplorationDataCheck::checkReducedIntrinsicBases(const std::vector<GeVector>& bases, std::string& reason)
{
  if (bases.size() != 4)
    return refuse(reason, std::to_string(bases.size()) + " bases, a reduced-intrinsic model needs four");
  // Only bases 0, 1 and 3 must be non-zero; basis 2 may be all 0.
  return checkMovingBases(
    bases, {{0, "the base point"}, {1, "the first-order direction"}, {3, "the reduced tangent direction"}}, reason);
}

bool ExplorationDataCheck::checkPolyhedron(const GeMeshTemplate& polyhedron, std::string& reason)
{
  if (polyhedron.n_faces() == 0)
    return refuse(reason, "the polyhedron has no faces");
  // Bounding box of the vertices; the first vertex seeds both corners.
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
  // The face measures' sum must exceed relativeArea times the squared diagonal of the bounding
  // box.
  if (!(PQMeshTools(const_cast<GeMeshTemplate*>(&polyhedron)).faceMeasureSum() > relativeArea * diagonal * diagonal))
    return refuse(reason, "the polyhedron's faces enclose no area");
  // Samples are placed on the surface and points pulled back onto it: it must
  // close around a region.
  for (auto edge : polyhedron.edges())
    if (polyhedron.is_boundary(edge))
      return refuse(reason, "the polyhedron is not closed: an edge has a face on one side only");
  // Summed over tetrahedra from the box's middle, which keeps the terms small.
  const Ge3D middle = (low + high) * 0.5;
  // Each face is fanned from its first corner. Each triangle's triple product, taken about the
  // box's middle, adds six times a signed tetrahedron volume.
  double sixTimesVolume = 0.0;
  for (auto face : polyhedron.faces()) {
    std::vector<Ge3D> corners;
    for (auto vertex : polyhedron.fv_range(face))
      corners.push_back(polyhedron.point(vertex) - middle);
    for (std::size_t k = 1; k + 1 < corners.size(); ++k)
      sixTimesVolume += dot(corners[0], cross(corners[k], corners[k + 1]));
  }
  // The negated test refuses a NaN volume too; the threshold scales with the cubed diagonal.
  if (!(std::fabs(sixTimesVolume) > 6 * relativeVolume * diagonal * diagonal * diagonal))
    return refuse(reason, "the polyhedron encloses no volume");
  return true;
}

bool ExplorationDataCheck::checkQuadNeighborhood(const PQMeshNeighborhood& neighborhood, std::string& reason)
{
  const GeMeshTemplate* mesh = neighborhood.mesh();
  if (!mesh)
    return refuse(reason, "no mesh");
  std::vector<int> faces;
  neighborhood.getFaces(faces);
  // Every listed face must have all its corners in the neighbourhood and exactly four of them.
  for (int f : faces) {
    int corners = 0;
    for (auto vertex : mesh->fv_range(GeMeshTemplate::FaceHandle(f))) {
      int local = 0;
      // Only whether the vertex is found matters; the local index is not used.
      if (!neighborhood.findVertex(vertex.idx(), local))
        return refuse(reason, "face " + std::to_string(f) + " has corner " + std::to_string(vertex.idx()) +
                                ", which the neighborhood does not list");
      ++corners;
    }
    if (corners != 4)
      return refuse(reason, "face " + std::to_string(f) + " has " + std::to_string(corners) + " corners, not 4");
  }
  return true;
}

bool ExplorationDataCheck::checkSameFaces(const GeMeshTemplate& mesh, const GeMeshTemplate& reference,
                                          std::string& reason)
{
  // Faces are paired by index, so the counts must agree first.
  if (mesh.n_faces() != reference.n_faces())
    return refuse(reason, std::to_string(mesh.n_faces()) + " and " + std::to_string(reference.n_faces()) + " faces");
  for (auto face : mesh.faces()) {
    const std::vector<int> corners = cornersOf(mesh, face);
    // The face handle from mesh is used on reference too; the corners must agree up to the corner
    // they start at, in the same turning direction.
    const std::vector<int> referenceCorners = cornersOf(reference, face);
    if (!sameTurn(corners, referenceCorners))
      return refuse(reason, "face " + std::to_string(face.idx()) + " has the corners " + cornerList(corners) +
                              " and " + cornerList(referenceCorners));
  }
  return true;
}
