/*
 * Runs the facetools command functions against a FakeHost: each test selects objects on the host,
 * calls one or more commands, then checks either the objects and names the host was asked to
 * append or the selected meshes changed in place. gridObject builds the shared fixture of 9
 * vertices and 4 quads, and appendedMesh casts the host's appended objects back to Facetry. Other
 * tests cover converting a QImage into a Texture, removing colour properties, the joining rule as
 * a parameter table, and recognising point clouds by their Coin type name.
 */
#include "FacetoolsTestSupport.h"

#include "FakeHost.h"
#include "FacetoolsCommands.h"
#include "SceneletKinds.h"
#include "Texture.h"

#include "Polystrand.h"
#include "mtk/DrawableCoordinate.h"
#include "mtk/PropertyNames.h"

#include <QImage>

#include <limits>

#include <Inventor/SoType.h>

namespace {

// Registered during static initialisation, so GoogleTest sets this environment up once before any
// test of the program runs.
const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

namespace Name = Orvanta::mtk::PropertyName;
typedef GeMeshTemplate::VertexHandle VH;

// A 2 x 2 grid of unit quads.
Facetry* gridObject()
{
  // The caller owns the returned object; each test hands it to a host or a NodePtr.
  Facetry* object = new Facetry();
  GeMeshTemplate& mesh = *object->mesh();
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      mesh.add_vertex(Ge3D(i, j, 0));
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      // Vertex v sits at (v % 3, v / 3, 0), so vertex 4 is the centre (1, 1, 0) and vertex 8 the
      // far corner (2, 2, 0).
      const int v = j * 3 + i;
      // For j = 0, i = 0 this adds 0, 1, 4, 3, the corners (0,0), (1,0), (1,1), (0,1),
      // counter-clockwise seen from +z.
      mesh.add_face({VH(v), VH(v + 1), VH(v + 4), VH(v + 3)});
    }
  return object;
}

Facetry* appendedMesh(const FakeHost& host, size_t i)
{
  // at() throws past the end, and the cast yields null for an appended object that is not a
  // Facetry.
  return dynamic_cast<Facetry*>(host.appended.at(i));
}

TEST(FacetoolsCommands, NewObjectsAreNamedAfterTheirSource)
{
  FakeHost host;
  host.select(gridObject(), "grid.obj");
  facetools::mergeMeshes(host, 0.001);
  facetools::scaleMeshes(host, -1);
  facetools::subdivideMeshEdges(host);
  facetools::coarsifyMeshes(host);
  facetools::convertToCurves(host);
  // Each command appends one object named after the selected source, in call order, so the indices
  // below follow the calls above.
  EXPECT_EQ(host.appendedNames, QStringList({"grid.obj, merged, tolerance 0.001", "grid.obj, scaled by -1",
                                             "grid.obj (edge subdivided)", "grid.obj (coarsened)",
                                             "Curves from grid.obj"}));
  ASSERT_EQ(host.appended.size(), 5u);
  // A tolerance of 0.001 joins no grid vertices, which lie at least 1 apart, so all 9 remain.
  EXPECT_EQ(appendedMesh(host, 0)->mesh()->n_vertices(), 9u);
  // The 2 x 2 grid has 12 edges, 6 horizontal and 6 vertical, and each gains one new vertex.
  EXPECT_EQ(appendedMesh(host, 2)->mesh()->n_vertices(), 9u + 12u);
  EXPECT_EQ(appendedMesh(host, 3)->mesh()->n_faces(), 4u);
  Polystrand* curves = dynamic_cast<Polystrand*>(host.appended.at(4));
  ASSERT_TRUE(curves);
  EXPECT_EQ(curves->polylines()->polylines.size(), 2u);
}

TEST(FacetoolsCommands, ScaledCopyMirrorsAndKeepsPropertiesWhileTheSourceStays)
{
  FakeHost host;
  Facetry* source = gridObject();
  OpenMesh::VPropHandleT<unsigned> flag;
  source->mesh()->add_property(flag, Name::Flag);
  source->mesh()->property(flag, VH(4)) = 11;
  host.select(source, "grid");
  facetools::scaleMeshes(host, -1);
  ASSERT_EQ(host.appended.size(), 1u);
  GeMeshTemplate& copy = *appendedMesh(host, 0)->mesh();
  // Scaling works about the origin: the centre (1, 1, 0) times -1 gives (-1, -1, 0).
  EXPECT_EQ(copy.point(VH(4)), Ge3D(-1, -1, 0));
  ASSERT_TRUE(copy.get_property_handle(flag, Name::Flag));
  EXPECT_EQ(copy.property(flag, VH(4)), 11u);
  // The command changes a copy, so the selected source keeps its points.
  EXPECT_EQ(source->mesh()->point(VH(4)), Ge3D(1, 1, 0));
}

// The grid reaches 2: a factor of half the program's coordinate bound takes it exactly
// to the bound, any more beyond it, where nothing draws, saves or opens again; a mesh
// without vertices scales by anything.
TEST(FacetoolsCommands, ScalingBeyondTheCoordinateBoundMakesNoCopyAndSaysSo)
{
  const double bound = Orvanta::mtk::largestCoordinate;
  struct Case
  {
    double factor;
    bool scaled;
  };
  // Vertex 8 at (2, 2, 0) times bound / 2 lands exactly on the bound; a factor of bound doubles
  // past it, and infinity and NaN never give a finite result within it.
  for (const Case& c : {Case{bound / 2, true}, Case{-bound / 2, true}, Case{bound, false}, Case{-bound, false},
                        Case{std::numeric_limits<double>::max(), false},
                        Case{std::numeric_limits<double>::infinity(), false},
                        Case{std::numeric_limits<double>::quiet_NaN(), false}}) {
    // Prints the failing factor, NaN included, with any failed expectation.
    SCOPED_TRACE(c.factor);
    FakeHost host;
    host.select(gridObject(), "grid.obj");
    host.select(new Facetry(), "empty");
    const QString said = facetools::scaleMeshes(host, c.factor);
    if (c.scaled) {
      // An empty returned message means every selected mesh was scaled.
      EXPECT_EQ(said, QString());
      ASSERT_EQ(host.appended.size(), 2u);
      EXPECT_EQ(appendedMesh(host, 0)->mesh()->point(VH(8)), Ge3D(2, 2, 0) * c.factor);
      continue;
    }
    // The empty mesh has no coordinate to take beyond the bound.
    ASSERT_EQ(host.appended.size(), 1u);
    // Only the refused grid is left out; the empty mesh is still copied, under a name built with
    // QString::number.
    EXPECT_EQ(host.appendedNames.front(), "empty, scaled by " + QString::number(c.factor));
    EXPECT_TRUE(said.startsWith("Scaling \"grid.obj\" by ")) << said.toStdString();
    EXPECT_TRUE(said.endsWith(" in magnitude, which cannot be drawn, saved or opened again: no scaled copy was made."))
      << said.toStdString();
  }
}

TEST(FacetoolsCommands, OtherObjectsAreSkipped)
{
  FakeHost host;
  host.select(new Polystrand(), "lines");
  // A Facetry without a mesh must be passed over like a non-mesh object, not dereferenced.
  host.select(new Facetry(nullptr), "no mesh");
  facetools::subdivideMeshEdges(host);
  facetools::resetColor(host);
  facetools::deleteColor(host);
  EXPECT_TRUE(host.appended.empty());
}

struct JoinCase
{
  // Becomes the test-name suffix through the lambda below, so it must be a valid GoogleTest name.
  const char* name;
  int meshes;
  int lineSets;
  bool joins;
};

class JoinMeshes : public ::testing::TestWithParam<JoinCase>
{
};

TEST_P(JoinMeshes, NeedsTwoMeshes)
{
  FakeHost host;
  for (int i = 0; i < GetParam().meshes; ++i)
    host.select(gridObject(), "grid");
  for (int i = 0; i < GetParam().lineSets; ++i)
    host.select(new Polystrand(), "lines");
  facetools::joinMeshes(host);
  if (!GetParam().joins) {
    EXPECT_TRUE(host.appended.empty());
    return;
  }
  ASSERT_EQ(host.appendedNames, QStringList({"Joined meshes"}));
  // Identical grids joined together still count 9 vertices each, so the join does not weld
  // coincident vertices.
  EXPECT_EQ(appendedMesh(host, 0)->mesh()->n_vertices(), 9u * GetParam().meshes);
  EXPECT_EQ(appendedMesh(host, 0)->mesh()->n_faces(), 4u * GetParam().meshes);
}

INSTANTIATE_TEST_SUITE_P(Table, JoinMeshes,
                         ::testing::Values(JoinCase{"OneMesh", 1, 0, false}, JoinCase{"MeshAndLineSet", 1, 1, false},
                                           JoinCase{"TwoMeshes", 2, 0, true}, JoinCase{"ThreeMeshesAndLines", 3, 1, true}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

TEST(FacetoolsCommands, DeleteColorRemovesColoursAndStoresTheDefaultMeshColour)
{
  FakeHost host;
  Facetry* object = gridObject();
  GeMeshTemplate& mesh = *object->mesh();
  OpenMesh::FPropHandleT<unsigned> faceColor;
  mesh.add_property(faceColor, Name::Color);
  OpenMesh::VPropHandleT<double> oddlyTypedColor; // found by name whatever its type
  mesh.add_property(oddlyTypedColor, Name::Color);
  OpenMesh::VPropHandleT<unsigned char> colorIndex;
  mesh.add_property(colorIndex, Name::ColorIndex);
  OpenMesh::EPropHandleT<unsigned> edgeColor;
  mesh.add_property(edgeColor, Name::Color);
  host.select(object, "grid");

  facetools::deleteColor(host);
  // Face and vertex colours and the colour index are removed, but the edge property named Color is
  // kept.
  EXPECT_EQ(mesh._get_fprop(Name::Color), nullptr);
  EXPECT_EQ(mesh._get_vprop(Name::Color), nullptr);
  EXPECT_EQ(mesh._get_vprop(Name::ColorIndex), nullptr);
  EXPECT_NE(mesh._get_eprop(Name::Color), nullptr);
  OpenMesh::MPropHandleT<unsigned> meshColor;
  ASSERT_TRUE(mesh.get_property_handle(meshColor, Name::Color));
  // Besides removing per-element colours, the command stores a mesh-wide colour and the diffuse
  // colour the filled shape reports.
  EXPECT_EQ(mesh.property(meshColor), 8542796u);
  unsigned r = 0, g = 0, b = 0;
  ASSERT_TRUE(object->getDiffuseColor(Scenelet::FILLED, r, g, b));
  EXPECT_EQ(std::vector<unsigned>({r, g, b}), std::vector<unsigned>({67, 90, 130}));
}

TEST(FacetoolsCommands, DeleteColorOnAPlainMeshStillAddsTheMeshColour)
{
  NodePtr<Facetry> object = held(gridObject());
  // The overload taking the object itself adds the mesh colour even where no colour was there to
  // remove.
  facetools::deleteColor(*object);
  OpenMesh::MPropHandleT<unsigned> meshColor;
  ASSERT_TRUE(object->mesh()->get_property_handle(meshColor, Name::Color));
  EXPECT_EQ(object->mesh()->property(meshColor), facetools::defaultMeshColor);
}

TEST(Texture, BytesRunRowByRowAsRedGreenBlueAlpha)
{
  QImage image(2, 2, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 255, 0, 128));
  image.setPixel(0, 1, qRgba(0, 0, 255, 255));
  image.setPixel(1, 1, qRgba(1, 2, 3, 4));
  const Texture texture = textureFromImage(image);
  EXPECT_EQ(texture.width, 2);
  EXPECT_EQ(texture.height, 2);
  // Four bytes per pixel, top row first: pixel (1, 1) fills bytes 12 to 15; in the
  // non-premultiplied format, alpha 128 leaves green at 255.
  EXPECT_EQ(texture.pixels, (std::vector<unsigned char>{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 1, 2, 3, 4}));
  EXPECT_TRUE(textureFromImage(QImage()).pixels.empty());
}

TEST(Texture, AppliedImageIsKeptInTheMeshAndANullImageChangesNothing)
{
  FakeHost host;
  Facetry* object = gridObject();
  host.select(object, "grid");
  object->createSoShape();

  facetools::applyTexture(host, QImage());
  // A null image must not leave an empty Texture property behind.
  EXPECT_EQ(object->mesh()->_get_mprop(Name::Texture), nullptr);

  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 0, 255));
  facetools::applyTexture(host, image);
  OpenMesh::MPropHandleT<Texture> stored;
  ASSERT_TRUE(object->mesh()->get_property_handle(stored, Name::Texture));
  const Texture& texture = object->mesh()->property(stored);
  EXPECT_EQ(texture.width, 2);
  EXPECT_EQ(texture.height, 1);
  // An RGB32 image has no alpha channel, so the first pixel reads back fully opaque.
  EXPECT_EQ(std::vector<unsigned char>(texture.pixels.begin(), texture.pixels.begin() + 4),
            (std::vector<unsigned char>{255, 0, 0, 255}));
}

// --- point clouds recognised by name --------------------------------------------------

// A node whose Coin type is registered under the point-cloud name, as a point-cloud
// class with a Coin type of its own would be.
class RegisteredSwarm : public Scenelet
{
public:
  static SoType classType()
  {
    // The function-local static creates the type once, on the first call, and later calls reuse
    // it.
    static const SoType type =
      SoType::createType(Scenelet::getClassTypeId(), "Dotswarm", nullptr, 0);
    return type;
  }
  // Makes every instance report the point-cloud type name without being a point-cloud class.
  SoType getTypeId() const override { return classType(); }
};

// The C++ class name is checked with the real class, in the point-cloud tests.
TEST(SceneletKinds, PointCloudsAreRecognisedByTheirCoinTypeName)
{
  RegisteredSwarm::classType(); // as loading a point-cloud library with a Coin type would
  NodePtr<RegisteredSwarm> byCoinType = held(new RegisteredSwarm());
  // Recognition goes by the Coin type name alone; a mesh and a null node are both rejected below.
  EXPECT_TRUE(isDotswarm(byCoinType.get()));
  // The name alone says nothing of the layout: no points are read from it.
  EXPECT_EQ(pointCloudPoints(byCoinType.get()), nullptr);
  NodePtr<Facetry> mesh = held(new Facetry());
  EXPECT_FALSE(isDotswarm(mesh.get()));
  EXPECT_EQ(pointCloudPoints(mesh.get()), nullptr);
  EXPECT_FALSE(isDotswarm(nullptr));
  EXPECT_EQ(pointCloudPoints(nullptr), nullptr);
}

} // namespace
