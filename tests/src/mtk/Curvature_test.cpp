/*
 * Tests Curvature, three Ge3D vectors plus a list of values, and its binary store and restore
 * through OpenMesh's binary trait. The stored size is a fixed 76 bytes plus 8 per value, and
 * restoring pads the values to at least two.
 */
#include "mtk/Curvature.h"

#include <gtest/gtest.h>

#include <sstream>

using Orvanta::mtk::Curvature;

namespace {

TEST(Curvature, DefaultsAndComponentConstructorOrder)
{
  const Curvature d;
  EXPECT_EQ(d.vector0, Ge3D(0, 0, 0));
  EXPECT_EQ(d.vector1, Ge3D(1, 0, 0));
  EXPECT_EQ(d.vector2, Ge3D(0, 1, 0));
  EXPECT_EQ(d.values, (std::vector<double>{0.0, 0.0}));

  // An empty value list gives two zeros.
  const Curvature c(Ge3D(1, 1, 1), Ge3D(2, 2, 2), Ge3D(3, 3, 3), {});
  EXPECT_EQ(c.vector0, Ge3D(1, 1, 1));
  EXPECT_EQ(c.vector2, Ge3D(2, 2, 2)); // the second argument
  EXPECT_EQ(c.vector1, Ge3D(3, 3, 3)); // the third argument
  EXPECT_EQ(c.values, (std::vector<double>{0.0, 0.0}));

  const Curvature three(Ge3D(), Ge3D(), Ge3D(), {1, 2, 3});
  EXPECT_EQ(three.size(), 3u);
  // value returns 0 for an index beyond the list, such as 5 of 3 values.
  EXPECT_EQ(three.value(2), 3.0);
  EXPECT_EQ(three.value(5), 0.0);
}

struct BinaryCase
{
  std::vector<double> stored;
  std::vector<double> restored;
  bool swap;
};

class CurvatureBinary : public ::testing::TestWithParam<BinaryCase>
{
};

TEST_P(CurvatureBinary, RoundTripsWithLayoutSize)
{
  const BinaryCase& bc = GetParam();
  // The second argument lands in vector2 and the third in vector1, which is why vector1 reads back
  // as (4, 5, 6).
  Curvature c(Ge3D(1, 2, 3), Ge3D(7, 8, 9), Ge3D(4, 5, 6), {});
  c.values = bc.stored;
  std::stringstream s;
  const size_t written = OpenMesh::IO::binary<Curvature>::store(s, c, bc.swap);
  // Three values give 76 + 24 = 100 bytes, and size_of must agree with what store wrote.
  EXPECT_EQ(written, 76 + 8 * bc.stored.size());
  EXPECT_EQ(s.str().size(), written);
  EXPECT_EQ(OpenMesh::IO::binary<Curvature>::size_of(c), written);

  Curvature back;
  EXPECT_EQ(OpenMesh::IO::binary<Curvature>::restore(s, back, bc.swap), written);
  EXPECT_EQ(back.vector0, Ge3D(1, 2, 3));
  EXPECT_EQ(back.vector1, Ge3D(4, 5, 6));
  EXPECT_EQ(back.vector2, Ge3D(7, 8, 9));
  EXPECT_EQ(back.values, bc.restored);
}

// The first two cases store fewer than two values and read them back padded with zeros; the last
// repeats three values with byte swapping on both store and restore.
INSTANTIATE_TEST_SUITE_P(Counts, CurvatureBinary,
                         ::testing::Values(BinaryCase{{}, {0.0, 0.0}, false}, BinaryCase{{2.5}, {2.5, 0.0}, false},
                                           BinaryCase{{1, 2, 3}, {1, 2, 3}, false}, BinaryCase{{1, 2, 3}, {1, 2, 3}, true}));

TEST(CurvatureBinary, CountBeyondTheStreamFailsWithoutReadingOn)
{
  Curvature c(Ge3D(), Ge3D(), Ge3D(), {1, 2, 3});
  std::stringstream full;
  OpenMesh::IO::binary<Curvature>::store(full, c, false);
  std::string bytes = full.str();
  // The stream ends 16 bytes short of the three values, and restore must report 0 bytes rather
  // than a partial count.
  bytes.resize(76 + 8); // the count says three, only one follows
  std::stringstream cut(bytes);
  Curvature back;
  EXPECT_EQ(OpenMesh::IO::binary<Curvature>::restore(cut, back, false), 0u);
}

} // namespace
