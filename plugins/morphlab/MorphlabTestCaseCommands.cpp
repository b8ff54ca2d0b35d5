// The panel's loaders of prepared models, the demo commands on the exploration
// views and the sample-file dialogs: the message boxes and controls here, the
// scene loading in TestCaseCommands and the folder layout in TestCaseLayout.

#include "Morphlab.h"
#include "Exploration2DPlot.h"
#include "Exploration3DWidget.h"
#include "MorphlabExplorationViewHost.h"
#include "TestCaseCommands.h"

#include "ExplorationBases.h"
#include "PQMeshNeighborhood.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

#include <QMessageBox>
#include <QScrollArea>

#include <iostream>

namespace {

const char* const samplesFilter = QT_TRANSLATE_NOOP("Morphlab", "Exploration 2D Sample Points file (*.spls)");

// One spacing step on the demo view of the dimension chosen; false without that view.
bool optimizeDemoView(int demoIs2D, Exploration2DPlot* plot, Exploration3DWidget* widget)
{
  if (demoIs2D && plot)
    plot->optimizeSamples();
  else if (!demoIs2D && widget)
    widget->optimizeSamples();
  else
    return false;
  return true;
}

} // namespace

void Morphlab::warn(const QString& title, const QString& text)
{
  QWidget* parent = dialogParent();
  if (parent)
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

bool Morphlab::findTestCaseDir()
{
  if (!testCaseDir)
    testCaseDir = new QDir;
  return TestCaseLayout::find(QDir::currentPath(), *testCaseDir);
}

bool Morphlab::readSceneFile(const QString& fileName)
{
  ZovApplicationInterface* app = host();
  if (!app)
    return false;
  TestCaseCommands commands(*app, neighborhood,
                            [this](QTreeWidgetItem* row, Facetry* object) { applyPanelDisplay(row, object); });
  TestCaseCommands::MeshCounts counts;
  if (!commands.readSceneFile(fileName, sceneFolder, counts)) {
    if (QWidget* parent = dialogParent()) {
      QMessageBox box(parent);
      box.setText(TestCaseCommands::loadFailedText);
      box.exec();
    }
    return false;
  }
  // A new scene starts a new exploration: the state of the steps on the old one goes.
  delete initialNeighborhood;
  initialNeighborhood = nullptr;
  delete referenceSampleMesh;
  referenceSampleMesh = nullptr;
  exploredOnce = 0;
  if (tabPage) {
    ui.label_FaceNum->setText(QString::asprintf("%d", counts.faces));
    ui.label_EdgeNum->setText(QString::asprintf("%d", counts.edges));
    ui.label_VertexNum->setText(QString::asprintf("%d", counts.vertices));
  }
  return true;
}

namespace {

// The length the records of an exploration file must have for the current neighbourhood.
int variableLength(const PQMeshNeighborhood* nb)
{
  return nb ? 3 * nb->deformableCount() : -1;
}

} // namespace

bool Morphlab::readExploration2DFile(const char* fileName)
{
  ExplorationBases file;
  if (!file.readExploration2DFile(fileName, variableLength(neighborhood)))
    return false;
  explorationPoints = file.explorationPoints;
  fairnessValues = file.fairnessValues;
  explorationBases = file.explorationBases;
  explorationDirections.assign(std::begin(file.explorationDirections), std::end(file.explorationDirections));
  return true;
}

bool Morphlab::readExploration3DFile(const char* fileName)
{
  ExplorationBases file;
  if (!file.readExploration3DFile(fileName, variableLength(neighborhood)))
    return false;
  explorationBases = file.explorationBases;
  explorationDirections.assign(std::begin(file.explorationDirections), std::end(file.explorationDirections));
  return true;
}

bool Morphlab::readReducedIntrinsicFile(const char* fileName)
{
  ExplorationBases file;
  const bool read = file.readReducedIntrinsicFile(fileName, variableLength(neighborhood));
  explorationBases = file.explorationBases;
  return read;
}

bool Morphlab::findTestCasesOrWarn(const char* title, const char* text)
{
  if (!tabPage || !host())
    return false;
  if (findTestCaseDir())
    return true;
  warn(tr(title), tr(text));
  return false;
}

void Morphlab::setLoadedModel(TestCaseLayout::LoadedModel model)
{
  loadedModel = model;
  if (!tabPage)
    return;
  const TestCaseLayout::ControlStates states = TestCaseLayout::controlsAfterLoading(model);
  for (QWidget* control :
       {static_cast<QWidget*>(ui.scrollArea_demo_explorationwindow_), static_cast<QWidget*>(ui.spinBox_demo_sampleNum_),
        static_cast<QWidget*>(ui.pushButton_demo_generateSample_),
        static_cast<QWidget*>(ui.pushButton_demo_optimizeSample_),
        static_cast<QWidget*>(ui.pushButton_demo_optimizeSampleSteps_),
        static_cast<QWidget*>(ui.spinBox_demo_navigateSample_)})
    control->setEnabled(states.demo);
  for (QWidget* control :
       {static_cast<QWidget*>(ui.horizontalSlider_DeformationDistance),
        static_cast<QWidget*>(ui.doubleSpinBox_DeformationDistance),
        static_cast<QWidget*>(ui.horizontalSlider_DeformationRings), static_cast<QWidget*>(ui.spinBox_DeformationRings),
        static_cast<QWidget*>(ui.horizontalSlider_DeformationSequence), static_cast<QWidget*>(ui.spinBox_MeshSequence),
        static_cast<QWidget*>(ui.pushButton_LocalDeformation)})
    control->setEnabled(states.deformation);
  ui.horizontalSlider_Reduced_Intrinsic_Distance->setEnabled(states.reducedIntrinsic);
}

void Morphlab::loadDemoTestCaseSlot()
{
  if (!findTestCasesOrWarn(QT_TR_NOOP("Load Test Cases"), QT_TR_NOOP("Test case directory not found")))
    return;
  ZovApplicationInterface* app = host();
  QList<Scenelet*> objects;
  app->getObjects(nullptr, &objects);
  for (Scenelet* object : objects)
    app->deleteObject(object);

  const QString model = ui.comboBox_DemoMeshes_->currentText();
  readSceneFile(TestCaseLayout::sceneFile(*testCaseDir, model));

  QScrollArea* area = ui.scrollArea_demo_explorationwindow_;
  if (demoIs2D) {
    readExploration2DFile(TestCaseLayout::exploration2DFile(*testCaseDir, model, testCase).toLocal8Bit().constData());
    Exploration2DPlot* plot = newExploration2DPlot();
    area->setWidget(plot);
    plot->centerCurrentPoint();
    area->update();
    exploration2DPlot = plot;
  } else {
    readExploration3DFile(TestCaseLayout::exploration3DFile(*testCaseDir, model, testCase).toLocal8Bit().constData());
    TestCaseCommands meshes(*app, neighborhood, nullptr);
    Facetry* polyhedron = meshes.openMesh(TestCaseLayout::polyhedronFile(*testCaseDir, model, testCase));
    if (!exploration3DHost)
      exploration3DHost.reset(new MorphlabExplorationViewHost(this));
    auto* view = new Exploration3DWidget(area);
    if (polyhedron)
      view->setPolyhedron(new GeMeshTemplate(*polyhedron->mesh()));
    view->setPlugin(exploration3DHost.get());
    area->setWidget(view);
    area->update();
    TestCaseCommands::discard(polyhedron);
    exploration3DWidget = view;
  }
  setLoadedModel(TestCaseLayout::Demo);
}

void Morphlab::LoadLocalDeformationMesh()
{
  if (!findTestCasesOrWarn(QT_TR_NOOP("Load Deformation Meshes"), QT_TR_NOOP("Mesh directory not found")))
    return;
  ui.spinBox_MeshSequence->setValue(0);
  ui.spinBox_MeshSequence->setMaximum(0);
  ui.spinBox_MeshSequence->setMinimum(0);
  readSceneFile(TestCaseLayout::sceneFile(*testCaseDir, ui.comboBox_DeformationMeshes_->currentText()));
  setLoadedModel(TestCaseLayout::Deformation);
}

void Morphlab::LoadReducedIntrinsicModels()
{
  if (!findTestCasesOrWarn(QT_TR_NOOP("Load Deformation Meshes"), QT_TR_NOOP("Mesh directory not found")))
    return;
  const QString model = ui.comboBox__Reduced_Intrinsic_Meshes->currentText();
  readSceneFile(TestCaseLayout::sceneFile(*testCaseDir, model));
  setLoadedModel(TestCaseLayout::ReducedIntrinsic);
  readReducedIntrinsicFile(TestCaseLayout::reducedIntrinsicFile(*testCaseDir, model).toLocal8Bit().constData());
  ui.horizontalSlider_Reduced_Intrinsic_Distance->setValue(0);
  ui.doubleSpinBox_Reduced_Intrinsic_Distance->setValue(0.0);
}

void Morphlab::setDemoExploration2DSlot()
{
  demoIs2D = 1;
}

void Morphlab::setDemoExploration3DSlot()
{
  demoIs2D = 0;
}

void Morphlab::setTestCase1Slot()
{
  testCase = 1;
}

void Morphlab::setTestCase2Slot()
{
  testCase = 2;
}

bool Morphlab::repaintDemoView()
{
  QWidget* view = demoIs2D ? static_cast<QWidget*>(exploration2DPlot) : static_cast<QWidget*>(exploration3DWidget);
  if (!view)
    return false;
  view->update();
  return true;
}

void Morphlab::generateDemoSampleSlot()
{
  if (!tabPage)
    return;
  const int count = ui.spinBox_demo_sampleNum_->value();
  if (demoIs2D && exploration2DPlot) {
    exploration2DPlot->generateSamples(count);
  } else if (!demoIs2D && exploration3DWidget) {
    exploration3DWidget->generateSamples(count);
    exploration3DWidget->setPickMode(Exploration3DWidget::PickSamples);
  } else {
    return;
  }
  repaintDemoView();
  ui.spinBox_demo_navigateSample_->setMaximum(count - 1);
}

void Morphlab::optimizeDemoSampleSlot()
{
  if (optimizeDemoView(demoIs2D, exploration2DPlot, exploration3DWidget))
    repaintDemoView();
}

void Morphlab::optimizeDemoSampleStepsSlot()
{
  const int steps = 10;
  for (int i = 0; i < steps; ++i)
    if (!optimizeDemoView(demoIs2D, exploration2DPlot, exploration3DWidget))
      return;
  repaintDemoView();
}

void Morphlab::navigateDemoSampleSlot(int sampleIndex)
{
  if (demoIs2D && exploration2DPlot)
    exploration2DPlot->navigateToSample(sampleIndex);
  else if (!demoIs2D && exploration3DWidget)
    exploration3DWidget->navigateToSample(sampleIndex);
  repaintDemoView();
}

void Morphlab::loadExploration2DSamples()
{
  const QString fileName = chooseFile(false, QT_TR_NOOP("Load Exploration 2D Sample Points File"), samplesFilter);
  if (fileName.isEmpty() || !exploration2DPlot)
    return;
  exploration2DPlot->loadSamples(fileName.toStdString());
  exploration2DPlot->update();
}

void Morphlab::saveExploration2DSamples()
{
  const QString fileName = chooseFile(true, QT_TR_NOOP("Save Exploration 2D Sample Points File"), samplesFilter);
  if (!fileName.isEmpty() && exploration2DPlot)
    exploration2DPlot->saveSamples(fileName.toStdString());
}
