/*
 * Tests the selection side of Facetry on a mesh of one quad and one triangle. It covers pick
 * shapes per item type, selection kits built from index lists, stored selections replayed by a
 * rebuild, and the helpers that list all indices or the complementary ones. The fixture builds the
 * scene before every test. Text that createSoSelection writes to std::cout is captured and
 * compared exactly, as are the warnings the index helpers write to std::cerr.
 */
#include "FacetryTestSupport.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoPointSet.h>

namespace {

struct SelectionFixture : ::testing::Test
{
  // The object is wrapped by hold and built at once, so every test in this fixture starts with a
  // scene graph in place.
  SelectionFixture() : object(hold(new Facetry(makeQuadAndTriangle()))) { object->createSoShape(); }
  FacetryPtr object;
};

TEST_F(SelectionFixture, PickShapesAreCachedUntilTheNextRebuild)
{
  // Each pick shape must come back as the same separator on a second call, and its draw style must
  // be INVISIBLE. The draw style is child 2 for Edge and child 0 for Vertex and Face.
  for (const char* name : {"Vertex", "Edge", "Face"})
  {
    SoSeparator* shape = object->createSoPickShape(name);
    ASSERT_NE(shape, nullptr) << name;
    EXPECT_EQ(object->createSoPickShape(name), shape) << name;
    auto* drawStyle = static_cast<SoDrawStyle*>(shape->getChild(name == std::string("Edge") ? 2 : 0));
    EXPECT_EQ(drawStyle->style.getValue(), SoDrawStyle::INVISIBLE) << name;
  }
  SoSeparator* edges = object->createSoPickShape("Edge");
  // The old separator is kept alive across the rebuild so that the comparison below cannot pass or
  // fail because a new node reuses the freed address.
  edges->ref();
  object->updateSoShape();
  EXPECT_NE(object->createSoPickShape("Edge"), edges);
  edges->unref();
  // Line is not an item type Facetry picks by, so no shape is made.
  EXPECT_EQ(object->createSoPickShape("Line"), nullptr);
}

TEST_F(SelectionFixture, EdgePickShapeListsEveryEdge)
{
  // Each edge takes three entries: the to-vertex of halfedge 0, the to-vertex of halfedge 1, then
  // -1. The quad and triangle share one edge, giving 4 + 3 - 1 = 6 edges and 18 entries, and edge
  // 3 sits at entries 9 to 11.
  auto* lines = static_cast<SoIndexedLineSet*>(object->createSoPickShape("Edge")->getChild(4));
  const GeMeshTemplate& mesh = *object->mesh();
  ASSERT_EQ(lines->coordIndex.getNum(), static_cast<int>(3 * mesh.n_edges()));
  auto e = mesh.edge_handle(3);
  EXPECT_EQ(lines->coordIndex[9], mesh.to_vertex_handle(mesh.halfedge_handle(e, 0)).idx());
  EXPECT_EQ(lines->coordIndex[10], mesh.to_vertex_handle(mesh.halfedge_handle(e, 1)).idx());
  EXPECT_EQ(lines->coordIndex[11], -1);
}

TEST_F(SelectionFixture, VertexSelectionListsItsPoints)
{
  // A vertex selection prints one line per vertex, its index then its coordinates, followed by an
  // empty line.
  StreamCapture out(std::cout);
  SoShapeKit* kit = object->createSoSelection("Vertex", {4, 1});
  ASSERT_NE(kit, nullptr);
  kit->ref();
  // The vertices come out in the order given, not sorted. Vertex 4 is the triangle's apex at (2,
  // 0.5, 0).
  EXPECT_EQ(out.text(), "4 2  0.5  0\n1 1  0  0\n\n");
  EXPECT_EQ(kit->getName(), SbName("Vertex"));
  auto* coords = static_cast<SoCoordinate3*>(kit->getPart("coordinate3", false));
  ASSERT_EQ(coords->point.getNum(), 2);
  EXPECT_EQ(coords->point[0], SbVec3f(2, 0.5f, 0));
  EXPECT_TRUE(kit->getPart("shape", false)->isOfType(SoPointSet::getClassTypeId()));
  kit->unref();
}

TEST_F(SelectionFixture, FaceAndEdgeSelections)
{
  StreamCapture out(std::cout);
  SoShapeKit* faces = object->createSoSelection("Face", {1, 0});
  ASSERT_NE(faces, nullptr);
  faces->ref();
  // A face selection prints the indices in the order given, each followed by a comma and a space.
  EXPECT_EQ(out.text(), "1, 0, \n");
  auto* faceSet = static_cast<SoIndexedFaceSet*>(faces->getPart("shape", false));
  // Face 1 (3 vertices + terminator) and face 0 (4 + terminator) give 9 entries.
  EXPECT_EQ(faceSet->coordIndex.getNum(), 9);
  EXPECT_EQ(faceSet->coordIndex[0], 1); // face 1 starts at the to-vertex of its halfedge
  faces->unref();

  SoShapeKit* edges = object->createSoSelection("Edge", {0});
  ASSERT_NE(edges, nullptr);
  edges->ref();
  // An edge selection lists the from-vertex, then the to-vertex of halfedge 0. These are the same
  // endpoints the edge pick shape lists through the to-vertices of both halfedges.
  auto* lines = static_cast<SoIndexedLineSet*>(edges->getPart("shape", false));
  const GeMeshTemplate& mesh = *object->mesh();
  const auto h = mesh.halfedge_handle(mesh.edge_handle(0), 0);
  EXPECT_EQ(lines->coordIndex[0], mesh.from_vertex_handle(h).idx());
  EXPECT_EQ(lines->coordIndex[1], mesh.to_vertex_handle(h).idx());
  edges->unref();
  // Patch is not an item type, so no kit is made.
  EXPECT_EQ(object->createSoSelection("Patch", {0}), nullptr);
}

TEST_F(SelectionFixture, EmptyListClearsTheStoredSelection)
{
  StreamCapture out(std::cout);
  object->setSelection("Vertex", object->createSoSelection("Vertex", {0}));
  // An empty index list gives no kit, and passing that null to setSelection drops the stored
  // vertex selection.
  EXPECT_EQ(object->createSoSelection("Vertex", {}), nullptr);
  object->setSelection("Vertex", nullptr);
  object->updateSoShape();
  // The captured text holds only the single line printed when the first selection was made.
  EXPECT_EQ(out.text(), "0 0  0  0\n\n"); // the rebuild made no vertex selection again
}

TEST_F(SelectionFixture, StoredSelectionsPastAShrunkMeshAreSkipped)
{
  {
    // The capture in this block swallows the printing of the three selections, so the later
    // capture sees only what the rebuild prints.
    StreamCapture out(std::cout);
    object->setSelection("Vertex", object->createSoSelection("Vertex", {4, 1}));
    object->setSelection("Face", object->createSoSelection("Face", {1}));
    object->setSelection("Edge", object->createSoSelection("Edge", {5}));
  }
  // The test deletes the old mesh before handing over a triangle with three vertices, one face and
  // three edges.
  delete object->mesh();
  object->SetMesh(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
  StreamCapture out(std::cout);
  object->updateSoShape(); // vertex 4, face 1 and edge 5 do not exist any more
  // Vertex 1 of the new mesh is (1, 0, 0).
  EXPECT_EQ(out.text(), "1 1  0  0\n\n"); // only vertex 1 is shown again
}

TEST_F(SelectionFixture, ComplementaryIndices)
{
  // Four triangles over six vertices, so the faces are 0 to 3 and the vertices 0 to 5.
  auto* mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                        {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}});
  FacetryPtr four = hold(new Facetry(mesh));
  std::list<int> result;
  four->getComplementaryIndices("Face", {0, 2}, result);
  EXPECT_EQ(result, (std::list<int>{1, 3}));
  result.clear();
  // The input is unordered, yet the complement comes out ascending.
  four->getComplementaryIndices("Vertex", {5, 0, 3}, result);
  EXPECT_EQ(result, (std::list<int>{1, 2, 4}));

  StreamCapture err(std::cerr);
  // The result still holds 1, 2, 4, so a warning is printed and all four faces, the complement of
  // nothing, are appended after them.
  four->getComplementaryIndices("Face", {}, result);
  EXPECT_EQ(result, (std::list<int>{1, 2, 4, 0, 1, 2, 3}));
  // The result is still non-empty, giving a second warning before the message about the unknown
  // item type.
  four->getComplementaryIndices("Line", {}, result);
  EXPECT_EQ(err.text(),
            "getComplementaryIndices(): Non-empty list passed as argument. This may result in undefined behavior\n"
            "getComplementaryIndices(): Non-empty list passed as argument. This may result in undefined behavior\n"
            "getComplementaryIndices(): Render objects of type PolyMesh do not have items of type Line\n");
}

TEST_F(SelectionFixture, AllIndices)
{
  std::list<int> result;
  object->getAllIndices("Edge", result);
  EXPECT_EQ(result.size(), object->mesh()->n_edges());
  StreamCapture err(std::cerr);
  // The list already holds one index per edge, so the two faces are appended after them with a
  // warning.
  object->getAllIndices("Face", result);
  EXPECT_EQ(result.size(), object->mesh()->n_edges() + 2);
  std::list<int> none;
  // With an empty list, only the unknown-type message is printed and the list stays empty.
  object->getAllIndices("Patch", none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(err.text(),
            "getAllIndices(): Non-empty list passed as argument. This may result in undefined behavior\n"
            "getAllIndices(): Render objects of type PolyMesh do not have items of type Patch\n");
}

} // namespace
