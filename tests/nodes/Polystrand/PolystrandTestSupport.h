#ifndef ZOV_POLYSTRAND_TEST_SUPPORT_H
#define ZOV_POLYSTRAND_TEST_SUPPORT_H

#include "Polystrand.h"

#include "CoinTestEnvironment.h"
#include "FindNode.h"
#include "HeldNode.h"
#include "StreamCapture.h"

#include <gtest/gtest.h>

#include <memory>

using StrandPtr = HeldNode<Polystrand>;

// A line set of `count` horizontal segments at heights 0, 1, ...
inline StrandPtr makeSegments(unsigned count) {
  StrandPtr strand = hold(new Polystrand);
  for (unsigned k = 0; k < count; ++k)
    strand->addSegment(0, k, 0, 1, k, 0);
  return strand;
}

#endif
