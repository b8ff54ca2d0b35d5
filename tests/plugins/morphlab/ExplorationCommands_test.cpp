// The exploration step, local deformation and its sequence, the reduced and
// intrinsic models, the parabola curves and the duplicate, over a stand-in host
// with a list of managed objects.

#include "ExplorationCommands.h"
#include "FacetoolsTestSupport.h"
#include "MeshFixtures.h"
#include "ObjectListHost.h"
#include "PanelSceneObject.h"
#include "PQMeshNeighborhood.h"
#include "ConstrainedShapeSpaceEvolution.h"
#include "FdCapture.h"

#include "Polystrand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

// A gently curved 6 x 6 grid: vertex (i, j) at index 7 j + i.
GeMeshTemplate* curvedGrid()
{
  return makeGrid(6, 6, [](int i, int j) { return Ge3D(i, j, 0.05 * (i - 3) * (i - 3) - 0.03 * (j - 3) * (j - 3)); });
}

GeMeshTemplate::Point position(const GeMeshTemplate& mesh, int vertex)
{
  return mesh.point(GeMeshTemplate::VertexHandle(vertex));
}

class ExplorationCommandsTest : public ::testing::Test
{
protected:
  ~ExplorationCommandsTest() override
  {
    if (initialNeighborhood != neighborhood)
      delete initialNeighborhood;
    delete neighborhood;
    delete referenceSampleMesh;
  }

  ExplorationCommands commands()
  {
    ExplorationCommands::State state{neighborhood,    initialNeighborhood, exploredOnce, exploredVertices,
                                     referenceSampleMesh, fairnessHistory,   shownMesh,    shownCurves};
    return ExplorationCommands(host, state, nullptr, [this](QTreeWidgetItem*, Facetry* object) { shown << object; });
  }

  // The whole grid as a neighbourhood; its interior vertices are deformable.
  PQMeshNeighborhood* makeNeighborhood()
  {
    auto* nb = new PQMeshNeighborhood;
    std::vector<int> faces(36);
    for (int i = 0; i < 36; ++i)
      faces[i] = i;
    nb->buildFromFaces(curvedGrid(), faces);
    std::vector<int> deformable;
    nb->classifyVertices(deformable);
    return nb;
  }

  // The whole grid's neighbourhood, and the grid with vertex 24 (the centre)
  // lifted by \p lift managed and selected as "mesh".
  Facetry* selectLiftedGrid(double lift)
  {
    neighborhood = makeNeighborhood();
    auto* object = new Facetry(curvedGrid());
    object->mesh()->point(GeMeshTemplate::VertexHandle(24))[2] += lift;
    host.manage(object, "mesh");
    host.select(object, "mesh");
    shownMesh.keep(object);
    return object;
  }

  // The neighbourhood after an evolution that lifted vertex 24 (the centre) by 0.4.
  void evolveLiftedCentre()
  {
    neighborhood = makeNeighborhood();
    neighborhood->referenceMesh = new GeMeshTemplate(*neighborhood->mesh());
    neighborhood->referenceMesh->point(GeMeshTemplate::VertexHandle(24))[2] += 0.4;
    ASSERT_EQ(ConstrainedShapeSpaceEvolution::run(*neighborhood).samples, 10);
  }

  ObjectListHost host;
  PanelSceneObject shownMesh;
  PanelSceneObject shownCurves;
  PQMeshNeighborhood* neighborhood = nullptr;
  PQMeshNeighborhood* initialNeighborhood = nullptr;
  int exploredOnce = 0;
  std::vector<int> exploredVertices;
  GeMeshTemplate* referenceSampleMesh = nullptr;
  std::vector<std::pair<double, double>> fairnessHistory;
  QList<Facetry*> shown;
};

TEST_F(ExplorationCommandsTest, TwoExplorationStepsKeepTheFirstNeighborhood)
{
  evolveLiftedCentre();
  PQMeshNeighborhood* const first = neighborhood;
  // A mesh the user opened beside the panel's stays as it is.
  Scenelet* opened = host.manage(new Facetry(curvedGrid()), "opened");
  shownMesh.keep(host.manage(new Facetry(neighborhood->sampleMesh(9)), "explored"));
  std::ostringstream out;

  ExplorationCommands step = commands();
  ASSERT_TRUE(step.exploreOneStep({}, out));
  EXPECT_EQ(step.evolutionWarning(), "");
  EXPECT_EQ(out.str(), "Step num:  1\n");
  EXPECT_EQ(initialNeighborhood, first);
  EXPECT_NE(neighborhood, first);
  EXPECT_EQ(neighborhood->sampleCount(), 10);
  ASSERT_TRUE(referenceSampleMesh);
  ASSERT_TRUE(commands().exploreOneStep({}, out));
  EXPECT_EQ(out.str(), "Step num:  1\nStep num:  2\n");

  EXPECT_EQ(initialNeighborhood, first);
  ASSERT_EQ(fairnessHistory.size(), 2u);
  EXPECT_EQ(fairnessHistory[0].first, 0.0);
  EXPECT_EQ(fairnessHistory[1].first, 1.0);
  ASSERT_EQ(exploredVertices.size(), 2u);
  // Each result takes the place of the mesh it explored, and shows the explored vertices.
  EXPECT_EQ(host.names(), QStringList({"opened", "explored"}));
  EXPECT_EQ(host.object(0), opened);
  EXPECT_EQ(host.selections, std::vector<std::string>({"0 Vertex 1", "0 Vertex 2"}));
  // The chosen vertex sits at its reference position.
  const GeMeshTemplate& result = *static_cast<Facetry*>(host.object(1))->mesh();
  const int last = exploredVertices.back();
  EXPECT_LT((position(result, last) - position(*referenceSampleMesh, last)).norm(), 1e-12);
}

TEST_F(ExplorationCommandsTest, AnExplorationStepNeedsANeighborhoodAndThePanelsMesh)
{
  std::ostringstream out;
  EXPECT_FALSE(commands().exploreOneStep({}, out));
  neighborhood = makeNeighborhood();
  EXPECT_FALSE(commands().exploreOneStep({}, out));
  host.manage(new Polystrand, "lines");
  // A mesh the user added is not the panel's to explore.
  Scenelet* opened = host.manage(new Facetry(curvedGrid()), "opened");
  EXPECT_FALSE(commands().exploreOneStep({}, out));
  // Nor is the panel's mesh once the user has deleted it.
  Scenelet* model = host.manage(new Facetry(curvedGrid()), "model");
  shownMesh.keep(model);
  host.deleteObject(model);
  EXPECT_FALSE(commands().exploreOneStep({}, out));
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(exploredOnce, 0);
  EXPECT_TRUE(fairnessHistory.empty());
  EXPECT_EQ(host.names(), QStringList({"lines", "opened"}));
  EXPECT_EQ(host.object(1), opened);
}

TEST_F(ExplorationCommandsTest, DuplicateCopiesTheOneSelectedMesh)
{
  // Held here too: the host drops its references when the selection changes.
  Facetry* a = new Facetry(makeUnitGrid(9, 9));
  Facetry* b = new Facetry(makeUnitGrid(2, 2));
  a->ref();
  b->ref();
  std::unique_ptr<Facetry, UnrefScenelet> holdA(a), holdB(b);
  host.select(a, "a");
  host.select(b, "b");
  commands().duplicateSelectedMesh();
  EXPECT_TRUE(host.managed.empty());

  host.deselectAll();
  host.select(a, "a");
  commands().duplicateSelectedMesh();
  ASSERT_EQ(host.names(), QStringList{"Ref Mesh"});
  Facetry* copy = static_cast<Facetry*>(host.object(0));
  EXPECT_NE(copy->mesh(), a->mesh());
  EXPECT_EQ(copy->mesh()->n_vertices(), 100u);
}

TEST_F(ExplorationCommandsTest, LocalDeformationRunsOnlyWhenItsConditionsHold)
{
  Facetry* object = selectLiftedGrid(0.5);

  // The user is told what is missing of what the user provides: one vertex and a distance.
  const QString selectVertex = "Select one vertex of the mesh first: press V, then Shift+click the vertex.";
  const QString setDistance = "Set a distance other than 0 first.";
  QString whyNot;
  EXPECT_EQ(commands().localDeformation(0.5, 8, 0, true, &whyNot), -1) << "no vertex selected";
  EXPECT_EQ(whyNot, selectVertex);
  host.vertexSelection[object] = {24, 25};
  whyNot.clear();
  EXPECT_EQ(commands().localDeformation(0.5, 8, 0, true, &whyNot), -1) << "two vertices selected";
  EXPECT_EQ(whyNot, selectVertex);
  host.vertexSelection[object] = {24};
  whyNot.clear();
  EXPECT_EQ(commands().localDeformation(0.0, 8, 0, true, &whyNot), -1) << "no distance";
  EXPECT_EQ(whyNot, setDistance);
  whyNot.clear();
  EXPECT_EQ(commands().localDeformation(0.5, 8, 3, true, &whyNot), -1) << "sample 2 does not exist";
  EXPECT_TRUE(whyNot.isEmpty()) << "the sequence's own box cannot name a sample past the samples";

  // A vertex marked on a mesh the user opened beside the model's is not explored.
  Facetry* second = new Facetry(curvedGrid());
  host.manage(second, "second");
  host.deselectAll();
  host.select(second, "second");
  host.vertexSelection[second] = {24};
  EXPECT_EQ(commands().localDeformation(0.5, 8, 0, true, &whyNot), -1) << "the vertex of another mesh";
  EXPECT_EQ(whyNot, "Explore deforms the model's mesh \"mesh\", not \"second\": select a vertex of \"mesh\" first: "
                    "press O and click it, press V, then Shift+click the vertex.");
  host.deselectAll();
  host.select(object, "mesh");
  host.vertexSelection[object] = {24};

  tagMesh(*object->mesh());
  tagMesh(*second->mesh());
  ExplorationCommands deformation = commands();
  ASSERT_EQ(deformation.localDeformation(0.5, 8, 0, true), 10);
  EXPECT_EQ(deformation.evolutionWarning(), "");
  EXPECT_EQ(neighborhood->sampleCount(), 10);
  EXPECT_FALSE(isTagged(*object->mesh())) << "the object shows a new mesh";
  EXPECT_TRUE(isTagged(*second->mesh())) << "the other mesh is left as it was";
  EXPECT_EQ(host.names(), QStringList({"mesh", "second"}));
  // The object shows the last sample, which carries the displaced vertex to
  // where the object had it.
  for (int vertex : neighborhood->vertices)
    EXPECT_EQ(position(*object->mesh(), vertex), neighborhood->vertexPosition(vertex, 9)) << "vertex " << vertex;
  EXPECT_NEAR(position(*object->mesh(), 24)[2], position(*neighborhood->referenceMesh, 24)[2], 1e-3);

  // Once the user has deleted the model's mesh, Explore says how to get it back.
  host.deleteObject(object);
  host.deselectAll();
  host.select(second, "second");
  whyNot.clear();
  EXPECT_EQ(commands().localDeformation(0.5, 8, 0, true, &whyNot), -1) << "the model's mesh deleted";
  EXPECT_EQ(whyNot, "The model's mesh is no longer in the scene: press Load to show the model again.");
  EXPECT_EQ(host.names(), QStringList{"second"});
}

TEST_F(ExplorationCommandsTest, ALocalDeformationThatCannotBeMadeSaysWhy)
{
  // Eight rings of a flat grid, their rim fixed, keep their faces planar only
  // by staying flat: the centre cannot be lifted, and the evolution stops
  // before its first sample.
  const int centre = 10 * 21 + 10;
  neighborhood = new PQMeshNeighborhood;
  std::vector<int> faces(400);
  for (int i = 0; i < 400; ++i)
    faces[i] = i;
  neighborhood->buildFromFaces(makeUnitGrid(20, 20), faces);
  auto* object = new Facetry(makeUnitGrid(20, 20));
  object->mesh()->point(GeMeshTemplate::VertexHandle(centre))[2] += 1.0;
  host.manage(object, "mesh");
  host.select(object, "mesh");
  shownMesh.keep(object);
  host.vertexSelection[object] = {centre};

  ExplorationCommands deformation = commands();
  FdCapture err(2);
  EXPECT_EQ(deformation.localDeformation(0.5, 8, 0, true), 0);
  const std::string reason = "Sample 0 is not taken: no step keeps the faces planar with this drag: its step misses "
                             "a face's planarity by 0.167 of the step's length, more than 1e-09; the evolution stops "
                             "with no sample.";
  EXPECT_EQ(deformation.evolutionWarning(), reason);
  EXPECT_EQ(err.text(), "[libtovira/ConstrainedShapeSpaceEvolution::run error] " + reason + "\n");
  EXPECT_EQ(neighborhood->sampleCount(), 0);
  // The object shows the mesh the evolution started from.
  EXPECT_EQ(position(*object->mesh(), centre), Ge3D(10, 10, 0));
}

// A selected vertex that has not moved from where the start mesh has it (as
// when the distance was set before the vertex was selected) would drag nothing:
// the deformation does not run, and the user is told how to drag the vertex.
class AnUndraggedVertex : public ExplorationCommandsTest, public ::testing::WithParamInterface<double>
{
};

TEST_P(AnUndraggedVertex, IsNotExploredAndTheUserIsToldHowToDragIt)
{
  const double lift = GetParam();
  Facetry* object = selectLiftedGrid(lift);
  host.vertexSelection[object] = {24};
  const Ge3D shownBefore = position(*object->mesh(), 24);
  const GeMeshTemplate* meshBefore = object->mesh();

  QString whyNot;
  ExplorationCommands deformation = commands();
  EXPECT_EQ(deformation.localDeformation(4.0, 8, 0, true, &whyNot), ExplorationCommands::NothingDragged);
  const QString how = " Set Distance after selecting the vertex: the vertex moves that far along its normal, and "
                      "Explore lets the patch around it follow. Distance is back at 0.";
  EXPECT_EQ(whyNot, lift == 0.0 ? "Nothing is dragged: the selected vertex has not moved." + how
                                : "Nothing is dragged: the selected vertex has moved 0.003, less than the 0.00316 "
                                  "a drag needs." + how);
  // Nothing changed: the mesh, the neighbourhood and its samples.
  EXPECT_EQ(object->mesh(), meshBefore);
  EXPECT_EQ(position(*object->mesh(), 24), shownBefore);
  EXPECT_EQ(neighborhood->faceCount(), 36);
  EXPECT_EQ(neighborhood->sampleCount(), 0);
  EXPECT_TRUE(shown.isEmpty());

  // Moved far enough, the same vertex is dragged.
  object->mesh()->point(GeMeshTemplate::VertexHandle(24))[2] += 0.5;
  EXPECT_EQ(commands().localDeformation(4.0, 8, 0, true), 10);
}

INSTANTIATE_TEST_SUITE_P(Moves, AnUndraggedVertex, ::testing::Values(0.0, 0.003),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return info.param == 0.0 ? std::string("NotMoved") : std::string("MovedTooLittle");
                         });

TEST_F(ExplorationCommandsTest, TheSequenceShowsASampleInPlaceOfThePanelsMesh)
{
  evolveLiftedCentre();
  ASSERT_TRUE(commands().showDeformationSample(10));
  EXPECT_EQ(host.names(), QStringList{"Deformation Mesh"});
  // A mesh the user opens meanwhile stays, before the panel's mesh or after it.
  Scenelet* before = host.manage(new Facetry(curvedGrid()), "before");
  std::rotate(host.managed.begin(), host.managed.end() - 1, host.managed.end());
  std::rotate(host.rows.begin(), host.rows.end() - 1, host.rows.end());
  Scenelet* after = host.manage(new Facetry(curvedGrid()), "after");
  ASSERT_TRUE(commands().showDeformationSample(0));
  EXPECT_EQ(position(*shown.back()->mesh(), 24), position(*neighborhood->mesh(), 24));
  ASSERT_TRUE(commands().showDeformationSample(5));
  EXPECT_EQ(host.names(), QStringList({"before", "after", "new mesh"}));
  EXPECT_EQ(host.object(0), before);
  EXPECT_EQ(host.object(1), after);
  EXPECT_EQ(shown.size(), 3);
  EXPECT_EQ(host.object(2), shown.back());

  // A sample that does not exist shows nothing.
  EXPECT_FALSE(commands().showDeformationSample(11));
  EXPECT_EQ(shown.size(), 3);
  EXPECT_EQ(neighborhood->sampleCount(), 10);

  // Once the user has deleted the panel's mesh, the next one is added beside the others.
  host.deleteObject(host.object(2));
  ASSERT_TRUE(commands().showDeformationSample(1));
  EXPECT_EQ(host.names(), QStringList({"before", "after", "Deformation Mesh"}));
}

// The 3-D view's mesh: the first one as a new object "Osculant Mesh", every
// later one inside that object; a mesh the user opened is never changed.
TEST_F(ExplorationCommandsTest, TheThreeDimensionalViewsMeshGoesIntoThePanelsMesh)
{
  Facetry* opened = static_cast<Facetry*>(host.manage(new Facetry(curvedGrid()), "opened"));
  const GeMeshTemplate* openedMesh = opened->mesh();
  QTreeWidgetItem* row = nullptr;
  Facetry* added = commands().showInPanelMesh(makeUnitGrid(3, 3), &row);
  ASSERT_TRUE(added);
  EXPECT_EQ(host.names(), QStringList({"opened", "Osculant Mesh"}));
  EXPECT_EQ(row, host.rows.value(1));

  GeMeshTemplate* second = makeUnitGrid(2, 2);
  EXPECT_EQ(commands().showInPanelMesh(second, &row), added);
  EXPECT_EQ(row, nullptr) << "no row added";
  EXPECT_EQ(added->mesh(), second);
  EXPECT_EQ(opened->mesh(), openedMesh);
  EXPECT_EQ(host.names(), QStringList({"opened", "Osculant Mesh"}));
}

TEST_F(ExplorationCommandsTest, ReducedAndIntrinsicModelsAtADistance)
{
  neighborhood = makeNeighborhood();
  const int n = 3 * neighborhood->deformableCount();
  std::vector<GeVector> bases(4, GeVector(n));
  neighborhood->getVariables(-1, bases[0]);
  for (int k = 0; k < n; ++k) {
    bases[1].data[k] = 0.01 * (k % 3);
    bases[2].data[k] = 0.02;
    bases[3].data[k] = -0.03 * (k % 5);
  }
  struct Mode
  {
    bool reducedTangent;
    GeVector expected;
  };
  const Mode modes[] = {{true, bases[0] + bases[3].scaled(1.5)},
                        {false, bases[0] + bases[1].scaled(1.5) + bases[2].scaled(2.25)}};
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.reducedTangent ? "reduced tangent" : "intrinsic osculant");
    ASSERT_TRUE(commands().showReducedIntrinsicMesh(1.5, mode.reducedTangent, bases));
    EXPECT_EQ(neighborhood->sampleCount(), 0);
    const GeMeshTemplate& mesh = *shown.back()->mesh();
    for (int k = 0; k < neighborhood->deformableCount(); ++k)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(position(mesh, neighborhood->variableVertex(k))[c], mode.expected.data[3 * k + c], 1e-12);
  }
  EXPECT_EQ(host.names(), QStringList{"mesh"});

  // Too few bases, or bases of another neighbourhood, show nothing.
  EXPECT_FALSE(commands().showReducedIntrinsicMesh(1.5, true, {bases[0], bases[1], bases[2]}));
  EXPECT_FALSE(commands().showReducedIntrinsicMesh(1.5, false, std::vector<GeVector>(3, GeVector(n + 3))));
  EXPECT_EQ(shown.size(), 2);
  EXPECT_EQ(neighborhood->sampleCount(), 0);
}

TEST_F(ExplorationCommandsTest, SegmentLineSetsPairThePoints)
{
  const std::vector<Ge3D> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};
  struct Case
  {
    std::size_t points;
    int segments; // -1: no line set
  };
  for (const Case& c : {Case{0, -1}, Case{1, -1}, Case{2, 1}, Case{5, 2}}) {
    std::unique_ptr<Polystrand, UnrefScenelet> lines(ExplorationCommands::buildSegmentLineSet(
        std::vector<Ge3D>(points.begin(), points.begin() + c.points), 1, 0, 0));
    if (c.segments < 0) {
      EXPECT_FALSE(lines) << c.points;
      continue;
    }
    ASSERT_TRUE(lines);
    lines->ref();
    EXPECT_EQ(static_cast<int>(lines->numPolyLines()), c.segments) << c.points;
  }
}

TEST_F(ExplorationCommandsTest, ParabolaCurvesReplaceThePreviousOnes)
{
  neighborhood = makeNeighborhood();
  const int n = 3 * neighborhood->deformableCount();
  std::vector<GeVector> bases(6, GeVector(n));
  neighborhood->getVariables(-1, bases[5]);
  for (int k = 0; k < n; ++k)
    bases[3].data[k] = 0.1;
  EXPECT_FALSE(commands().showLayerCurves(0.1, 0.2, std::vector<GeVector>(bases.begin(), bases.begin() + 5)));

  // The loaded mesh, then the curves of a point, then the mesh of the next point.
  host.manage(new Facetry(curvedGrid()), "mesh");
  ASSERT_TRUE(commands().showLayerCurves(0.1, 0.2, bases));
  EXPECT_EQ(host.names(), QStringList({"mesh", "Parabola"}));
  host.manage(new Facetry(curvedGrid()), "new mesh");
  host.manage(new Polystrand, "lines");
  ASSERT_TRUE(commands().showLayerCurves(0.2, 0.1, bases));
  // Only the curves shown before go: the objects added since stay.
  EXPECT_EQ(host.names(), QStringList({"mesh", "new mesh", "lines", "Parabola"}));
  auto* curves = static_cast<Polystrand*>(host.object(3));
  EXPECT_EQ(static_cast<int>(curves->numPolyLines()), 10 * neighborhood->deformableCount());
  EXPECT_EQ(neighborhood->sampleCount(), 0);
}

} // namespace
