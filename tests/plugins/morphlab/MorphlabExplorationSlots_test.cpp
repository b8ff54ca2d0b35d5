// The exploration slots reached through the plug-in's method table, with the
// panel in place: the fairness plot and the loaders without a test-case folder.

#include "LoadedPanel.h"
#include "MeshFixtures.h"
#include "PanelHost.h"

#include <QSpinBox>

namespace {

typedef LoadedPanel<PanelHost> MorphlabExplorationSlots;

TEST_F(MorphlabExplorationSlots, TheFairnessHistoryIsPlottedInANewWindow)
{
  ASSERT_TRUE(QMetaObject::invokeMethod(root, "DragOneVertexInNormalDirection"));
  QWidget* window = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->inherits("Graph2DWidget"))
      window = top;
  ASSERT_TRUE(window);
  QTabWidget* graphs = window->findChild<QTabWidget*>("tabWidget_graph_");
  ASSERT_TRUE(graphs);
  ASSERT_EQ(graphs->count(), 1);
  EXPECT_EQ(graphs->tabText(0), "Fairness");
}

TEST_F(MorphlabExplorationSlots, LoadersWithoutTestCasesChangeNothing)
{
  // No folder "Tessaly_TestCases" above a fresh temporary folder.
  TemporaryWorkingFolder folder;
  Facetry* mesh = new Facetry(makeUnitGrid(2, 2));
  host.select(mesh, "mesh");
  for (const char* loaderSlot : {"loadDemoTestCaseSlot", "LoadLocalDeformationMesh", "LoadReducedIntrinsicModels"})
    ASSERT_TRUE(QMetaObject::invokeMethod(root, loaderSlot)) << loaderSlot;
  EXPECT_TRUE(host.appended.empty());
  EXPECT_EQ(host.selected.size(), 1u);
  for (const char* name : {"pushButton_demo_generateSample_", "pushButton_LocalDeformation",
                           "horizontalSlider_Reduced_Intrinsic_Distance"})
    EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
  EXPECT_EQ(control<QSpinBox>("spinBox_MeshSequence")->maximum(), 10);
}

} // namespace
