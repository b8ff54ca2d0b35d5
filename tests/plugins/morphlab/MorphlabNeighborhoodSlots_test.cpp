// The neighbourhood, ring, colouring and transform slots as the host reaches
// them: through the plug-in's method table, with the panel in place.

#include "LoadedPanel.h"
#include "MeshFixtures.h"
#include "PanelHost.h"

#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class RingPanelHost : public PanelHost
{
public:
  void setObjectSelection(Scenelet*, int kind, std::string pickStyle, const std::vector<int>& indices) override
  {
    selections.push_back(std::to_string(kind) + " " + pickStyle + " " + std::to_string(indices.size()));
  }
  std::vector<std::string> selections;
};

typedef LoadedPanel<RingPanelHost> MorphlabNeighborhoodSlots;

TEST_F(MorphlabNeighborhoodSlots, RingControlsFollowEachOtherAndSelectRingEdges)
{
  Facetry* grid = new Facetry(makeUnitGrid(3, 3));
  host.select(grid, "grid");
  host.vertexSelection[grid] = {5};
  QSpinBox* spin = control<QSpinBox>("spinBox_DeformationRings");
  QSlider* slider = control<QSlider>("horizontalSlider_DeformationRings");
  ASSERT_TRUE(spin && slider);
  ASSERT_EQ(spin->value(), 8); // the panel's fewest rings

  EXPECT_TRUE(QMetaObject::invokeMethod(root, "ChangeRings_slider", Q_ARG(int, 9)));
  EXPECT_EQ(spin->value(), 9);
  EXPECT_EQ(slider->value(), 9);
  // Nine rings cover the whole grid: all 24 edges.
  EXPECT_EQ(host.selections, std::vector<std::string>({"1 Edge 24"}));

  host.vertexSelection[grid] = {5, 6};
  EXPECT_TRUE(QMetaObject::invokeMethod(root, "ChangeRings_spin", Q_ARG(int, 10)));
  EXPECT_EQ(slider->value(), 10); // two vertices: only the slider follows
  EXPECT_EQ(host.selections.size(), 1u);
}

TEST_F(MorphlabNeighborhoodSlots, PlainColouringAndTransformsThroughTheMethodTable)
{
  Facetry* grid = new Facetry(makeUnitGrid(2, 2));
  host.select(grid, "grid");
  EXPECT_TRUE(QMetaObject::invokeMethod(root, "visualizeGeometry", Q_ARG(Facetry*, grid)));
  unsigned r = 0, g = 0, b = 0;
  ASSERT_TRUE(grid->getDiffuseColor(Scenelet::FILLED, r, g, b));
  EXPECT_EQ(std::vector<unsigned>({r, g, b}), std::vector<unsigned>({67, 90, 130}));

  EXPECT_TRUE(QMetaObject::invokeMethod(root, "genAvgLengthOneMeshSlot"));
  EXPECT_EQ(host.appendedNames, QStringList("Average Length 1"));
}

TEST_F(MorphlabNeighborhoodSlots, NoMainWindowToAskMeansNoDialog)
{
  // The stand-in host is no widget: the commands that ask stop as if cancelled.
  for (const char* slot : {"loadNeighborhood", "saveNeighborhood", "SaveFloorSelect", "loadFloorSelect"})
    EXPECT_TRUE(QMetaObject::invokeMethod(root, slot)) << slot;
  host.select(new Facetry(makeUnitGrid(1, 1)), "grid");
  EXPECT_TRUE(QMetaObject::invokeMethod(root, "loadNeighborhood"));
  EXPECT_TRUE(host.selections.empty());
}

} // namespace
