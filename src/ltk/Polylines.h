#pragma once

#include "ltk/BaseProperty.h"

#include <map>
#include <vector>

namespace Orvanta {
namespace ltk {

/// Polylines is a set of polylines that share one vertex list. Each polyline
/// is a list of indices into `vertices`; each vertex carries the number of
/// times polylines use it, and attached properties hold one value per vertex
/// or per polyline that stay in step with every structural change.
///
/// Read the members directly and move vertices in place; change which
/// vertices exist and which polylines use them only through the operations,
/// which keep these invariants:
/// - refCount(v) is the number of occurrences of v in all polylines;
/// - every property of kind 0 has as many values as there are vertices,
///   every property of kind 2 as many as there are polylines;
/// - every index in a polyline is below the number of vertices.
///
/// \code
/// Polylines<Ge3D> lines;
/// lines.addPolyline(std::vector<Ge3D>{a, b, c});   // vertices 0, 1, 2
/// lines.addPolyline(std::vector<unsigned>{2, 0});  // shares 2 and 0
/// lines.removePolyline(0);                         // drops vertex 1 only
/// \endcode
template <typename Point>
class Polylines {
public:
  Polylines() = default;
  Polylines(const Polylines& other);
  Polylines& operator=(const Polylines& other);
  ~Polylines();

  /// Deletes every property and empties the container.
  void clear();

  /// \name Access
  //@{
  /// Index list of polyline i; i must be below the number of polylines.
  std::vector<unsigned>& polyline(unsigned i) { return polylines[i]; }
  const std::vector<unsigned>& polyline(unsigned i) const { return polylines[i]; }
  /// Position of vertex i; i must be below the number of vertices.
  Point& vertex(unsigned i) { return vertices[i]; }
  const Point& vertex(unsigned i) const { return vertices[i]; }
  /// How often polylines use vertex i; 0 for a vertex that does not exist.
  unsigned refCount(unsigned i) const;
  /// A copy of polyline i's indices; empty when there is no polyline i.
  std::vector<unsigned> polylineCopy(unsigned i) const;
  //@}

  /// \name Changes
  //@{
  /// Appends an unused vertex and returns its index.
  unsigned addVertex(const Point& p);
  /// Removes vertex i; false when it does not exist or a polyline uses it.
  bool removeVertex(unsigned i);
  /// Adds a polyline through new vertices at the points; nothing when empty.
  void addPolyline(const std::vector<Point>& points);
  /// Adds a polyline through existing vertices. False, with nothing
  /// changed, when the list is empty or names a vertex that does not exist.
  bool addPolyline(const std::vector<unsigned>& indices);
  /// Appends a new vertex at p to polyline i, or adds a one-point polyline
  /// when there is no polyline i.
  void append(unsigned i, const Point& p);
  /// Appends vertex v to polyline i, or adds the one-index polyline (v) when
  /// there is no polyline i. False, with nothing changed, when v does not exist.
  bool appendIndex(unsigned i, unsigned v);
  /// Removes polyline i and the vertices that only it used; later polylines
  /// and vertices move down. False when there is no polyline i.
  bool removePolyline(unsigned i);
  //@}

  /// \name Properties
  //@{
  /// Sizes p to the vertices (kind 0) or polylines (kind 2) and takes ownership.
  void addProperty(BaseProperty* p);
  /// Deletes p when it is attached; false otherwise, and p is left alone.
  bool removeProperty(BaseProperty* p);
  //@}

  /// Index lists of the polylines, in drawing order.
  std::vector<std::vector<unsigned>> polylines;
  /// Vertex positions.
  std::vector<Point> vertices;
  /// Attached properties, owned.
  std::vector<BaseProperty*> properties;
  /// Vertex index to the number of its occurrences in polylines.
  std::map<unsigned, unsigned> refCounts;

private:
  void copyFrom(const Polylines& other);
  void pushBackProperties(int kind);
  void eraseFromProperties(int kind, unsigned i);
  bool isVertex(unsigned v) const { return v < vertices.size(); }
};

} // namespace ltk
} // namespace Orvanta

#include "ltk/Polylines_impl.h"
