/*
 * Tests BoxTree over a row of unit right triangles along x. Sixteen triangles are expected to give
 * one node, a long triangle across the row must be found from both ends once the tree splits, and
 * results must come back in the caller's index numbers.
 */
#include "ref/BoxTree.h"
#include "ref/Primitives.h"

#include <gtest/gtest.h>

using Orvanta::ref::BoxTree;
using Orvanta::ref::TrianglePrimitive;

namespace {

// Triangle i has corners (i,0), (i+1,0) and (i,1), so a point such as (i+0.25, 0.25) lies over
// triangle i alone, since 0.25 + 0.25 ≤ 1.
std::vector<TrianglePrimitive> rowOfTriangles(int count)
{
  std::vector<TrianglePrimitive> t;
  for (int i = 0; i < count; ++i)
    t.push_back(TrianglePrimitive{{Ge3D(i, 0, 0), Ge3D(i + 1, 0, 0), Ge3D(i, 1, 0)}});
  return t;
}

std::vector<int> identity(int count)
{
  std::vector<int> v(count);
  for (int i = 0; i < count; ++i)
    v[i] = i;
  return v;
}

TEST(BoxTree, SixteenTrianglesMakeOneLeaf)
{
  BoxTree<TrianglePrimitive> tree;
  tree.build(rowOfTriangles(16), identity(16));
  EXPECT_EQ(tree.nodeCount(), 1u);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(tree.closest(Ge3D(i + 0.25, 0.25, 2)).index, i);
}

TEST(BoxTree, StraddlingTriangleIsFoundFromBothSides)
{
  // 17 thin triangles plus one long one across the whole row: it straddles every split.
  auto triangles = rowOfTriangles(17);
  // Triangle 17 spans x from 0 to 17 at y from 5 to 5.5, far above the row's y ≤ 1, so queries
  // near y = 5 must reach it from either end.
  triangles.push_back(TrianglePrimitive{{Ge3D(0, 5, 0), Ge3D(17, 5, 0), Ge3D(0, 5.5, 0)}});
  BoxTree<TrianglePrimitive> tree;
  tree.build(triangles, identity(18));
  EXPECT_GT(tree.nodeCount(), 1u);
  EXPECT_EQ(tree.closest(Ge3D(0.5, 5.1, 0)).index, 17);
  EXPECT_EQ(tree.closest(Ge3D(15.5, 5.01, 0)).index, 17);
}

TEST(BoxTree, IndicesMapToTheCallersNumbers)
{
  BoxTree<TrianglePrimitive> tree;
  // (2.2, 0.2) lies in triangle 2 because 0.2 + 0.2 ≤ 1, so the hit has distance 0 and the third
  // caller number, 30.
  tree.build(rowOfTriangles(3), {10, 20, 30});
  const auto hit = tree.closest(Ge3D(2.2, 0.2, 0));
  EXPECT_EQ(hit.index, 30);
  EXPECT_EQ(hit.squaredDistance, 0.0);
  EXPECT_EQ(hit.point, Ge3D(2.2, 0.2, 0));
}

} // namespace
