// What the exploration commands read of the host's objects and selection: the
// first selected object counts, and only when it is a mesh; a command on one
// object takes it only when it is alone.

#include "FacetoolsTestSupport.h"
#include "FakeHost.h"
#include "PanelSelection.h"
#include "Polystrand.h"

#include <gtest/gtest.h>

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

TEST(PanelSelection, TheFirstSelectedMeshAndItsRowText)
{
  FakeHost host;
  QString name = "unchanged";
  EXPECT_EQ(PanelSelection::selectedMesh(host, name), nullptr);
  EXPECT_EQ(name, "unchanged");

  Facetry* mesh = new Facetry();
  host.select(mesh, "grid");
  host.select(new Polystrand(), "lines");
  EXPECT_EQ(PanelSelection::selectedMesh(host, name), mesh);
  EXPECT_EQ(name, "grid");

  host.deselectAll();
  host.select(new Polystrand(), "lines");
  host.select(new Facetry(), "second");
  name = "unchanged";
  EXPECT_EQ(PanelSelection::selectedMesh(host, name), nullptr);
  EXPECT_EQ(name, "unchanged");
}

TEST(PanelSelection, SelectedVerticesOfTheFirstMeshInTheirOrder)
{
  FakeHost host;
  std::vector<int> vertices = {7};
  EXPECT_FALSE(PanelSelection::selectedVertices(host, vertices));
  EXPECT_TRUE(vertices.empty());

  Polystrand* lines = new Polystrand();
  host.select(lines, "lines");
  host.vertexSelection[lines] = {1, 2};
  vertices = {7};
  EXPECT_FALSE(PanelSelection::selectedVertices(host, vertices));
  EXPECT_TRUE(vertices.empty());

  host.deselectAll();
  Facetry* mesh = new Facetry();
  host.select(mesh, "grid");
  vertices = {7};
  EXPECT_TRUE(PanelSelection::selectedVertices(host, vertices)); // a mesh with nothing picked
  EXPECT_TRUE(vertices.empty());
  host.vertexSelection[mesh] = {12, 3, 40};
  EXPECT_TRUE(PanelSelection::selectedVertices(host, vertices));
  EXPECT_EQ(vertices, std::vector<int>({12, 3, 40}));
}

TEST(PanelSelection, TheOnlyObjectCountsWhenItIsAMeshHoldingAMesh)
{
  // The stand-in host manages what is selected: both readings see the same list.
  const struct {
    const char* objects;
    bool found;
  } cases[] = {{"", false}, {"m", true}, {"e", false}, {"l", false}, {"mm", false}, {"ml", false}};
  for (const auto& c : cases) {
    FakeHost host;
    Facetry* first = nullptr;
    for (const char* kind = c.objects; *kind; ++kind) {
      // m: a mesh, e: a mesh object without a mesh, l: lines
      Scenelet* object = *kind == 'm'   ? new Facetry()
                         : *kind == 'e' ? new Facetry(nullptr)
                                        : static_cast<Scenelet*>(new Polystrand());
      if (kind == c.objects)
        first = dynamic_cast<Facetry*>(object);
      host.select(object, "object");
    }
    Facetry* const expected = c.found ? first : nullptr;
    EXPECT_EQ(PanelSelection::onlyManagedMesh(host), expected) << c.objects;
    EXPECT_EQ(PanelSelection::onlySelectedMesh(host), expected) << c.objects;
  }
}

} // namespace
