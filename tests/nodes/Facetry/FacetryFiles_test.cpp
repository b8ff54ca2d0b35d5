/*
 * Tests how Facetry writes meshes to files and exports POV-Ray include files. Each fixture
 * switches the working directory to a fresh folder, so bare file names land there and filesHere
 * can list exactly what a call left behind. A test builds a Facetry from a helper mesh, calls
 * saveAs or exportGeometry2PovRay, and checks the files written, their bytes or text, and the
 * error text. The POV-Ray tests call createSoShape before changing styles, materials or bindings,
 * because those calls act on the shape it builds. Parameterised suites cover file naming,
 * coordinates no reader could take back, points that STL would join, and values POV-Ray cannot
 * read.
 */
#include "FacetryTestSupport.h"

#include "mtk/PackedColor.h"
#include "mtk/PreciseTextReader.h"
#include "mtk/PropertyNames.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

namespace N = Orvanta::mtk::PropertyName;

namespace {

// Runs in a fresh folder as the working directory, for names without a folder.
struct InTempDir : ::testing::Test
{
  // dir is declared before previous, so it is built first. The constructor body then records
  // nothing new: previous already holds the old directory, and the body only switches into the
  // fresh folder.
  InTempDir() : previous(std::filesystem::current_path()) { std::filesystem::current_path(dir.folder()); }
  // A destructor body runs before the members are destroyed, so the old working directory is
  // restored before dir goes away.
  ~InTempDir() override { std::filesystem::current_path(previous); }
  // Returns the bare names in the folder, top level only, sorted. directory_iterator gives no
  // fixed order, and the sort is what lets tests compare against literal vectors.
  std::vector<std::string> filesHere() const
  {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.folder()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  TempFolder dir{"facetry"};
  std::filesystem::path previous;
};

using FacetrySave = InTempDir;

// The two lists run in parallel: entry i of filters is the label for entry i of formats. A
// reordering in either one fails this test.
TEST_F(FacetrySave, FormatsOffered)
{
  FacetryPtr object = hold(new Facetry);
  std::vector<std::string> filters;
  std::vector<Scenelet::saveFormatT> formats;
  object->getSaveFormats(filters, formats);
  EXPECT_EQ(filters, (std::vector<std::string>{"Wavefront OBJ (*.obj)", "Object file format (*.off)", "STL-format (*.stl)",
                                               "OpenMesh format (*.om)"}));
  EXPECT_EQ(formats, (std::vector<Scenelet::saveFormatT>{Scenelet::OBJ_FORMAT, Scenelet::OFF_FORMAT,
                                                         Scenelet::STL_FORMAT, Scenelet::OM_FORMAT}));
}

struct NamingCase
{
  // The name handed to saveAs.
  const char* given;
  Scenelet::saveFormatT format;
  // The names the folder should hold afterwards, sorted as filesHere returns them; an empty list
  // means nothing may be written.
  std::vector<std::string> written;
  const char* textStart; // what the file begins with; the extension decides the writer
};

class FacetrySaveNaming : public InTempDir, public ::testing::WithParamInterface<NamingCase>
{
};

TEST_P(FacetrySaveNaming, WritesUnderTheExpectedName)
{
  // Every case expects saveAs to return true with an empty error, including the case that writes
  // no file.
  const NamingCase& c = GetParam();
  FacetryPtr object = hold(new Facetry(makeQuadAndTriangle()));
  std::string error;
  EXPECT_TRUE(object->saveAs(c.given, c.format, error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(filesHere(), c.written);
  // Contents are checked only when a file is expected, since an empty list has no first name.
  if (!c.written.empty())
  {
    // rfind with position 0 can only match at the start, so comparing the result with 0 is a
    // starts-with test.
    EXPECT_EQ(contents(dir.path(c.written[0])).rfind(c.textStart, 0), 0u) << contents(dir.path(c.written[0]));
  }
}

// A name without an extension, or any name with DEFAULT_FORMAT, gets ".obj" added, which turns
// "mesh.om" into "mesh.om.obj". A name with an extension and an explicit format is written by the
// writer that extension picks, so "a.off" saved as OBJ_FORMAT holds OFF text. "# 5 vertices" is
// the OBJ header the quad-and-triangle helper mesh produces.
INSTANTIATE_TEST_SUITE_P(
  Cases, FacetrySaveNaming,
  ::testing::Values(NamingCase{"mesh", Scenelet::DEFAULT_FORMAT, {"mesh.obj"}, "# 5 vertices"},
                    NamingCase{"mesh.om", Scenelet::DEFAULT_FORMAT, {"mesh.om.obj"}, "# 5 vertices"},
                    NamingCase{"", Scenelet::OM_FORMAT, {}, ""},
                    NamingCase{"", Scenelet::DEFAULT_FORMAT, {".obj"}, "# 5 vertices"},
                    NamingCase{"a.off", Scenelet::OBJ_FORMAT, {"a.off"}, "OFF"},
                    NamingCase{"b.stl", Scenelet::STL_FORMAT, {"b.stl"}, "solid"},
                    NamingCase{"c.om", Scenelet::OM_FORMAT, {"c.om"}, "OM"}));

TEST_F(FacetrySave, FailureAppendsToTheErrorText)
{
  FacetryPtr object = hold(new Facetry(makeQuadAndTriangle()));
  // The error starts non-empty to show that saveAs appends its message instead of replacing it.
  std::string error = "earlier. ";
  // Both streams are captured so that anything the writers print stays out of the test output.
  StreamCapture err(std::cerr);
  StreamCapture out(std::cout);
  EXPECT_FALSE(object->saveAs("missing/folder/x.obj", Scenelet::OBJ_FORMAT, error));
  EXPECT_EQ(error, "earlier. Error saving to missing/folder/x.obj\n"
                   "cannot create a file in missing/folder: No such file or directory");
}

// A mesh with a coordinate that is not finite or lies beyond the readers' bound could not
// be read back in any format: saving refuses it, writes nothing and keeps an earlier file.
struct UnwritableCase
{
  // The file name; its extension, not format, decides which writer runs.
  const char* file;
  Scenelet::saveFormatT format;
  // The value put into the x coordinate of vertex 1.
  double x;
  const char* reason;
};

class FacetrySaveUnwritable : public InTempDir, public ::testing::WithParamInterface<UnwritableCase>
{
};

TEST_P(FacetrySaveUnwritable, FailsWithTheValueAndKeepsTheEarlierFile)
{
  const UnwritableCase& c = GetParam();
  // A valid save is done first so the test can later prove that a refused save leaves those exact
  // bytes in place.
  FacetryPtr good = hold(new Facetry(makeQuadAndTriangle()));
  std::string error;
  ASSERT_TRUE(good->saveAs(c.file, c.format, error)) << error;
  std::ifstream in(c.file, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  GeMeshTemplate* mesh = makeQuadAndTriangle();
  // Only vertex 1's x is changed, which is why every reason reads "vertex 1 is (x, 0, 0)".
  mesh->point(GeMeshTemplate::VertexHandle(1)).x = c.x;
  FacetryPtr bad = hold(new Facetry(mesh));
  error.clear();
  EXPECT_FALSE(bad->saveAs(c.file, c.format, error));
  EXPECT_EQ(error, std::string("Error saving to ") + c.file + "\n" + c.reason);
  std::ifstream again(c.file, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), before);
  // Exactly one name must remain, which shows the refused save created no side file.
  EXPECT_EQ(filesHere(), std::vector<std::string>{c.file}); // no temporary file is left

  // With the earlier file gone, a second refused save must also leave the folder empty.
  std::filesystem::remove(c.file);
  EXPECT_FALSE(bad->saveAs(c.file, c.format, error));
  EXPECT_TRUE(filesHere().empty());
}

// A NaN with its sign bit set prints as "-nan". A value beyond 1e12 in magnitude is refused even
// in text formats. 1e39 is also past the float range STL stores, yet the message cites the 1e12
// bound. The ".ply" cases go through the PLY writer even though OBJ_FORMAT is passed.
INSTANTIATE_TEST_SUITE_P(
  Formats, FacetrySaveUnwritable,
  ::testing::Values(UnwritableCase{"nan.obj", Scenelet::OBJ_FORMAT, std::nan(""), "vertex 1 is (nan, 0, 0)"},
                    UnwritableCase{"inf.off", Scenelet::OFF_FORMAT, INFINITY, "vertex 1 is (inf, 0, 0)"},
                    UnwritableCase{"nan.stl", Scenelet::STL_FORMAT, -std::nan(""), "vertex 1 is (-nan, 0, 0)"},
                    UnwritableCase{"nan.stlb", Scenelet::STL_FORMAT, std::nan(""), "vertex 1 is (nan, 0, 0)"},
                    UnwritableCase{"nan.om", Scenelet::OM_FORMAT, std::nan(""), "vertex 1 is (nan, 0, 0)"},
                    UnwritableCase{"inf.ply", Scenelet::OBJ_FORMAT, -INFINITY, "vertex 1 is (-inf, 0, 0)"},
                    UnwritableCase{"far.obj", Scenelet::OBJ_FORMAT, 2e12, "vertex 1 is (2e+12, 0, 0), beyond 1e12 in magnitude"},
                    UnwritableCase{"far.off", Scenelet::OFF_FORMAT, -2e12, "vertex 1 is (-2e+12, 0, 0), beyond 1e12 in magnitude"},
                    UnwritableCase{"far.stlb", Scenelet::STL_FORMAT, 2e12, "vertex 1 is (2e+12, 0, 0), beyond 1e12 in magnitude"},
                    UnwritableCase{"far.om", Scenelet::OM_FORMAT, 2e12, "vertex 1 is (2e+12, 0, 0), beyond 1e12 in magnitude"},
                    UnwritableCase{"far.ply", Scenelet::OBJ_FORMAT, 2e12, "vertex 1 is (2e+12, 0, 0), beyond 1e12 in magnitude"},
                    UnwritableCase{"big.stl", Scenelet::STL_FORMAT, 1e39, "vertex 1 is (1e+39, 0, 0), beyond 1e12 in magnitude"}));

TEST_F(FacetrySave, OmFileCarriesTheStoredPropertyDescription)
{
  FacetryPtr object = hold(new Facetry(makeQuadAndTriangle()));
  std::string error;
  ASSERT_TRUE(object->saveAs("m.om", Scenelet::OM_FORMAT, error));
  GeMeshTemplate read;
  // Both properties are seeded with 77 before reading, so the zeros checked afterwards must come
  // from the file and not from default values.
  OpenMesh::MPropHandleT<Orvanta::mtk::StoredPropValue> mask;
  read.add_property(mask, N::StoredProp);
  read.property(mask) = 77;
  OpenMesh::MPropHandleT<Orvanta::mtk::NrNamesValue> nrNames;
  read.add_property(nrNames, N::NrNames);
  read.property(nrNames) = 77;
  // read_mesh fills properties already registered under the names the file carries, which is why
  // they are added before the read.
  ASSERT_TRUE(OpenMesh::IO::read_mesh(read, "m.om"));
  EXPECT_EQ(read.property(mask), 0u);
  EXPECT_EQ(read.property(nrNames), 0u);
  EXPECT_EQ(read.n_faces(), 2u);
}

// STL holds triangles of float corners, and a reader makes corners at one place one
// vertex: a mesh STL cannot hold so that it opens again with its faces is refused with
// the reason, and the earlier file stays; every mesh a save accepts opens with its faces.
struct StlCase
{
  // Also the name of the test instance.
  const char* name;
  std::vector<Ge3D> points;
  // Each inner vector lists the vertex indices of one face; the faces may have more than three
  // corners.
  std::vector<std::vector<int>> faces;
  const char* reason; // "" when saved
};

class FacetrySaveStl : public InTempDir, public ::testing::WithParamInterface<StlCase>
{
};

TEST_P(FacetrySaveStl, RefusesWhatWouldNotOpenWithItsFaces)
{
  const StlCase& c = GetParam();
  // Each case runs once through text STL (".stl") and once through binary STL (".stlb").
  for (const char* file : {"m.stl", "m.stlb"})
  {
    SCOPED_TRACE(file);
    // A placeholder file is written first so that a refusal can be shown to keep it untouched.
    std::ofstream(file) << "earlier";
    FacetryPtr object = hold(new Facetry(makeMesh(c.points, c.faces)));
    std::string error;
    const bool saved = object->saveAs(file, Scenelet::STL_FORMAT, error);
    // A non-empty reason marks a case that must be refused.
    if (*c.reason)
    {
      EXPECT_FALSE(saved);
      EXPECT_EQ(error, std::string("Error saving to ") + file + "\n" + c.reason);
      EXPECT_EQ(contents(file), "earlier");
      continue;
    }
    ASSERT_TRUE(saved) << error;
    GeMeshTemplate back;
    OpenMesh::IO::Options options;
    Orvanta::mtk::PreciseTextReader reader;
    ASSERT_TRUE(reader.read(file, back, options)) << reader.error();
    // An accepted save must read back without any reader warning.
    EXPECT_TRUE(reader.warnings().empty());
    std::size_t triangles = 0, onFaces = 0;
    // A face with k corners becomes k minus 2 triangles. The "Quads" case has two quads, so it
    // expects 4 triangles.
    for (auto f : object->mesh()->faces())
      triangles += object->mesh()->valence(f) - 2;
    // Vertices on no face are not written to STL, so only vertices on faces are counted. In
    // "IsolatedVertexAtAFacesPlace" that makes 3, not 4.
    for (auto v : object->mesh()->vertices())
      onFaces += !object->mesh()->is_isolated(v);
    EXPECT_EQ(back.n_faces(), triangles);
    EXPECT_EQ(back.n_vertices(), onFaces);
  }
}

// Four corners used with no faces, for the case that has nothing STL could store.
const std::vector<Ge3D> unitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// A 4 x 4 grid of 1e-3 spacing at 9e11, inside the readers' bound: one point in floats.
std::vector<Ge3D> farGrid()
{
  // 5 by 5 corners for the 4 by 4 cells; corner (i, j) has index 5 * j + i.
  std::vector<Ge3D> points;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i)
      points.emplace_back(9e11 + i * 1e-3, 9e11 + j * 1e-3, 0);
  return points;
}

std::vector<std::vector<int>> gridQuads()
{
  // Cell (i, j) runs corner, right neighbour, the one above that, then the one above the corner.
  // Cell (0, 0) is {0, 1, 6, 5}.
  std::vector<std::vector<int>> quads;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      quads.push_back({5 * j + i, 5 * j + i + 1, 5 * j + i + 6, 5 * j + i + 5});
  return quads;
}

// Vertex 4 repeats vertex 1 exactly; 1 + 1e-12 rounds to the float 1; -0.0 and 0 are equal as
// floats; the far grid rounds every corner to one float point. The error names the lowest pair
// found. The last lambda names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
  Meshes, FacetrySaveStl,
  ::testing::Values(
    StlCase{"NoFace", unitSquare, {}, "the mesh has no face, and STL holds faces only"},
    StlCase{"TwoVerticesAtOnePlace", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 1, 2}, {4, 3, 2}},
            "vertices 1 and 4 are one point in STL's float coordinates, where a reader would join them"},
    StlCase{"OnePlaceInFloats", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1 + 1e-12, 0, 0}}, {{0, 1, 2}, {4, 3, 2}},
            "vertices 1 and 4 are one point in STL's float coordinates, where a reader would join them"},
    StlCase{"SignedZeros", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-0.0, 0, 0}, {0, -1, 0}}, {{0, 1, 2}, {3, 4, 1}},
            "vertices 0 and 3 are one point in STL's float coordinates, where a reader would join them"},
    StlCase{"FarGrid", farGrid(), gridQuads(),
            "vertices 0 and 1 are one point in STL's float coordinates, where a reader would join them"},
    StlCase{"Quads", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}}, {{0, 1, 2, 3}, {1, 4, 5, 2}}, ""},
    // A vertex on no face is not written: the faces all come back.
    StlCase{"IsolatedVertexAtAFacesPlace", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 1, 2}}, ""}),
  [](const ::testing::TestParamInfo<StlCase>& info) { return std::string(info.param.name); });

// A double halfway between two floats rounds to the even one, but its 17 digits in STL
// text lie beyond the halfway point and read as the other: beside a vertex at that
// other float, text STL would join the two; binary STL keeps them apart.
TEST_F(FacetrySave, StlTextIsJudgedByTheFloatsItsDigitsReadAs)
{
  // halfway is exactly midway between the float 1 and next, the float just above it. Rounding ties
  // to even sends it down to 1, as the assert checks.
  const double halfway = 1 + std::ldexp(1.0, -24), next = 1 + std::ldexp(1.0, -23);
  ASSERT_EQ(float(halfway), 1.0f);
  // Vertex 0 is halfway and vertex 3 is next. In text STL the digits of vertex 0 read back as
  // next, so the two would join. In binary STL vertex 0 is stored as 1, so all 4 vertices and both
  // faces come back.
  GeMeshTemplate* mesh = makeMesh({{halfway, 0, 0}, {next, 1, 0}, {0, 1, 0}, {next, 0, 0}}, {{0, 1, 2}, {0, 3, 1}});
  FacetryPtr object = hold(new Facetry(mesh));
  std::string error;
  EXPECT_FALSE(object->saveAs("m.stl", Scenelet::STL_FORMAT, error));
  EXPECT_EQ(error, "Error saving to m.stl\nvertices 0 and 3 are one point in STL's float coordinates, where a reader "
                   "would join them");
  error.clear();
  ASSERT_TRUE(object->saveAs("m.stlb", Scenelet::STL_FORMAT, error)) << error;
  GeMeshTemplate back;
  OpenMesh::IO::Options options;
  Orvanta::mtk::PreciseTextReader reader;
  ASSERT_TRUE(reader.read("m.stlb", back, options)) << reader.error();
  EXPECT_EQ(back.n_vertices(), 4u);
  EXPECT_EQ(back.n_faces(), 2u);
}

// OpenMesh's PLY writer rounds every coordinate to float: a save whose options ask for
// more than the own writer keeps is refused.
TEST_F(FacetrySave, PlyOfMoreThanTheOwnWriterKeepsIsRefused)
{
  FacetryPtr object = hold(new Facetry(makeQuadAndTriangle()));
  // Normals are computed so that the face-normal option below asks for data the mesh actually
  // holds.
  object->mesh()->update_normals();
  object->IOoptions() = OpenMesh::IO::Options(OpenMesh::IO::Options::FaceNormal);
  std::string error;
  // The ".ply" extension sends this save to the PLY writer whatever format is passed.
  EXPECT_FALSE(object->saveAs("m.ply", Scenelet::OBJ_FORMAT, error));
  EXPECT_EQ(error, "Error saving to m.ply\nPLY keeps every digit with vertex normals, colours and texture coordinates "
                   "only, and the mesh's save options ask for more");
  // The refusal comes before any file is created.
  EXPECT_TRUE(filesHere().empty());
}

TEST_F(FacetrySave, TextFormatsKeepDoublePrecision)
{
  // 1/3 and 1e-9 have no short exact decimal form. They need 17 significant digits,
  // "0.33333333333333331" and "1.0000000000000001e-09", to read back as the same doubles.
  FacetryPtr object = hold(new Facetry(makeMesh({{1.0 / 3.0, 1e-9, 12345.678901234567}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})));
  std::string error;
  for (const char* name : {"p.obj", "p.off", "p.stl", "p.ply"})
  {
    // The ".ply" save here has no save options, so it is not refused as in the test above.
    ASSERT_TRUE(object->saveAs(name, Scenelet::OBJ_FORMAT, error));
    const std::string text = contents(name);
    EXPECT_NE(text.find("0.33333333333333331"), std::string::npos) << name << "\n" << text;
    EXPECT_NE(text.find("12345.678901234567"), std::string::npos) << name << "\n" << text;
    EXPECT_NE(text.find("1.0000000000000001e-09"), std::string::npos) << name << "\n" << text;
  }
}

TEST_F(FacetrySave, BinaryStlHoldsEveryFaceAsTriangles)
{
  // The quad becomes two triangles; the count in the header matches the records.
  FacetryPtr object = hold(new Facetry(makeQuadAndTriangle()));
  std::string error;
  ASSERT_TRUE(object->saveAs("m.stlb", Scenelet::STL_FORMAT, error));
  const std::string bytes = contents("m.stlb");
  // Binary STL has an 80-byte header, a 4-byte triangle count, then 50 bytes per triangle: 84 + 3
  // * 50 = 234 for the quad's two triangles plus the triangle.
  ASSERT_EQ(bytes.size(), 84u + 3u * 50u);
  // The count is stored little-endian, so 3 is the bytes 03 00 00 00.
  EXPECT_EQ(bytes.substr(80, 4), std::string("\x03\0\0\0", 4));
  GeMeshTemplate read;
  ASSERT_TRUE(OpenMesh::IO::read_mesh(read, "m.stlb"));
  EXPECT_EQ(read.n_faces(), 3u);
}

// --- POV-Ray ---------------------------------------------------------------------------

using FacetryPovRay = InTempDir;

FacetryPtr oneTriangle()
{
  FacetryPtr object = hold(new Facetry(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})));
  // createSoShape sets up the draw styles, materials and bindings that the export reads.
  object->createSoShape();
  return object;
}

// The common start of the filled include for oneTriangle: its three corners, and the normal
// (0,0,1) at each corner, since the triangle lies in the xy plane.
const char* const triangleHead = "mesh2 {\n"
                                 "vertex_vectors {\n3,\n<0,0,0>,\n<1,0,0>,\n<0,1,0>\n}\n"
                                 "normal_vectors {\n3,\n<0,0,1>,\n<0,0,1>,\n<0,0,1>\n}\n";

TEST_F(FacetryPovRay, OverallBindingEndsWithOneTexture)
{
  FacetryPtr object = oneTriangle();
  std::vector<std::string> files;
  object->exportGeometry2PovRay("t_", files);
  // files receives only the includes that were actually written.
  EXPECT_EQ(files, std::vector<std::string>{"t_filled.inc"}); // only FILLED is visible at first
  EXPECT_EQ(contents("t_filled.inc"), std::string(triangleHead) +
                                          "face_indices {\n1,\n<0,1,2>\n}\n"
                                          "texture { pigment { color rgb <0.298039,0.352941,0.509804> }\n"
                                          "finish { ambient 0.1 diffuse 1 } }\n"
                                          "}\n");
}

TEST_F(FacetryPovRay, VertexFormBecomesUvVectors)
{
  FacetryPtr object = oneTriangle();
  GeMeshTemplate& mesh = *object->mesh();
  OpenMesh::VPropHandleT<Orvanta::mtk::FormValue> form;
  mesh.add_property(form, N::Form);
  for (auto v : mesh.vertices())
    mesh.property(form, v) = Orvanta::mtk::FormValue(0.5 * v.idx(), 2.0);
  std::vector<std::string> files;
  object->exportGeometry2PovRay("uv_", files);
  const std::string text = contents("uv_filled.inc");
  EXPECT_NE(text.find("<0,0,1>\n}\nuv_vectors {\n3,\n<xf(0),yf(2)>,\n<xf(0.5),yf(2)>,\n<xf(1),yf(2)>\n}\nface_indices {"),
            std::string::npos)
    << text;
}

TEST_F(FacetryPovRay, PerFaceBindingListsOneTexturePerFace)
{
  FacetryPtr object = oneTriangle();
  GeMeshTemplate& mesh = *object->mesh();
  OpenMesh::FPropHandleT<unsigned int> color;
  mesh.add_property(color, N::Color);
  // Only the one face gets a colour; updateSoAppearance then switches the FILLED binding to one
  // material per face.
  mesh.property(color, mesh.face_handle(0)) = Orvanta::mtk::packColor(255, 0, 0);
  object->updateSoAppearance(Scenelet::FACE_COLOR);
  std::vector<std::string> files;
  object->exportGeometry2PovRay("f_", files);
  // Per-face binding writes a texture_list, and each face line ends with the index of its texture,
  // here 0.
  EXPECT_EQ(contents("f_filled.inc"), std::string(triangleHead) +
                                          "texture_list {\n1,\n"
                                          "texture { pigment { color rgb <1,0,0> }\n"
                                          "finish { ambient 0.1 diffuse 1 } }\n"
                                          "\n}\n"
                                          "face_indices {\n1,\n<0,1,2>, 0\n}\n"
                                          "}\n");
}

TEST_F(FacetryPovRay, PerVertexBindingListsOneTexturePerVertex)
{
  FacetryPtr object = oneTriangle();
  GeMeshTemplate& mesh = *object->mesh();
  OpenMesh::VPropHandleT<unsigned int> color;
  mesh.add_property(color, N::Color);
  mesh.property(color, mesh.vertex_handle(0)) = Orvanta::mtk::packColor(255, 0, 0);
  mesh.property(color, mesh.vertex_handle(1)) = Orvanta::mtk::packColor(0, 255, 0);
  mesh.property(color, mesh.vertex_handle(2)) = Orvanta::mtk::packColor(0, 0, 255);
  object->updateSoAppearance(Scenelet::VERTEX_COLOR);
  std::vector<std::string> files;
  object->exportGeometry2PovRay("v_", files);
  // Per-vertex binding writes one texture per vertex, and the face line ends with one texture
  // index per corner, 0,1,2.
  EXPECT_EQ(contents("v_filled.inc"), std::string(triangleHead) +
                                          "texture_list {\n3,\n"
                                          "texture { pigment { color rgb <1,0,0> }\n"
                                          "finish { ambient 0.1 diffuse 1 } },\n"
                                          "texture { pigment { color rgb <0,1,0> }\n"
                                          "finish { ambient 0.1 diffuse 1 } },\n"
                                          "texture { pigment { color rgb <0,0,1> }\n"
                                          "finish { ambient 0.1 diffuse 1 } }\n"
                                          "\n}\n"
                                          "face_indices {\n1,\n<0,1,2>, 0,1,2\n}\n"
                                          "}\n");
}

TEST_F(FacetryPovRay, BindingWithTooFewColoursUsesTheLastOne)
{
  FacetryPtr object = oneTriangle();
  // The binding asks for one colour per vertex, but the material is left holding only blue.
  object->getMaterialBinding(Scenelet::FILLED)->value = SoMaterialBinding::PER_VERTEX_INDEXED;
  object->getMaterial(Scenelet::FILLED)->diffuseColor.setValue(0, 0, 1);
  std::vector<std::string> files;
  object->exportGeometry2PovRay("s_", files);
  const std::string text = contents("s_filled.inc");
  // The first two of the three textures already reuse blue, which shows the missing colours repeat
  // the last one given.
  EXPECT_NE(text.find("3,\ntexture { pigment { color rgb <0,0,1> }\nfinish { ambient 0.1 diffuse 1 } },\n"
                      "texture { pigment { color rgb <0,0,1> }\nfinish { ambient 0.1 diffuse 1 } },\n"),
            std::string::npos)
    << text;
}

TEST_F(FacetryPovRay, QuadMeshGetsLinesAndPointsButNoFilledInclude)
{
  // A quad is not a triangle, so no filled include is written even though FILLED is still shown.
  FacetryPtr object = hold(new Facetry(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}})));
  object->createSoShape();
  object->showStyle(Scenelet::LINES);
  object->showStyle(Scenelet::POINTS);
  std::vector<std::string> files;
  object->exportGeometry2PovRay("q_", files);
  EXPECT_EQ(files, (std::vector<std::string>{"q_lines.inc", "q_points.inc"}));
  EXPECT_EQ(filesHere(), (std::vector<std::string>{"q_lines.inc", "q_points.inc"}));
  // One cylinder of radius r per edge, four for the quad, followed by the lines material's colour.
  EXPECT_EQ(contents("q_lines.inc"), "union {\n"
                                     "#declare r=0.01;\n"
                                     "cylinder{<1,0,0>,<0,0,0>,r}\n"
                                     "cylinder{<1,1,0>,<1,0,0>,r}\n"
                                     "cylinder{<0,1,0>,<1,1,0>,r}\n"
                                     "cylinder{<0,0,0>,<0,1,0>,r}\n"
                                     "texture { pigment { color rgb <0,0,0> }\n"
                                     "finish { ambient 0.1 diffuse 1 } }\n"
                                     "}\n");
  // One sphere of radius r per vertex.
  EXPECT_EQ(contents("q_points.inc"), "union {\n"
                                      "#declare r=0.01;\n"
                                      "sphere{<0,0,0>,r\n}\n"
                                      "sphere{<1,0,0>,r\n}\n"
                                      "sphere{<1,1,0>,r\n}\n"
                                      "sphere{<0,1,0>,r\n}\n"
                                      "texture { pigment { color rgb <0,0,0> }\n"
                                      "finish { ambient 0.1 diffuse 1 } }\n"
                                      "}\n");
}

TEST_F(FacetryPovRay, AMeshWithoutFacesGetsNoFilledInclude)
{
  // Two vertices and no face, with FILLED shown: the export writes and lists nothing, and no error
  // is expected.
  FacetryPtr object = hold(new Facetry(makeMesh({{0, 0, 0}, {1, 0, 0}}, {})));
  object->createSoShape();
  ASSERT_TRUE(object->styleIsVisible(Scenelet::FILLED));
  std::vector<std::string> files;
  object->exportGeometry2PovRay("e_", files);
  EXPECT_TRUE(files.empty());
  EXPECT_TRUE(filesHere().empty());
}

TEST_F(FacetryPovRay, EdgesPovRayReadsAsAPointGetNoCylinder)
{
  // Vertices 1 and 2 differ only beyond the six digits written; 3 and 4 coincide;
  // 5 and 6 differ in the sign of zero; 7 and 8 lie 1e-11 apart, under POV-Ray's limit.
  FacetryPtr object = hold(new Facetry(makeMesh({{0, 0, 0},
                                                 {1, 0, 0},
                                                 {1.0000001, 0, 0},
                                                 {0, 2, 0},
                                                 {0, 2, 0},
                                                 {0, 3, 0},
                                                 {-0.0, 3, 0},
                                                 {0, 4, 0},
                                                 {1e-11, 4, 0}},
                                                {{0, 1, 2}, {0, 3, 4}, {0, 5, 6}, {0, 7, 8}})));
  // createSoShape computes normals, so it must run before the export as in the other tests.
  object->createSoShape();
  object->hideStyle(Scenelet::FILLED);
  object->showStyle(Scenelet::LINES);
  std::vector<std::string> files;
  object->exportGeometry2PovRay("d_", files);
  ASSERT_EQ(files, (std::vector<std::string>{"d_lines.inc"}));
  const std::string text = contents("d_lines.inc");
  // Each triangle keeps only its two edges to vertex 0; its third edge would join two points
  // POV-Ray takes as one, so it gets no cylinder.
  EXPECT_EQ(text, "union {\n"
                  "#declare r=0.01;\n"
                  "cylinder{<1,0,0>,<0,0,0>,r}\n"
                  "cylinder{<0,0,0>,<1,0,0>,r}\n"
                  "cylinder{<0,2,0>,<0,0,0>,r}\n"
                  "cylinder{<0,0,0>,<0,2,0>,r}\n"
                  "cylinder{<0,3,0>,<0,0,0>,r}\n"
                  "cylinder{<0,0,0>,<-0,3,0>,r}\n"
                  "cylinder{<0,4,0>,<0,0,0>,r}\n"
                  "cylinder{<0,0,0>,<1e-11,4,0>,r}\n"
                  "texture { pigment { color rgb <0,0,0> }\n"
                  "finish { ambient 0.1 diffuse 1 } }\n"
                  "}\n");
}

TEST_F(FacetryPovRay, NormalsThatAreNoNumberAreWrittenAsZero)
{
  // Sides of 1e200 overflow the cross product: the normals come out NaN, which
  // POV-Ray cannot read.
  FacetryPtr object = hold(new Facetry(makeMesh({{0, 0, 0}, {1e200, 0, 0}, {0, 1e200, 0}}, {{0, 1, 2}})));
  object->createSoShape();
  std::vector<std::string> files;
  object->exportGeometry2PovRay("n_", files);
  ASSERT_EQ(files, std::vector<std::string>{"n_filled.inc"});
  // The huge coordinates are written in exponent form, while the NaN normals are written as zero
  // vectors.
  EXPECT_EQ(contents("n_filled.inc"), "mesh2 {\n"
                                      "vertex_vectors {\n3,\n<0,0,0>,\n<1e+200,0,0>,\n<0,1e+200,0>\n}\n"
                                      "normal_vectors {\n3,\n<0,0,0>,\n<0,0,0>,\n<0,0,0>\n}\n"
                                      "face_indices {\n1,\n<0,1,2>\n}\n"
                                      "texture { pigment { color rgb <0.298039,0.352941,0.509804> }\n"
                                      "finish { ambient 0.1 diffuse 1 } }\n"
                                      "}\n");
}

TEST_F(FacetryPovRay, UnopenableFileIsReportedAndNotListed)
{
  FacetryPtr object = oneTriangle();
  std::vector<std::string> files;
  StreamCapture err(std::cerr);
  // The folder "missing" does not exist under the fresh working directory, so the include cannot
  // be created.
  object->exportGeometry2PovRay("missing/x_", files);
  // A failed include is reported on std::cerr and left out of files.
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(err.text(), "Facetry::exportGeometry2PovRay: ERROR -- Could not write missing/x_filled.inc: "
                        "cannot create a file in missing: No such file or directory\n");
}

// POV-Ray reads "nan" and "inf" as no number: an include that would hold one is not
// written, and the export says which value kept it back.
struct NonFiniteCase
{
  // The include expected to be refused, without the "n_" prefix.
  const char* include;
  Scenelet::drawStyleT style;
  // The expected reason. Its wording also chooses which value the test spoils.
  const char* value;
};

class FacetryPovRayNonFinite : public InTempDir, public ::testing::WithParamInterface<NonFiniteCase>
{
};

TEST_P(FacetryPovRayNonFinite, TheIncludeIsRefusedWithTheValue)
{
  const NonFiniteCase& c = GetParam();
  GeMeshTemplate* mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  // The form property is added in every case, but only the "form" case puts a value in it that is
  // not finite.
  OpenMesh::VPropHandleT<Orvanta::mtk::FormValue> form;
  mesh->add_property(form, N::Form);
  // "form" must be tested before "vertex", because the form reason also contains the word
  // "vertex".
  if (std::string(c.value).find("form") != std::string::npos)
    mesh->property(form, GeMeshTemplate::VertexHandle(2)) = Orvanta::mtk::FormValue(0.5, INFINITY);
  else if (std::string(c.value).find("vertex") != std::string::npos)
    mesh->point(GeMeshTemplate::VertexHandle(1)).y = std::nan("");
  FacetryPtr object = hold(new Facetry(mesh));
  object->createSoShape();
  object->hideStyle(Scenelet::FILLED);
  object->showStyle(c.style);
  // The colour is spoiled only after createSoShape, since the material exists from then on.
  if (std::string(c.value).find("colour") != std::string::npos)
    object->getMaterial(c.style)->diffuseColor.set1Value(1, SbColor(0, NAN, 0));

  std::vector<std::string> files;
  StreamCapture err(std::cerr);
  object->exportGeometry2PovRay("n_", files);
  // Neither listed nor written: nothing is kept of a refused include.
  EXPECT_TRUE(files.empty());
  EXPECT_TRUE(filesHere().empty());
  EXPECT_EQ(err.text(), std::string("Facetry::exportGeometry2PovRay: ERROR -- Could not write n_") + c.include + ": " +
                          c.value + "\n");
}

// Each style is tried with a broken vertex and a broken colour. Only the filled include has forms,
// so only it gets the form case.
INSTANTIATE_TEST_SUITE_P(
  Values, FacetryPovRayNonFinite,
  ::testing::Values(NonFiniteCase{"filled.inc", Scenelet::FILLED, "vertex 1 is (1, nan, 0)"},
                    NonFiniteCase{"filled.inc", Scenelet::FILLED, "the form of vertex 2 is (0.5, inf, 0)"},
                    NonFiniteCase{"filled.inc", Scenelet::FILLED, "diffuse colour 1 of the faces is (0, nan, 0)"},
                    NonFiniteCase{"lines.inc", Scenelet::LINES, "vertex 1 is (1, nan, 0)"},
                    NonFiniteCase{"lines.inc", Scenelet::LINES, "diffuse colour 1 of the lines is (0, nan, 0)"},
                    NonFiniteCase{"points.inc", Scenelet::POINTS, "vertex 1 is (1, nan, 0)"},
                    NonFiniteCase{"points.inc", Scenelet::POINTS, "diffuse colour 1 of the points is (0, nan, 0)"}));

} // namespace
