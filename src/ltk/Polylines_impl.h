/*
 * Stores polylines as lists of indices into one shared vertex array, and counts for each vertex
 * how many polyline entries refer to it. It also owns a list of properties, each sized to match
 * either the vertices or the polylines. Adding a vertex or a polyline appends one default entry to
 * every property of that kind, and removing one erases the same position, so property rows stay
 * aligned with the container's order. A vertex can only be removed once its count is zero.
 * Removing it shifts every higher index down by one, in the counts, the polylines and the
 * per-vertex properties together.
 */
#pragma once

// Definitions of the Polylines template; included by Polylines.h only.

#include <algorithm>

namespace Orvanta {
namespace ltk {

template <typename Point>
Polylines<Point>::Polylines(const Polylines& other) {
  copyFrom(other);
}

template <typename Point>
Polylines<Point>& Polylines<Point>::operator=(const Polylines& other) {
  // Without this check, clear() would delete the properties before copyFrom clones them from the
  // same list.
  if (this == &other)
    return *this;
  clear();
  copyFrom(other);
  return *this;
}

template <typename Point>
Polylines<Point>::~Polylines() {
  clear();
}

template <typename Point>
void Polylines<Point>::copyFrom(const Polylines& other) {
  polylines = other.polylines;
  vertices = other.vertices;
  refCounts = other.refCounts;
  // Indices, points and counts are copied as values, but each property is cloned, so both
  // containers own, and later delete, separate property objects.
  properties.resize(other.properties.size());
  for (std::size_t i = 0; i < other.properties.size(); ++i)
    properties[i] = other.properties[i]->clone();
}

template <typename Point>
void Polylines<Point>::clear() {
  // The container owns every property it holds and deletes it here.
  for (BaseProperty* p : properties)
    delete p;
  properties.clear();
  vertices.clear();
  polylines.clear();
  refCounts.clear();
}

template <typename Point>
unsigned Polylines<Point>::refCount(unsigned i) const {
  // An index past the vertices gives 0, and so does one missing from the map.
  if (!isVertex(i))
    return 0;
  auto it = refCounts.find(i);
  return it == refCounts.end() ? 0 : it->second;
}

template <typename Point>
std::vector<unsigned> Polylines<Point>::polylineCopy(unsigned i) const {
  if (i >= polylines.size())
    return {};
  return polylines[i];
}

template <typename Point>
unsigned Polylines<Point>::addVertex(const Point& p) {
  vertices.push_back(p);
  const unsigned index = static_cast<unsigned>(vertices.size() - 1);
  // A lone vertex starts unreferenced, so removeVertex can take it back at once.
  refCounts[index] = 0;
  pushBackProperties(BaseProperty::PER_VERTEX);
  return index;
}

template <typename Point>
bool Polylines<Point>::removeVertex(unsigned i) {
  // Refused while any polyline entry still refers to the vertex.
  if (!isVertex(i) || refCount(i) != 0)
    return false;
  eraseFromProperties(BaseProperty::PER_VERTEX, i);

  // Every vertex above i moves down by one, its count with it.
  std::map<unsigned, unsigned> counts;
  // Example: with four vertices and i = 1, the count at key 0 stays there, the count at 2 moves to
  // key 1, and the count at 3 moves to key 2.
  for (unsigned j = 0; j < vertices.size(); ++j) {
    if (j != i)
      counts[j < i ? j : j - 1] = refCount(j);
  }
  refCounts.swap(counts);

  vertices.erase(vertices.begin() + i);
  // Polyline entries above i shift the same way, so they keep naming the same points.
  for (std::vector<unsigned>& line : polylines) {
    for (unsigned& v : line) {
      if (v > i)
        --v;
    }
  }
  return true;
}

template <typename Point>
void Polylines<Point>::addPolyline(const std::vector<Point>& points) {
  if (points.empty())
    return;
  std::vector<unsigned> line;
  line.reserve(points.size());
  for (const Point& p : points) {
    const unsigned v = addVertex(p);
    // Each point gets its own vertex, used once by this line.
    refCounts[v] = 1;
    line.push_back(v);
  }
  polylines.push_back(line);
  pushBackProperties(BaseProperty::PER_POLYLINE);
}

template <typename Point>
bool Polylines<Point>::addPolyline(const std::vector<unsigned>& indices) {
  if (indices.empty())
    return false;
  // Check all before changing anything: a bad index would break the counts.
  for (unsigned v : indices) {
    if (!isVertex(v))
      return false;
  }
  for (unsigned v : indices)
    ++refCounts[v];
  polylines.push_back(indices);
  pushBackProperties(BaseProperty::PER_POLYLINE);
  return true;
}

template <typename Point>
void Polylines<Point>::append(unsigned i, const Point& p) {
  // An index past the last polyline starts a new one-point polyline instead.
  if (i >= polylines.size()) {
    addPolyline(std::vector<Point>{p});
    return;
  }
  const unsigned v = addVertex(p);
  refCounts[v] = 1;
  polylines[i].push_back(v);
}

template <typename Point>
bool Polylines<Point>::appendIndex(unsigned i, unsigned v) {
  if (!isVertex(v))
    return false;
  if (i >= polylines.size())
    return addPolyline(std::vector<unsigned>{v});
  polylines[i].push_back(v);
  ++refCounts[v];
  return true;
}

template <typename Point>
bool Polylines<Point>::removePolyline(unsigned i) {
  if (i >= polylines.size())
    return false;
  // removeVertex renumbers polylines[i] too, so always take its current front.
  std::vector<unsigned>& line = polylines[i];
  // Each entry releases one reference, and a vertex whose count drops to zero is removed together
  // with its per-vertex values.
  while (!line.empty()) {
    const unsigned v = line.front();
    auto it = refCounts.find(v);
    if (it != refCounts.end() && it->second > 0)
      --it->second;
    if (refCount(v) == 0)
      removeVertex(v);
    line.erase(line.begin());
  }
  polylines.erase(polylines.begin() + i);
  // Per-polyline properties lose the same position.
  eraseFromProperties(BaseProperty::PER_POLYLINE, i);
  return true;
}

template <typename Point>
void Polylines<Point>::addProperty(BaseProperty* p) {
  if (!p)
    return;
  // The new property is filled with defaults up to the current count of its kind; a property of
  // another kind keeps its size.
  if (p->kind == BaseProperty::PER_VERTEX)
    p->resize(static_cast<unsigned>(vertices.size()));
  else if (p->kind == BaseProperty::PER_POLYLINE)
    p->resize(static_cast<unsigned>(polylines.size()));
  properties.push_back(p);
}

template <typename Point>
bool Polylines<Point>::removeProperty(BaseProperty* p) {
  auto it = std::find(properties.begin(), properties.end(), p);
  if (it == properties.end())
    return false;
  delete *it;
  properties.erase(it);
  return true;
}

template <typename Point>
void Polylines<Point>::pushBackProperties(int kind) {
  // Called after each append, so every property of that kind grows by one default entry.
  for (BaseProperty* p : properties) {
    if (p->kind == kind)
      p->push_back();
  }
}

template <typename Point>
void Polylines<Point>::eraseFromProperties(int kind, unsigned i) {
  for (BaseProperty* p : properties) {
    if (p->kind == kind)
      p->erase(i);
  }
}

} // namespace ltk
} // namespace Orvanta
