/*
 * Tests the GePolylineV<Ge3D> render object from end to end. It checks the style defaults set on
 * construction and the Coin graph it builds, with the closing point repeated and line sets split
 * in segment mode. It also checks the messages written to std::cerr for unknown styles and
 * appearances, OBJ saving, and the POV-Ray export, whose include files are numbered by a counter
 * that runs on across the whole process. Test order matters: the export test expects the first
 * numbers 0000 and 0001, so only tests that consume no number may run before it, and the test with
 * non-finite points stays last.
 */
#include "GePolylineV.h"

#include "CoinTestEnvironment.h"
#include "FindNode.h"
#include "HeldNode.h"
#include "TempFolder.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLineSet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using PolylineV = GePolylineV<Ge3D>;

// Makes the protected createShapeSubgraph callable, so tests can build a fresh shape after
// changing segmentMode.
class ExposedPolyline : public PolylineV {
public:
  using PolylineV::PolylineV;
  using PolylineV::createShapeSubgraph;
};

using Held = HeldNode<ExposedPolyline>;

// Copies the points into a polyline, closed or open as asked.
GePolyline3D makeLine(std::vector<Ge3D> points, bool closed) {
  return GePolyline3D(GePC<Ge3D>(points), closed);
}

// Takes the one reference the Held deleter later releases; without it the unref would destroy a
// node whose count never rose.
Held hold(const GePolyline3D& line) {
  ::testing::internal::CaptureStderr();  // an empty line logs while it sets defaults
  auto* object = new ExposedPolyline(line);
  ::testing::internal::GetCapturedStderr();
  object->ref();
  return Held(object);
}

// Three points, closed, shared read-only by the tests.
const GePolyline3D triangle = makeLine({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true);

// A fresh folder per test, so that written files never meet.
class GePolylineVFiles : public ::testing::Test {
protected:
  // A new member per test object, so each test gets its own folder that is removed afterwards.
  TempFolder folder{"toolframe_polyline"};
};

TEST(GePolylineV, CopiesPointsAndSetsStyleDefaults) {
  Held line = hold(triangle);
  ASSERT_EQ(line->size(), 3u);
  EXPECT_TRUE(line->closed);
  EXPECT_FALSE(line->segmentMode);
  unsigned r = 0, g = 0, b = 0;
  ASSERT_TRUE(line->getDiffuseColor(Scenelet::LINES, r, g, b));
  EXPECT_EQ(std::vector<unsigned>({r, g, b}), std::vector<unsigned>({90, 100, 150}));
  ASSERT_TRUE(line->getDiffuseColor(Scenelet::POINTS, r, g, b));
  EXPECT_EQ(std::vector<unsigned>({r, g, b}), std::vector<unsigned>({220, 220, 220}));
  EXPECT_EQ(line->getLineWidth(Scenelet::LINES), 2.0f);
  EXPECT_EQ(line->getPointSize(Scenelet::LINES), 2.0f);
  EXPECT_EQ(line->getPointSize(Scenelet::POINTS), 3.0f);
  EXPECT_EQ(line->getLinePattern(Scenelet::LINES), 0xffffu);
  EXPECT_EQ(line->getTransparency(Scenelet::LINES), 0.0f);
}

TEST(GePolylineV, ClosedTriangleRepeatsTheFirstPoint) {
  Held line = hold(triangle);
  // The graph built at construction holds one coordinate node and one line set.
  auto* coords = static_cast<SoCoordinate3*>(findFirst(line.get(), SoCoordinate3::getClassTypeId()));
  auto* lines = static_cast<SoLineSet*>(findFirst(line.get(), SoLineSet::getClassTypeId()));
  ASSERT_TRUE(coords && lines);
  // Closing adds the first point as a fourth coordinate, and the single strip counts all 4.
  ASSERT_EQ(coords->point.getNum(), 4);
  EXPECT_EQ(coords->point[3], SbVec3f(0, 0, 0));
  EXPECT_EQ(coords->point[2], SbVec3f(0, 1, 0));
  ASSERT_EQ(lines->numVertices.getNum(), 1);
  EXPECT_EQ(lines->numVertices[0], 4);
  // The drag handle edits the same coordinate node the graph draws.
  EXPECT_EQ(line->getDragVertexCoord3(), coords);
}

TEST(GePolylineV, SegmentModeSplitsEvenCountsOnly) {
  struct Case { unsigned points; std::vector<int> expected; };
  for (const Case& c : {Case{4, {2, 2}}, Case{3, {3}}}) {
    GePolyline3D source;
    for (unsigned i = 0; i < c.points; ++i)
      source.push_back(Ge3D(i, 0, 0));
    Held line = hold(source);
    // Set after construction, so only the shape built next by createShapeSubgraph reads it.
    line->segmentMode = true;
    SoSeparator* shape = line->createShapeSubgraph();
    // Held by a reference across the search and released after, so each case's subgraph is freed.
    shape->ref();
    auto* lines = static_cast<SoLineSet*>(findFirst(shape, SoLineSet::getClassTypeId()));
    std::vector<int> counts(lines->numVertices.getValues(0),
                            lines->numVertices.getValues(0) + lines->numVertices.getNum());
    // Four points split into two strips of 2; three, an odd count, stay one strip of 3.
    EXPECT_EQ(counts, c.expected) << c.points << " points";
    shape->unref();
  }
}

TEST(GePolylineV, EmptyPolylineHasNoShape) {
  Held line = hold(GePolyline3D());
  ::testing::internal::CaptureStderr();
  // With no points no graph is built, and the error goes to std::cerr.
  EXPECT_EQ(line->createShapeSubgraph(), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[libtovira/GePolylineV<C>::plot error] polyline of zero length\n\n");
}

TEST(GePolylineV, StylesAndAppearances) {
  Held line = hold(triangle);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(line->hasStyle(Scenelet::FILLED));
  EXPECT_TRUE(line->hasStyle(Scenelet::LINES));
  EXPECT_TRUE(line->hasStyle(Scenelet::POINTS));
  line->updateSoAppearance(Scenelet::DEFAULT_APPEARANCE);
  line->updateSoAppearance(Scenelet::MESH_COLOR);
  // Supported styles and appearances log nothing.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  ::testing::internal::CaptureStderr();
  // An unknown style value is refused with a warning. VERTEX_COLOR is rejected with its numeric
  // value, 2, in the message.
  EXPECT_FALSE(line->hasStyle(Scenelet::drawStyleT(5)));
  line->updateSoAppearance(Scenelet::VERTEX_COLOR);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[libtovira/GePolylineVV::hasStyle warning] Unknown drawstyle.\n"
            "[libtovira/GePolylineV<C>::updateSoAppearance warning] Unsupported appearance type 2\n\n");
}

TEST(GePolylineV, OffersObjOnly) {
  Held line = hold(triangle);
  std::vector<std::string> filters;
  std::vector<Scenelet::saveFormatT> formats;
  line->getSaveFormats(filters, formats);
  // OBJ is the only format offered, with one filter string per format.
  EXPECT_EQ(filters, std::vector<std::string>({"Wavefront OBJ (*.obj)"}));
  EXPECT_EQ(formats, std::vector<Scenelet::saveFormatT>({Scenelet::OBJ_FORMAT}));
}

TEST_F(GePolylineVFiles, ObjOfClosedTriangle) {
  Held line = hold(triangle);
  const std::string name = folder.path("t.obj");
  std::string error = "kept";
  ASSERT_TRUE(line->saveAs(name.c_str(), Scenelet::OBJ_FORMAT, error));
  // A successful save leaves the caller's error text untouched.
  EXPECT_EQ(error, "kept");
  std::string text = contents(name);
  const std::string header = "# obj file created by GePolylineV::saveAs (libtovira) on ";
  // The header line ends with the save time, so only its fixed prefix is compared and the whole
  // line is dropped.
  ASSERT_EQ(text.compare(0, header.size(), header), 0);
  text = text.substr(text.find('\n') + 1);
  // Coordinates have 14 decimals in exponent form; the closed line repeats index 1 at its end.
  EXPECT_EQ(text,
            "g Polyline\n\n# vertex coordinates\n\n"
            "v 0.00000000000000e+00 0.00000000000000e+00 0.00000000000000e+00\n"
            "v 1.00000000000000e+00 0.00000000000000e+00 0.00000000000000e+00\n"
            "v 0.00000000000000e+00 1.00000000000000e+00 0.00000000000000e+00\n"
            "\n# line definition\nl 1 2 3 1\n");
}

TEST_F(GePolylineVFiles, EmptyAndUnsupportedSaves) {
  Held empty = hold(GePolyline3D());
  std::string error;
  const std::string name = folder.path("e.obj");
  // An empty polyline reports success but writes no file.
  EXPECT_TRUE(empty->saveAs(name.c_str(), Scenelet::OBJ_FORMAT, error));
  EXPECT_FALSE(std::ifstream(name).good());

  Held line = hold(triangle);
  ::testing::internal::CaptureStderr();
  // OFF is refused with its numeric value in the log, and no file appears.
  EXPECT_FALSE(line->saveAs(name.c_str(), Scenelet::OFF_FORMAT, error));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[libtovira/GePolylineV<C>::saveAs error] Unsupported file format 2.\n");
  EXPECT_FALSE(std::ifstream(name).good());

  // A file that cannot be written says why, to the user and in the library log.
  error = "kept. ";
  const std::string missing = folder.path("missing/x.obj");
  const std::string cause = "cannot create a file in " + folder.path("missing") + ": No such file or directory";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(line->saveAs(missing.c_str(), Scenelet::OBJ_FORMAT, error));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[libtovira/GePolylineV<C>::saveAs error] Couldn't save " + missing + ": " + cause + "\n");
  // The error is appended to whatever text the caller passed in.
  EXPECT_EQ(error, "kept. Error saving to " + missing + "\n" + cause);
}

TEST_F(GePolylineVFiles, PovRayExportOfOpenAndClosedLines) {
  std::ostringstream includes, declarations;
  Held empty = hold(GePolyline3D());
  // An empty line returns 0, writes no include and uses up no number, since the next exports still
  // start at 0000.
  EXPECT_EQ(empty->writePovRayObject(includes, declarations, folder.path("s").c_str()), 0);
  EXPECT_EQ(includes.str(), "");

  Held open = hold(makeLine({{0, 0, 0}, {1, 0, 0}}, false));
  Held closed = hold(makeLine({{0, 0, 0}, {1, 0, 0}}, true));
  const std::string prefix = folder.path("s");
  // The return value is the number of points written.
  EXPECT_EQ(open->writePovRayObject(includes, declarations, prefix.c_str()), 2);
  EXPECT_EQ(closed->writePovRayObject(includes, declarations, prefix.c_str()), 2);

  // Numbers run on across objects; the first export of this program is 0000.
  // The includes name the files beside the scene, in a form POV-Ray here can open.
  EXPECT_EQ(includes.str(), "\t#include \"./s_0000_pl.inc\"\n"
                            "\t#include \"./s_0001_pl.inc\"\n");
  // The texture divides each 0..255 colour by 255: 90 gives 0.352941, 100 gives 0.392157, 150
  // gives 0.588235.
  EXPECT_EQ(declarations.str(),
            "\n#declare pl_0000_texture = texture { pigment { color rgb <0.352941 0.392157 "
            "0.588235> } finish { ambient 0.3 } }\n#declare pl_0000_halfwidth = 1;\n"
            "\n#declare pl_0001_texture = texture { pigment { color rgb <0.352941 0.392157 "
            "0.588235> } finish { ambient 0.3 } }\n#declare pl_0001_halfwidth = 1;\n");

  const std::string sphere0 = "sphere {\n\t<0, 0, 0>, pl_0000_halfwidth\n"
                              "\ttexture { pl_0000_texture }\n}\n\n";
  const std::string cylinder0 = "cylinder {\n\t<0, 0, 0>, \t<1, 0, 0>, \n\tpl_0000_halfwidth\n"
                                "\ttexture { pl_0000_texture }\n}\n\n";
  // The open two-point line holds one sphere and one cylinder.
  EXPECT_EQ(contents(prefix + "_0000_pl.inc"), sphere0 + cylinder0);
  const std::string closedText = contents(prefix + "_0001_pl.inc");
  EXPECT_NE(closedText.find("cylinder {\n\t<1, 0, 0>, \t<0, 0, 0>, \n"), std::string::npos);
  // The closed two-point line holds two spheres and two cylinders, there and back, each with 2
  // braces: 8 in all.
  EXPECT_EQ(std::count(closedText.begin(), closedText.end(), '{'), 8);
}

TEST_F(GePolylineVFiles, PovRayExportLeavesOutCylindersPovRayReadsAsAPoint) {
  // Points 0 and 1 differ in the sign of zero, 1 and 2 by less than POV-Ray takes, 3 and 4
  // beyond the six digits written: one point each to POV-Ray. 2 -> 3 and the closing
  // edge 4 -> 0 are real.
  Held line = hold(makeLine({{0, 0, 0}, {-0.0, 0, 0}, {0, 1e-11, 0}, {1, 0, 0}, {1.0000001, 0, 0}}, true));
  std::ostringstream includes, declarations;
  const std::string prefix = folder.path("d");
  // The export number depends on how many exports ran before, so it is read back from the include
  // line.
  ASSERT_EQ(line->writePovRayObject(includes, declarations, prefix.c_str()), 5);
  const std::string include = includes.str();
  const std::size_t nameStart = include.find("\"./") + 3;
  const std::string name = include.substr(nameStart, include.rfind('"') - nameStart);
  // The file name ends in "NNNN_pl.inc"; the 11th to 8th characters from the end are the four
  // digits.
  const std::string object = "pl_" + name.substr(name.size() - 11, 4);
  const auto sphere = [&](const std::string& at) {
    return "sphere {\n\t<" + at + ">, " + object + "_halfwidth\n\ttexture { " + object + "_texture }\n}\n\n";
  };
  const auto cylinder = [&](const std::string& from, const std::string& to) {
    return "cylinder {\n\t<" + from + ">, \t<" + to + ">, \n\t" + object + "_halfwidth\n\ttexture { " + object +
           "_texture }\n}\n\n";
  };
  // Every point keeps its sphere, written as POV-Ray will read it, but only the edges 2 -> 3 and 4
  // -> 0 get a cylinder.
  EXPECT_EQ(contents(folder.path(name)), sphere("0, 0, 0") + sphere("-0, 0, 0") + sphere("0, 1e-11, 0") +
                                             cylinder("0, 1e-11, 0", "1, 0, 0") + sphere("1, 0, 0") +
                                             sphere("1, 0, 0") + cylinder("1, 0, 0", "0, 0, 0"));
}

TEST_F(GePolylineVFiles, ObjOfOnePointIsAPointElement) {
  Held open = hold(makeLine({{2, 0, 0}}, false));
  const std::string name = folder.path("p.obj");
  std::string error;
  ASSERT_TRUE(open->saveAs(name.c_str(), Scenelet::OBJ_FORMAT, error));
  const std::string text = contents(name);
  // A single point is written as an OBJ point element rather than a line.
  EXPECT_EQ(text.substr(text.find("# line definition")), "# line definition\np 1\n");
}

TEST(GePolylineV, PovRayTextureOutOfRangeIsFixedGrey) {
  std::ostringstream out;
  // A red of 256 is out of the 0..255 range, so the texture falls back to a fixed grey.
  GeVisualization::writePovRayTexture(out, "t", 256, 0, 0);
  EXPECT_EQ(out.str(),
            "\n#declare t = texture { pigment { color rgb < 0.6 0.6 0.7 > } finish { ambient 0.3 } }\n");
}

// POV-Ray and OBJ readers take "nan" and "inf" for no number: nothing is written, the
// scene gets no include line, and the log says which point it is. Last, since the export
// tests above count on the first numbers of the program.
TEST_F(GePolylineVFiles, APointThatIsNotFiniteIsNeverWritten) {
  Held line = hold(makeLine({{0, 0, 0}, {1, std::nan(""), 0}}, false));
  const std::string name = folder.path("n.obj");
  std::string error;
  ::testing::internal::CaptureStderr();
  // The save fails, naming the bad point's index and its coordinates.
  EXPECT_FALSE(line->saveAs(name.c_str(), Scenelet::OBJ_FORMAT, error));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[libtovira/GePolylineV<C>::saveAs error] Couldn't save " + name + ": point 1 is (1, nan, 0)\n");
  EXPECT_EQ(error, "Error saving to " + name + "\npoint 1 is (1, nan, 0)");

  std::ostringstream includes, declarations;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(line->writePovRayObject(includes, declarations, folder.path("n").c_str()), 0);
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The file's number is unknown here, so only the log's start and its suffix with the point are
  // checked.
  EXPECT_EQ(log.find("[libtovira/GePolylineV<C>::writePovRayObject error] Couldn't write " + folder.path("n_")), 0u);
  EXPECT_NE(log.find("_pl.inc: point 1 is (1, nan, 0)\n"), std::string::npos);
  EXPECT_EQ(includes.str(), "");
  EXPECT_EQ(declarations.str(), "");
  // No file, not even an empty or partial one, is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.folder()), std::filesystem::directory_iterator()), 0);
}

} // namespace
