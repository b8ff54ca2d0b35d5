/*
 * Implements the plug-in object. It builds the Tessaly tab in the host's plug-in tab area, wires
 * the panel's controls to slots, opens graph windows for plots, and applies the panel's visibility
 * and colouring to mesh rows and objects. The host is reached through a guarded pointer, so every
 * host call goes through host() and finds nothing once the main window is gone. The panel lives
 * only between addTab and removeTab, and the watch and the visibility code check tabPage before
 * reading ui. A MeshPointWatch recolours a watched mesh when its points change while the planarity
 * display is chosen.
 */
#include "Morphlab.h"

#include "Exploration2DPlot.h"
#include "Exploration3DWidget.h"
#include "Graph2DWidget.h"
#include "MeshPointWatch.h"
#include "MorphlabExplorationViewHost.h"
#include "PanelSelection.h"
#include "PQMeshNeighborhood.h"
#include "ui_Tessaly2DPlotNewForm.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"
#include "ZovHost.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Only ever written, and only with true, by showhideTabSlot.
const char* const visibleKey = "TessalyPluginVisible";

} // namespace

// Every raw pointer and counter starts null or zero, so finalize and the destructor can run even
// if initialize never did.
Morphlab::Morphlab()
  : mainWidget(nullptr), pluginWidget(nullptr), tabLayout(nullptr), tabIndex(-1), watchedObject(nullptr),
    tabAction(nullptr), watchedObjectLabel(nullptr), graphForm(nullptr), exploration2DPlot(nullptr),
    exploration3DWidget(nullptr), loadedModel(-1), neighborhood(nullptr), initialNeighborhood(nullptr), ui(),
    objectCountAtLoad(0), exploredOnce(0), referenceSampleMesh(nullptr), testCase(0), demoIs2D(0),
    testCaseDir(nullptr)
{
  // tabPage is checked first because removeTab resets ui; without the page, the radio button
  // pointer refers to no widget.
  planarityWatch.reset(new MeshPointWatch([this](Facetry* object) {
    if (tabPage && ui.radioButton_showPlanarity->isChecked())
      applyPanelColouring(object);
  }));
}

Morphlab::~Morphlab()
{
  // Let go while the watch of their colours is still there.
  shownMesh.keep(nullptr);
  shownCurves.keep(nullptr);
  // Detached before finalize and the deletes below, so the widget keeps no pointer to this object.
  if (exploration3DWidget)
    exploration3DWidget->setPlugin(nullptr);
  finalize();
  // data() is null for a window already destroyed, and deleting null does nothing.
  for (auto& window : graphWindows)
    delete window.first.data();
  // The neighbourhood of the first exploration step is kept until now.
  delete initialNeighborhood;
  // referenceSampleMesh and testCaseDir are owned here and go last.
  delete referenceSampleMesh;
  delete testCaseDir;
}

ZovApplicationInterface* Morphlab::host() const
{
  // The guard goes null when the main window is destroyed; from then on every command sees no
  // host.
  return mainWindowGuard ? ZovHost::application(mainWidget) : nullptr;
}

bool Morphlab::initialize(ZovMainWidget* window)
{
  mainWidget = window;
  // Set before the first host() call, which returns null without it.
  mainWindowGuard = ZovHost::object(window);
  ZovApplicationInterface* app = host();
  pluginWidget = app ? app->getPluginWidget() : nullptr;
  pluginTabWidget = app ? app->getPluginTabWidget() : nullptr;

  delete tabAction; // a second initialize must not leave a second action behind
  tabAction = new QAction(tr("Tessaly"), this);
  tabAction->setCheckable(true);
  connect(tabAction, SIGNAL(triggered()), this, SLOT(showhideTabSlot()));

  // The tab is always shown at start, whatever was stored.
  tabAction->setChecked(true);
  // Adds the tab once, creating tabPage and filling ui; the controls below exist only after this.
  showhideTabSlot();

  // These wait for a model to be loaded.
  QWidget* const modelControls[] = {
    ui.scrollArea_demo_explorationwindow_, ui.spinBox_demo_sampleNum_, ui.pushButton_demo_generateSample_,
    ui.pushButton_demo_optimizeSample_, ui.pushButton_demo_optimizeSampleSteps_, ui.spinBox_demo_navigateSample_,
    ui.horizontalSlider_DeformationDistance, ui.doubleSpinBox_DeformationDistance,
    ui.horizontalSlider_DeformationRings, ui.spinBox_DeformationRings, ui.horizontalSlider_DeformationSequence,
    ui.spinBox_MeshSequence, ui.pushButton_LocalDeformation, ui.horizontalSlider_Reduced_Intrinsic_Distance};
  // Skipped when no tab area was found, as ui then holds no widgets.
  if (tabPage)
    for (QWidget* control : modelControls)
      control->setEnabled(false);
  // Rows are followed even without a tab; applyPanelVisibility itself does nothing while there is
  // no page.
  if (QTreeWidget* tree = app ? app->getTreeWidget() : nullptr)
    followNewMeshRows(tree);
  return true;
}

void Morphlab::followNewMeshRows(QTreeWidget* tree)
{
  // Guarded so that a queued pass can tell the tree was deleted in the meantime.
  const QPointer<QTreeWidget> guardedTree(tree);
  disconnect(newRowsConnection); // a second initialize follows the tree once
  // Inserts that arrive before the zero-delay pass collect in newRows, and only the first one
  // schedules it: three single inserts in one event give one pass over three rows. Child rows are
  // ignored.
  const auto rowsInserted = [this, guardedTree](const QModelIndex& parent, int first, int last) {
    if (parent.isValid() || !guardedTree)
      return;
    // The host builds the row's boxes after inserting it: they are set later.
    if (newRows.empty())
      QTimer::singleShot(0, this, [this, guardedTree] { showNewMeshRowsAsPanelSays(guardedTree); });
    // Persistent indexes follow a row that moves, and turn invalid when the row is removed before
    // the pass.
    for (int row = first; row <= last; ++row)
      newRows.emplace_back(guardedTree->model()->index(row, 0));
  };
  newRowsConnection = connect(tree->model(), &QAbstractItemModel::rowsInserted, this, rowsInserted);
}

void Morphlab::showNewMeshRowsAsPanelSays(QTreeWidget* tree)
{
  std::vector<QPersistentModelIndex> rows;
  // Taken out first, so rows inserted while this runs start a new batch with its own pass.
  rows.swap(newRows);
  if (!tree)
    return;
  for (const QPersistentModelIndex& index : rows) {
    // Rows deleted meanwhile are invalid; a row's place may have moved.
    QTreeWidgetItem* row = index.isValid() ? tree->topLevelItem(index.row()) : nullptr;
    // The row's object pointer is kept in column 0 under Qt::UserRole; only mesh rows take the
    // panel's boxes.
    auto* object = row ? static_cast<Scenelet*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
    if (dynamic_cast<Facetry*>(object))
      applyPanelVisibility(row);
  }
}

bool Morphlab::finalize()
{
  // Each pointer is nulled after its delete, so the destructor's second call to finalize deletes
  // nothing twice.
  delete tabAction;
  tabAction = nullptr;
  removeTab();
  delete neighborhood;
  neighborhood = nullptr;
  return true;
}

void Morphlab::showhideTabSlot()
{
  addTab("Tessaly");
  // Always true, because this slot only ever adds the tab.
  QSettings("Orvanta", "ZOV").setValue(visibleKey, true);
}

void Morphlab::addTab(const char* tabTitle)
{
  // Without a tab area there is nowhere to show the page.
  if (tabPage || !pluginTabWidget)
    return;
  // Built once; while tabPage lives, later calls return above.
  tabPage = new QWidget;
  ui.setupUi(tabPage);

  QScrollArea* scrollArea = new QScrollArea;
  // The scroll area owns the page, and the tab widget takes the scroll area.
  scrollArea->setWidget(tabPage);
  // The form has already given the page its layout, and a widget takes only one:
  // no grid layout is added, so tabLayout stays null.

  tabIndex = pluginTabWidget->addTab(scrollArea, tr(tabTitle));
  pluginTabWidget->setCurrentIndex(tabIndex);
  // A dock narrower than the panel scrolls it sideways instead of cutting its controls off.
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Resizable, so the page follows the dock's size and scrolls only below its own minimum.
  scrollArea->setWidgetResizable(true);
  // Connected only after setupUi has created the widgets.
  connectPanel();
}

void Morphlab::removeTab()
{
  // Stops the deletion notices before the page goes.
  if (mainWindowGuard)
    disconnect(mainWindowGuard, SIGNAL(objectDeleted(Scenelet*)), this, SLOT(deleteListenerSlot(Scenelet*)));
  if (tabPage) {
    // The page lives in a scroll area; both go together.
    QWidget* scrollArea = tabPage->parentWidget() ? tabPage->parentWidget()->parentWidget() : nullptr;
    // Found by its page: other plug-ins' tabs may have moved it since it was added.
    const int index = pluginTabWidget && scrollArea ? pluginTabWidget->indexOf(scrollArea) : -1;
    // The stored index only says that the tab was added; the index found now is the one removed.
    if (tabIndex >= 0 && index >= 0)
      pluginTabWidget->removeTab(index);
    // The grandparent is the scroll area only when addTab built it; the deletion is left to the
    // event loop rather than done at once.
    if (scrollArea && qobject_cast<QScrollArea*>(scrollArea))
      scrollArea->deleteLater();
    else
      tabPage->deleteLater();
  }
  tabIndex = -1;
  tabPage = nullptr;
  tabLayout = nullptr;
  // Resetting ui drops its pointers into the page being deleted.
  ui = Ui::TessalyNewPanelClass();
}

void Morphlab::deleteListenerSlot(Scenelet* object)
{
  // Other deletions leave the label alone.
  if (object != watchedObject)
    return;
  watchedObject = nullptr;
  if (watchedObjectLabel)
    watchedObjectLabel->setText(tr("not set"));
}

void Morphlab::connectPanel()
{
  // Case 1 and the 2D demo are the defaults each time the panel is built.
  testCase = 1;
  demoIs2D = 1;

  ui.comboBox_DemoMeshes_->addItem("Six");
  ui.comboBox_DemoMeshes_->addItem("Yas");
  connect(ui.radioButton_dimension_2D_, SIGNAL(clicked()), this, SLOT(setDemoExploration2DSlot()));
  connect(ui.radioButton_dimension_3D_, SIGNAL(clicked()), this, SLOT(setDemoExploration3DSlot()));
  connect(ui.radioButton_case1, SIGNAL(clicked()), this, SLOT(setTestCase1Slot()));
  connect(ui.radioButton_case2, SIGNAL(clicked()), this, SLOT(setTestCase2Slot()));
  connect(ui.pushButton_LoadTestCase, SIGNAL(released()), this, SLOT(loadDemoTestCaseSlot()));
  // All five display buttons share one slot, which reapplies the display.
  for (QAbstractButton* display : {static_cast<QAbstractButton*>(ui.checkBox_FaceShow),
                                   static_cast<QAbstractButton*>(ui.checkBox_EdgeShow),
                                   static_cast<QAbstractButton*>(ui.checkBox_VertexShow),
                                   static_cast<QAbstractButton*>(ui.radioButton_showGeometry),
                                   static_cast<QAbstractButton*>(ui.radioButton_showPlanarity)})
    connect(display, SIGNAL(clicked()), this, SLOT(updateSlotMesh()));
  connect(ui.pushButton_demo_generateSample_, SIGNAL(released()), this, SLOT(generateDemoSampleSlot()));
  connect(ui.pushButton_demo_optimizeSample_, SIGNAL(released()), this, SLOT(optimizeDemoSampleSlot()));
  connect(ui.pushButton_demo_optimizeSampleSteps_, SIGNAL(released()), this, SLOT(optimizeDemoSampleStepsSlot()));
  connect(ui.spinBox_demo_navigateSample_, SIGNAL(valueChanged(int)), this, SLOT(navigateDemoSampleSlot(int)));

  ui.comboBox_DeformationMeshes_->addItem("Six");
  ui.comboBox_DeformationMeshes_->addItem("Yas");
  connect(ui.pushButton_LocalDeformation, SIGNAL(released()), this, SLOT(LocalDeformationExploration()));
  connect(ui.pushButton_LoadDeformationMesh, SIGNAL(released()), this, SLOT(LoadLocalDeformationMesh()));
  connect(ui.spinBox_MeshSequence, SIGNAL(valueChanged(int)), this, SLOT(navigateDeformationSlot(int)));
  connect(ui.horizontalSlider_DeformationDistance, SIGNAL(valueChanged(int)), this, SLOT(ChangeRefencePoint(int)));
  connect(ui.doubleSpinBox_DeformationDistance, SIGNAL(valueChanged(double)), this,
          SLOT(ChangeRefencePoint_Spin(double)));
  // Enter applies the distance even when it did not change, as when it was
  // typed before the vertex was marked.
  if (auto* distanceEdit = ui.doubleSpinBox_DeformationDistance->findChild<QLineEdit*>())
    connect(distanceEdit, &QLineEdit::returnPressed, this,
            [this] { ChangeRefencePoint_Spin(ui.doubleSpinBox_DeformationDistance->value()); });
  connect(ui.horizontalSlider_DeformationRings, SIGNAL(valueChanged(int)), this, SLOT(ChangeRings_slider(int)));
  connect(ui.spinBox_DeformationRings, SIGNAL(valueChanged(int)), this, SLOT(ChangeRings_spin(int)));
  connect(ui.horizontalSlider_DeformationSequence, SIGNAL(valueChanged(int)), this,
          SLOT(ChangeMeshSequence_slide(int)));
  connect(ui.radioButton_Tangent, SIGNAL(clicked()), this, SLOT(UpdateMeshTangent_Osculant()));
  connect(ui.radioButton_Osculant, SIGNAL(clicked()), this, SLOT(UpdateMeshTangent_Osculant()));

  ui.comboBox__Reduced_Intrinsic_Meshes->addItem("Train Station");
  connect(ui.pushButton_Reduced_Intrinsic_LoadModel, SIGNAL(released()), this, SLOT(LoadReducedIntrinsicModels()));
  connect(ui.horizontalSlider_Reduced_Intrinsic_Distance, SIGNAL(valueChanged(int)), this,
          SLOT(ChangeReducedIntrinsicDistance_slide(int)));
  connect(ui.radioButton_ReducedTangent, SIGNAL(clicked()), this, SLOT(UpdateMeshReduced_Intrinsic()));
  connect(ui.radioButton_IntrinsicOsculant, SIGNAL(clicked()), this, SLOT(UpdateMeshReduced_Intrinsic()));
}

void Morphlab::openGraphWindow(Graph2DPlot* plot)
{
  // Each call opens a new window, which becomes the one addGraphTab adds to; earlier windows stay
  // open and stay owned in graphWindows.
  graphWidget = new Graph2DWidget;
  std::unique_ptr<Ui::Tessaly2DPlotNewFormClass> form(new Ui::Tessaly2DPlotNewFormClass);
  form->setupUi(graphWidget);
  graphForm = form.get();
  graphWidget->setForm(graphForm);
  // graphWindows owns the form; graphForm is a plain pointer into it, valid while that entry
  // lasts.
  graphWindows.emplace_back(graphWidget, std::move(form));

  // Connected before the first tab goes in: adding it makes it current, and the
  // spin boxes must take that plot's ranges and marks.
  connect(graphForm->tabWidget_graph_, SIGNAL(currentChanged(int)), graphWidget, SLOT(tabGraphChanged(int)));
  // The title goes through tr, so a translation, when one exists, replaces the plot's own title.
  const int index = graphForm->tabWidget_graph_->addTab(plot, tr(plot->title().toUtf8().constData()));
  connect(graphForm->doubleSpinBox_XAxis_min_, SIGNAL(valueChanged(double)), graphWidget,
          SLOT(xAxisMinChanged(double)));
  connect(graphForm->doubleSpinBox_XAxis_max_, SIGNAL(valueChanged(double)), graphWidget,
          SLOT(xAxisMaxChanged(double)));
  connect(graphForm->doubleSpinBox_YAxis_min_, SIGNAL(valueChanged(double)), graphWidget,
          SLOT(yAxisMinChanged(double)));
  connect(graphForm->doubleSpinBox_YAxis_max_, SIGNAL(valueChanged(double)), graphWidget,
          SLOT(yAxisMaxChanged(double)));
  connect(graphForm->spinBox_XAxis_mark_, SIGNAL(valueChanged(int)), graphWidget, SLOT(xMarkChanged(int)));
  connect(graphForm->spinBox_YAxis_mark_, SIGNAL(valueChanged(int)), graphWidget, SLOT(yMarkChanged(int)));
  graphForm->tabWidget_graph_->setCurrentIndex(index);
  // Created without a parent, so it shows as its own top-level window.
  graphWidget->show();
}

void Morphlab::addGraphTab(Graph2DPlot* plot)
{
  // Without an open window the plot would be lost: it opens one.
  if (!graphWidget) {
    openGraphWindow(plot);
    return;
  }
  // openGraphWindow last set both graphWidget and graphForm, so the tab joins the latest window.
  const int index = graphForm->tabWidget_graph_->addTab(plot, tr(plot->title().toUtf8().constData()));
  graphForm->tabWidget_graph_->setCurrentIndex(index);
}

Facetry* Morphlab::getSelectedMesh(QString& name)
{
  ZovApplicationInterface* app = host();
  // Without a host, nothing is selected.
  return app ? PanelSelection::selectedMesh(*app, name) : nullptr;
}

bool Morphlab::getSelectedVertices(std::vector<int>& vertices)
{
  // Cleared first, so a false return never leaves an earlier selection behind.
  vertices.clear();
  ZovApplicationInterface* app = host();
  return app && PanelSelection::selectedVertices(*app, vertices);
}

void Morphlab::applyPanelVisibility(QTreeWidgetItem* row)
{
  ZovApplicationInterface* app = host();
  QTreeWidget* tree = app ? app->getTreeWidget() : nullptr;
  if (!tree || !row || !tabPage)
    return;
  // Panel boxes map in order to row columns 2, 3 and 4 (faces, edges, vertices); an unchecked edge
  // box unchecks the row's column 3.
  const QCheckBox* panelBoxes[] = {ui.checkBox_FaceShow, ui.checkBox_EdgeShow, ui.checkBox_VertexShow};
  for (int i = 0; i < 3; ++i)
    if (QCheckBox* rowBox = qobject_cast<QCheckBox*>(tree->itemWidget(row, 2 + i)))
      rowBox->setChecked(panelBoxes[i]->isChecked());
}

void Morphlab::applyPanelDisplay(QTreeWidgetItem* row, Facetry* object)
{
  applyPanelVisibility(row);
  // A null row still gets its colouring, since only applyPanelVisibility returns for it.
  applyPanelColouring(object);
}

// Empty by design: these slots keep their places in the method table and do nothing.
void Morphlab::generatePQMeshNeighborhood() {}
void Morphlab::setSelectedVertexType() {}
void Morphlab::setSelectedFaceVertexType() {}
void Morphlab::loadTessalyScene() {}
void Morphlab::saveTessalyScene() {}
void Morphlab::explorePQShapeManifold() {}
void Morphlab::testCaseGridSlot() {}
void Morphlab::setReferenceMesh() {}
void Morphlab::visualizePlanarity(Facetry*, COLOR_MAP_TYPE) {}
void Morphlab::visualizeCircular(Facetry*, COLOR_MAP_TYPE) {}
void Morphlab::visualizeConical(Facetry*, COLOR_MAP_TYPE) {}
void Morphlab::visualizeVertexEnergy(Facetry*, vector<double>&, COLOR_MAP_TYPE, bool, double, double, bool,
                                     vector<int>*, ZOV_COLOR_TYPE, bool)
{
}
void Morphlab::getTotalPlanarityEnergy() {}
void Morphlab::testVertexDrag() {}
void Morphlab::MeshStiffness() {}
void Morphlab::MeshStiffness1() {}
void Morphlab::loadDeformationRatioFile() {}
void Morphlab::AddDeformationMesh() {}
void Morphlab::DeformationMeshChanged(int) {}
void Morphlab::visualizationSlot() {}
int Morphlab::GenerateCircumCircleSlot()
{
  return 0;
}
void Morphlab::FairnessSliderChangeSlot(int) {}
void Morphlab::TangentDistanceEditChanged(QString) {}
void Morphlab::TangentDistanceChanged(int) {}
void Morphlab::TangentDistanceChanged(double) {}
void Morphlab::Fig6TangentDistanceChanged(int) {}
void Morphlab::OffsetInNormalDirectionMesh() {}
void Morphlab::EvolutionInNormalDirection() {}
void Morphlab::testExploration2DSlot() {}
void Morphlab::SaveExploration2D() {}
void Morphlab::ExploreCubicCurve(double) {}
void Morphlab::ExploreCubicCurve_Slider(int) {}
void Morphlab::ExploreCubicCurve() {}
void Morphlab::Vertex1DParabola() {}
void Morphlab::exploration2DSamplePolygonSlot() {}
void Morphlab::IntrinsicHessian() {}
PolyMesh* Morphlab::ComputeExplorationPolyhedron_OutofCore(PQMeshNeighborhood&, vector<GeVector>&,
                                                           vector<GeVector>&, PolyMesh*)
{
  return nullptr;
}
void Morphlab::exploration3DSlot() {}
void Morphlab::loadNPCSlot() {}
void Morphlab::setPolySphereSlot() {}
void Morphlab::SaveExploration3D() {}
void Morphlab::exploration3DPickTypeChangedSlot(int) {}
