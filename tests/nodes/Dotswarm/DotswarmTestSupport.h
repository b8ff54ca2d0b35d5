#ifndef ZOV_DOTSWARM_TEST_SUPPORT_H
#define ZOV_DOTSWARM_TEST_SUPPORT_H

#include "Dotswarm.h"

#include "CoinTestEnvironment.h"
#include "StreamCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

// Render objects are reference-counted nodes: hold one reference for the test.
template <class Node>
struct Unref {
  void operator()(Node* node) const { node->unref(); }
};
template <class Node>
using NodePtr = std::unique_ptr<Node, Unref<Node>>;

template <class Node>
NodePtr<Node> hold(Node* node) {
  node->ref();
  return NodePtr<Node>(node);
}

// Reaches the protected parts the way the base class and the copy do.
class ExposedSwarm : public Dotswarm {
public:
  using Dotswarm::createShapeSubgraph;
  using Dotswarm::referenceGeometry;
};

// A point cloud object holding the given points.
inline NodePtr<ExposedSwarm> makeSwarm(std::initializer_list<Ge3D> points) {
  NodePtr<ExposedSwarm> swarm = hold(new ExposedSwarm);
  swarm->pointCloud->assign(points.begin(), points.end());
  return swarm;
}

#endif
