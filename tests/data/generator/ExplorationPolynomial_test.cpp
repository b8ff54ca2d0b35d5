// The generator's exploration maps take their bases in the files' order.

#include "ExplorationPolynomial.h"

#include <gtest/gtest.h>

namespace {

/// n unit vectors of length n: basis k picks out term k.
std::vector<GeVector> unitBases(int n)
{
  std::vector<GeVector> bases;
  for (int k = 0; k < n; ++k) {
    GeVector e(n);
    e.data[k] = 1.0;
    bases.push_back(e);
  }
  return bases;
}

struct MapCase
{
  int dimensions;
  Ge3D point;
  std::vector<double> osculantTerms; ///< in the files' order
};

TEST(ExplorationPolynomial, EvaluatesTheTermsInTheFilesOrder)
{
  const double x = 2.0, y = 3.0, z = 5.0;
  const MapCase cases[] = {
      {1, Ge3D(x, 0, 0), {x * x, x, 1}},
      {2, Ge3D(x, y, 0), {x * x, x * y, y * y, x, y, 1}},
      {3, Ge3D(x, y, z), {x * x, x * y, x * z, y * y, y * z, z * z, x, y, z, 1}},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.dimensions);
    const int n = static_cast<int>(c.osculantTerms.size());
    const ExplorationPolynomial map(unitBases(n), c.dimensions);
    const int quadratic = c.dimensions * (c.dimensions + 1) / 2;
    const GeVector osculant = map(c.point, true);
    GeVector tangent;
    map.evaluate(c.point, false, tangent);
    ASSERT_EQ(osculant.size, n);
    ASSERT_EQ(tangent.size, n);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(osculant.data[k], c.osculantTerms[k]) << "term " << k;
      EXPECT_EQ(tangent.data[k], k < quadratic ? 0.0 : c.osculantTerms[k]) << "term " << k;
    }
  }
}

} // namespace
