/*
 * Tests MeshMerge, which copies a source mesh into a target. While copying, it welds vertices
 * whose positions lie within a tolerance, turns faces to agree with their neighbours, and drops
 * faces it cannot use. runMerge captures std::cerr for the whole merge and keeps only the lines
 * located in MeshMerge.cpp, so warnings can be compared without paths or line numbers. Small
 * polygon soups from testmeshes::makeMesh, each face with vertices of its own, drive the weld,
 * orientation, non-manifold and degenerate cases. The last tests check that the target is emptied
 * first and that the source ends as it began.
 */
#include "mtk/misc/MeshMerge.h"

#include "StreamCapture.h"
#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Orvanta::mtk::misc::MeshMerge;
using testmeshes::FaceList;

// The merge messages in `text` without their "<file>:<line>" prefix, one per line.
std::vector<std::string> mergeMessages(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  // For "src/mtk/MeshMerge.cpp:120: Warning: Mesh not orientable", group 1 is ": Warning: Mesh not
  // orientable"; lines from anywhere else do not match and are dropped.
  const std::regex located("^.*MeshMerge\\.cpp:[0-9]+(: .*)$");
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_match(line, m, located))
      lines.push_back(m[1]);
  return lines;
}

struct MergeResult
{
  bool ok;
  std::unique_ptr<GeMeshTemplate> target;
  std::vector<std::string> messages;
};

MergeResult runMerge(GeMeshTemplate& source, double tolerance)
{
  MergeResult r{false, std::unique_ptr<GeMeshTemplate>(new GeMeshTemplate()), {}};
  // The merger lives in an inner block while the capture is still open, so anything it prints
  // while being destroyed is captured too, and the properties it added to the source are gone
  // before the caller inspects it.
  StreamCapture capture(std::cerr);
  {
    MeshMerge<GeMeshTemplate> merger(&source);
    r.ok = merger.merge(r.target.get(), tolerance);
  }
  r.messages = mergeMessages(capture.text());
  return r;
}

// Two triangles of a unit square, each with vertices of its own.
std::unique_ptr<GeMeshTemplate> squareSoup(double gap, bool secondReversed)
{
  // Points 3 and 4 repeat points 0 and 2 raised by `gap`, so at gap 0 the faces share the diagonal
  // 0-2 by position; point 5 has no twin. Face {3,4,5} walks that diagonal opposite to face
  // {0,1,2}, as consistently oriented neighbours do, while {3,5,4} walks it the same way.
  const std::vector<Ge3D> p = {Ge3D(0, 0, 0), Ge3D(1, 0, 0),   Ge3D(1, 1, 0),
                               Ge3D(0, 0, gap), Ge3D(1, 1, gap), Ge3D(0, 1, 0)};
  return testmeshes::makeMesh(p, {{0, 1, 2}, secondReversed ? std::vector<int>{3, 5, 4} : std::vector<int>{3, 4, 5}});
}

// At least one message, and every one of them is `text`.
void expectOnlyMessage(const std::vector<std::string>& messages, const std::string& text)
{
  // An empty list would pass the loop without checking anything, so the ASSERT makes a missing
  // warning fail.
  ASSERT_FALSE(messages.empty());
  for (const std::string& m : messages)
    EXPECT_EQ(m, text);
}

struct WeldCase
{
  const char* name;
  double gap;
  double tolerance;
  // Vertex count the target must end with: 4 when both pairs weld, 6 when neither does.
  size_t vertices;
};

class MeshMergeWeld : public ::testing::TestWithParam<WeldCase>
{
};

TEST_P(MeshMergeWeld, WeldsVerticesWithinTheTolerance)
{
  const WeldCase& c = GetParam();
  std::unique_ptr<GeMeshTemplate> soup = squareSoup(c.gap, false);
  MergeResult r = runMerge(*soup, c.tolerance);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.target->n_vertices(), c.vertices);
  EXPECT_EQ(r.target->n_faces(), 2u);
  EXPECT_TRUE(r.messages.empty());
}

// Only the pairs (0,3) and (2,4) lie `gap` apart, and every other pair is at least 1 apart, so
// each row welds both pairs or neither. The 0.5/0.5 row welds at a distance equal to the
// tolerance, and the negative row welds as if the tolerance were 0.01.
INSTANTIATE_TEST_SUITE_P(
  Table, MeshMergeWeld,
  ::testing::Values(WeldCase{"SharedByPositionAtToleranceZero", 0.0, 0.0, 4},
                    WeldCase{"ApartAtToleranceZero", 0.001, 0.0, 6},
                    WeldCase{"NegativeToleranceActsAsAbsolute", 0.001, -0.01, 4},
                    WeldCase{"PositiveTolerance", 0.001, 0.01, 4},
                    WeldCase{"ExactlyAtTheTolerance", 0.5, 0.5, 4}),
  [](const ::testing::TestParamInfo<WeldCase>& info) { return std::string(info.param.name); });

TEST(MeshMerge, WeldedVertexSitsAtTheCentroid)
{
  std::unique_ptr<GeMeshTemplate> soup = squareSoup(0.001, false);
  MergeResult r = runMerge(*soup, 0.01);
  ASSERT_EQ(r.target->n_vertices(), 4u);
  // Source vertices 0 and 3 weld first: target vertex 0 lies halfway between them.
  EXPECT_EQ(r.target->point(GeMeshTemplate::VertexHandle(0)), Ge3D(0, 0, 0.0005));
}

TEST(MeshMerge, ReversesAFaceListedAgainstItsNeighbour)
{
  std::unique_ptr<GeMeshTemplate> soup = squareSoup(0.0, true);
  MergeResult r = runMerge(*soup, 0.0);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.target->n_faces(), 2u);
  // Source face 1 runs 0 -> 3 -> 2 (welded); it is written the other way round.
  EXPECT_EQ(testmeshes::faceSet(*r.target), (FaceList{{0, 1, 2}, {0, 2, 3}}));
  EXPECT_TRUE(r.messages.empty());
}

TEST(MeshMerge, NonOrientableStripWarnsAndStillYieldsAMesh)
{
  // A Moebius band of four quads, each with vertices of its own.
  std::vector<Ge3D> p;
  FaceList faces;
  // at(i, s) is the point at offset s across the band at quarter turn i. The width direction turns
  // by t/2, so at(4, 1) lands on at(0, -1), since cos π = -1, and at(4, -1) lands on at(0, 1): the
  // fourth quad joins the first with a half twist.
  auto at = [](int i, double s) {
    const double t = 2.0 * M_PI * i / 4.0;
    const double c = std::cos(t / 2.0) * s, z = std::sin(t / 2.0) * s;
    return Ge3D(std::cos(t) * (2.0 + c), std::sin(t) * (2.0 + c), z);
  };
  for (int i = 0; i < 4; ++i) {
    const int v = int(p.size());
    p.push_back(at(i, -1));
    p.push_back(at(i, 1));
    p.push_back(at(i + 1, 1));
    p.push_back(at(i + 1, -1));
    faces.push_back({v, v + 1, v + 2, v + 3});
  }
  std::unique_ptr<GeMeshTemplate> band = testmeshes::makeMesh(p, faces);
  // The 1e-9 tolerance absorbs the rounding in sin(π), which is not exactly 0, so the 16 points
  // weld down to the 8 distinct ones.
  MergeResult r = runMerge(*band, 1e-9);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.target->n_vertices(), 8u);
  // Only three or more faces are required; the warning is what the test pins down.
  EXPECT_GE(r.target->n_faces(), 3u);
  expectOnlyMessage(r.messages, ": Warning: Mesh not orientable");
}

TEST(MeshMerge, ThreeFacesOnOneEdgeDiscardOne)
{
  // Three triangles share the segment from (0,0,0) to (1,0,0), with apexes above it, below it and
  // out of the plane. Welding leaves 5 distinct points and one edge with three faces, so one face
  // must go.
  const std::vector<Ge3D> p = {Ge3D(0, 0, 0), Ge3D(1, 0, 0), Ge3D(0.5, 1, 0),
                               Ge3D(1, 0, 0), Ge3D(0, 0, 0), Ge3D(0.5, -1, 0),
                               Ge3D(1, 0, 0), Ge3D(0, 0, 0), Ge3D(0.5, 0, 1)};
  std::unique_ptr<GeMeshTemplate> book = testmeshes::makeMesh(p, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}});
  MergeResult r = runMerge(*book, 0.0);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.target->n_vertices(), 5u);
  EXPECT_EQ(r.target->n_faces(), 2u);
  expectOnlyMessage(r.messages, ": Warning: Mesh not manifold, discarding 1 face(s)");
}

TEST(MeshMerge, FaceWeldedToOnePointIsLeftOut)
{
  // The farthest pair is about 0.14 apart, well within 1.0, so all three points weld into one
  // vertex and the face repeats it.
  std::unique_ptr<GeMeshTemplate> tiny = testmeshes::makeMesh({Ge3D(0, 0, 0), Ge3D(0.1, 0, 0), Ge3D(0, 0.1, 0)}, {{0, 1, 2}});
  MergeResult r = runMerge(*tiny, 1.0);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.target->n_vertices(), 1u);
  EXPECT_EQ(r.target->n_faces(), 0u);
  // Only the last three messages are compared, so anything printed before them does not matter.
  ASSERT_GE(r.messages.size(), 3u);
  EXPECT_EQ(r.messages[r.messages.size() - 3], ": Error: Invalid Face, vertex occurs 2x");
  EXPECT_EQ(r.messages[r.messages.size() - 2], ": Error: Invalid Face, vertex occurs 2x");
  EXPECT_EQ(r.messages.back(), ": Invalid Face, valence = 2");
}

TEST(MeshMerge, EmptySourceMergesToAnEmptyMesh)
{
  GeMeshTemplate empty;
  MergeResult r = runMerge(empty, 0.0);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.target->n_vertices(), 0u);
  EXPECT_EQ(r.target->n_faces(), 0u);
}

// Removed properties leave empty slots behind; count the others.
template <class It>
size_t liveProperties(It begin, It end)
{
  size_t n = 0;
  for (; begin != end; ++begin)
    n += *begin != nullptr;
  return n;
}

// Constructing the merger adds one vertex and one face property to the source, and destroying it
// must remove them again. The target starts as a 2x2 grid but ends with only the welded square, so
// merge replaces whatever the target held.
TEST(MeshMerge, ClearsTheTargetAndLeavesTheSourceAsItWas)
{
  std::unique_ptr<GeMeshTemplate> soup = squareSoup(0.0, false);
  const std::vector<Ge3D> before = testmeshes::points(*soup);
  const size_t vprops = liveProperties(soup->vprops_begin(), soup->vprops_end());
  const size_t fprops = liveProperties(soup->fprops_begin(), soup->fprops_end());

  std::unique_ptr<GeMeshTemplate> target = testmeshes::makeGrid(2, 2);
  {
    MeshMerge<GeMeshTemplate> merger(soup.get());
    EXPECT_EQ(liveProperties(soup->vprops_begin(), soup->vprops_end()), vprops + 1);
    EXPECT_EQ(liveProperties(soup->fprops_begin(), soup->fprops_end()), fprops + 1);
    EXPECT_TRUE(merger.merge(target.get(), 0.0));
  }
  EXPECT_EQ(target->n_vertices(), 4u);
  EXPECT_EQ(target->n_faces(), 2u);
  EXPECT_EQ(liveProperties(soup->vprops_begin(), soup->vprops_end()), vprops);
  EXPECT_EQ(liveProperties(soup->fprops_begin(), soup->fprops_end()), fprops);
  EXPECT_EQ(testmeshes::points(*soup), before);
  EXPECT_EQ(soup->n_faces(), 2u);
}

} // namespace
