#ifndef ZOV_DOTSWARM_TEST_SUPPORT_H
#define ZOV_DOTSWARM_TEST_SUPPORT_H

#include "Dotswarm.h"

#include "CoinTestEnvironment.h"
#include "FindNode.h"
#include "HeldNode.h"
#include "StreamCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

// Reaches the protected parts the way the base class and the copy do.
class ExposedSwarm : public Dotswarm {
public:
  using Dotswarm::createShapeSubgraph;
  using Dotswarm::referenceGeometry;
};

// A point cloud object holding the given points.
inline HeldNode<ExposedSwarm> makeSwarm(std::initializer_list<Ge3D> points) {
  HeldNode<ExposedSwarm> swarm = hold(new ExposedSwarm);
  swarm->pointCloud->assign(points.begin(), points.end());
  return swarm;
}

#endif
