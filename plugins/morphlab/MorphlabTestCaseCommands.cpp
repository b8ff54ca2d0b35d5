// The panel's loaders of prepared models, the demo commands on the exploration
// views and the sample-file dialogs: the message boxes and controls here, the
// scene loading in TestCaseCommands and the folder layout in TestCaseLayout.

#include "Morphlab.h"
#include "Exploration2DPlot.h"
#include "Exploration3DWidget.h"
#include "MorphlabExplorationViewHost.h"
#include "TestCaseCommands.h"

#include "ExplorationBases.h"
#include "ExplorationDataCheck.h"
#include "FileSaving.h"
#include "PQMeshNeighborhood.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"
#include "ZovHost.h"

#include <Inventor/nodes/SoCamera.h>

#include <QComboBox>
#include <QMessageBox>
#include <QScrollArea>
#include <QSignalBlocker>

#include <exception>
#include <iostream>

namespace {

using Message = TestCaseCommands::Message;

const char* const samplesFilter = QT_TRANSLATE_NOOP("Morphlab", "Exploration 2D Sample Points file (*.spls)");
const char* const samplesRefusedText = "Load samples from file failed!!";
// The titles of the loaders' warning boxes.
const char* const demoTitle = QT_TRANSLATE_NOOP("Morphlab", "Load Test Cases");
const char* const modelsTitle = QT_TRANSLATE_NOOP("Morphlab", "Load Deformation Meshes");
const char* const modelsNotFoundText = QT_TRANSLATE_NOOP("Morphlab", "Mesh directory not found");

// One spacing step on the demo view shown; false without one or without samples to space.
bool optimizeDemoView(Exploration2DPlot* plot, Exploration3DWidget* widget)
{
  // The 2-D plot wins when both are given; the callers pass shownDemo2DView and shownDemo3DView,
  // and the scroll area holds one widget, so at most one is non-null.
  if (plot)
    return plot->optimizeSamples();
  return widget && widget->optimizeSamples();
}

const char* const noSamplesText = QT_TRANSLATE_NOOP("Morphlab", "There are no samples to space out: press Gen. Sample first.");

} // namespace

void Morphlab::setMessageSink(Sink sink)
{
  // Once set, every warn and inform goes to the sink instead of a message box.
  messageSink = std::move(sink);
}

void Morphlab::showMessageBox(const QString& title, const QString& text)
{
  QWidget* parent = dialogParent();
  // With no main window the message is dropped.
  if (!parent)
    return;
  // A title makes a warning box with an OK button; an empty title, as inform gives, makes a plain
  // box.
  if (!title.isEmpty()) {
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
    return;
  }
  QMessageBox box(parent);
  box.setText(text);
  box.exec();
}

void Morphlab::warn(const QString& title, const QString& text)
{
  if (messageSink)
    messageSink(title, text);
  else
    showMessageBox(title, text);
}

void Morphlab::inform(const QString& text)
{
  // inform is warn with an empty title: an untitled box, or the sink.
  warn(QString(), text);
}

void Morphlab::showMessage(const Message& message)
{
  // An empty text means no message: a successful loader returns an empty Message.
  if (!message.text.isEmpty())
    warn(message.title, message.text);
}

bool Morphlab::findTestCaseDir()
{
  // The directory object is made once and kept; each call searches again from the current working
  // directory and refills it.
  if (!testCaseDir)
    testCaseDir = new QDir;
  return TestCaseLayout::find(QDir::currentPath(), *testCaseDir);
}

bool Morphlab::findTestCases(const char* title, const char* text, Message& message)
{
  if (findTestCaseDir())
    return true;
  // The message adds the places searched to the translated text, so the user sees where the models
  // were expected.
  message = {tr(title), tr(text) + "\n" + TestCaseLayout::whereLooked(QDir::currentPath())};
  return false;
}

namespace {

// The length the records of an exploration file must have for a neighbourhood.
int variableLength(const PQMeshNeighborhood* nb)
{
  // Three times the neighbourhood's deformable count, so a count of 40 gives 120; without a
  // neighbourhood the length is -1.
  return nb ? 3 * nb->deformableCount() : -1;
}

// Reads the files of a demo case, checked for their view; false with the message in files.error.
bool read2DFile(ExplorationBases& files, const char* fileName, int length)
{
  // The fit check runs only after a successful read, since && stops at the first false.
  return files.readExploration2DFile(fileName, length) && files.fits2DView(fileName);
}

bool read3DFile(ExplorationBases& files, const char* fileName, int length)
{
  return files.readExploration3DFile(fileName, length) && files.fits3DView(fileName);
}

// The 3-D demo's polyhedron, checked; null with the message when it can make no
// region, or with none when the host has shown why its handler refused the file.
GeMeshTemplate* readPolyhedron(TestCaseCommands& commands, const QString& fileName, QString& error)
{
  QString reason;
  const TestCaseCommands::UnshownMesh opened(commands.openMesh(fileName, &reason));
  if (!opened) {
    error = TestCaseCommands::openFailureText(fileName, reason);
    return nullptr;
  }
  std::string fault;
  // A mesh that opens but fails the polyhedron check gets the checker's fault text in its error.
  if (!ExplorationDataCheck::checkPolyhedron(*opened->mesh(), fault)) {
    error = "ERROR: polyhedron " + fileName + " can make no mesh: " + QString::fromStdString(fault);
    return nullptr;
  }
  // The result is a new GeMeshTemplate copied from the opened mesh, and the caller owns it.
  return new GeMeshTemplate(*opened->mesh());
}

void setError(QString* error, const ExplorationBases& files)
{
  // A null error pointer means the caller wants no text.
  if (error)
    *error = QString::fromStdString(files.error);
}

} // namespace

bool Morphlab::readExploration2DFile(const char* fileName, QString* error)
{
  ExplorationBases files;
  // The files are read into a local object and adopted only on success, so a refused file leaves
  // the current exploration data as it was.
  if (!read2DFile(files, fileName, variableLength(neighborhood))) {
    setError(error, files);
    return false;
  }
  adoptExploration2D(files);
  return true;
}

bool Morphlab::readExploration3DFile(const char* fileName, QString* error)
{
  ExplorationBases files;
  if (!read3DFile(files, fileName, variableLength(neighborhood))) {
    setError(error, files);
    return false;
  }
  adoptExploration3D(files);
  return true;
}

void Morphlab::adoptExploration2D(ExplorationBases& files)
{
  explorationPoints = std::move(files.explorationPoints);
  fairnessValues = std::move(files.fairnessValues);
  explorationBases = std::move(files.explorationBases);
  // The directions are copied element by element from begin to end, not moved.
  explorationDirections.assign(std::begin(files.explorationDirections), std::end(files.explorationDirections));
}

void Morphlab::adoptExploration3D(ExplorationBases& files)
{
  // A 3-D file replaces only bases and directions; the outline points and fairness values stay.
  explorationBases = std::move(files.explorationBases);
  explorationDirections.assign(std::begin(files.explorationDirections), std::end(files.explorationDirections));
}

std::unique_ptr<TestCaseCommands> Morphlab::testCaseCommands()
{
  ZovApplicationInterface* app = host();
  // Null without a host or without the panel page; the loaders read the panel's combo boxes only
  // when this is not null.
  if (!app || !tabPage)
    return nullptr;
  return std::unique_ptr<TestCaseCommands>(new TestCaseCommands(
    *app, neighborhood, shownMesh,
    [this](QTreeWidgetItem* row, Facetry* object) { applyPanelDisplay(row, object); }));
}

bool Morphlab::prepareModelScene(const char* title, const char* notFoundText, const QString& model,
                                 TestCaseCommands& commands, TestCaseCommands::PreparedScene& scene,
                                 Message& message)
{
  // The scene is prepared only after the test case directory is found, so testCaseDir is set when
  // sceneFile reads it.
  return findTestCases(title, notFoundText, message) &&
         commands.prepareScene(TestCaseLayout::sceneFile(*testCaseDir, model), tr(title), scene, message);
}

void Morphlab::showModelScene(TestCaseCommands& commands, TestCaseCommands::PreparedScene& scene)
{
  TestCaseCommands::MeshCounts counts;
  // showScene fills the face, edge and vertex counts that go to the labels below.
  commands.showScene(scene, sceneFolder, counts);
  aimViewAsAtStart();
  resetSampleControls();
  // A new scene starts a new exploration: the state of the steps on the old one goes.
  delete initialNeighborhood;
  // Each pointer is set to null after deletion, so later steps find nothing to reuse or delete
  // twice.
  initialNeighborhood = nullptr;
  delete referenceSampleMesh;
  referenceSampleMesh = nullptr;
  exploredOnce = 0;
  ui.label_FaceNum->setText(QString::asprintf("%d", counts.faces));
  ui.label_EdgeNum->setText(QString::asprintf("%d", counts.edges));
  ui.label_VertexNum->setText(QString::asprintf("%d", counts.vertices));

  // The exploration data and the demo view were the previous model's: a loader
  // that reads files of the new one sets them again.
  explorationPoints.clear();
  fairnessValues.clear();
  explorationBases.clear();
  explorationDirections.clear();
  // The scroll area destroys the widget it replaces, so the old demo view goes; shownDemo2DView
  // and shownDemo3DView find nothing until a loader sets a new view.
  ui.scrollArea_demo_explorationwindow_->setWidget(new QWidget);
}

void Morphlab::aimViewAsAtStart()
{
  ZovApplicationInterface* app = host();
  SoCamera* camera = app ? app->getCamera() : nullptr;
  QObject* viewer = app ? ZovHost::object(app->getViewer()) : nullptr;
  if (!camera || !viewer)
    return;
  // Framing alone keeps the turn the user gave the view.
  camera->orientation.setValue(SbRotation::identity());
  // viewAll is called by name through Qt's meta-object system on the viewer, with the object root
  // to frame; a viewer without it leaves the call without effect.
  QMetaObject::invokeMethod(viewer, "viewAll", Q_ARG(SoNode*, app->getObjectRoot()));
}

void Morphlab::resetSampleControls()
{
  // The signals are blocked so that shrinking the ranges and zeroing the navigation box run no
  // slots on the new scene; a range of 0 to 0 forces the values to 0.
  const QSignalBlocker sequenceBox(ui.spinBox_MeshSequence);
  const QSignalBlocker sequenceSlider(ui.horizontalSlider_DeformationSequence);
  const QSignalBlocker navigateBox(ui.spinBox_demo_navigateSample_);
  ui.spinBox_MeshSequence->setRange(0, 0);
  ui.horizontalSlider_DeformationSequence->setRange(0, 0);
  ui.spinBox_demo_navigateSample_->setValue(0);
}

Message Morphlab::runLoader(Message (Morphlab::*loader)(), const char* title, TestCaseLayout::LoadedModel kind)
{
  // modelsShown grows only in setLoadedModel, so an equal count afterwards means the loader
  // refused or threw before showing anything. Example: three shows before, a bad file, still
  // three; if a model of the same kind is still shown, its combo box and buttons go back to the
  // loaded choice.
  const int shownBefore = modelsShown;
  Message message;
  try {
    message = (this->*loader)();
  } catch (const std::exception& error) {
    // Only std::exception is caught; its text becomes the message under the loader's title.
    message = {tr(title), QString("ERROR: ") + error.what()};
  }
  // Refused: the tab's choices that named the model still shown name it again.
  if (modelsShown == shownBefore && loadedModel == kind)
    showLoadedChoice();
  return message;
}

void Morphlab::showLoadedChoice()
{
  if (!tabPage)
    return;
  // For a demo the members demoIs2D and testCase are restored too, then the radio buttons are
  // checked to match them.
  switch (loadedModel) {
  case TestCaseLayout::Demo:
    ui.comboBox_DemoMeshes_->setCurrentText(loadedChoice.model);
    demoIs2D = loadedChoice.is2D;
    testCase = loadedChoice.testCase;
    (demoIs2D ? ui.radioButton_dimension_2D_ : ui.radioButton_dimension_3D_)->setChecked(true);
    (testCase == 1 ? ui.radioButton_case1 : ui.radioButton_case2)->setChecked(true);
    break;
  case TestCaseLayout::Deformation:
    ui.comboBox_DeformationMeshes_->setCurrentText(loadedChoice.model);
    break;
  case TestCaseLayout::ReducedIntrinsic:
    ui.comboBox__Reduced_Intrinsic_Meshes->setCurrentText(loadedChoice.model);
    break;
  default:
    break;
  }
}

void Morphlab::setLoadedModel(TestCaseLayout::LoadedModel model)
{
  loadedModel = model;
  ++modelsShown;
  if (!tabPage)
    return;
  // Demo and Deformation pick their own boxes; every other kind reads the reduced/intrinsic box.
  const QComboBox* modelBox = model == TestCaseLayout::Demo          ? ui.comboBox_DemoMeshes_
                              : model == TestCaseLayout::Deformation ? ui.comboBox_DeformationMeshes_
                                                                     : ui.comboBox__Reduced_Intrinsic_Meshes;
  // The choice is recorded at load time so showLoadedChoice can put the panel back after a later
  // refused load.
  loadedChoice = {modelBox->currentText(), demoIs2D, testCase};
  // Each group of controls is enabled or disabled as one, by the flag for the model loaded.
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

Message Morphlab::loadDemoTestCase()
{
  Message message;
  const std::unique_ptr<TestCaseCommands> commands = testCaseCommands();
  // The model name is read only when commands exist, that is when the panel page is there.
  const QString model = commands ? ui.comboBox_DemoMeshes_->currentText() : QString();
  TestCaseCommands::PreparedScene scene;
  if (!commands ||
      !prepareModelScene(demoTitle, QT_TR_NOOP("Test case directory not found"), model, *commands, scene, message))
    return message;

  // Every file of the case is read and checked before anything is shown.
  const int length = variableLength(scene.neighborhood.get());
  // The record length comes from the neighbourhood of the scene about to be shown, not from the
  // current one.
  ExplorationBases files;
  std::unique_ptr<GeMeshTemplate> polyhedron;
  if (demoIs2D) {
    const QByteArray file = TestCaseLayout::exploration2DFile(*testCaseDir, model, testCase).toLocal8Bit();
    // A refusal here returns before showModelScene, so the shown scene, its exploration data and
    // the view stay as they were.
    if (!read2DFile(files, file.constData(), length))
      return {tr(demoTitle), QString::fromStdString(files.error)};
  } else {
    const QByteArray file = TestCaseLayout::exploration3DFile(*testCaseDir, model, testCase).toLocal8Bit();
    if (!read3DFile(files, file.constData(), length))
      return {tr(demoTitle), QString::fromStdString(files.error)};
    // readPolyhedron writes its failure text into message.text, which the next lines return under
    // the demo title.
    polyhedron.reset(
      readPolyhedron(*commands, TestCaseLayout::polyhedronFile(*testCaseDir, model, testCase), message.text));
    if (!polyhedron)
      return {tr(demoTitle), message.text};
  }

  // showModelScene clears the exploration data and empties the scroll area, so the files are
  // adopted and the view set only after it.
  showModelScene(*commands, scene);
  QScrollArea* area = ui.scrollArea_demo_explorationwindow_;
  if (demoIs2D) {
    adoptExploration2D(files);
    Exploration2DPlot* plot = newExploration2DPlot();
    area->setWidget(plot);
    plot->centerCurrentPoint();
    area->update();
    // This plot becomes a child of the scroll area and is not added to loadedExploration2DPlots,
    // unlike a plot from loadExploration2DFile.
    exploration2DPlot = plot;
  } else {
    adoptExploration3D(files);
    // One host object serves every 3-D view and is made on the first 3-D load.
    if (!exploration3DHost)
      exploration3DHost.reset(new MorphlabExplorationViewHost(this));
    auto* view = new Exploration3DWidget(area);
    // release gives up the unique_ptr's hold, so this function no longer deletes the polyhedron.
    view->setPolyhedron(polyhedron.release());
    view->setPlugin(exploration3DHost.get());
    area->setWidget(view);
    area->update();
    exploration3DWidget = view;
  }
  // setLoadedModel comes last: its count increase is what tells runLoader the load took place.
  setLoadedModel(TestCaseLayout::Demo);
  return Message();
}

Message Morphlab::loadDeformationModel()
{
  Message message;
  const std::unique_ptr<TestCaseCommands> commands = testCaseCommands();
  TestCaseCommands::PreparedScene scene;
  if (!commands || !prepareModelScene(modelsTitle, modelsNotFoundText, ui.comboBox_DeformationMeshes_->currentText(),
                                      *commands, scene, message))
    return message;
  showModelScene(*commands, scene);
  setLoadedModel(TestCaseLayout::Deformation);
  return Message();
}

Message Morphlab::loadReducedIntrinsicModel()
{
  Message message;
  const std::unique_ptr<TestCaseCommands> commands = testCaseCommands();
  const QString model = commands ? ui.comboBox__Reduced_Intrinsic_Meshes->currentText() : QString();
  TestCaseCommands::PreparedScene scene;
  if (!commands || !prepareModelScene(modelsTitle, modelsNotFoundText, model, *commands, scene, message))
    return message;
  ExplorationBases files;
  const QByteArray file = TestCaseLayout::reducedIntrinsicFile(*testCaseDir, model).toLocal8Bit();
  // The reduced/intrinsic file is read with the new scene's length and checked against the model
  // before the scene is shown.
  if (!files.readReducedIntrinsicFile(file.constData(), variableLength(scene.neighborhood.get())) ||
      !files.fitsReducedIntrinsicModel(file.constData()))
    return {tr(modelsTitle), QString::fromStdString(files.error)};

  showModelScene(*commands, scene);
  setLoadedModel(TestCaseLayout::ReducedIntrinsic);
  // The bases are moved in after showModelScene, which clears them.
  explorationBases = std::move(files.explorationBases);
  ui.horizontalSlider_Reduced_Intrinsic_Distance->setValue(0);
  ui.doubleSpinBox_Reduced_Intrinsic_Distance->setValue(0.0);
  return Message();
}

void Morphlab::loadDemoTestCaseSlot()
{
  showMessage(runLoader(&Morphlab::loadDemoTestCase, demoTitle, TestCaseLayout::Demo));
}

void Morphlab::LoadLocalDeformationMesh()
{
  showMessage(runLoader(&Morphlab::loadDeformationModel, modelsTitle, TestCaseLayout::Deformation));
}

void Morphlab::LoadReducedIntrinsicModels()
{
  showMessage(runLoader(&Morphlab::loadReducedIntrinsicModel, modelsTitle, TestCaseLayout::ReducedIntrinsic));
}

void Morphlab::setDemoExploration2DSlot()
{
  // Only the next Load reads this; the view shown keeps its dimension.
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

Exploration2DPlot* Morphlab::shownDemo2DView() const
{
  QWidget* shown = tabPage ? ui.scrollArea_demo_explorationwindow_->widget() : nullptr;
  // The stored plot counts only while it is the scroll area's widget: loadExploration2DFile also
  // sets exploration2DPlot but does not put that plot there.
  return shown && shown == exploration2DPlot ? exploration2DPlot.data() : nullptr;
}

Exploration3DWidget* Morphlab::shownDemo3DView() const
{
  QWidget* shown = tabPage ? ui.scrollArea_demo_explorationwindow_->widget() : nullptr;
  return shown && shown == exploration3DWidget ? exploration3DWidget.data() : nullptr;
}

bool Morphlab::repaintDemoView()
{
  // The 2-D view is tried first; the result is false when no demo view is shown.
  QWidget* view = shownDemo2DView() ? static_cast<QWidget*>(shownDemo2DView()) : shownDemo3DView();
  if (!view)
    return false;
  view->update();
  return true;
}

// The demo commands act on the view shown, whatever the Dimension buttons
// choose for the next Load.
void Morphlab::generateDemoSampleSlot()
{
  if (!tabPage)
    return;
  const int count = ui.spinBox_demo_sampleNum_->value();
  if (Exploration2DPlot* plot = shownDemo2DView()) {
    plot->generateSamples(count);
  } else if (Exploration3DWidget* view = shownDemo3DView()) {
    view->generateSamples(count);
    // After generating, the 3-D view is switched to picking samples.
    view->setPickMode(Exploration3DWidget::PickSamples);
  } else {
    return;
  }
  repaintDemoView();
  // Sample indices run from 0, so 10 samples allow navigating to 0 through 9.
  ui.spinBox_demo_navigateSample_->setMaximum(count - 1);
}

void Morphlab::optimizeDemoSampleSlot()
{
  // No demo view means nothing to do and nothing to warn of, unlike a view without samples.
  if (!shownDemo2DView() && !shownDemo3DView())
    return;
  if (optimizeDemoView(shownDemo2DView(), shownDemo3DView()))
    repaintDemoView();
  else
    warn(tr("1 Step"), tr(noSamplesText));
}

void Morphlab::optimizeDemoSampleStepsSlot()
{
  if (!shownDemo2DView() && !shownDemo3DView())
    return;
  // A refusal stops the loop with a warning and no repaint; steps taken before the refusal are not
  // undone here.
  const int steps = 10;
  for (int i = 0; i < steps; ++i)
    if (!optimizeDemoView(shownDemo2DView(), shownDemo3DView())) {
      warn(tr("10 Steps"), tr(noSamplesText));
      return;
    }
  repaintDemoView();
}

void Morphlab::navigateDemoSampleSlot(int sampleIndex)
{
  if (Exploration2DPlot* plot = shownDemo2DView())
    plot->navigateToSample(sampleIndex);
  else if (Exploration3DWidget* view = shownDemo3DView())
    view->navigateToSample(sampleIndex);
  // repaintDemoView returns false and does nothing when no demo view is shown.
  repaintDemoView();
}

void Morphlab::loadExploration2DSamples()
{
  const char* const caption = QT_TR_NOOP("Load Exploration 2D Sample Points File");
  const QString fileName = chooseFile(false, caption, samplesFilter);
  // The dialog opens before the plot is checked, so without a plot a chosen name is dropped.
  if (fileName.isEmpty() || !exploration2DPlot)
    return;
  std::string reason;
  // A refused file gives a warning with the reason, and the plot is repainted either way.
  if (!exploration2DPlot->loadSamples(fileName.toStdString(), &reason))
    warn(tr(caption), samplesRefusedText + ("\n" + fileName + ": ") + QString::fromStdString(reason));
  exploration2DPlot->update();
}

void Morphlab::saveExploration2DSamples()
{
  const char* const caption = QT_TR_NOOP("Save Exploration 2D Sample Points File");
  const QString fileName = chooseFile(true, caption, samplesFilter);
  std::string reason;
  // A save runs only with a name and a plot; saveFailure builds the failure text from the name and
  // the reason.
  if (!fileName.isEmpty() && exploration2DPlot && !exploration2DPlot->saveSamples(fileName.toStdString(), &reason))
    warn(tr(caption), QString::fromStdString(saveFailure(fileName.toStdString(), reason)));
}
