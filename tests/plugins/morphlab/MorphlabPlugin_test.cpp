// The exploration plug-in as the host loads it: metadata, the method table, the
// panel page it places in the host's tab area, its controls and connections, the
// graph windows and the order in which host and plug-in may go.

#include "FacetoolsTestSupport.h"
#include "Graph2DPlot.h"
#include "GraphPlotWindowHost.h"
#include "PQMeshNeighborhood.h"
#include "PanelHost.h"
#include "ZovPluginInterface.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPluginLoader>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* const modelControls[] = {
  "scrollArea_demo_explorationwindow_", "spinBox_demo_sampleNum_", "pushButton_demo_generateSample_",
  "pushButton_demo_optimizeSample_", "pushButton_demo_optimizeSampleSteps_", "spinBox_demo_navigateSample_",
  "horizontalSlider_DeformationDistance", "doubleSpinBox_DeformationDistance", "horizontalSlider_DeformationRings",
  "spinBox_DeformationRings", "horizontalSlider_DeformationSequence", "spinBox_MeshSequence",
  "pushButton_LocalDeformation", "horizontalSlider_Reduced_Intrinsic_Distance"};

class MorphlabPlugin : public ::testing::Test
{
protected:
  // With a settings store of its own: other test programs run beside this one.
  static void SetUpTestSuite() { startTestApplication(); }

  // Each test loads the plug-in afresh through its own loader and clears the host's settings store
  // first, so a visibility key written by an earlier test cannot make a later check pass.
  void SetUp() override
  {
    QSettings("Orvanta", "ZOV").clear();
    std::string error;
    // loadBuiltPlugin hands back the library's root object, or null with the reason in error,
    // which the assertion then prints.
    root = loadBuiltPlugin(loader, "Morphlab", error);
    ASSERT_TRUE(root) << error;
    // The cast goes through the interface the plug-in declares, so a null here means the object
    // does not answer that interface's name or identifier.
    plugin = qobject_cast<ZovPluginInterface*>(root);
    ASSERT_TRUE(plugin);
  }

  // Teardown deletes the root and clears the store again, so nothing this test wrote reaches the
  // next test.
  void TearDown() override
  {
    // After deletion the loader stays loaded, and a later instance() call builds a new root, as
    // ANewObjectFollowsADestroyedOne shows.
    delete root; // as the host does at shutdown
    QSettings("Orvanta", "ZOV").clear();
  }

  QWidget* page() const
  {
    // This assumes the plug-in's scroll area is the host's first tab; the panel page is that
    // scroll area's inner widget. With no tabs yet it returns null, so control() then reports the
    // name and gives null.
    return host.tabs.count() ? qobject_cast<QScrollArea*>(host.tabs.widget(0))->widget() : nullptr;
  }

  template <typename T = QWidget>
  T* control(const char* name) const
  {
    // A missing control records a non-fatal failure naming it and returns null, so the caller's
    // own ASSERT_TRUE stops the test before it dereferences the pointer.
    T* found = page() ? page()->findChild<T*>(name) : nullptr;
    EXPECT_TRUE(found) << name;
    return found;
  }

  QPluginLoader loader;
  QObject* root = nullptr;
  ZovPluginInterface* plugin = nullptr;
  PanelHost host;
};

TEST_F(MorphlabPlugin, AnswersItsClassAndInterfaceNames)
{
  EXPECT_STREQ(root->metaObject()->className(), "Morphlab");
  // The class name and QObject give back the root itself. The interface name and its identifier
  // give back the interface pointer, which is compared as void* because under multiple inheritance
  // it need not equal the root's address.
  EXPECT_EQ(root->qt_metacast("Morphlab"), root);
  EXPECT_EQ(root->qt_metacast("ZovPluginInterface"), static_cast<void*>(plugin));
  EXPECT_EQ(root->qt_metacast(ZovPluginInterface_iid), static_cast<void*>(plugin));
  EXPECT_EQ(root->qt_metacast("QObject"), root);
  // A null class name matches nothing.
  EXPECT_EQ(root->qt_metacast(nullptr), nullptr);
  EXPECT_EQ(loader.metaData().value("IID").toString(), QString(ZovPluginInterface_iid));
  // The loader keeps one instance, so asking again returns the object SetUp already holds.
  EXPECT_EQ(loader.instance(), root); // one object per library
}

TEST_F(MorphlabPlugin, OffersItsMethodsInTableOrder)
{
  // Signatures appear as moc records them: types keep the spelling of the declaration, and each
  // trailing default argument adds one more entry that leaves it out. That is why
  // visualizeFaceEnergy and visualizeVertexEnergy each appear once per possible argument count.
  const QStringList expected = {
    "CamFocus()",
    "showhideTabSlot()",
    "addTab(const char*)",
    "removeTab()",
    "deleteListenerSlot(Scenelet*)",
    "spinBoxRingSizeChanged(int)",
    "generatePQMeshNeighborhood()",
    "setSelectedVertexType()",
    "setSelectedFaceVertexType()",
    "loadNeighborhood()",
    "saveNeighborhood()",
    "loadTessalyScene()",
    "saveTessalyScene()",
    "explorePQShapeManifold()",
    "testCaseGridSlot()",
    "setReferenceMesh()",
    "visualizePlanarity(Facetry*,COLOR_MAP_TYPE)",
    "visualizeCircular(Facetry*,COLOR_MAP_TYPE)",
    "visualizeConical(Facetry*,COLOR_MAP_TYPE)",
    "visualizeGeometry(Facetry*)",
    "visualizeFaceEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double,double,bool,vector<int>*,ZOV_COLOR_TYPE,bool)",
    "visualizeFaceEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double,double,bool,vector<int>*,ZOV_COLOR_TYPE)",
    "visualizeFaceEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double,double,bool,vector<int>*)",
    "visualizeFaceEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double,double,bool)",
    "visualizeFaceEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double,double)",
    "visualizeFaceEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double)",
    "visualizeFaceEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool)",
    "visualizeFaceEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE)",
    "visualizeFaceEnergy(Facetry*,vector<double>&)",
    "visualizeVertexEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double,double,bool,vector<int>*,ZOV_COLOR_TYPE,bool)",
    "visualizeVertexEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double,double,bool,vector<int>*,ZOV_COLOR_TYPE)",
    "visualizeVertexEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double,double,bool,vector<int>*)",
    "visualizeVertexEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double,double,bool)",
    "visualizeVertexEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double,double)",
    "visualizeVertexEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool,double)",
    "visualizeVertexEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE,bool)",
    "visualizeVertexEnergy(Facetry*,vector<double>&,COLOR_MAP_TYPE)",
    "visualizeVertexEnergy(Facetry*,vector<double>&)",
    "getTotalPlanarityEnergy()",
    "testVertexDrag()",
    "MeshStiffness()",
    "MeshStiffness1()",
    "loadDeformationRatioFile()",
    "AddDeformationMesh()",
    "DeformationMeshChanged(int)",
    "visualizationSlot()",
    "GenerateCircumCircleSlot()",
    "FairnessSliderChangeSlot(int)",
    "TangentDistanceEditChanged(QString)",
    "DragOneVertexInNormalDirection()",
    "TangentDistanceChanged(int)",
    "TangentDistanceChanged(double)",
    "Fig6TangentDistanceChanged(int)",
    "ExploreOneStep()",
    "DuplicateMesh()",
    "OffsetInNormalDirectionMesh()",
    "EvolutionInNormalDirection()",
    "testExploration2DSlot()",
    "SaveExploration2D()",
    "LoadExploration2D()",
    "ExploreCubicCurve(double)",
    "ExploreCubicCurve_Slider(int)",
    "ExploreCubicCurve()",
    "Vertex1DParabola()",
    "SubMeshGeneration(std::vector<OpenMesh::Vec3d>&,int)",
    "LayerMeshGeneration()",
    "exploration2DSamplePolygonSlot()",
    "navigateExplorationSamples(int)",
    "optimizeExplorationSamples()",
    "loadExploration2DSamples()",
    "saveExploration2DSamples()",
    "ClearFloorSelect()",
    "EndFloorSelect()",
    "SaveFloorSelect()",
    "loadFloorSelect()",
    "IntrinsicHessian()",
    "ComputeExplorationPolyhedron_OutofCore(PQMeshNeighborhood&,vector<GeVector>&,vector<GeVector>&,PolyMesh*)",
    "exploration3DSlot()",
    "loadNPCSlot()",
    "setPolySphereSlot()",
    "LoadExploration3D()",
    "SaveExploration3D()",
    "DeleteSelectedFace()",
    "optimizeExploration3DSamples()",
    "optimizeExploration3DSingleSample()",
    "putMeshBarycenterToOriginSlot()",
    "normalizeMeshByBoundingBoxSlot()",
    "genAvgLengthOneMeshSlot()",
    "exportSelectMeshToPovraySlot()",
    "exploration3DPickTypeChangedSlot(int)",
    "navigateExploration3DSamplesSlot(int)",
    "ProjectiontoPlanarityOsculant()",
    "LocalDeformationExploration()",
    "LoadLocalDeformationMesh()",
    "navigateDeformationSlot(int)",
    "ChangeRefencePoint(int)",
    "ChangeRefencePoint_Spin(double)",
    "ChangeRings_slider(int)",
    "ChangeRings_spin(int)",
    "ChangeMeshSequence_slide(int)",
    "UpdateMeshTangent_Osculant()",
    "LoadReducedIntrinsicModels()",
    "ChangeReducedIntrinsicDistance_slide(int)",
    "UpdateMeshReduced_Intrinsic()",
    "setDemoExploration2DSlot()",
    "setDemoExploration3DSlot()",
    "setTestCase1Slot()",
    "setTestCase2Slot()",
    "loadDemoTestCaseSlot()",
    "generateDemoSampleSlot()",
    "optimizeDemoSampleSlot()",
    "optimizeDemoSampleStepsSlot()",
    "navigateDemoSampleSlot(int)",
    "updateSlotMesh()"
  };
  const QMetaObject* meta = root->metaObject();
  // Subtracting methodOffset leaves out QObject's inherited methods, so the count covers only the
  // plug-in's own table.
  ASSERT_EQ(meta->methodCount() - meta->methodOffset(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    const QMetaMethod method = meta->method(meta->methodOffset() + i);
    EXPECT_EQ(QString::fromLatin1(method.methodSignature()), expected.at(i)) << i;
    // Only the first entry, CamFocus, is a signal; every other entry is a slot.
    EXPECT_EQ(method.methodType(), i == 0 ? QMetaMethod::Signal : QMetaMethod::Slot) << i;
    // Signals are always public to the meta-object system.
    EXPECT_EQ(method.access(), i < 104 ? QMetaMethod::Public : QMetaMethod::Private) << i;
  }
}

TEST_F(MorphlabPlugin, InitializeShowsThePanelAsTheCurrentTab)
{
  // An existing tab shows that the panel's page is appended after it, not placed at index 0, and
  // that the new tab becomes the current one.
  host.tabs.addTab(new QWidget, "Other");
  EXPECT_TRUE(plugin->initialize(host.asMainWidget()));
  ASSERT_EQ(host.tabs.count(), 2);
  EXPECT_EQ(host.tabs.currentIndex(), 1);
  EXPECT_EQ(host.tabs.tabText(1), "Tessaly");
  QScrollArea* area = qobject_cast<QScrollArea*>(host.tabs.widget(1));
  ASSERT_TRUE(area);
  // A narrow dock scrolls the panel sideways.
  EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  // A resizable scroll area lets the page follow the dock's height up to the page's own maximum
  // width.
  EXPECT_TRUE(area->widgetResizable());
  EXPECT_EQ(area->widget()->objectName(), "TessalyNewPanelClass");
  // Initialising records the panel as visible under TessalyPluginVisible in the settings store.
  EXPECT_TRUE(QSettings("Orvanta", "ZOV").value("TessalyPluginVisible").toBool());

  // The toggle action is a child of the plug-in object, so findChild reaches it without the host's
  // menus.
  QAction* action = root->findChild<QAction*>();
  ASSERT_TRUE(action);
  EXPECT_EQ(action->text(), "Tessaly");
  EXPECT_TRUE(action->isCheckable());
  EXPECT_TRUE(action->isChecked());

  // The model controls wait for a model; everything else is usable.
  const QStringList disabled = [] {
    QStringList names;
    for (const char* name : modelControls)
      names << name;
    return names;
  }();
  // WA_ForceDisabled is set only on widgets disabled explicitly, not on those disabled through a
  // parent. The check therefore tells the listed model controls apart from their children, and it
  // fails both for a listed control left enabled and for any other control switched off.
  for (QWidget* widget : area->widget()->findChildren<QWidget*>()) {
    // The tab bar's own scroll buttons are not the panel's.
    if (widget->objectName().startsWith("qt_") || widget->objectName().isEmpty() ||
        qobject_cast<QTabBar*>(widget->parentWidget()))
      continue;
    EXPECT_EQ(widget->testAttribute(Qt::WA_ForceDisabled), disabled.contains(widget->objectName()))
      << widget->objectName().toStdString();
  }
  // The loop above passes without a word for a listed name that no widget carries, so each listed
  // control's presence is checked here on its own.
  for (const char* name : modelControls)
    EXPECT_TRUE(area->widget()->findChild<QWidget*>(name)) << name;
}

TEST_F(MorphlabPlugin, TheActionShowsTheSameSingleTab)
{
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  QAction* action = root->findChild<QAction*>();
  // Clearing the store here means the value read below can only come from the action's own
  // toggling.
  QSettings("Orvanta", "ZOV").clear();
  action->trigger(); // unchecks
  action->trigger(); // checks
  // Unchecking and checking again leaves a single panel tab, not a second copy.
  EXPECT_EQ(host.tabs.count(), 1);
  EXPECT_TRUE(QSettings("Orvanta", "ZOV").value("TessalyPluginVisible").toBool());
}

TEST_F(MorphlabPlugin, PanelControlsHaveTheirTextsAndRanges)
{
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  // Each entry pairs a button's object name with its expected text and checked state. Radio
  // buttons in one group have exactly one entry marked checked.
  const struct {
    const char* name;
    const char* text;
    bool checked;
  } buttons[] = {
    {"checkBox_FaceShow", "Face", true}, {"checkBox_EdgeShow", "Edge", true},
    {"checkBox_VertexShow", "Vertex", false}, {"radioButton_showGeometry", "Geometry", true},
    {"radioButton_showPlanarity", "Planarity", false}, {"radioButton_dimension_2D_", "2D", true},
    {"radioButton_dimension_3D_", "3D", false}, {"radioButton_case1", "Case 1", true},
    {"radioButton_case2", "Case 2", false}, {"pushButton_LoadTestCase", "Load", false},
    {"radioButton_Tangent", "Tangent", false}, {"radioButton_Osculant", "Osculant", true},
    {"pushButton_demo_generateSample_", "Gen. Sample", false}, {"pushButton_demo_optimizeSample_", "1 Step", false},
    {"pushButton_demo_optimizeSampleSteps_", "10 Steps", false}, {"pushButton_LoadDeformationMesh", "Load", false},
    {"pushButton_LocalDeformation", "Explore", false}, {"pushButton_Reduced_Intrinsic_LoadModel", "Load", false},
    {"radioButton_ReducedTangent", "Reduced Tangent", true},
    {"radioButton_IntrinsicOsculant", "Intrinsic Osculant", false}};
  for (const auto& b : buttons) {
    QAbstractButton* button = control<QAbstractButton>(b.name);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), b.text) << b.name;
    EXPECT_EQ(button->isChecked(), b.checked) << b.name;
  }

  // Labels expected with empty text hold counts that the panel fills in later.
  const struct {
    const char* name;
    const char* text;
  } labels[] = {{"label_FaceNum", ""}, {"label_42", "Faces"}, {"label_EdgeNum", ""}, {"label_43", "Edges"},
                {"label_VertexNum", ""}, {"Vertices", "Vertices"}, {"label_38", "Model:"},
                {"label_39", "Sample Points Number:"}, {"label_41", "Optimize Sample:"},
                {"label_40", "Navigate Sample:"}, {"label_47", "Model:"}, {"label_44", "Distance:"},
                {"label_45", "Rings:"}, {"label_46", "Deformation Sequence:"}, {"label", "Model:"}};
  for (const auto& l : labels) {
    QLabel* label = control<QLabel>(l.name);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), l.text) << l.name;
  }

  // The QSlider and QSpinBox entries are read through their minimum, maximum and value properties,
  // so one loop serves both kinds of widget.
  const struct {
    const char* name;
    int minimum, maximum, value;
  } ranges[] = {{"spinBox_demo_sampleNum_", 20, 40, 20},
                {"spinBox_demo_navigateSample_", 0, 99, 0},
                {"horizontalSlider_DeformationDistance", -500, 500, 0},
                {"horizontalSlider_DeformationRings", 8, 15, 8},
                {"spinBox_DeformationRings", 8, 15, 8},
                {"horizontalSlider_DeformationSequence", 0, 10, 0},
                {"spinBox_MeshSequence", 0, 10, 0},
                {"horizontalSlider_Reduced_Intrinsic_Distance", -200, 180, 0}};
  // The rings slider and its spin box share the range 8 to 15 and both start at 8, the smallest
  // ring count.
  for (const auto& r : ranges) {
    QWidget* widget = control(r.name);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->property("minimum").toInt(), r.minimum) << r.name;
    EXPECT_EQ(widget->property("maximum").toInt(), r.maximum) << r.name;
    EXPECT_EQ(widget->property("value").toInt(), r.value) << r.name;
  }
  QSpinBox* samples = control<QSpinBox>("spinBox_demo_sampleNum_");
  // QSpinBox clamps values out of range: 10 becomes the minimum 20 and 50 becomes the maximum 40.
  samples->setValue(10);
  EXPECT_EQ(samples->value(), 20);
  samples->setValue(50);
  EXPECT_EQ(samples->value(), 40);

  // The double spin box for distance spans -5 to 5 with three decimals and steps of 0.1. Its
  // slider spans -500 to 500, a hundred slider steps for each unit.
  QDoubleSpinBox* distance = control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance");
  EXPECT_EQ(distance->decimals(), 3);
  EXPECT_EQ(distance->minimum(), -5.0);
  EXPECT_EQ(distance->maximum(), 5.0);
  EXPECT_EQ(distance->singleStep(), 0.1);
  // This box's range is not symmetric: -99 at the bottom, 99.99 at the top, with two decimals.
  QDoubleSpinBox* reduced = control<QDoubleSpinBox>("doubleSpinBox_Reduced_Intrinsic_Distance");
  EXPECT_EQ(reduced->decimals(), 2);
  EXPECT_EQ(reduced->minimum(), -99.0);
  EXPECT_EQ(reduced->maximum(), 99.99);
  EXPECT_EQ(control<QSlider>("horizontalSlider_DeformationDistance")->orientation(), Qt::Horizontal);

  const struct {
    const char* name;
    QStringList items;
  } combos[] = {{"comboBox_DemoMeshes_", {"Six", "Yas"}},
                {"comboBox_DeformationMeshes_", {"Six", "Yas"}},
                {"comboBox__Reduced_Intrinsic_Meshes", {"Train Station"}}};
  // Every combo box starts on its first item.
  for (const auto& c : combos) {
    QComboBox* combo = control<QComboBox>(c.name);
    ASSERT_TRUE(combo);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
      items << combo->itemText(i);
    EXPECT_EQ(items, c.items) << c.name;
    EXPECT_EQ(combo->currentIndex(), 0) << c.name;
  }

  // The panel's inner tab widget has three pages, and the page shown first is the one whose object
  // name is tab_3.
  QTabWidget* tabs = control<QTabWidget>("tabWidget");
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), "2D/3D Exploration");
  EXPECT_EQ(tabs->tabText(1), "Deformation");
  EXPECT_EQ(tabs->tabText(2), "Reduced / Intrinsic");
  EXPECT_EQ(tabs->currentWidget()->objectName(), "tab_3");
  EXPECT_EQ(page()->windowTitle(), "Form");
  // The page is capped at 450 pixels wide, which the layout test below relies on.
  EXPECT_EQ(page()->maximumWidth(), 450);
  // The font family is compared byte for byte against the UTF-8 name set on the page.
  EXPECT_EQ(page()->font().family(), QString::fromUtf8("微软雅黑"));
  QScrollArea* view = control<QScrollArea>("scrollArea_demo_explorationwindow_");
  // The exploration view is fixed at 400 by 400, so it cannot stretch with the dock.
  EXPECT_EQ(view->minimumSize(), QSize(400, 400));
  EXPECT_EQ(view->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(view->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST_F(MorphlabPlugin, TheModelRowShowsWholeTextsAtThePanelsWidth)
{
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  // The tab area is wider than the page's 450-pixel cap, so the page settles at exactly 450, the
  // width the buttons must fit in.
  host.tabs.resize(480, 900); // wider than the page may grow
  // The model row sits on the first inner page, which is made current so that it gets real
  // geometry once shown.
  control<QTabWidget>("tabWidget")->setCurrentIndex(0);
  host.tabs.show();
  // Showing posts the layout requests; processing events lets the layouts run before any widths
  // are read.
  QApplication::processEvents();
  ASSERT_EQ(page()->width(), 450);
  for (const char* name : {"radioButton_dimension_2D_", "radioButton_dimension_3D_", "radioButton_case1",
                           "radioButton_case2"}) {
    QWidget* button = control(name);
    ASSERT_TRUE(button);
    // A button at least as wide as its size hint shows its whole text with nothing cut off.
    EXPECT_GE(button->width(), button->sizeHint().width()) << name;
  }
}

TEST_F(MorphlabPlugin, PanelSignalsReachTheirSlots)
{
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  const struct {
    const char* sender;
    const char* signal;
    const char* slot;
  } connections[] = {
    {"radioButton_dimension_2D_", SIGNAL(clicked()), SLOT(setDemoExploration2DSlot())},
    {"radioButton_dimension_3D_", SIGNAL(clicked()), SLOT(setDemoExploration3DSlot())},
    {"radioButton_case1", SIGNAL(clicked()), SLOT(setTestCase1Slot())},
    {"radioButton_case2", SIGNAL(clicked()), SLOT(setTestCase2Slot())},
    {"pushButton_LoadTestCase", SIGNAL(released()), SLOT(loadDemoTestCaseSlot())},
    {"checkBox_FaceShow", SIGNAL(clicked()), SLOT(updateSlotMesh())},
    {"checkBox_EdgeShow", SIGNAL(clicked()), SLOT(updateSlotMesh())},
    {"checkBox_VertexShow", SIGNAL(clicked()), SLOT(updateSlotMesh())},
    {"radioButton_showGeometry", SIGNAL(clicked()), SLOT(updateSlotMesh())},
    {"radioButton_showPlanarity", SIGNAL(clicked()), SLOT(updateSlotMesh())},
    {"pushButton_demo_generateSample_", SIGNAL(released()), SLOT(generateDemoSampleSlot())},
    {"pushButton_demo_optimizeSample_", SIGNAL(released()), SLOT(optimizeDemoSampleSlot())},
    {"pushButton_demo_optimizeSampleSteps_", SIGNAL(released()), SLOT(optimizeDemoSampleStepsSlot())},
    {"spinBox_demo_navigateSample_", SIGNAL(valueChanged(int)), SLOT(navigateDemoSampleSlot(int))},
    {"pushButton_LocalDeformation", SIGNAL(released()), SLOT(LocalDeformationExploration())},
    {"pushButton_LoadDeformationMesh", SIGNAL(released()), SLOT(LoadLocalDeformationMesh())},
    {"spinBox_MeshSequence", SIGNAL(valueChanged(int)), SLOT(navigateDeformationSlot(int))},
    {"horizontalSlider_DeformationDistance", SIGNAL(valueChanged(int)), SLOT(ChangeRefencePoint(int))},
    {"doubleSpinBox_DeformationDistance", SIGNAL(valueChanged(double)), SLOT(ChangeRefencePoint_Spin(double))},
    {"horizontalSlider_DeformationRings", SIGNAL(valueChanged(int)), SLOT(ChangeRings_slider(int))},
    {"spinBox_DeformationRings", SIGNAL(valueChanged(int)), SLOT(ChangeRings_spin(int))},
    {"horizontalSlider_DeformationSequence", SIGNAL(valueChanged(int)), SLOT(ChangeMeshSequence_slide(int))},
    {"radioButton_Tangent", SIGNAL(clicked()), SLOT(UpdateMeshTangent_Osculant())},
    {"radioButton_Osculant", SIGNAL(clicked()), SLOT(UpdateMeshTangent_Osculant())},
    {"pushButton_Reduced_Intrinsic_LoadModel", SIGNAL(released()), SLOT(LoadReducedIntrinsicModels())},
    {"horizontalSlider_Reduced_Intrinsic_Distance", SIGNAL(valueChanged(int)),
     SLOT(ChangeReducedIntrinsicDistance_slide(int))},
    {"radioButton_ReducedTangent", SIGNAL(clicked()), SLOT(UpdateMeshReduced_Intrinsic())},
    {"radioButton_IntrinsicOsculant", SIGNAL(clicked()), SLOT(UpdateMeshReduced_Intrinsic())}};
  // Disconnecting succeeds only for a connection that was made, and only once.
  for (const auto& c : connections) {
    // disconnect() with string signatures returns true only when a matching connection existed,
    // and it removes every match at once.
    QObject* sender = control<QObject>(c.sender);
    ASSERT_TRUE(sender);
    EXPECT_TRUE(QObject::disconnect(sender, c.signal, root, c.slot)) << c.sender << " " << c.signal;
    // A second attempt fails because the first removed every match. This also clears these
    // connections before the final loop, which must find none left.
    EXPECT_FALSE(QObject::disconnect(sender, c.signal, root, c.slot)) << c.sender << " twice";
  }
  // Enter in the distance box applies its distance, also one that did not change.
  QObject* distanceBox = control<QObject>("doubleSpinBox_DeformationDistance");
  ASSERT_TRUE(distanceBox);
  // The double spin box edits through an inner QLineEdit, whose returnPressed is wired to the
  // plug-in. Any slot counts, so nullptr is passed for it.
  QLineEdit* distanceEdit = distanceBox->findChild<QLineEdit*>();
  ASSERT_TRUE(distanceEdit);
  EXPECT_TRUE(QObject::disconnect(distanceEdit, SIGNAL(returnPressed()), root, nullptr));
  // The rest of the panel is not connected to the plug-in.
  for (QObject* object : page()->findChildren<QObject*>())
    EXPECT_FALSE(QObject::disconnect(object, nullptr, root, nullptr)) << object->objectName().toStdString();
}

TEST_F(MorphlabPlugin, SlotsWithoutBodiesReturnEmptyValues)
{
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  // The result starts at -1 so that reading 0 shows the slot really wrote its return value.
  int circumCircle = -1;
  EXPECT_TRUE(QMetaObject::invokeMethod(root, "GenerateCircumCircleSlot", Q_RETURN_ARG(int, circumCircle)));
  EXPECT_EQ(circumCircle, 0);

  PQMeshNeighborhood neighborhood;
  std::vector<GeVector> tangents, normals;
  GeMeshTemplate sphere;
  GeMeshTemplate* polyhedron = &sphere;
  GeMeshTemplate* sphereMesh = &sphere;
  // qt_metacall takes a raw array. Entry 0 receives the return value and the rest are the
  // arguments in signature order. The return slot is preset to a non-null pointer so that a null
  // afterwards proves the slot wrote it.
  void* args[] = {&polyhedron, &neighborhood, &tangents, &normals, &sphereMesh};
  const QMetaObject* meta = root->metaObject();
  const int index = meta->indexOfMethod(
    "ComputeExplorationPolyhedron_OutofCore(PQMeshNeighborhood&,vector<GeVector>&,vector<GeVector>&,PolyMesh*)");
  // Checking the relative index also pins the slot's place in the method table.
  ASSERT_EQ(index - meta->methodOffset(), 76);
  // The call goes straight through qt_metacall with the address array built above, not through
  // invokeMethod.
  root->qt_metacall(QMetaObject::InvokeMetaMethod, index, args);
  EXPECT_EQ(polyhedron, nullptr);
}

TEST_F(MorphlabPlugin, CommandsWithoutAModelOrSelectionChangeNothing)
{
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  // The store is cleared so the final check shows that no parameterless command wrote a setting.
  QSettings("Orvanta", "ZOV").clear();
  const QMetaObject* meta = root->metaObject();
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    const QByteArray name = method.name();
    // The signal is skipped, and so are removeTab and showhideTabSlot, because the checks below
    // need the panel's tab still in place.
    if (method.methodType() != QMetaMethod::Slot || method.parameterCount() != 0 || name == "removeTab" ||
        name == "showhideTabSlot")
      continue;
    // A direct connection runs each slot at once in this thread, so its effects are visible before
    // the checks.
    method.invoke(root, Qt::DirectConnection);
  }
  EXPECT_EQ(host.tabs.count(), 1);
  EXPECT_TRUE(page());
  // No slot added an object to the host's scene.
  EXPECT_TRUE(host.appended.empty());
  EXPECT_TRUE(QSettings("Orvanta", "ZOV").allKeys().isEmpty());
}

TEST_F(MorphlabPlugin, ANewObjectFollowsADestroyedOne)
{
  // Deleting the root lets the loader build a fresh object, which the second instance() call
  // returns unchanged. TearDown deletes that new root.
  delete root;
  root = loader.instance();
  ASSERT_TRUE(root);
  EXPECT_STREQ(root->metaObject()->className(), "Morphlab");
  EXPECT_EQ(loader.instance(), root);
}

TEST_F(MorphlabPlugin, FinalizeTakesThePanelAway)
{
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  QPointer<QWidget> area = host.tabs.widget(0);
  // Inserting a tab at index 0 moves the panel's tab to index 1, so finalize has to find the tab
  // wherever it now stands.
  host.tabs.insertTab(0, new QWidget, "Before"); // moves the panel's tab along
  host.tabs.addTab(new QWidget, "After");
  EXPECT_TRUE(plugin->finalize());
  ASSERT_EQ(host.tabs.count(), 2);
  EXPECT_EQ(host.tabs.tabText(0), "Before");
  EXPECT_EQ(host.tabs.tabText(1), "After");
  // Finalising also removes the toggle action from the plug-in object.
  EXPECT_FALSE(root->findChild<QAction*>());
  // Pending deferred deletions are run here so that the QPointer can show whether the scroll area
  // is really gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(area); // the page goes with its scroll area
  // A second finalize, with no tab or action left, still reports success.
  EXPECT_TRUE(plugin->finalize()); // and again: nothing left to delete
}

TEST_F(MorphlabPlugin, OutlivesItsMainWindow)
{
  std::unique_ptr<PanelHost> window(new PanelHost);
  ASSERT_TRUE(plugin->initialize(window->asMainWidget()));
  // Destroying the window deletes its tab area and, with it, the panel's page. The test passes
  // only if the later finalize copes with the page already gone.
  window.reset(); // the tab area takes the page with it
  EXPECT_TRUE(plugin->finalize());
}

TEST_F(MorphlabPlugin, PlotsOpenInGraphWindowsThatGoWithThePlugin)
{
  // The plug-in object also implements the graph-window host, reached by a cross-cast from the
  // interface pointer.
  GraphPlotWindowHost* graphs = dynamic_cast<GraphPlotWindowHost*>(plugin);
  ASSERT_TRUE(graphs);
  Graph2DPlot* first = new Graph2DPlot;
  first->setTitle("Fairness");
  // With no graph window open, addGraphTab opens one. A later call adds a tab to that same window
  // and makes it current.
  graphs->addGraphTab(first); // no window yet: one opens
  Graph2DPlot* second = new Graph2DPlot;
  second->setTitle("Planarity");
  graphs->addGraphTab(second);
  QPointer<QWidget> window = first->window();
  ASSERT_TRUE(window);
  // By name: the plug-in has its own copy of the class.
  EXPECT_TRUE(window->inherits("Graph2DWidget"));
  EXPECT_TRUE(window->isVisible());
  QTabWidget* graphTabs = window->findChild<QTabWidget*>("tabWidget_graph_");
  ASSERT_TRUE(graphTabs);
  ASSERT_EQ(graphTabs->count(), 2);
  EXPECT_EQ(graphTabs->tabText(0), "Fairness");
  EXPECT_EQ(graphTabs->tabText(1), "Planarity");
  EXPECT_EQ(graphTabs->currentIndex(), 1);

  Graph2DPlot* third = new Graph2DPlot;
  third->setTitle("Third");
  // openGraphWindow opens a separate window even though one is already open, and it leaves the
  // first one open.
  graphs->openGraphWindow(third);
  QPointer<QWidget> secondWindow = third->window();
  EXPECT_NE(secondWindow, window);
  EXPECT_TRUE(window); // the first window stays open

  // Deleting the plug-in closes every graph window it opened. root is reset so TearDown's delete
  // has nothing to act on.
  delete root;
  root = nullptr;
  EXPECT_FALSE(window);
  EXPECT_FALSE(secondWindow);
}

} // namespace
