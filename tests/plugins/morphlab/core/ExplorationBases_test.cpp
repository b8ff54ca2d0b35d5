/*
 * Tests ExplorationBases' readers for the 3-D, 2-D and reduced intrinsic binary exploration files,
 * and its checks that read data can make a mesh. Files are built with FileBytes, and stdout or
 * stderr is captured to compare messages. The fixture first fills the members with marker values.
 * Refused 3-D and 2-D files must leave those values unchanged, while a refused reduced intrinsic
 * read empties the bases. Malformed 3-D files are a parameterised table of faults with their
 * expected messages.
 */
#include "ExplorationBases.h"

#include "ExplorationFileBytes.h"
#include "FdCapture.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Copies a GeVector's elements so they can be compared with EXPECT_EQ.
std::vector<double> elements(const GeVector& v)
{
  return std::vector<double>(v.data, v.data + v.size);
}

GeVector vectorOf(const std::vector<double>& values)
{
  GeVector v(static_cast<int>(values.size()));
  for (int i = 0; i < v.size; ++i)
    v.data[i] = values[i];
  return v;
}

class ExplorationFiles : public ::testing::Test
{
protected:
  // Marker values, 9 and 8, that no test file contains, so any change by a refused read is
  // visible.
  ExplorationFiles()
  {
    // What an earlier load left; refused files must not touch it.
    bases.explorationPoints = {{9.0, 9.0}};
    bases.fairnessValues = {9.0};
    bases.explorationBases = {vectorOf({9.0})};
    for (GeVector& direction : bases.explorationDirections)
      direction = vectorOf({8.0});
  }

  // Checks that every member still holds the fixture's markers.
  void expectEarlierState() const
  {
    EXPECT_EQ(bases.explorationPoints, (std::vector<std::pair<double, double>>{{9.0, 9.0}}));
    EXPECT_EQ(bases.fairnessValues, std::vector<double>{9.0});
    ASSERT_EQ(bases.explorationBases.size(), 1u);
    EXPECT_EQ(elements(bases.explorationBases[0]), std::vector<double>{9.0});
    for (const GeVector& direction : bases.explorationDirections)
      EXPECT_EQ(elements(direction), std::vector<double>{8.0});
  }

public:
  static FileBytes good3D(int baseCount = 2)
  {
    FileBytes file;
    // Three leading integers, then the base count, then that many length-3 bases, then three
    // direction vectors.
    file.integer(1).integer(2).integer(3).integer(baseCount);
    for (int i = 0; i < baseCount; ++i)
      file.vector({i + 0.5, -1.0, 2.0});
    return file.vector({1, 0, 0}).vector({0, 1, 0}).vector({0, 0, 1});
  }

  static FileBytes good2D()
  {
    // Two leading integers, a point count of 2 and four reals, a value count of 3 and three
    // values, a base count of 1 and one base, then two directions.
    return FileBytes()
        .integer(7)
        .integer(8)
        .integer(2)
        .real(0.5)
        .real(-1.5)
        .real(2.0)
        .real(3.25)
        .integer(3)
        .real(1.0)
        .real(2.5)
        .real(-3.0)
        .integer(1)
        .vector({4.0, 5.0})
        .vector({1.0, 0.0})
        .vector({0.0, 1.0});
  }

protected:
  TemporaryWorkingFolder folder;
  ExplorationBases bases;
};

TEST_F(ExplorationFiles, Reads3DBasesAndAllThreeDirections)
{
  writeFile("bases.exf3", good3D().bytes);
  FdCapture err(2);
  ASSERT_TRUE(bases.readExploration3DFile("bases.exf3"));
  // A good file writes nothing to stderr.
  EXPECT_EQ(err.text(), "");
  ASSERT_EQ(bases.explorationBases.size(), 2u);
  EXPECT_EQ(elements(bases.explorationBases[0]), (std::vector<double>{0.5, -1.0, 2.0}));
  EXPECT_EQ(elements(bases.explorationBases[1]), (std::vector<double>{1.5, -1.0, 2.0}));
  EXPECT_EQ(elements(bases.explorationDirections[0]), (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(elements(bases.explorationDirections[2]), (std::vector<double>{0, 0, 1}));
  // The 2-D members belong to the other file kind.
  EXPECT_EQ(bases.fairnessValues, std::vector<double>{9.0});
}

TEST_F(ExplorationFiles, Reads2DPointsValuesBasesAndTwoDirectionsAndPrintsTheValues)
{
  writeFile("plane.exf", good2D().bytes);
  StreamCapture out(std::cout);
  ASSERT_TRUE(bases.readExploration2DFile("plane.exf"));
  // The fairness values are printed to stdout as they are read.
  EXPECT_EQ(out.text(), " -----------fairness -------------\n1 2.5 -3 \n");
  EXPECT_EQ(bases.explorationPoints, (std::vector<std::pair<double, double>>{{0.5, -1.5}, {2.0, 3.25}}));
  EXPECT_EQ(bases.fairnessValues, (std::vector<double>{1.0, 2.5, -3.0}));
  ASSERT_EQ(bases.explorationBases.size(), 1u);
  EXPECT_EQ(elements(bases.explorationBases[0]), (std::vector<double>{4.0, 5.0}));
  EXPECT_EQ(elements(bases.explorationDirections[1]), (std::vector<double>{0.0, 1.0}));
  // The 2-D file has two directions, so the third keeps its marker.
  EXPECT_EQ(elements(bases.explorationDirections[2]), std::vector<double>{8.0});
}

TEST_F(ExplorationFiles, ReadsTheFourReducedIntrinsicVectorsInFileOrder)
{
  writeFile("ReducedIntrinsic.exf", FileBytes().vector({1, 2}).vector({3, 4}).vector({5, 6}).vector({7, 8}).bytes);
  // The second argument is the length each of the four vectors must have.
  ASSERT_TRUE(bases.readReducedIntrinsicFile("ReducedIntrinsic.exf", 2));
  ASSERT_EQ(bases.explorationBases.size(), 4u);
  EXPECT_EQ(elements(bases.explorationBases[0]), (std::vector<double>{1, 2}));
  EXPECT_EQ(elements(bases.explorationBases[3]), (std::vector<double>{7, 8}));
}

TEST_F(ExplorationFiles, AFileThatCannotBeOpenedChangesNothing)
{
  FdCapture err(2);
  EXPECT_FALSE(bases.readExploration3DFile("missing.exf3"));
  EXPECT_FALSE(bases.readExploration2DFile(""));
  // Only a named file gets a line naming it and its cause; the error member keeps the last call's
  // message.
  EXPECT_FALSE(bases.readExploration2DFile(nullptr));
  // The file is named, with the cause, on a line of its own; without a name there is none.
  EXPECT_EQ(err.text(), "ERROR: can not open file!!\nmissing.exf3: no such file\n"
                        "ERROR: can not open file!!\nERROR: can not open file!!\n");
  EXPECT_EQ(bases.error, "ERROR: can not open file!!");
  expectEarlierState();
}

struct MalformedCase
{
  const char* name;
  FileBytes file;
  // The length passed to the reader for the neighbourhood; 6 against good3D's length-3 vectors
  // gives the mismatch case.
  int expectedLength;
  const char* fault;
};

class Malformed3DFiles : public ExplorationFiles, public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(Malformed3DFiles, AreRefusedWithTheirFaultAndChangeNothing)
{
  const MalformedCase& c = GetParam();
  writeFile("bad.exf3", c.file.bytes);
  FdCapture err(2);
  EXPECT_FALSE(bases.readExploration3DFile("bad.exf3", c.expectedLength));
  // The message names the file and the fault.
  EXPECT_EQ(err.text(), std::string("ERROR: malformed exploration file bad.exf3: ") + c.fault + "\n");
  expectEarlierState();
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Faults, Malformed3DFiles,
    ::testing::Values(
        MalformedCase{"Empty", FileBytes(), -1, "file too short"},
        MalformedCase{"ShortLastRecord", ExplorationFiles::good3D().withoutLastByte(), -1, "file too short"},
        MalformedCase{"MissingDirection", FileBytes().integer(0).integer(0).integer(0).integer(1).vector({1}).vector({1}),
                      -1, "file too short"},
        MalformedCase{"NegativeBaseCount", FileBytes().integer(0).integer(0).integer(0).integer(-1), -1,
                      "negative count"},
        MalformedCase{"HugeBaseCount", FileBytes().integer(0).integer(0).integer(0).integer(0x7fffffff), -1,
                      "file too short"},
        MalformedCase{"NegativeLength", FileBytes().integer(0).integer(0).integer(0).integer(1).integer(-4), -1,
                      "negative count"},
        MalformedCase{"NaNValue", FileBytes().integer(0).integer(0).integer(0).integer(1).vector({1.0, NaN}), -1,
                      "value is not a finite number"},
        MalformedCase{"InfiniteValue", FileBytes().integer(0).integer(0).integer(0).integer(1).vector({-Infinity}), -1,
                      "value is not a finite number"},
        MalformedCase{"AbsurdValue", FileBytes().integer(0).integer(0).integer(0).integer(1).vector({1.0, 1e308}), -1,
                      "value beyond 1e12 in magnitude"},
        MalformedCase{"EmptyVectors", FileBytes().integer(0).integer(0).integer(0).integer(1).vector({}).vector({})
                                        .vector({}).vector({}),
                      -1, "empty vector"},
        MalformedCase{"LengthsDiffer",
                      FileBytes().integer(0).integer(0).integer(0).integer(2).vector({1, 2, 3}).vector({1, 2}), -1,
                      "vector lengths differ"},
        MalformedCase{"NotTheNeighborhoodLength", ExplorationFiles::good3D(), 6,
                      "vector length does not match the neighborhood"},
        MalformedCase{"TrailingByte", ExplorationFiles::good3D().byte(0), -1, "bytes after the last record"},
        MalformedCase{"TrailingRecord", ExplorationFiles::good3D().vector({1, 2, 3}), -1,
                      "bytes after the last record"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST_F(ExplorationFiles, AFolderOrFifoIsRefusedAtOnceAndNamed)
{
  std::filesystem::create_directory("exploration56.exf");
  ASSERT_EQ(mkfifo("fifo.exf3", 0600), 0);
  FdCapture err(2);
  EXPECT_FALSE(bases.readExploration2DFile("exploration56.exf"));
  // For a folder or FIFO, the error member holds both lines, the generic one and the cause.
  EXPECT_EQ(bases.error, "ERROR: can not open file!!\nexploration56.exf: a folder, not a file");
  EXPECT_FALSE(bases.readExploration3DFile("fifo.exf3"));
  EXPECT_EQ(bases.error, "ERROR: can not open file!!\nfifo.exf3: a pipe, not a regular file");
  EXPECT_EQ(err.text(), "ERROR: can not open file!!\nexploration56.exf: a folder, not a file\n"
                        "ERROR: can not open file!!\nfifo.exf3: a pipe, not a regular file\n");
  expectEarlierState();
  // A refused reduced intrinsic read empties the bases instead of keeping them.
  EXPECT_FALSE(bases.readReducedIntrinsicFile("exploration56.exf"));
  EXPECT_TRUE(bases.explorationBases.empty());
}

// What a view cannot make meshes of is refused after reading, with the reason.
TEST(ExplorationViewFit, TheTwoDViewNeedsARegionAndSixBases)
{
  const auto square = std::vector<std::pair<double, double>>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  struct Case
  {
    const char* label;
    std::vector<std::pair<double, double>> outline;
    std::size_t baseCount;
    // A null fault means the case fits.
    const char* fault; // null: fits
  };
  const Case cases[] = {
    {"square with six bases", square, 6, nullptr},
    {"seven bases", square, 7, nullptr},
    {"five bases", square, 5, "5 bases, the 2-D view needs six"},
    {"no bases", square, 0, "0 bases, the 2-D view needs six"},
    {"five identical points", std::vector<std::pair<double, double>>(5, {0.5, 0.5}), 6,
     "the outline encloses no area"},
    {"points on a line", {{0, 0}, {1, 1}, {2, 2}}, 6, "the outline encloses no area"},
    {"two points", {{0, 0}, {1, 1}}, 6, "the outline has 2 points, a region needs three"},
    {"no points", {}, 6, "the outline has 0 points, a region needs three"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExplorationBases read;
    read.explorationPoints = c.outline;
    read.explorationBases.assign(c.baseCount, vectorOf({1.0, 2.0, 3.0}));
    FdCapture err(2);
    EXPECT_EQ(read.fits2DView("plane.exf"), c.fault == nullptr);
    const std::string expected =
      c.fault ? std::string("ERROR: exploration file plane.exf can make no mesh: ") + c.fault : "";
    EXPECT_EQ(read.error, expected);
    EXPECT_EQ(err.text(), c.fault ? expected + "\n" : "");
  }
}

TEST(ExplorationViewFit, TheThreeDViewNeedsTenBases)
{
  // Exactly ten bases fit; nine and eleven are both refused.
  for (std::size_t count : {0u, 9u, 10u, 11u}) {
    ExplorationBases read;
    read.explorationBases.assign(count, vectorOf({1.0}));
    FdCapture err(2);
    EXPECT_EQ(read.fits3DView("space.exf3"), count == 10) << count;
    if (count != 10) {
      EXPECT_EQ(read.error, "ERROR: exploration file space.exf3 can make no mesh: " + std::to_string(count) +
                              " bases, the 3-D view needs ten");
    }
  }
}

TEST_F(ExplorationFiles, Malformed2DFilesChangeNothingAndPrintNoValues)
{
  const std::vector<std::pair<std::string, FileBytes>> files = {
      {"ShortFile", good2D().withoutLastByte()},
      {"NegativePointCount", FileBytes().integer(0).integer(0).integer(-2)},
      {"NaNPoint", FileBytes().integer(0).integer(0).integer(1).real(NaN).real(0.0)},
      {"AbsurdFairness", FileBytes().integer(0).integer(0).integer(0).integer(1).real(1e308)},
      {"NegativeValueCount", FileBytes().integer(0).integer(0).integer(0).integer(-1)},
      {"HugeValueCount", FileBytes().integer(0).integer(0).integer(0).integer(1 << 30).real(1.0)},
      {"TrailingByte", good2D().byte(0)},
  };
  for (const auto& file : files)
  {
    writeFile("bad.exf", file.second.bytes);
    StreamCapture out(std::cout);
    FdCapture err(2);
    EXPECT_FALSE(bases.readExploration2DFile("bad.exf")) << file.first;
    // rfind at position 0 returning 0 means the text starts with this prefix.
    EXPECT_EQ(err.text().rfind("ERROR: malformed exploration file bad.exf: ", 0), 0u) << file.first;
    // Nothing is printed when the file is refused, so the values are only printed after a read
    // that succeeds.
    EXPECT_EQ(out.text(), "") << file.first;
    expectEarlierState();
  }
}

TEST_F(ExplorationFiles, ARefusedReducedIntrinsicFileLeavesNoBases)
{
  writeFile("three.exf", FileBytes().vector({1}).vector({2}).vector({3}).bytes);
  FdCapture err(2);
  // Three records where four are needed is reported as too short, and the bases are cleared.
  EXPECT_FALSE(bases.readReducedIntrinsicFile("three.exf"));
  EXPECT_TRUE(bases.explorationBases.empty());

  bases.explorationBases = {vectorOf({9.0})};
  EXPECT_FALSE(bases.readReducedIntrinsicFile("missing.exf"));
  EXPECT_TRUE(bases.explorationBases.empty());
  EXPECT_EQ(err.text(), "ERROR: malformed exploration file three.exf: file too short\n"
                        "ERROR: can not open file!!\nmissing.exf: no such file\n");
}

TEST_F(ExplorationFiles, AReducedIntrinsicFileIsFourRecordsAndNothingElse)
{
  const FileBytes four = FileBytes().vector({1, 2}).vector({3, 4}).vector({5, 6}).vector({7, 8});
  // Four records followed by a stray newline byte, or by a fifth record, are both refused.
  for (const FileBytes& file : {FileBytes(four).byte('\n'), FileBytes(four).vector({9, 10})})
  {
    writeFile("five.exf", file.bytes);
    bases.explorationBases = {vectorOf({9.0})};
    FdCapture err(2);
    EXPECT_FALSE(bases.readReducedIntrinsicFile("five.exf", 2));
    EXPECT_EQ(err.text(), "ERROR: malformed exploration file five.exf: bytes after the last record\n");
    EXPECT_TRUE(bases.explorationBases.empty());
  }
}

} // namespace
