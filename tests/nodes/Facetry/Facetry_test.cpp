/*
 * Tests how Facetry builds and updates its scene from a half-edge mesh. The checks cover face
 * index cycles, a mesh with no faces and a missing mesh, draw and pick styles, and vertex
 * dragging. They also cover appearance from mesh, vertex and face colour and texture-coordinate
 * properties, texture images, and the reference geometry queried with closestPoint. Most tests
 * build with createSoShape and then find nodes by type with findNode, so they do not depend on
 * where a node sits. Mesh properties are added by the test under PropertyName names before
 * updateSoAppearance reads them.
 */
#include "FacetryTestSupport.h"

#include "mtk/PackedColor.h"
#include "mtk/PropertyNames.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/SoPath.h>

#include <set>

namespace N = Orvanta::mtk::PropertyName;

namespace {

// Copies the index field of the face set findNode returns. If there is none, it records a failure
// and returns an empty vector, so callers can compare without crashing.
std::vector<int> coordIndex(Facetry& object)
{
  SoIndexedFaceSet* faceSet = findNode<SoIndexedFaceSet>(&object);
  EXPECT_NE(faceSet, nullptr);
  if (!faceSet)
    return {};
  return std::vector<int>(faceSet->coordIndex.getValues(0), faceSet->coordIndex.getValues(0) + faceSet->coordIndex.getNum());
}

TEST(FacetryShape, QuadAndTriangleGiveTheirVertexCycles)
{
  FacetryPtr object = hold(new Facetry(makeQuadAndTriangle()));
  object->createSoShape();
  // Each cycle starts at the to-vertex of the face's halfedge.
  std::vector<int> expected;
  // The expected list walks each face's halfedge loop valence times, recording each to-vertex and
  // then a -1 terminator: 4 + 1 for the quad and 3 + 1 for the triangle, 9 in all.
  for (int f = 0; f < 2; ++f)
  {
    const GeMeshTemplate& mesh = *object->mesh();
    auto h = mesh.halfedge_handle(mesh.face_handle(f));
    for (unsigned k = 0; k < mesh.valence(mesh.face_handle(f)); ++k, h = mesh.next_halfedge_handle(h))
      expected.push_back(mesh.to_vertex_handle(h).idx());
    expected.push_back(-1);
  }
  EXPECT_EQ(coordIndex(*object), expected);
  EXPECT_EQ(expected.size(), 9u);
  // For these faces the walk starts at the first listed vertex, so both cycles keep the input
  // order.
  EXPECT_EQ((std::vector<int>{expected[0], expected[1], expected[2], expected[3]}),
            (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ((std::vector<int>{expected[5], expected[6], expected[7]}), (std::vector<int>{1, 4, 2}));
}

TEST(FacetryShape, MeshWithoutFacesHasAllVerticesAndNoFaces)
{
  // Two points and no faces: the face index list is empty, while the coordinates still hold both
  // points.
  FacetryPtr object = hold(new Facetry(makeMesh({{0, 0, 0}, {1, 2, 3}}, {})));
  object->createSoShape();
  EXPECT_TRUE(coordIndex(*object).empty());
  SoCoordinate3* coords = findNode<SoCoordinate3>(&*object);
  ASSERT_NE(coords, nullptr);
  ASSERT_EQ(coords->point.getNum(), 2);
  EXPECT_EQ(coords->point[1], SbVec3f(1, 2, 3));
  // The node handed out for vertex dragging is the same SoCoordinate3 the shape uses.
  EXPECT_EQ(object->getDragVertexCoord3(), coords);
}

TEST(FacetryShape, NullMeshHasNoShape)
{
  // With no mesh, building and an appearance update must return without making a face set or
  // reference geometry. Anything they print to std::cerr is captured and not checked.
  FacetryPtr object = hold(new Facetry(nullptr));
  StreamCapture err(std::cerr);
  object->createSoShape();
  object->updateSoAppearance(Scenelet::VERTEX_COLOR);
  EXPECT_EQ(findNode<SoIndexedFaceSet>(&*object), nullptr);
  EXPECT_EQ(object->getReferenceGeometry(), nullptr);
}

TEST(FacetryShape, StylesAndPickStyles)
{
  FacetryPtr object = hold(new Facetry);
  EXPECT_TRUE(object->hasStyle(Scenelet::FILLED));
  EXPECT_TRUE(object->hasStyle(Scenelet::LINES));
  EXPECT_TRUE(object->hasStyle(Scenelet::POINTS));
  // Values 3 and 4 lie beyond FILLED, LINES and POINTS and are rejected.
  EXPECT_FALSE(object->hasStyle(static_cast<Scenelet::drawStyleT>(3)));
  EXPECT_FALSE(object->hasStyle(static_cast<Scenelet::drawStyleT>(4)));
  std::vector<std::string> names;
  std::vector<Scenelet::pickStyleT> kinds;
  // Only Vertex is reported, as a point pick, although createSoPickShape also answers for Edge and
  // Face.
  object->getPickStyles(names, kinds);
  EXPECT_EQ(names, std::vector<std::string>{"Vertex"});
  EXPECT_EQ(kinds, std::vector<Scenelet::pickStyleT>{Scenelet::POINT_PICK});
  EXPECT_TRUE(object->hasVertexDrag());
}

TEST(FacetryShape, DraggedVertexGoesIntoTheMesh)
{
  FacetryPtr object = hold(new Facetry(makeQuadAndTriangle()));
  // The dragged position is written into the mesh point, here with no scene built yet.
  object->syncDragVertexCoord3(4, SbVec3f(5, 6, 7));
  EXPECT_EQ(object->mesh()->point(object->mesh()->vertex_handle(4)), Ge3D(5, 6, 7));
  // Vertex 99 does not exist in a five-vertex mesh; the test only requires that the call returns.
  object->syncDragVertexCoord3(99, SbVec3f(5, 6, 7)); // past the mesh: ignored
}

// --- Appearance ----------------------------------------------------------------------

struct AppearanceFixture : ::testing::Test
{
  AppearanceFixture() : object(hold(new Facetry(makeQuadAndTriangle()))) { object->createSoShape(); }
  GeMeshTemplate& mesh() { return *object->mesh(); }
  SoMaterial* filled() { return object->getMaterial(Scenelet::FILLED); }
  // Returns the binding enum as an int, so it compares directly with SoMaterialBinding values.
  int binding(Scenelet::drawStyleT s) { return object->getMaterialBinding(s)->value.getValue(); }
  FacetryPtr object;
};

TEST_F(AppearanceFixture, MeshColourSetsAmbientAndDiffuseOverall)
{
  OpenMesh::MPropHandleT<unsigned int> color;
  mesh().add_property(color, N::Color);
  // Channels are scaled by 255: 51/255 = 0.2, so the colour becomes (1, 0, 0.2).
  mesh().property(color) = Orvanta::mtk::packColor(255, 0, 51);
  object->updateSoAppearance(Scenelet::MESH_COLOR);
  EXPECT_EQ(filled()->diffuseColor[0], SbColor(1, 0, 0.2f));
  EXPECT_EQ(filled()->ambientColor[0], SbColor(1, 0, 0.2f));
  // One mesh-wide colour goes to both ambient and diffuse, bound OVERALL.
  EXPECT_EQ(binding(Scenelet::FILLED), SoMaterialBinding::OVERALL);
}

TEST_F(AppearanceFixture, VertexColourByDefaultGoesToFacesAndPoints)
{
  OpenMesh::VPropHandleT<unsigned int> color;
  mesh().add_property(color, N::Color);
  // Vertex v gets red 51·v, so vertex 4 has 204/255 = 0.8.
  for (auto v : mesh().vertices())
    mesh().property(color, v) = Orvanta::mtk::packColor(static_cast<unsigned char>(v.idx() * 51), 0, 0);
  // With a vertex Color property present, the default appearance gives each of the five vertices
  // its colour in both the filled and the point material, bound per vertex.
  object->updateSoAppearance(Scenelet::DEFAULT_APPEARANCE);
  for (Scenelet::drawStyleT style : {Scenelet::FILLED, Scenelet::POINTS})
  {
    SoMaterial* material = object->getMaterial(style);
    ASSERT_EQ(material->diffuseColor.getNum(), 5);
    EXPECT_EQ(material->diffuseColor[4], SbColor(0.8f, 0, 0));
    EXPECT_EQ(binding(style), SoMaterialBinding::PER_VERTEX_INDEXED);
  }
}

TEST_F(AppearanceFixture, FaceColourPerFace)
{
  OpenMesh::FPropHandleT<unsigned int> color;
  mesh().add_property(color, N::Color);
  // Only face 1 is given a colour. The material still gets one colour per face, bound PER_FACE.
  mesh().property(color, mesh().face_handle(1)) = Orvanta::mtk::packColor(0, 255, 0);
  object->updateSoAppearance(Scenelet::FACE_COLOR);
  ASSERT_EQ(filled()->diffuseColor.getNum(), 2);
  EXPECT_EQ(filled()->diffuseColor[1], SbColor(0, 1, 0));
  EXPECT_EQ(binding(Scenelet::FILLED), SoMaterialBinding::PER_FACE);
}

TEST_F(AppearanceFixture, MissingPropertiesChangeNothing)
{
  // Without any colour or texture property, every appearance kind leaves the single material
  // colour and OVERALL binding unchanged and prints nothing.
  const SbColor before = filled()->diffuseColor[0];
  StreamCapture err(std::cerr);
  for (auto a : {Scenelet::DEFAULT_APPEARANCE, Scenelet::MESH_COLOR, Scenelet::VERTEX_COLOR, Scenelet::FACE_COLOR,
                 Scenelet::VERTEX_TEXCOORD, Scenelet::VERTEX_COLOR_INDEX, Scenelet::FACE_COLOR_INDEX})
    object->updateSoAppearance(a);
  EXPECT_EQ(filled()->diffuseColor.getNum(), 1);
  EXPECT_EQ(filled()->diffuseColor[0], before);
  EXPECT_EQ(binding(Scenelet::FILLED), SoMaterialBinding::OVERALL);
  EXPECT_EQ(err.text(), "");
}

TEST_F(AppearanceFixture, ColourIndicesAreReportedAsUnsupported)
{
  OpenMesh::VPropHandleT<unsigned char> vertexIndex;
  mesh().add_property(vertexIndex, N::ColorIndex);
  OpenMesh::FPropHandleT<unsigned char> faceIndex;
  mesh().add_property(faceIndex, N::ColorIndex);
  {
    StreamCapture err(std::cerr);
    object->updateSoAppearance(Scenelet::VERTEX_COLOR_INDEX);
    // Only the part after ": : " is fixed here, so the test looks for a substring.
    EXPECT_NE(err.text().find(": : vertex color index not supported!"), std::string::npos) << err.text();
    // The message ends with '!' and no newline.
    EXPECT_EQ(err.text().back(), '!');
  }
  StreamCapture err(std::cerr);
  object->updateSoAppearance(Scenelet::FACE_COLOR_INDEX);
  EXPECT_NE(err.text().find(": : indexed face color not supported!"), std::string::npos) << err.text();
}

TEST_F(AppearanceFixture, TextureCoordinatesWhenRequested)
{
  mesh().request_vertex_texcoords2D();
  for (auto v : mesh().vertices())
    mesh().set_texcoord2D(v, OpenMesh::Vec2f(0.5f * v.idx(), 1.0f));
  object->updateSoAppearance(Scenelet::VERTEX_TEXCOORD);
  SoTextureCoordinate2* texCoords = findNode<SoTextureCoordinate2>(&*object);
  ASSERT_NE(texCoords, nullptr);
  ASSERT_EQ(texCoords->point.getNum(), 5);
  EXPECT_EQ(texCoords->point[3], SbVec2f(1.5f, 1.0f));
}

TEST(FacetryTexture, BeforeTheFirstBuildNothingHappens)
{
  FacetryPtr object = hold(new Facetry(makeQuadAndTriangle()));
  // A 2 by 1 image with 3 components needs 6 bytes.
  const unsigned char pixels[] = {1, 2, 3, 4, 5, 6};
  object->updateTexture(pixels, 2, 1, 3); // no texture node yet: must not crash
  object->createSoShape();
  object->updateTexture(pixels, 2, 1, 3);
  SoTexture2* texture = findNode<SoTexture2>(&*object);
  ASSERT_NE(texture, nullptr);
  SbVec2s size;
  int components = 0;
  const unsigned char* stored = texture->image.getValue(size, components);
  EXPECT_EQ(size, SbVec2s(2, 1));
  EXPECT_EQ(components, 3);
  // The last byte shows the whole image was copied into the node.
  EXPECT_EQ(stored[5], 6);
  object->updateSoShape(); // a rebuild starts with an empty texture
  texture = findNode<SoTexture2>(&*object);
  texture->image.getValue(size, components);
  EXPECT_EQ(size, SbVec2s(0, 0));
}

TEST(FacetryTexture, ImagesTheNodeCannotHoldAreRefused)
{
  FacetryPtr object = hold(new Facetry(makeQuadAndTriangle()));
  object->createSoShape();
  const unsigned char pixels[] = {1, 2, 3};
  object->updateTexture(pixels, 1, 1, 3);
  struct Case
  {
    int width, height, components;
    const char* message;
  };
  // Width 40000 does not fit the short components of the SbVec2s that SoTexture2 keeps as its
  // size. A negative height and 0 or 5 components are also outside what the image field takes.
  const Case cases[] = {
    {40000, 1, 3, "Facetry::updateTexture: ERROR -- unsupported image of 40000x1 pixels with 3 components\n"},
    {1, -2, 3, "Facetry::updateTexture: ERROR -- unsupported image of 1x-2 pixels with 3 components\n"},
    {1, 1, 5, "Facetry::updateTexture: ERROR -- unsupported image of 1x1 pixels with 5 components\n"},
    {1, 1, 0, "Facetry::updateTexture: ERROR -- unsupported image of 1x1 pixels with 0 components\n"}};
  for (const Case& c : cases)
  {
    StreamCapture err(std::cerr);
    object->updateTexture(pixels, c.width, c.height, c.components);
    EXPECT_EQ(err.text(), c.message);
  }
  SbVec2s size;
  int components = 0;
  findNode<SoTexture2>(&*object)->image.getValue(size, components);
  EXPECT_EQ(size, SbVec2s(1, 1)); // the earlier image stays
  EXPECT_EQ(components, 3);
}

// --- Reference geometry ----------------------------------------------------------------

TEST(FacetryReference, BuiltOnDemandAndRebuiltWithTheShape)
{
  // A triangle in z = 0. The point (0.2, 0.2, 2) lies above it at distance 2, and closestPoint
  // returns the squared distance, 4.
  FacetryPtr object = hold(new Facetry(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})));
  object->createSoShape();
  Facetry::ReferenceMesh* reference = object->getReferenceGeometry();
  ASSERT_NE(reference, nullptr);
  // A second call returns the same object rather than building a new one.
  EXPECT_EQ(object->getReferenceGeometry(), reference);
  Ge3D closest;
  EXPECT_EQ(reference->closestPoint(Ge3D(0.2, 0.2, 2), closest), 4.0);

  object->mesh()->point(object->mesh()->vertex_handle(0)) = Ge3D(0, 0, 1);
  object->mesh()->point(object->mesh()->vertex_handle(1)) = Ge3D(1, 0, 1);
  object->mesh()->point(object->mesh()->vertex_handle(2)) = Ge3D(0, 1, 1);
  // After the points move to z = 1, the rebuild refreshes the reference, and the squared distance
  // becomes 1.
  object->updateSoShape();
  EXPECT_EQ(object->getReferenceGeometry()->closestPoint(Ge3D(0.2, 0.2, 2), closest), 1.0);
  object->clearReferenceGeometry();
  // After clearing, updateReferenceGeometry builds it again.
  object->updateReferenceGeometry();
  EXPECT_NE(object->getReferenceGeometry(), nullptr);
}

TEST(FacetryReference, SetMeshDropsTheOldMeshsGeometry)
{
  FacetryPtr object = hold(new Facetry(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})));
  object->createSoShape();
  ASSERT_NE(object->getReferenceGeometry(), nullptr);
  // As the exploration view does it: delete the old mesh, hand over the new one, rebuild.
  delete object->mesh();
  // The new triangle lies in z = 5, 3 units from the query point, giving a squared distance of 9.
  object->SetMesh(makeMesh({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, {{0, 1, 2}}));
  object->updateSoShape();
  Facetry::ReferenceMesh* reference = object->getReferenceGeometry();
  ASSERT_NE(reference, nullptr);
  // The rebuilt reference points to the new mesh.
  EXPECT_EQ(reference->mesh(), object->mesh());
  Ge3D closest;
  EXPECT_EQ(reference->closestPoint(Ge3D(0.2, 0.2, 2), closest), 9.0);
}

TEST(FacetryReference, SetMeshBuildsTheShapeOfAnObjectWithoutOne)
{
  FacetryPtr object = hold(new Facetry(nullptr));
  // An object that never had a shape gets one from SetMesh alone: 9 indices for the quad and
  // triangle.
  object->SetMesh(makeQuadAndTriangle());
  EXPECT_EQ(coordIndex(*object).size(), 9u);
}

} // namespace

namespace {

TEST(FacetryShape, UpdateBeforeTheFirstBuildBuildsOnce)
{
  FacetryPtr object = hold(new Facetry(makeQuadAndTriangle()));
  // The update comes before any build. The test then checks that building afterwards leaves only
  // one face set.
  object->updateSoShape();
  object->createSoShape();
  SoSearchAction search;
  search.setType(SoIndexedFaceSet::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(&*object);
  std::set<SoNode*> faceSets;
  for (int i = 0; i < search.getPaths().getLength(); ++i)
    faceSets.insert(search.getPaths()[i]->getTail());
  EXPECT_EQ(faceSets.size(), 1u);
  EXPECT_TRUE(object->styleIsVisible(Scenelet::FILLED));
}

TEST(FacetryShape, RebuildWithoutAMeshLeavesNoStaleNodes)
{
  FacetryPtr object = hold(new Facetry(makeQuadAndTriangle()));
  object->createSoShape();
  // With the mesh removed and rebuilt, texture, appearance, pick shape, drag coordinates and
  // POV-Ray export must all do nothing.
  delete object->mesh();
  object->SetMesh(nullptr);
  object->updateSoShape();
  const unsigned char pixels[] = {1, 2, 3};
  object->updateTexture(pixels, 1, 1, 3);
  object->updateSoAppearance(Scenelet::VERTEX_TEXCOORD);
  EXPECT_EQ(object->createSoPickShape("Vertex"), nullptr);
  EXPECT_EQ(object->getDragVertexCoord3(), nullptr);
  std::vector<std::string> files;
  object->exportGeometry2PovRay("none_", files);
  EXPECT_TRUE(files.empty());
}

} // namespace
