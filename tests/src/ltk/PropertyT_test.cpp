/*
 * Tests PropertyT, a named vector of values with a kind and a default value, and PPropertyT, which
 * is created per-vertex from a name alone. Resizing, push_back, insert and reset fill with the
 * default, and indices past the values are ignored. Clones keep the dynamic type and copy the
 * values, and for mesh handle types the default is an invalid handle.
 */
#include "ltk/PPropertyT.h"
#include "ge/Ge3D.h"
#include "ltk/Polylines.h"

#include <OpenMesh/Core/Mesh/Handles.hh>

#include <gtest/gtest.h>

#include <memory>

using Orvanta::ltk::BaseProperty;
using Orvanta::ltk::PPropertyT;
using Orvanta::ltk::PropertyT;

TEST(PropertyT, ResizeResetInsertAndEraseUseTheDefault) {
  PropertyT<int> p(BaseProperty::PER_POLYLINE, "weight");
  p.defaultValue = 7;
  p.resize(2);
  p.data = {1, 2};
  p.push_back();
  p.insert(0);
  p.reset(1);
  // resize(2) and the assignment give {1, 2}; push_back adds 7, insert(0) puts 7 in front and
  // reset(1) overwrites the old first value, giving {7, 7, 2, 7}.
  EXPECT_EQ(p.data, (std::vector<int>{7, 7, 2, 7}));
  p.erase(2);
  EXPECT_EQ(p.data, (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(p.size(), 3u);
}

TEST(PropertyT, IndicesBeyondTheValuesChangeNothing) {
  PropertyT<int> p(BaseProperty::PER_VERTEX, "id");
  p.data = {1, 2};
  // Index 2 is past the two values for reset and erase, and 3 is past the end for insert, so none
  // of the three changes anything.
  p.reset(2);
  p.erase(2);
  p.insert(3);
  EXPECT_EQ(p.data, (std::vector<int>{1, 2}));
  p.insert(2);  // the end is a valid position
  // With no default set, the inserted int is 0.
  EXPECT_EQ(p.data, (std::vector<int>{1, 2, 0}));
}

TEST(PropertyT, CloneKeepsClassKindNameDefaultAndValues) {
  PPropertyT<double> p("<unknown>");
  p.defaultValue = -1.0;
  p.data = {0.5, 1.5};
  std::unique_ptr<BaseProperty> copy(p.clone());
  auto* typed = dynamic_cast<PPropertyT<double>*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->kind, BaseProperty::PER_VERTEX);
  EXPECT_EQ(typed->name, "<unknown>");
  EXPECT_EQ(typed->defaultValue, -1.0);
  EXPECT_EQ(typed->data, p.data);
  typed->data[0] = 9.0;
  EXPECT_EQ(p.data[0], 0.5);

  PropertyT<int> plain(BaseProperty::PER_POLYLINE, "plain");
  std::unique_ptr<BaseProperty> plainCopy(plain.clone());
  // Cloning a plain PropertyT does not produce a PPropertyT.
  EXPECT_EQ(dynamic_cast<PPropertyT<int>*>(plainCopy.get()), nullptr);
  EXPECT_EQ(plainCopy->kind, BaseProperty::PER_POLYLINE);
}

// Mesh handles are the values of the per-vertex records that say on which mesh edge or
// vertex a polyline point lies: new and reset values say "none".
template <typename Handle>
class HandleProperty : public ::testing::Test {};
using HandleTypes = ::testing::Types<OpenMesh::EdgeHandle, OpenMesh::VertexHandle>;
TYPED_TEST_SUITE(HandleProperty, HandleTypes);

TYPED_TEST(HandleProperty, NewValuesAreInvalidHandles) {
  Orvanta::ltk::Polylines<Ge3D> lines;
  lines.addPolyline(std::vector<Ge3D>{Ge3D(0, 0, 0), Ge3D(1, 0, 0)});
  auto* p = new PPropertyT<TypeParam>("<unknown>");
  lines.addProperty(p);
  // Attaching to a container with two vertices gives two values, and the default handle is
  // invalid, so unset entries read as none.
  ASSERT_EQ(p->size(), 2u);
  EXPECT_FALSE(p->defaultValue.is_valid());
  p->data[1] = TypeParam(4);
  // Appending a point adds a vertex and with it a new value holding the default, while the value
  // set at index 1 stays.
  lines.append(0, Ge3D(2, 0, 0));
  ASSERT_EQ(p->size(), 3u);
  EXPECT_FALSE(p->data[0].is_valid());
  EXPECT_EQ(p->data[1], TypeParam(4));
  EXPECT_FALSE(p->data[2].is_valid());
  // reset writes the default back, making the handle invalid again.
  p->reset(1);
  EXPECT_FALSE(p->data[1].is_valid());
}
