#ifndef ZOV_TESTS_DATAGEN_GENERATORFIXTURES_H
#define ZOV_TESTS_DATAGEN_GENERATORFIXTURES_H

// Small regions on which the generator's answers are known.

#include "PQMeshNeighborhood.h"

#include <memory>

/// The middle block of \p size by \p size quads of a translational net
/// z = f(x) + g(y) of (size + 2) by (size + 2) quads, so the block's border is
/// fixed. Its planarity rows have one dependency.
std::unique_ptr<PQMeshNeighborhood> translationalBlock(int size);

#endif
