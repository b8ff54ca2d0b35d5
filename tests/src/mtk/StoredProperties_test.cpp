/*
 * Checks how updateStoredPropertyDescription summarises a mesh's persistent properties: a 64-bit
 * mask in the StoredProp mesh property, with one bit per kind of persistent property, and a
 * NrNames count taken from the persistent Names list. The helpers storedProp and nrNames read
 * these two mesh properties back and also require that the update made them persistent, so they
 * are saved with the mesh. A table of prepare functions plants properties on an empty mesh and
 * compares the mask that results. The last test writes an OM file and reads it twice: first to get
 * the mask, then, after requestStoredProperties, to restore the values the mask names.
 */
#include "mtk/PropertyNames.h"
#include "mtk/StoredProperties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace N = Orvanta::mtk::PropertyName;
using Orvanta::mtk::MeshEntity;
using Orvanta::mtk::findProperty;
using Orvanta::mtk::updateStoredPropertyDescription;

namespace {

// Mask with only bit `b` set; shifting a 64-bit one keeps high bits such as bit 56 defined.
std::uint64_t bit(int b) { return std::uint64_t(1) << b; }

// Reads the mask written by updateStoredPropertyDescription and checks that it is persistent, so
// it is stored along with the mesh.
std::uint64_t storedProp(GeMeshTemplate& mesh)
{
  OpenMesh::MPropHandleT<Orvanta::mtk::StoredPropValue> h;
  EXPECT_TRUE(mesh.get_property_handle(h, N::StoredProp));
  EXPECT_TRUE(mesh.mproperty(h).persistent());
  return mesh.property(h);
}

unsigned nrNames(GeMeshTemplate& mesh)
{
  OpenMesh::MPropHandleT<Orvanta::mtk::NrNamesValue> h;
  EXPECT_TRUE(mesh.get_property_handle(h, N::NrNames));
  EXPECT_TRUE(mesh.mproperty(h).persistent());
  return mesh.property(h);
}

TEST(StoredProperties, EmptyMeshDescribesNothing)
{
  GeMeshTemplate mesh;
  updateStoredPropertyDescription(mesh);
  EXPECT_EQ(storedProp(mesh), 0u);
  EXPECT_EQ(nrNames(mesh), 0u);
}

// One table row: `prepare` adds properties to an empty mesh, `mask` is the StoredProp value
// expected afterwards, and `label` names the row in failure output.
struct MaskCase
{
  const char* label;
  void (*prepare)(GeMeshTemplate&);
  std::uint64_t mask;
};

void persistentEdgeVector(GeMeshTemplate& m)
{
  OpenMesh::EPropHandleT<Orvanta::mtk::VectorValue> h;
  m.add_property(h, N::Vector);
  m.property(h).set_persistent(true);
}
// Left transient, so it must add no bit to the mask.
void transientVertexColor(GeMeshTemplate& m)
{
  OpenMesh::VPropHandleT<Orvanta::mtk::ColorValue> h;
  m.add_property(h, N::Color);
}
void cylinderAxisAlone(GeMeshTemplate& m)
{
  OpenMesh::FPropHandleT<Orvanta::mtk::VectorValue> h;
  m.add_property(h, N::CylinderAxis);
  m.property(h).set_persistent(true);
}
void faceNameAndMeshFlag(GeMeshTemplate& m)
{
  OpenMesh::FPropHandleT<std::string> name;
  m.add_property(name, N::Name);
  m.property(name).set_persistent(true);
  OpenMesh::MPropHandleT<Orvanta::mtk::FlagValue> flag;
  m.add_property(flag, N::Flag);
  m.mproperty(flag).set_persistent(true);
}
void vertexNameAndCurvature(GeMeshTemplate& m)
{
  OpenMesh::VPropHandleT<std::string> name;
  m.add_property(name, N::Name);
  m.property(name).set_persistent(true);
  OpenMesh::FPropHandleT<Orvanta::mtk::CurvatureValue> curvature;
  m.add_property(curvature, N::Curvature);
  m.property(curvature).set_persistent(true);
}

class StoredPropertyMask : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(StoredPropertyMask, SetsTheBitsOfPersistentProperties)
{
  GeMeshTemplate mesh;
  GetParam().prepare(mesh);
  updateStoredPropertyDescription(mesh);
  EXPECT_EQ(storedProp(mesh), GetParam().mask) << GetParam().label;
}

// The row with vertex Name and face Curvature expects bit 22, the same bit as the persistent edge
// Vector row, so one bit can stand for more than one property.
INSTANTIATE_TEST_SUITE_P(
  Cases, StoredPropertyMask,
  ::testing::Values(MaskCase{"persistent edge Vector", persistentEdgeVector, bit(22)},
                    MaskCase{"transient vertex Color", transientVertexColor, 0},
                    MaskCase{"Cylinder_Axis alone", cylinderAxisAlone, bit(56)},
                    MaskCase{"face Name and mesh Flag", faceNameAndMeshFlag, bit(29) | bit(4)},
                    MaskCase{"vertex Name and face Curvature", vertexNameAndCurvature, bit(22) | bit(16)}));

// After the property is removed, a second update must clear bit 22, so a bit never outlives its
// property.
TEST(StoredProperties, StaleBitsAreCleared)
{
  GeMeshTemplate mesh;
  OpenMesh::EPropHandleT<Orvanta::mtk::VectorValue> h;
  mesh.add_property(h, N::Vector);
  mesh.property(h).set_persistent(true);
  updateStoredPropertyDescription(mesh);
  ASSERT_EQ(storedProp(mesh), bit(22));
  mesh.remove_property(h);
  updateStoredPropertyDescription(mesh);
  EXPECT_EQ(storedProp(mesh), 0u);
}

// NrNames follows the size of the Names list only while that list is persistent: three names give
// 0 before set_persistent and 3 after it.
TEST(StoredProperties, NrNamesCountsOnlyPersistentNames)
{
  GeMeshTemplate mesh;
  OpenMesh::MPropHandleT<Orvanta::mtk::NamesValue> names;
  mesh.add_property(names, N::Names);
  mesh.property(names) = {"a", "b", "c"};
  updateStoredPropertyDescription(mesh);
  EXPECT_EQ(nrNames(mesh), 0u);
  mesh.mproperty(names).set_persistent(true);
  updateStoredPropertyDescription(mesh);
  EXPECT_EQ(nrNames(mesh), 3u);
  EXPECT_EQ(storedProp(mesh), 0u); // "Names" has no bit of its own
}

// Added without set_persistent; the update itself must mark NumberOfComponents persistent.
TEST(StoredProperties, NumberOfComponentsBecomesPersistent)
{
  GeMeshTemplate mesh;
  OpenMesh::MPropHandleT<int> components;
  mesh.add_property(components, N::NumberOfComponents);
  updateStoredPropertyDescription(mesh);
  EXPECT_TRUE(mesh.mproperty(components).persistent());
}

TEST(StoredProperties, OmFileRestoresWhatTheMaskNames)
{
  GeMeshTemplate mesh;
  const auto v0 = mesh.add_vertex(Ge3D(0, 0, 0));
  const auto v1 = mesh.add_vertex(Ge3D(1, 0, 0));
  const auto v2 = mesh.add_vertex(Ge3D(0, 1, 0));
  mesh.add_face(v0, v1, v2);
  OpenMesh::EPropHandleT<Orvanta::mtk::VectorValue> vec;
  mesh.add_property(vec, N::Vector);
  mesh.property(vec).set_persistent(true);
  mesh.property(vec, mesh.edge_handle(1)) = Orvanta::mtk::VectorValue(1.5, 2.5, 3.5);
  OpenMesh::FPropHandleT<Orvanta::mtk::CurvatureValue> curv;
  mesh.add_property(curv, N::Curvature);
  mesh.property(curv).set_persistent(true);
  mesh.property(curv, mesh.face_handle(0)).values = {2.5, 1, 7};
  updateStoredPropertyDescription(mesh);

  // The process id keeps this file name apart from runs of the same test in other processes.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("mtk_mask_" + std::to_string(::getpid()) + ".om");
  ASSERT_TRUE(OpenMesh::IO::write_mesh(mesh, file.string()));

  GeMeshTemplate read;
  // OpenMesh's OM reader restores a custom property only if the target mesh already has one under
  // the stored name, so the mask and count are added before reading; zeroing the mask means a
  // nonzero result can only come from the file.
  OpenMesh::MPropHandleT<Orvanta::mtk::StoredPropValue> mask;
  read.add_property(mask, N::StoredProp);
  read.property(mask) = 0;
  OpenMesh::MPropHandleT<Orvanta::mtk::NrNamesValue> count;
  read.add_property(count, N::NrNames);
  OpenMesh::IO::Options options;
  ASSERT_TRUE(OpenMesh::IO::read_mesh(read, file.string(), options));
  EXPECT_EQ(read.property(mask), bit(22) | bit(16));

  // Second pass: clear the elements, let requestStoredProperties add each property the first-pass
  // mask names, then read again so those properties get filled.
  read.clear();
  Orvanta::mtk::requestStoredProperties(read, read.property(mask));
  EXPECT_NE(findProperty(read, N::Name, MeshEntity::Vertex), nullptr); // bit 22 also stands for it
  ASSERT_TRUE(OpenMesh::IO::read_mesh(read, file.string(), options));
  OpenMesh::EPropHandleT<Orvanta::mtk::VectorValue> readVec;
  ASSERT_TRUE(read.get_property_handle(readVec, N::Vector));
  EXPECT_EQ(read.property(readVec, read.edge_handle(1)), Orvanta::mtk::VectorValue(1.5, 2.5, 3.5));
  OpenMesh::FPropHandleT<Orvanta::mtk::CurvatureValue> readCurv;
  ASSERT_TRUE(read.get_property_handle(readCurv, N::Curvature));
  EXPECT_EQ(read.property(readCurv, read.face_handle(0)).values, (std::vector<double>{2.5, 1, 7}));
  std::filesystem::remove(file);
}

} // namespace
