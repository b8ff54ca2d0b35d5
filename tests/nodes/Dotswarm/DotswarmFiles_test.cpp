/*
 * Tests how a point cloud node writes files: which save formats it offers, the OBJ vertex list it
 * writes whatever format is asked for, how a failed save adds its reason to the caller's error
 * text, its refusal to write points or normals that are not finite, and the POV-Ray include with
 * one sphere per point. Each test works in its own temporary folder, and path() names files inside
 * it, so counting that folder's entries shows whether anything else was written. The POV-Ray tests
 * call build first because the export works from the built shape.
 */
#include "DotswarmTestSupport.h"

#include "TempFolder.h"

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class DotswarmFiles : public ::testing::Test {
protected:
  // Joins a bare file name onto the test's temporary folder, so every file a test writes lands
  // where the directory counts below can see it.
  std::string path(const std::string& name) const { return folder_.path(name); }

  static void build(Dotswarm* swarm) {
    // createSoShape prints a warning from the base class; capturing stderr here keeps that warning
    // out of the test output.
    StreamCapture errors(std::cerr); // the base's appearance warning
    swarm->createSoShape();
  }

  TempFolder folder_{"dotswarm"};
};

TEST_F(DotswarmFiles, SaveFormatsOfferObjOnly) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({});
  std::vector<std::string> filters;
  std::vector<Scenelet::saveFormatT> formats;
  swarm->getSaveFormats(filters, formats);
  EXPECT_EQ(filters, (std::vector<std::string>{"Wavefront OBJ (*.obj)"}));
  EXPECT_EQ(formats, (std::vector<Scenelet::saveFormatT>{Scenelet::OBJ_FORMAT}));
}

TEST_F(DotswarmFiles, SavingWritesTheObjPointListUnderExactlyTheGivenName) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(1, 2, 3), Ge3D(-0.25, 0, 1e10)});
  // Neither the default format nor OFF changes what is written: both passes produce the same OBJ
  // vertex lines. The name "cloud" gets no extension added, and the second pass overwrites the
  // same file, so the folder holds exactly one entry after each pass.
  for (Scenelet::saveFormatT format : {Scenelet::DEFAULT_FORMAT, Scenelet::OFF_FORMAT}) {
    std::string error;
    ASSERT_TRUE(swarm->saveAs(path("cloud").c_str(), format, error));
    EXPECT_EQ(error, "");
    // Each coordinate is written in scientific notation with eight digits after the point, e.g.
    // -0.25 becomes -2.50000000e-01 and 1e10 becomes 1.00000000e+10.
    EXPECT_EQ(contents(path("cloud")),
              "v 1.00000000e+00 2.00000000e+00 3.00000000e+00\n"
              "v -2.50000000e-01 0.00000000e+00 1.00000000e+10\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.folder()), fs::directory_iterator()), 1);
  }
}

TEST_F(DotswarmFiles, AFailedSaveAppendsItsErrorText) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(1, 2, 3)});
  const std::string name = path("missing/cloud.obj");
  // The error text is appended to, not replaced: the earlier text stays in front and is followed
  // by "Error saving to <name>", a newline, and the reason.
  std::string error = "earlier text. ";
  EXPECT_FALSE(swarm->saveAs(name.c_str(), Scenelet::OBJ_FORMAT, error));
  EXPECT_EQ(error, "earlier text. Error saving to " + name + "\ncannot create a file in " + path("missing") +
                     ": No such file or directory");

  // /dev/full exists only on some systems, so this part runs only where it does; the save refuses
  // it because it is not a regular file.
  if (fs::exists("/dev/full")) {
    error.clear();
    EXPECT_FALSE(swarm->saveAs("/dev/full", Scenelet::OBJ_FORMAT, error));
    EXPECT_EQ(error, "Error saving to /dev/full\nnot a regular file");
  }
}

// A number that is not finite could not be read back, nor by POV-Ray: nothing is written.
TEST_F(DotswarmFiles, APointOrNormalThatIsNotFiniteIsNeverWritten) {
  // Point index 1 (counted from zero) holds a NaN coordinate, and the messages below name it by
  // that index.
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(1, 2, 3), Ge3D(4, std::nan(""), 6)});
  build(swarm.get());
  std::string error;
  EXPECT_FALSE(swarm->saveAs(path("cloud.obj").c_str(), Scenelet::OBJ_FORMAT, error));
  EXPECT_EQ(error, "Error saving to " + path("cloud.obj") + "\npoint 1 is (4, nan, 6)");

  std::vector<std::string> files;
  StreamCapture err(std::cerr);
  // The POV-Ray export reports failure on stderr instead of through a return value, and it adds no
  // file name to the list.
  swarm->exportGeometry2PovRay(path("scene_"), files);
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(err.text(), "Dotswarm::exportGeometry2PovRay: ERROR -- Could not write " + path("scene_points.inc") +
                          ": point 1 is (4, nan, 6)\n");

  // With the point made finite again, the second normal is infinite, which shows that normals get
  // the same check as points.
  swarm->pointCloud->at(1).y = 5;
  swarm->pointCloud->normals = {Ge3D(0, 0, 1), Ge3D(INFINITY, 0, 0)};
  error.clear();
  EXPECT_FALSE(swarm->saveAs(path("cloud.obj").c_str(), Scenelet::OBJ_FORMAT, error));
  EXPECT_EQ(error, "Error saving to " + path("cloud.obj") + "\nnormal 1 is (inf, 0, 0)");
  // Zero entries: neither the failed saves nor the failed export left a file behind, partial or
  // otherwise.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.folder()), fs::directory_iterator()), 0);
}

TEST_F(DotswarmFiles, PovRayIncludeHasASpherePerPointInThePointColour) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(0.1, -2.5, 1e-7), Ge3D(1.0 / 3.0, 0, 1234567)});
  build(swarm.get());
  // The colour is given in 0..255 and written as fractions of 255: 76/255 = 0.298039, 90/255 =
  // 0.352941, 255/255 = 1.
  swarm->setDiffuseColor(Scenelet::POINTS, 76, 90, 255);
  const std::string prefix = path("scene_");
  std::vector<std::string> files{"other.inc"};
  swarm->exportGeometry2PovRay(prefix, files);
  // Existing entries in the list are kept, and the include's full path is appended after them.
  EXPECT_EQ(files, (std::vector<std::string>{"other.inc", prefix + "points.inc"}));
  EXPECT_EQ(contents(prefix + "points.inc"),
            "union {\n"
            "sphere {\n"
            "<0.1,-2.5,1e-07>,\n"
            "0.01\n"
            "}\n"
            "sphere {\n"
            "<0.333333,0,1.23457e+06>,\n"
            "0.01\n"
            "}\n"
            "texture { pigment { color rgb <0.298039,0.352941,1> }\n"
            "finish { ambient 0.1 diffuse 1 } }\n"
            "}\n");
}

TEST_F(DotswarmFiles, PovRayExportSkipsHiddenPointsAndFilesThatCannotBeOpened) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(0, 0, 0)});
  build(swarm.get());
  std::vector<std::string> files;
  StreamCapture err(std::cerr);
  // A prefix inside a folder that does not exist makes the include impossible to create, so the
  // error goes to stderr and nothing is listed.
  swarm->exportGeometry2PovRay(path("missing/scene_"), files);
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(err.text(), "Dotswarm::exportGeometry2PovRay: ERROR -- Could not write " +
                          path("missing/scene_points.inc") + ": cannot create a file in " + path("missing") +
                          ": No such file or directory\n");

  // Once the points style is hidden, the export writes no include at all, even into a folder that
  // exists.
  swarm->hideStyle(Scenelet::POINTS);
  swarm->exportGeometry2PovRay(path("scene_"), files);
  EXPECT_TRUE(files.empty());
  EXPECT_FALSE(fs::exists(path("scene_points.inc")));
}

} // namespace
