#ifndef MORPHLAB_EXPLORATION2DMESHBUILDER_H
#define MORPHLAB_EXPLORATION2DMESHBUILDER_H

#include "ge/GeVector.h"
#include "mtk/GeMeshTemplate.h"

#include <vector>

class PQMeshNeighborhood;

/// Builds the mesh of a point of the 2-D exploration plane: the neighbourhood's
/// mesh for the variable vector that the bases b0 .. b5 give the point.
class Exploration2DMeshBuilder
{
public:
  /// Tangent: b5 + x b3 + y b4; osculant adds x^2 b0 + x y b1 + y^2 b2; none
  /// gives the zero vector.
  enum Mode { NoApproximation, Tangent, Osculant };

  /// A new mesh, owned by the caller, built as a temporary sample of \p nb, so
  /// the neighbourhood's samples are as they were afterwards. Null without a
  /// neighbourhood or when
  /// the first six bases are fewer, of another length than the variables or not
  /// finite (the vector would not be taken as a sample).
  static GeMeshTemplate* build(PQMeshNeighborhood* nb, const std::vector<GeVector>& bases, Mode mode,
                               double x, double y);
};

#endif
