#include "PolystrandTestSupport.h"

#include "TempFolder.h"
#include "mtk/ReplacingWrite.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class PolystrandFiles : public ::testing::Test {
protected:
  std::string path(const std::string& name) const { return folder_.path(name); }

  // Vertices (0, 0, 0), (1, 0, 0) and the open polyline (0, 1).
  static StrandPtr openPolyline() {
    StrandPtr strand = hold(new Polystrand);
    strand->addSegment(0, 0, 0, 1, 0, 0);
    return strand;
  }

  // A closed triangle (0, 1, 2, 0) and a one-vertex polyline (3).
  static StrandPtr closedAndSingle() {
    StrandPtr strand = hold(new Polystrand);
    Polystrand::Lines* lines = strand->polylines();
    lines->addVertex(Ge3D(0.1, -2.5, 1e-7));
    lines->addVertex(Ge3D(1.0 / 3.0, 0, 0));
    lines->addVertex(Ge3D(0, 1, 0));
    lines->addVertex(Ge3D(2, 2, 2));
    lines->addPolyline(std::vector<unsigned>{0, 1, 2, 0});
    lines->addPolyline(std::vector<unsigned>{3});
    return strand;
  }

  // A polyline (0, 1, 2, 2) whose last three vertices print alike at eight digits, and
  // an empty polyline.
  static StrandPtr repeatedAndEmpty() {
    StrandPtr strand = hold(new Polystrand);
    Polystrand::Lines* lines = strand->polylines();
    lines->addVertex(Ge3D(0, 0, 0));
    lines->addVertex(Ge3D(1, 0, 0));
    lines->addVertex(Ge3D(1.000000001, 0, 0));
    lines->addPolyline(std::vector<unsigned>{0, 1, 2, 2});
    lines->polylines.emplace_back(); // the container refuses to add one, but an edit can leave it
    return strand;
  }

  // A polyline (0, 1, 2, 3) from (0, 0, 0) to (-0, 0, 0) and on to (0, 1e-11, 0): printed
  // apart, but under POV-Ray's shortest cylinder; then on to (0, 1, 0).
  static StrandPtr zeroMinusZeroAndTiny() {
    StrandPtr strand = hold(new Polystrand);
    Polystrand::Lines* lines = strand->polylines();
    lines->addVertex(Ge3D(0, 0, 0));
    lines->addVertex(Ge3D(-0.0, 0, 0));
    lines->addVertex(Ge3D(0, 1e-11, 0));
    lines->addVertex(Ge3D(0, 1, 0));
    lines->addPolyline(std::vector<unsigned>{0, 1, 2, 3});
    return strand;
  }

  TempFolder folder_{"polystrand"};
};

const char* const openVertices =
    "v 0.0000000000000000e+00 0.0000000000000000e+00 0.0000000000000000e+00\n"
    "v 1.0000000000000000e+00 0.0000000000000000e+00 0.0000000000000000e+00\n";

const char* const closedVertices =
    "v 1.0000000000000001e-01 -2.5000000000000000e+00 9.9999999999999995e-08\n"
    "v 3.3333333333333331e-01 0.0000000000000000e+00 0.0000000000000000e+00\n"
    "v 0.0000000000000000e+00 1.0000000000000000e+00 0.0000000000000000e+00\n"
    "v 2.0000000000000000e+00 2.0000000000000000e+00 2.0000000000000000e+00\n";

const char* const repeatedVertices =
    "v 0.0000000000000000e+00 0.0000000000000000e+00 0.0000000000000000e+00\n"
    "v 1.0000000000000000e+00 0.0000000000000000e+00 0.0000000000000000e+00\n"
    "v 1.0000000010000001e+00 0.0000000000000000e+00 0.0000000000000000e+00\n";

} // namespace

TEST_F(PolystrandFiles, SaveFormatsOfferObjThenLin) {
  StrandPtr strand = openPolyline();
  std::vector<std::string> filters;
  std::vector<Scenelet::saveFormatT> formats;
  strand->getSaveFormats(filters, formats);
  EXPECT_EQ(filters, (std::vector<std::string>{"Wavefront OBJ (*.obj)", "Polyline file format (*.lin)"}));
  EXPECT_EQ(formats, (std::vector<Scenelet::saveFormatT>{Scenelet::OBJ_FORMAT, Scenelet::LIN_FORMAT}));
}

TEST_F(PolystrandFiles, PolylineTextsAreExact) {
  struct Case {
    const char* what;
    StrandPtr (*make)();
    const char* name;
    Scenelet::saveFormatT format;
    const char* writtenName;
    std::string text;
  };
  const Case cases[] = {
      {"default is .lin", openPolyline, "a", Scenelet::DEFAULT_FORMAT, "a.lin",
       std::string(openVertices) + "f 1 2\n"},
      {"lin keeps the name", openPolyline, "b.lin", Scenelet::LIN_FORMAT, "b.lin",
       std::string(openVertices) + "f 1 2\n"},
      {"obj", openPolyline, "a.obj", Scenelet::OBJ_FORMAT, "a.obj",
       std::string(openVertices) + "l 1 2\n"},
      {"closed lin", closedAndSingle, "c", Scenelet::DEFAULT_FORMAT, "c.lin",
       std::string(closedVertices) + "f 1 2 3 1\nf 4\n"},
      {"closed obj", closedAndSingle, "c.obj", Scenelet::OBJ_FORMAT, "c.obj",
       std::string(closedVertices) + "l 1 2 3 1\np 4\n"},
      {"empty polyline in lin", repeatedAndEmpty, "r", Scenelet::DEFAULT_FORMAT, "r.lin",
       std::string(repeatedVertices) + "f 1 2 3 3\nf\n"},
      {"empty polyline left out of obj", repeatedAndEmpty, "r.obj", Scenelet::OBJ_FORMAT, "r.obj",
       std::string(repeatedVertices) + "l 1 2 3 3\n"},
      {"empty", [] { return hold(new Polystrand); }, "e", Scenelet::DEFAULT_FORMAT, "e.lin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StrandPtr strand = c.make();
    std::string error = "old";
    EXPECT_TRUE(strand->saveAs(path(c.name).c_str(), c.format, error));
    EXPECT_EQ(contents(path(c.writtenName)), c.text);
    EXPECT_EQ(error, "old");
  }
  EXPECT_FALSE(fs::exists(path("a"))) << "the default format only writes name + \".lin\"";
}

TEST_F(PolystrandFiles, SavingIntoAMissingFolderFailsWithTheCause) {
  StrandPtr strand = openPolyline();
  std::string error = "earlier text";
  EXPECT_FALSE(strand->saveAs(path("missing/a").c_str(), Scenelet::DEFAULT_FORMAT, error));
  EXPECT_EQ(error, "Could not open output file\n" + path("missing/a.lin") + ": cannot create a file in " +
                     path("missing") + ": No such file or directory");
}

TEST_F(PolystrandFiles, AFailedWriteIsReportedAtClosingWithTheCause) {
  StrandPtr strand = openPolyline();
  std::string error;
  {
    Orvanta::mtk::SimulatedDiskSpace full(10);
    EXPECT_FALSE(strand->saveAs(path("a.obj").c_str(), Scenelet::OBJ_FORMAT, error));
  }
  EXPECT_EQ(error, "Could not close output file\n" + path("a.obj") + ": cannot write the file: No space left on device");
  EXPECT_FALSE(fs::exists(path("a.obj")));
}

TEST_F(PolystrandFiles, ADeviceIsNoFileToSaveOver) {
  if (!fs::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full";
  StrandPtr strand = openPolyline();
  std::string error;
  EXPECT_FALSE(strand->saveAs("/dev/full", Scenelet::OBJ_FORMAT, error));
  EXPECT_EQ(error, "Could not open output file\n/dev/full: not a regular file");
}

// A number that is not finite could not be read back, nor by POV-Ray: nothing is
// written, an earlier file stays, and the user is told which vertex it is.
TEST_F(PolystrandFiles, AVertexThatIsNotFiniteIsNeverWritten) {
  StrandPtr strand = closedAndSingle();
  strand->createSoShape();
  strand->showStyle(Scenelet::POINTS);
  strand->polylines()->vertices[2].z = -INFINITY;
  std::ofstream(path("a.lin")) << "earlier";
  std::string error;
  EXPECT_FALSE(strand->saveAs(path("a").c_str(), Scenelet::DEFAULT_FORMAT, error));
  EXPECT_EQ(error, "Could not write output file\n" + path("a.lin") + ": vertex 2 is (0, 1, -inf)");
  EXPECT_EQ(contents(path("a.lin")), "earlier");

  std::vector<std::string> files;
  StreamCapture err(std::cerr);
  strand->exportGeometry2PovRay(path("s_"), files);
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(err.text(), "Polystrand::exportGeometry2PovRay: ERROR -- Could not write " + path("s_lines.inc") +
                          ": vertex 2 is (0, 1, -inf)\n"
                          "Polystrand::exportGeometry2PovRay: ERROR -- Could not write " + path("s_points.inc") +
                          ": vertex 2 is (0, 1, -inf)\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(path("")), fs::directory_iterator()), 1);
}

TEST_F(PolystrandFiles, PovRayIncludesOfTheVisibleStyles) {
  StrandPtr strand = closedAndSingle();
  strand->createSoShape();
  strand->Scenelet::setDiffuseColor(Scenelet::LINES, 76, 90, 130);
  const std::string prefix = path("scene_");

  std::vector<std::string> files;
  strand->exportGeometry2PovRay(prefix, files);
  EXPECT_EQ(files, (std::vector<std::string>{prefix + "lines.inc"}));
  EXPECT_FALSE(fs::exists(prefix + "points.inc"));
  const std::string lines =
      "union {\n"
      "#declare r=0.01;\n"
      "cylinder{<0.1,-2.5,1e-07>,<0.33333333,0,0>,r}\n"
      "cylinder{<0.33333333,0,0>,<0,1,0>,r}\n"
      "cylinder{<0,1,0>,<0.1,-2.5,1e-07>,r}\n"
      "texture { pigment { color rgb <0.29803923,0.35294119,0.50980395> }\n"
      "finish { ambient 0.1 diffuse 1 } }\n"
      "}\n";
  EXPECT_EQ(contents(prefix + "lines.inc"), lines);

  strand->showStyle(Scenelet::POINTS);
  strand->Scenelet::setDiffuseColor(Scenelet::POINTS, 255, 0, 0);
  files.clear();
  strand->exportGeometry2PovRay(prefix, files);
  EXPECT_EQ(files, (std::vector<std::string>{prefix + "lines.inc", prefix + "points.inc"}));
  EXPECT_EQ(contents(prefix + "points.inc"),
            "union {\n"
            "#declare r=0.01;\n"
            "sphere{<0.1,-2.5,1e-07>,r}\n"
            "sphere{<0.333333,0,0>,r}\n"
            "sphere{<0,1,0>,r}\n"
            "sphere{<0.1,-2.5,1e-07>,r}\n"
            "sphere{<2,2,2>,r}\n"
            "texture { pigment { color rgb <1,0,0> }\n"
            "finish { ambient 0.5 diffuse 1 } }\n"
            "}\n");

  strand->hideStyle(Scenelet::LINES);
  files.clear();
  strand->exportGeometry2PovRay(prefix, files);
  EXPECT_EQ(files, (std::vector<std::string>{prefix + "points.inc"}));
}

TEST_F(PolystrandFiles, SegmentsPovRayReadsAsAPointGetNoCylinder) {
  // POV-Ray stops at a cylinder whose ends it reads as one point ("Degenerate cylinder").
  const struct {
    StrandPtr (*make)();
    const char* cylinders;
  } cases[] = {
      {repeatedAndEmpty, "cylinder{<0,0,0>,<1,0,0>,r}\n"},
      {zeroMinusZeroAndTiny, "cylinder{<0,1e-11,0>,<0,1,0>,r}\n"},
  };
  for (const auto& c : cases) {
    StrandPtr strand = c.make();
    strand->createSoShape();
    const std::string prefix = path("d_");
    std::vector<std::string> files;
    strand->exportGeometry2PovRay(prefix, files);
    EXPECT_EQ(contents(prefix + "lines.inc"), std::string("union {\n"
                                                          "#declare r=0.01;\n") +
                                                  c.cylinders +
                                                  "texture { pigment { color rgb <0,0,0> }\n"
                                                  "finish { ambient 0.1 diffuse 1 } }\n"
                                                  "}\n");
  }
}

TEST_F(PolystrandFiles, PovRayFilesThatCannotBeOpenedAreNotListed) {
  StrandPtr strand = openPolyline();
  strand->createSoShape();
  std::vector<std::string> files;
  StreamCapture err(std::cerr);
  strand->exportGeometry2PovRay(path("missing/scene_"), files);
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(err.text(), "Polystrand::exportGeometry2PovRay: ERROR -- Could not write " + path("missing/scene_lines.inc") +
                          ": cannot create a file in " + path("missing") + ": No such file or directory\n");
}
