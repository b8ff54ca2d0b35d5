/*
 * Writes each kind of exploration file with the free writer functions, reads it back through
 * ExplorationBases and compares every double exactly. It then checks that the file size equals the
 * sum of its parts, so nothing follows the last record. A refused value must leave an existing
 * file untouched and fill in the reason. A path into a missing folder must make each writer return
 * false. The fixture builds three three-element bases whose values would not survive a text round
 * trip.
 */
#include "ExplorationBases.h"
#include "ExplorationFileWriter.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<double> elements(const GeVector& v)
{
  // Copies the elements into a std::vector so that EXPECT_EQ can compare two vectors and print
  // them on failure.
  return std::vector<double>(v.data, v.data + v.size);
}

/// Bytes of a vector record: its length and its values.
std::uintmax_t recordBytes(int length)
{
  // A record is a 4-byte length followed by 8 bytes per double, so recordBytes(3) is 28.
  return 4 + 8 * static_cast<std::uintmax_t>(length);
}

class ExplorationFileWriter : public ::testing::Test
{
protected:
  TempFolder folder{"exploration-writer"};
  ExplorationFileWriter()
  {
    // Values whose every bit must survive: no text rounding on the way.
    const double values[3][3] = {{0.1, -2.5e-300, 1.0 / 3.0}, {9.87654321e11, 0.0, -0.0}, {4, 5, 6}};
    for (const auto& row : values) {
      bases.emplace_back(3);
      std::copy(row, row + 3, bases.back().data);
    }
  }

  std::vector<GeVector> bases;
};

TEST_F(ExplorationFileWriter, TwoDimensionalFileReadsBackExactlyAndEndsAfterItsLastRecord)
{
  const std::string file = folder.path("plane.exf");
  const std::vector<std::pair<double, double>> points = {{1.5, -2}, {0.25, 1e-7}};
  const std::vector<double> values = {1, 2, 3, 4, 5, 6.125};
  // The three bases and the two directions make the five records in the size sum, which totals 240
  // bytes; the second direction reads back as explorationDirections[1].
  ASSERT_TRUE(writeExploration2DFile(file, {1, 7}, points, values, bases, bases[0], bases[2]));

  ExplorationBases read;
  ASSERT_TRUE(read.readExploration2DFile(file.c_str(), 3));
  EXPECT_EQ(read.explorationPoints, points);
  EXPECT_EQ(read.fairnessValues, values);
  ASSERT_EQ(read.explorationBases.size(), bases.size());
  for (std::size_t i = 0; i < bases.size(); ++i)
    EXPECT_EQ(elements(read.explorationBases[i]), elements(bases[i]));
  EXPECT_EQ(elements(read.explorationDirections[1]), elements(bases[2]));
  EXPECT_EQ(std::filesystem::file_size(file), 3 * 4 + 2 * 16u + 4 + 6 * 8u + 4 + 5 * recordBytes(3));
}

TEST_F(ExplorationFileWriter, ThreeDimensionalFileReadsBackExactlyAndEndsAfterItsLastRecord)
{
  const std::string file = folder.path("space.exf3");
  const GeVector directions[3] = {bases[2], bases[1], bases[0]};
  ASSERT_TRUE(writeExploration3DFile(file, {1, 9, 3}, bases, directions));

  ExplorationBases read;
  ASSERT_TRUE(read.readExploration3DFile(file.c_str(), 3));
  ASSERT_EQ(read.explorationBases.size(), bases.size());
  for (std::size_t i = 0; i < bases.size(); ++i)
    EXPECT_EQ(elements(read.explorationBases[i]), elements(bases[i]));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(elements(read.explorationDirections[i]), elements(directions[i]));
  // Three bases and three directions make six records: 16 + 6 × 28 = 184 bytes.
  EXPECT_EQ(std::filesystem::file_size(file), 4 * 4 + 6 * recordBytes(3));
}

TEST_F(ExplorationFileWriter, ReducedIntrinsicFileHoldsFourBareRecords)
{
  const std::string file = folder.path("ReducedIntrinsic.exf");
  // The four vectors go out as bare records in argument order, so the file is exactly 4 × 28 = 112
  // bytes.
  ASSERT_TRUE(writeReducedIntrinsicFile(file, bases[0], bases[1], bases[2], bases[0]));

  ExplorationBases read;
  ASSERT_TRUE(read.readReducedIntrinsicFile(file.c_str(), 3));
  ASSERT_EQ(read.explorationBases.size(), 4u);
  EXPECT_EQ(elements(read.explorationBases[2]), elements(bases[2]));
  EXPECT_EQ(elements(read.explorationBases[3]), elements(bases[0]));
  EXPECT_EQ(std::filesystem::file_size(file), 4 * recordBytes(3));
}

// A value the readers refuse is not written: the earlier file stays, the reason names it.
TEST_F(ExplorationFileWriter, ValuesTheReadersRefuseAreNotWritten)
{
  const std::string file = folder.path("plane.exf");
  {
    std::ofstream earlier(file, std::ios::binary);
    earlier << "earlier";
  }
  GeVector basis(3);
  basis.data[0] = 1;
  basis.data[1] = std::nan("");
  const GeVector directions[3] = {basis, basis, basis};
  std::string reason;
  // Doubles are counted from 0 in file order: the three points are values 0 to 5, the fairness
  // value is 6 and the basis's NaN second element is 8. In the 3-D file the bases come first, so
  // the same NaN is value 1.
  EXPECT_FALSE(writeExploration2DFile(file, {}, {{0, 1}, {1, 0}, {0, -1}}, {0.5}, {basis}, basis, basis, &reason));
  EXPECT_EQ(reason, "value 8 of the file is nan, not a finite number of at most 1e+12 in magnitude");
  EXPECT_FALSE(writeExploration3DFile(file, {}, {basis}, directions, &reason));
  EXPECT_EQ(reason, "value 1 of the file is nan, not a finite number of at most 1e+12 in magnitude");
  basis.data[1] = -2e12;
  EXPECT_FALSE(writeReducedIntrinsicFile(file, basis, basis, basis, basis, &reason));
  EXPECT_EQ(reason, "value 1 of the file is -2e+12, not a finite number of at most 1e+12 in magnitude");
  // The file still holds only its earlier text, so a refused value is caught before anything is
  // written to the file.
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "earlier");
}

TEST_F(ExplorationFileWriter, UnwritableFileIsReported)
{
  const std::string file = folder.path("no/such/folder/plane.exf");
  const GeVector directions[3];
  // Here each writer reports failure through its return value alone, with no reason argument.
  EXPECT_FALSE(writeExploration2DFile(file, {}, {}, {}, {}, GeVector(), GeVector()));
  EXPECT_FALSE(writeExploration3DFile(file, {}, {}, directions));
  EXPECT_FALSE(writeReducedIntrinsicFile(file, GeVector(), GeVector(), GeVector(), GeVector()));
}

} // namespace
