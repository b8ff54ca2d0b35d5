/*
 * Tests Polylines<Ge3D>, a container of vertices, polylines stored as lists of vertex indices,
 * per-vertex reference counts and attached properties. Every mutating test ends with
 * expectInvariants, which recounts how often each vertex is used and checks refCount, index ranges
 * and property sizes against that count. Vertices are made with x set to a unique serial, so
 * results can be compared through serials even after removals renumber the indices. Property
 * values are checked to follow their vertex or polyline as entries are inserted and erased.
 */
#include "ltk/Polylines.h"
#include "ltk/PropertyT.h"

#include "ge/Ge3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using Orvanta::ltk::BaseProperty;
using Orvanta::ltk::PropertyT;
using Lines = Orvanta::ltk::Polylines<Ge3D>;
using Indices = std::vector<unsigned>;

namespace {

Ge3D point(double x) { return Ge3D(x, 0.0, 0.0); }

// The structural invariants every operation must keep.
void expectInvariants(const Lines& lines) {
  // occurrences[v] counts every appearance of v in every polyline, so a closed polyline {0, 1, 2,
  // 0} counts vertex 0 twice, and an unused vertex must report a count of 0.
  std::vector<unsigned> occurrences(lines.vertices.size(), 0);
  for (const Indices& line : lines.polylines) {
    for (unsigned v : line) {
      ASSERT_LT(v, lines.vertices.size());
      ++occurrences[v];
    }
  }
  for (unsigned v = 0; v < occurrences.size(); ++v)
    EXPECT_EQ(lines.refCount(v), occurrences[v]) << "vertex " << v;
  // No reference-count entry may outlive its vertex: each key must be a current vertex index.
  for (const auto& entry : lines.refCounts)
    EXPECT_LT(entry.first, lines.vertices.size());
  // Only the two known kinds are size-checked; properties of any other kind are not checked here.
  for (const BaseProperty* p : lines.properties) {
    if (p->kind == BaseProperty::PER_VERTEX) {
      EXPECT_EQ(p->size(), lines.vertices.size()) << p->name;
    } else if (p->kind == BaseProperty::PER_POLYLINE) {
      EXPECT_EQ(p->size(), lines.polylines.size()) << p->name;
    }
  }
}

// A container built from a table of positions (x only) and index lists.
Lines makeLines(unsigned vertexCount, const std::vector<Indices>& polylines) {
  // Vertex v gets x == v, so serials equal the original indices, and each index list must be
  // accepted.
  Lines lines;
  for (unsigned v = 0; v < vertexCount; ++v)
    lines.addVertex(point(v));
  for (const Indices& line : polylines)
    EXPECT_TRUE(lines.addPolyline(line));
  return lines;
}

// Each vertex's x is a unique serial; a polyline is described by the serials it visits.
std::vector<std::vector<int>> serials(const Lines& lines) {
  // Turning index lists into serial lists lets two containers compare equal whatever numbering
  // their vertices have.
  std::vector<std::vector<int>> result;
  for (const Indices& line : lines.polylines) {
    result.emplace_back();
    for (unsigned v : line)
      result.back().push_back(static_cast<int>(lines.vertices[v].x));
  }
  return result;
}

} // namespace

TEST(Polylines, ThreePointsMakeOnePolylineAndRemovingItEmptiesTheContainer) {
  Lines lines;
  // Passing points rather than indices adds a new vertex for each point and one polyline over them
  // in order.
  lines.addPolyline(std::vector<Ge3D>{point(0), point(1), point(2)});
  EXPECT_EQ(lines.polylines, (std::vector<Indices>{{0, 1, 2}}));
  for (unsigned v = 0; v < 3; ++v)
    EXPECT_EQ(lines.refCount(v), 1u);
  // None of the three vertices is used elsewhere, so removing the polyline removes them too and
  // leaves no reference-count entries behind.
  EXPECT_TRUE(lines.removePolyline(0));
  EXPECT_TRUE(lines.vertices.empty());
  EXPECT_TRUE(lines.polylines.empty());
  EXPECT_TRUE(lines.refCounts.empty());
}

TEST(Polylines, RemovePolylineKeepsSharedVerticesAndRenumbersTheRest) {
  struct Case {
    const char* what;
    unsigned vertexCount;
    std::vector<Indices> before;
    unsigned removed;
    std::vector<Indices> after;
    std::vector<int> survivingSerials;
  };
  // Only vertices of the removed polyline that lose their last reference are deleted, and later
  // vertices shift down. In "middle of three", removing {2, 3} orphans vertices 2 and 3, so 4 and
  // 5 become 2 and 3, the last polyline becomes {2, 3, 1} and the surviving serials are 0, 1, 4,
  // 5. In "unused vertex stays", vertices 0 and 3 were never referenced and survive.
  const Case cases[] = {
      {"shared middle vertex", 5, {{0, 1, 2}, {1, 3, 4}}, 0, {{0, 1, 2}}, {1, 3, 4}},
      {"second of two", 4, {{0, 1}, {1, 2, 3}}, 1, {{0, 1}}, {0, 1}},
      {"closed polyline", 3, {{0, 1, 2, 0}}, 0, {}, {}},
      {"closed, then an open one", 5, {{0, 1, 2, 0}, {3, 4}}, 0, {{0, 1}}, {3, 4}},
      {"unused vertex stays", 4, {{1, 2}}, 0, {}, {0, 3}},
      {"middle of three", 6, {{0, 1}, {2, 3}, {4, 5, 1}}, 1, {{0, 1}, {2, 3, 1}}, {0, 1, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = makeLines(c.vertexCount, c.before);
    // The container receives the raw pointer and the test never deletes it.
    auto* perLine = new PropertyT<int>(BaseProperty::PER_POLYLINE, "perLine");
    lines.addProperty(perLine);
    // Each polyline's value is its original index, so the values left after removal show which
    // entry was erased: removing polyline 1 of three leaves {0, 2}.
    for (unsigned i = 0; i < perLine->data.size(); ++i)
      perLine->data[i] = static_cast<int>(i);

    EXPECT_TRUE(lines.removePolyline(c.removed));
    EXPECT_EQ(lines.polylines, c.after);
    std::vector<int> surviving;
    for (const Ge3D& p : lines.vertices)
      surviving.push_back(static_cast<int>(p.x));
    EXPECT_EQ(surviving, c.survivingSerials);
    std::vector<int> expectedValues;
    for (unsigned i = 0; i < c.before.size(); ++i) {
      if (i != c.removed)
        expectedValues.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(perLine->data, expectedValues);
    expectInvariants(lines);
  }
}

TEST(Polylines, RemovePolylineBeyondTheCountChangesNothing) {
  Lines lines = makeLines(2, {{0, 1}});
  // Index 1 equals the polyline count, so the call is refused and nothing is removed.
  EXPECT_FALSE(lines.removePolyline(1));
  EXPECT_EQ(lines.polylines.size(), 1u);
  EXPECT_EQ(lines.vertices.size(), 2u);
}

TEST(Polylines, RemoveVertexOnlyWhenUnused) {
  Lines lines = makeLines(4, {{1, 2}, {3, 2}});
  // Vertex 2 is used by both polylines and index 4 does not exist, so both removals are refused.
  EXPECT_FALSE(lines.removeVertex(2));
  EXPECT_FALSE(lines.removeVertex(4));
  EXPECT_EQ(lines.vertices.size(), 4u);

  // Removing unused vertex 0 shifts every later index down by one: {1, 2} and {3, 2} become {0, 1}
  // and {2, 1}, and the old vertex 2, now 1, keeps its count of 2.
  EXPECT_TRUE(lines.removeVertex(0));
  EXPECT_EQ(lines.polylines, (std::vector<Indices>{{0, 1}, {2, 1}}));
  EXPECT_EQ(lines.refCount(1), 2u);
  EXPECT_EQ(lines.refCount(3), 0u) << "there is no vertex 3 any more";
  expectInvariants(lines);
}

TEST(Polylines, AppendBeyondTheCountAddsAOnePointPolyline) {
  Lines lines = makeLines(3, {{0, 1}, {1, 2}});
  // With two polylines, index 7 creates no empty polylines in between: a single new polyline at
  // index 2 holds the new vertex 3.
  lines.append(7, point(9));
  EXPECT_EQ(lines.polylines.size(), 3u);
  EXPECT_EQ(lines.polylines[2], (Indices{3}));
  EXPECT_EQ(lines.vertices[3], point(9));
  lines.append(0, point(10));
  EXPECT_EQ(lines.polylines[0], (Indices{0, 1, 4}));
  expectInvariants(lines);
}

TEST(Polylines, AppendIndexBeyondTheCountRaisesTheCountOnce) {
  Lines lines = makeLines(3, {{0, 1}, {1, 2}});
  // Index 5 beyond the two polylines adds one polyline {1} at index 2 and raises vertex 1's count
  // from 2 to 3.
  EXPECT_TRUE(lines.appendIndex(5, 1));
  EXPECT_EQ(lines.polylines[2], (Indices{1}));
  EXPECT_EQ(lines.refCount(1), 3u);
  EXPECT_TRUE(lines.appendIndex(0, 2));
  EXPECT_EQ(lines.polylines[0], (Indices{0, 1, 2}));
  EXPECT_EQ(lines.refCount(2), 2u);
  expectInvariants(lines);
}

TEST(Polylines, IndicesOfMissingVerticesAreRefused) {
  Lines lines = makeLines(3, {{0, 1}});
  auto* perLine = new PropertyT<int>(BaseProperty::PER_POLYLINE, "perLine");
  lines.addProperty(perLine);
  // The copy records the state that the refused calls below must leave untouched.
  const Lines before = lines;

  // An index list naming a missing vertex, or with no entries, is refused, as is appending a
  // missing vertex to an existing polyline or beyond the count; no polyline and no property entry
  // is added.
  EXPECT_FALSE(lines.addPolyline(Indices{0, 3}));
  EXPECT_FALSE(lines.addPolyline(Indices{}));
  EXPECT_FALSE(lines.appendIndex(0, 3));
  EXPECT_FALSE(lines.appendIndex(9, 3));
  EXPECT_EQ(lines.polylines, before.polylines);
  EXPECT_EQ(lines.refCounts, before.refCounts);
  EXPECT_EQ(perLine->size(), 1u);
}

TEST(Polylines, RefCountAndPolylineCopyOutOfRange) {
  Lines lines = makeLines(2, {{0, 1}});
  // Both queries accept out-of-range indices: vertex 2 reports a count of 0 and polyline 1 gives
  // an empty list.
  EXPECT_EQ(lines.refCount(2), 0u);
  EXPECT_TRUE(lines.polylineCopy(1).empty());
  EXPECT_EQ(lines.polylineCopy(0), (Indices{0, 1}));
}

TEST(Polylines, AddPropertySizesByKindAndLeavesOtherKindsAlone) {
  Lines lines = makeLines(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
  auto* perVertex = new PropertyT<int>(BaseProperty::PER_VERTEX, "v");
  auto* perLine = new PropertyT<int>(BaseProperty::PER_POLYLINE, "l");
  // A property of kind 1 whose single value must come through the changes below unchanged.
  auto* other = new PropertyT<int>(1, "other");
  other->data = {4};
  lines.addProperty(perVertex);
  lines.addProperty(perLine);
  lines.addProperty(other);
  // Attaching sizes a property by its kind: five values for the vertices, four for the polylines.
  EXPECT_EQ(perVertex->size(), 5u);
  EXPECT_EQ(perLine->size(), 4u);
  lines.addPolyline(std::vector<Ge3D>{point(5)});
  lines.removePolyline(0);
  EXPECT_EQ(other->data, (std::vector<int>{4}));
  expectInvariants(lines);
}

TEST(Polylines, RemovePropertyDeletesOnlyAttachedOnes) {
  Lines lines;
  auto* a = new PropertyT<int>(BaseProperty::PER_VERTEX, "a");
  auto* b = new PropertyT<int>(BaseProperty::PER_VERTEX, "b");
  auto* c = new PropertyT<int>(BaseProperty::PER_VERTEX, "c");
  lines.addProperty(a);
  lines.addProperty(b);
  lines.addProperty(c);
  PropertyT<int> stranger(BaseProperty::PER_VERTEX, "stranger");
  // A property that was never attached is refused; removing b keeps the order of the rest, and
  // removing b a second time is refused.
  EXPECT_FALSE(lines.removeProperty(&stranger));
  EXPECT_TRUE(lines.removeProperty(b));
  EXPECT_EQ(lines.properties, (std::vector<BaseProperty*>{a, c}));
  EXPECT_FALSE(lines.removeProperty(b));
}

TEST(Polylines, CopiesCloneTheirProperties) {
  Lines source = makeLines(3, {{0, 1, 2}});
  auto* perVertex = new PropertyT<int>(BaseProperty::PER_VERTEX, "v");
  source.addProperty(perVertex);
  perVertex->data = {1, 2, 3};

  // Copy construction and assignment must each give the copy its own property objects, with the
  // same dynamic type, name and values.
  Lines copied(source);
  Lines assigned = makeLines(1, {{0}});
  assigned = source;
  for (Lines* copy : {&copied, &assigned}) {
    ASSERT_EQ(copy->properties.size(), 1u);
    EXPECT_NE(copy->properties[0], perVertex);
    auto* typed = dynamic_cast<PropertyT<int>*>(copy->properties[0]);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->name, "v");
    EXPECT_EQ(typed->data, perVertex->data);
    // Writing into the copy's property must not reach the source, whose first value stays 1.
    typed->data[0] = 42;
    EXPECT_EQ(copy->polylines, source.polylines);
    EXPECT_EQ(copy->vertices, source.vertices);
    EXPECT_EQ(copy->refCounts, source.refCounts);
  }
  EXPECT_EQ(perVertex->data[0], 1);
}

TEST(Polylines, SelfAssignmentChangesNothing) {
  Lines lines = makeLines(3, {{0, 1, 2}});
  auto* perVertex = new PropertyT<int>(BaseProperty::PER_VERTEX, "v");
  lines.addProperty(perVertex);
  Lines& alias = lines;
  lines = alias;
  ASSERT_EQ(lines.properties.size(), 1u);
  // Self-assignment keeps the very same property object rather than a clone.
  EXPECT_EQ(lines.properties[0], perVertex);
  EXPECT_EQ(lines.polylines, (std::vector<Indices>{{0, 1, 2}}));
  EXPECT_EQ(lines.vertices.size(), 3u);
}

TEST(Polylines, InvariantsHoldThroughARandomSequenceOfChanges) {
  // A fixed seed makes the 2000-step sequence repeat identically between runs.
  std::mt19937 random(20261212);
  // Returns a uniform value in 0..n-1; every call below passes an n of at least 1.
  auto below = [&random](unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random); };

  Lines lines;
  // Vertex values follow the vertex, polyline values the polyline's first serial.
  auto* perVertex = new PropertyT<int>(BaseProperty::PER_VERTEX, "serial");
  auto* perLine = new PropertyT<int>(BaseProperty::PER_POLYLINE, "front");
  // -1 marks an entry the container has just created; serials start at 0, so no real value is -1.
  perVertex->defaultValue = perLine->defaultValue = -1;
  lines.addProperty(perVertex);
  lines.addProperty(perLine);

  // The expected state in serials, independent of the container's numbering.
  std::vector<std::vector<int>> model;
  // The serials of live vertices, kept in ascending order by the set.
  std::set<int> modelVertices;
  int nextSerial = 0;
  // Hands out the next serial and records it as a live vertex.
  auto newPoint = [&]() {
    modelVertices.insert(nextSerial);
    return point(nextSerial++);
  };
  auto serialOf = [&](unsigned v) { return static_cast<int>(lines.vertices[v].x); };

  for (int step = 0; step < 2000; ++step) {
    // Counts are read before the operation, so indices just beyond them exercise the out-of-range
    // paths.
    const unsigned vertexCount = static_cast<unsigned>(lines.vertices.size());
    const unsigned lineCount = static_cast<unsigned>(lines.polylines.size());
    switch (below(7)) {
    case 0: {
      // Zero to three new points; an empty list adds no polyline, so the model entry is dropped
      // again.
      std::vector<Ge3D> points(below(4));
      model.emplace_back();
      for (Ge3D& p : points) {
        p = newPoint();
        model.back().push_back(static_cast<int>(p.x));
      }
      if (points.empty())
        model.pop_back();
      lines.addPolyline(points);
      break;
    }
    case 1: {
      // Indices reach up to vertexCount + 1, so some lists name missing vertices; the call must
      // succeed exactly when all of them are in range.
      Indices indices(1 + below(4));
      for (unsigned& v : indices)
        v = below(vertexCount + 2);
      const bool valid = std::all_of(indices.begin(), indices.end(),
                                     [&](unsigned v) { return v < vertexCount; });
      ASSERT_EQ(lines.addPolyline(indices), valid);
      if (valid) {
        model.emplace_back();
        for (unsigned v : indices)
          model.back().push_back(serialOf(v));
      }
      break;
    }
    case 2: {
      // An index at or past the count adds a new one-point polyline at the end, mirrored by
      // push_back in the model.
      const unsigned i = below(lineCount + 2);
      const Ge3D p = newPoint();
      if (i < lineCount)
        model[i].push_back(static_cast<int>(p.x));
      else
        model.push_back({static_cast<int>(p.x)});
      lines.append(i, p);
      break;
    }
    case 3: {
      const unsigned i = below(lineCount + 2);
      // v == vertexCount is refused and leaves both the container and the model unchanged, even
      // when i is beyond the count.
      const unsigned v = below(vertexCount + 1);
      const bool valid = v < vertexCount;
      if (valid) {
        if (i < lineCount)
          model[i].push_back(serialOf(v));
        else
          model.push_back({serialOf(v)});
      }
      ASSERT_EQ(lines.appendIndex(i, v), valid);
      break;
    }
    // Two of the seven outcomes remove a polyline.
    case 4:
    case 5: {
      const unsigned i = below(lineCount + 1);
      ASSERT_EQ(lines.removePolyline(i), i < lineCount);
      if (i < lineCount) {
        // Serials of the removed polyline that no remaining polyline uses are the vertices the
        // container must delete.
        std::set<int> orphans(model[i].begin(), model[i].end());
        model.erase(model.begin() + i);
        for (const auto& line : model)
          for (int s : line)
            orphans.erase(s);
        for (int s : orphans)
          modelVertices.erase(s);
      }
      break;
    }
    case 6: {
      // Half the time a free vertex is added; otherwise a random vertex is removed, which must
      // succeed only when its count is 0.
      if (below(2) == 0) {
        lines.addVertex(newPoint());
      } else if (vertexCount > 0) {
        const unsigned v = below(vertexCount);
        const bool unused = lines.refCount(v) == 0;
        if (unused)
          modelVertices.erase(serialOf(v));
        ASSERT_EQ(lines.removeVertex(v), unused);
      }
      break;
    }
    }

    // Freshly created entries receive the serial they should carry from now on; later steps then
    // check that each value stayed with its vertex or polyline through every renumbering.
    for (unsigned v = 0; v < lines.vertices.size(); ++v) {
      if (perVertex->data[v] == -1)
        perVertex->data[v] = serialOf(v);
    }
    for (unsigned i = 0; i < lines.polylines.size(); ++i) {
      if (perLine->data[i] == -1)
        perLine->data[i] = serialOf(lines.polylines[i].front());
    }

    SCOPED_TRACE(step);
    expectInvariants(lines);
    ASSERT_EQ(serials(lines), model);
    std::vector<int> vertexSerials;
    for (unsigned v = 0; v < lines.vertices.size(); ++v) {
      vertexSerials.push_back(serialOf(v));
      ASSERT_EQ(perVertex->data[v], serialOf(v));
    }
    // New vertices always take the largest serial and removals keep the order of the rest, so the
    // vertex order must equal the sorted set.
    ASSERT_EQ(vertexSerials, std::vector<int>(modelVertices.begin(), modelVertices.end()));
    for (unsigned i = 0; i < lines.polylines.size(); ++i)
      ASSERT_EQ(perLine->data[i], serialOf(lines.polylines[i].front()));
  }
}
