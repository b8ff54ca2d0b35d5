#ifndef DATAGEN_EXPLORATIONPOLYNOMIAL_H
#define DATAGEN_EXPLORATIONPOLYNOMIAL_H

#include "ge/Ge3D.h"
#include "ge/GeVector.h"

#include <vector>

/// ExplorationPolynomial is the map of an exploration file from its one, two
/// or three coordinates to a variable vector: the constant term, the
/// first-order terms and, for the osculant, the second-order terms. The bases
/// come in the files' order: the second-order ones (x^2, x y, ... by pairs
/// (i, j), i <= j, i ascending, then j), the first-order ones, the constant.
///
/// It evaluates into a vector that the caller keeps, so a search that asks for
/// thousands of points allocates nothing.
class ExplorationPolynomial
{
public:
  /// @param[in] bases       d (d + 1) / 2 + d + 1 vectors of one length, in the files' order
  /// @param[in] dimensions  d, 1 to 3
  ExplorationPolynomial(const std::vector<GeVector>& bases, int dimensions);

  /// The tangent (first-order) or osculant (second-order) variable vector of
  /// \p point (coordinates past the dimensions are ignored) into \p out.
  void evaluate(const Ge3D& point, bool osculant, GeVector& out) const;
  /// The same as a new vector.
  GeVector operator()(const Ge3D& point, bool osculant) const;

private:
  std::vector<GeVector> bases_;
  int dimensions_;
};

#endif
