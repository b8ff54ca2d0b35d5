#ifndef ZOV_TESTS_TEST_SCENELET_H
#define ZOV_TESTS_TEST_SCENELET_H

#include "Scenelet.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoPointSet.h>

#include <set>
#include <utility>
#include <vector>

/// A render object of `pointCount` points on the x axis (point i at (i, 0, 0)) with a
/// chosen set of styles; it records what the base class asks of it.
class TestScenelet : public Scenelet {
public:
  using SyncLog = std::vector<std::pair<unsigned, SbVec3f>>;

  explicit TestScenelet(std::set<drawStyleT> styles = {FILLED, LINES, POINTS},
                        int pointCount = 6)
      : styles(std::move(styles)), pointCount_(pointCount)
  {
  }
  TestScenelet(const TestScenelet& other)
      : Scenelet(other), styles(other.styles), pointCount_(other.pointCount_)
  {
  }
  TestScenelet& operator=(const TestScenelet& other)
  {
    Scenelet::operator=(other);
    return *this;
  }

  bool hasStyle(drawStyleT style) override { return styles.count(style) > 0; }
  void updateSoAppearance(AppearanceT) override { ++appearanceUpdates; }
  void syncDragVertexCoord3(unsigned index, const SbVec3f& position) override
  {
    syncLog->emplace_back(index, position);
  }

  std::set<drawStyleT> styles;  ///< may change after the shape was built
  SoCoordinate3* coords = nullptr;
  int shapeBuilds = 0;
  int appearanceUpdates = 0;
  SyncLog ownLog;
  SyncLog* syncLog = &ownLog;  ///< point elsewhere to watch a dying object

  using Scenelet::_hiddenStyles;
  using Scenelet::_localTransform;
  using Scenelet::_multiDragData;
  using Scenelet::_multiDragRoot;
  using Scenelet::_pickShapeRoot;
  using Scenelet::_pickStyle;
  using Scenelet::_povRayRadius;
  using Scenelet::_selectionRoot;
  using Scenelet::_shapeHints;
  using Scenelet::_shapeSubgraph;
  using Scenelet::_styleRoot;
  using Scenelet::_styleSubgraphs;
  using Scenelet::_vertexDragData;
  using Scenelet::_vertexDraggers;
  using Scenelet::clear_this;
  using Scenelet::createHighlightKit;

protected:
  SoSeparator* createShapeSubgraph() override
  {
    ++shapeBuilds;
    auto* shape = new SoSeparator;
    coords = new SoCoordinate3;
    for (int i = 0; i < pointCount_; ++i)
      coords->point.set1Value(i, float(i), 0.0f, 0.0f);
    shape->addChild(coords);
    shape->addChild(new SoPointSet);
    setDragVertexCoord3(coords);
    return shape;
  }

private:
  int pointCount_;
};

/// Holds one reference on a node for the scope of a test.
template <class Node>
class NodeRef {
public:
  explicit NodeRef(Node* node) : node_(node) { node_->ref(); }
  ~NodeRef() { node_->unref(); }
  NodeRef(const NodeRef&) = delete;
  NodeRef& operator=(const NodeRef&) = delete;
  Node* operator->() const { return node_; }
  Node* get() const { return node_; }

private:
  Node* node_;
};

#endif
