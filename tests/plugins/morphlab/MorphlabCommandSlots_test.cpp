// The colouring, distance, face-copy and exploration-file commands of the
// plug-in as the host reaches them: through its method table, by the texts of
// its signatures, with the panel in place.

#include "ColorMap.h"
#include "FdCapture.h"
#include "LoadedPanel.h"
#include "ManagedPanelHost.h"
#include "MeshFixtures.h"


#include <QDoubleSpinBox>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// The method table names the list type without its namespace.
using std::vector;

namespace {

// Sends what a caller of the colouring slots sends, in the table's own types.
class EnergySender : public QObject
{
  Q_OBJECT

signals:
  void faceEnergy(Facetry* renderMesh, vector<double>& faceEnergy);
  void faceEnergyIn(Facetry* renderMesh, vector<double>& faceEnergy, COLOR_MAP_TYPE colormap_type);
};

typedef LoadedPanel<ManagedPanelHost> MorphlabCommandSlots;

TEST_F(MorphlabCommandSlots, FaceEnergyArrivesThroughTheSignatureTextsOfTheTable)
{
  const NodePtr<Facetry> strip = held(new Facetry(makeUnitGrid(3, 1)));
  EnergySender sender;
  ASSERT_TRUE(QObject::connect(&sender, SIGNAL(faceEnergy(Facetry*,vector<double>&)), root,
                               SLOT(visualizeFaceEnergy(Facetry*,vector<double>&))));
  ASSERT_TRUE(QObject::connect(&sender, SIGNAL(faceEnergyIn(Facetry*,vector<double>&,COLOR_MAP_TYPE)), root,
                               SLOT(visualizeFaceEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE))));
  vector<double> energy = {0.0, 0.5, 1.0};
  emit sender.faceEnergy(strip.get(), energy);
  const std::vector<unsigned> jet = {colorMapIndex(0, COLOR_MAP_JET), colorMapIndex(127, COLOR_MAP_JET),
                                     colorMapIndex(255, COLOR_MAP_JET)};
  EXPECT_EQ(faceColors(*strip->mesh()), jet);
  emit sender.faceEnergyIn(strip.get(), energy, COLOR_MAP_RAINBOW);
  const std::vector<unsigned> rainbow = {colorMapIndex(0, COLOR_MAP_RAINBOW), colorMapIndex(127, COLOR_MAP_RAINBOW),
                                         colorMapIndex(255, COLOR_MAP_RAINBOW)};
  EXPECT_EQ(faceColors(*strip->mesh()), rainbow);
}

TEST_F(MorphlabCommandSlots, DistanceSliderAndBoxFollowEachOther)
{
  QSlider* slider = control<QSlider>("horizontalSlider_DeformationDistance");
  QDoubleSpinBox* box = control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance");
  ASSERT_TRUE(slider && box);
  slider->setEnabled(true);
  box->setEnabled(true);

  EXPECT_TRUE(QMetaObject::invokeMethod(root, "ChangeRefencePoint", Q_ARG(int, 150)));
  EXPECT_EQ(box->value(), 1.5);
  slider->setValue(-42); // through the panel's connection
  EXPECT_EQ(box->value(), -0.42);

  const struct {
    double typed;
    int slider;
    double shown;
  } cases[] = {{0.129, 12, 0.12}, {1.29, 129, 1.29}, {-1.29, -129, -1.29}, {4.999, 499, 4.99}};
  for (const auto& c : cases) {
    EXPECT_TRUE(QMetaObject::invokeMethod(root, "ChangeRefencePoint_Spin", Q_ARG(double, c.typed)));
    EXPECT_EQ(slider->value(), c.slider) << c.typed;
    EXPECT_DOUBLE_EQ(box->value(), c.shown) << c.typed;
  }
  box->setValue(2.5); // typed into the box
  EXPECT_EQ(slider->value(), 250);
}

// A value typed into the distance box is the user's until typing ends: no
// keystroke on the way has the box rewritten under the cursor.
TEST_F(MorphlabCommandSlots, ADistanceTypedIntoTheBoxAppliesWhenTypingEnds)
{
  QSlider* slider = control<QSlider>("horizontalSlider_DeformationDistance");
  QDoubleSpinBox* box = control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance");
  ASSERT_TRUE(slider && box);
  slider->setEnabled(true);
  box->setEnabled(true);
  box->selectAll();
  QTest::keyClicks(box, "1.25");
  EXPECT_EQ(box->text(), "1.25");
  EXPECT_EQ(slider->value(), 0);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->value(), 1.25);
  EXPECT_EQ(slider->value(), 125);
}

// The reduced / intrinsic box only shows the slider's distance.
TEST_F(MorphlabCommandSlots, TheReducedIntrinsicBoxTakesNoTyping)
{
  QDoubleSpinBox* box = control<QDoubleSpinBox>("doubleSpinBox_Reduced_Intrinsic_Distance");
  ASSERT_TRUE(box);
  box->selectAll();
  QTest::keyClicks(box, "5");
  QTest::keyClick(box, Qt::Key_Up);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->value(), 0.0);
  EXPECT_EQ(box->text(), "0.00");
}

TEST_F(MorphlabCommandSlots, SelectedFacesOfTheFirstObjectBecomeANewMesh)
{
  const NodePtr<Facetry> grid = held(new Facetry(makeUnitGrid(2, 2)));
  host.managed = {grid.get()};
  host.faceSelection[grid.get()] = {0, 1};
  EXPECT_TRUE(QMetaObject::invokeMethod(root, "DeleteSelectedFace"));
  ASSERT_EQ(host.appendedNames, QStringList("New Mesh"));
  const Facetry* copy = dynamic_cast<Facetry*>(host.appended.front());
  ASSERT_TRUE(copy && copy->mesh());
  EXPECT_EQ(copy->mesh()->n_vertices(), 6u);
  EXPECT_EQ(copy->mesh()->n_faces(), 2u);
}

TEST_F(MorphlabCommandSlots, CancelledFileDialogsReadNothing)
{
  // The stand-in host is no widget: the dialogs answer as if cancelled.
  for (const char* slot : {"LoadExploration2D", "LoadExploration3D"}) {
    FdCapture error(2);
    EXPECT_TRUE(QMetaObject::invokeMethod(root, slot)) << slot;
    EXPECT_EQ(error.text(), "ERROR: can not open file!!\n") << slot;
  }
  // Without a neighbourhood or a 2-D view there is nothing to walk along.
  EXPECT_TRUE(QMetaObject::invokeMethod(root, "ProjectiontoPlanarityOsculant"));
  EXPECT_TRUE(host.appended.empty());
}

} // namespace

#include "MorphlabCommandSlots_test.moc"
