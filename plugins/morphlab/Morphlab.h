#ifndef MORPHLAB_MORPHLAB_H
#define MORPHLAB_MORPHLAB_H

#include "ColorMap.h"
#include "Exploration2DPlotHost.h"
#include "Graph2DWidget.h"
#include "GraphPlotWindowHost.h"
#include "PanelMessageSink.h"
#include "PanelSceneObject.h"
#include "ShapeSpaceApproximations.h"
#include "TestCaseCommands.h"
#include "TestCaseLayout.h"
#include "ZovPluginInterface.h"
#include "ui_TessalyNewPanel.h"

#include "ge/GeVector.h"
#include "mtk/GeMeshTemplate.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Exploration2DPlot;
class Exploration3DWidget;
class ExplorationBases;
class ExplorationCommands;
class Facetry;
class MeshPointWatch;
class MorphlabExplorationViewHost;
class NeighborhoodCommands;
class PQMeshNeighborhood;
class QAction;
class QDir;
class QGridLayout;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QWidget;
class Scenelet;

namespace Ui {
class Tessaly2DPlotNewFormClass;
}

typedef GeMeshTemplate PolyMesh;
// The method table's signatures name the list type without its namespace;
// declaring the slots the same way keeps connections by those texts working.
using std::vector;

/// Morphlab is the shape-space exploration plug-in object: it places the
/// "Tessaly" panel as a page of the host's plug-in tab area, owns the current
/// neighbourhood and the exploration state, and runs every command in one of
/// its slots. The slot order below is the meta-method order callers rely on;
/// the slots without a body here are empty by design: they keep their place in
/// that order and do nothing.
class Morphlab : public QObject,
                 public ZovPluginInterface,
                 public GraphPlotWindowHost,
                 public Exploration2DPlotHost,
                 public PanelMessageSink
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZovPluginInterface_iid)
  Q_INTERFACES(ZovPluginInterface)
  // The 3-D exploration view's adapter reads the neighbourhood, bases and panel.
  friend class MorphlabExplorationViewHost;

public:
  Morphlab();
  /// Deletes the action, removes the tab and deletes the neighbourhood and the graph windows.
  ~Morphlab() override;

  /// Shows the panel as the current tab of the host's plug-in area; always true.
  bool initialize(ZovMainWidget* mainWidget) override;
  /// Deletes the action, removes the tab and deletes the neighbourhood; always true.
  bool finalize() override;

  void openGraphWindow(Graph2DPlot* plot) override;
  void setMessageSink(Sink sink) override;
  void addGraphTab(Graph2DPlot* plot) override;

  /// The first selected object when it is a mesh (with its tree text in \p name), else null.
  Facetry* getSelectedMesh(QString& name);
  /// The selected vertices of the first selected object, when that is a mesh.
  bool getSelectedVertices(std::vector<int>& vertices);
  /// The exploration bases, which the 2-D views read.
  const std::vector<GeVector>& exploration2DBases() const override { return explorationBases; }
  /// Builds the mesh of a point of the 2-D exploration plane and shows it in
  /// place of the panel's mesh; nothing without a neighbourhood or six bases.
  void showExploration2DMesh(double x, double y) override;

  /// \name Arc length along the 2-D view's current direction
  /// The parameter D at which the osculant or fitting curve through D times the
  /// unit direction of the current point of the 2-D view has arc length \p t
  /// (ShapeSpaceApproximations::arcParameter); NaN without a view, with the
  /// current point at the origin, or when the curve cannot be built.
  //@{
  double osculantArcParameter(double t);
  double fittingArcParameter(double t);
  //@}

  /// Colours the faces of \p renderMesh by the planarity of its quads through
  /// the map \p colormap_type; faces that are not quads are drawn in (67, 90, 130).
  void visualizeQuadPlanarity(Facetry* renderMesh, COLOR_MAP_TYPE colormap_type);

  /// LoadExploration2D without its dialog: counts the managed objects, reads the
  /// ".exf" file and makes a new parentless 2-D view of it the current one,
  /// unshown; null, with the message in \p error when given, when the file is
  /// refused.
  Exploration2DPlot* loadExploration2DFile(const QString& fileName, QString* error = nullptr);
  /// LoadExploration3D without its dialog: counts the managed objects and reads
  /// the ".exf3" file; false, with the message in \p error, when it is refused.
  bool loadExploration3DFile(const QString& fileName, QString* error = nullptr);

  /// \name The panel's loaders without their message boxes
  /// Each reads every file of the model chosen in the panel and checks that it
  /// can make the model's meshes before it changes anything. On any failure the
  /// previous model stays as it was (its objects, neighbourhood, bases, view,
  /// labels and controls) and the message names the file and its fault; after a
  /// load the message is empty.
  //@{
  TestCaseCommands::Message loadDemoTestCase();
  TestCaseCommands::Message loadDeformationModel();
  TestCaseCommands::Message loadReducedIntrinsicModel();
  //@}

  /// The panel's widgets; valid while the tab page exists.
  const Ui::TessalyNewPanelClass& panel() const { return ui; }
  QAction* action() const { return tabAction; }
  QWidget* page() const { return tabPage; }
  int pageIndex() const { return tabIndex; }
  Graph2DWidget* graphWindow() const { return graphWidget; }

signals:
  void CamFocus();

public slots:
  void showhideTabSlot();
  void addTab(const char* tabTitle);
  void removeTab();
  void deleteListenerSlot(Scenelet* object);
  void spinBoxRingSizeChanged(int ringSize);
  void generatePQMeshNeighborhood();
  void setSelectedVertexType();
  void setSelectedFaceVertexType();
  void loadNeighborhood();
  void saveNeighborhood();
  void loadTessalyScene();
  void saveTessalyScene();
  void explorePQShapeManifold();
  void testCaseGridSlot();
  void setReferenceMesh();
  void visualizePlanarity(Facetry* renderMesh, COLOR_MAP_TYPE colormap_type);
  void visualizeCircular(Facetry* renderMesh, COLOR_MAP_TYPE colormap_type);
  void visualizeConical(Facetry* renderMesh, COLOR_MAP_TYPE colormap_type);
  void visualizeGeometry(Facetry* renderMesh);
  void visualizeFaceEnergy(Facetry* renderMesh, vector<double>& faceEnergy,
                           COLOR_MAP_TYPE colormap_type = COLOR_MAP_JET, bool isUsingCutOff = false,
                           double minCutOff = 0.0, double maxCutOff = 0.0, bool isSpecifyColor = false,
                           vector<int>* faceHandleIds = nullptr, ZOV_COLOR_TYPE specifiedColor = 0, bool isReverseMap = false);
  void visualizeVertexEnergy(Facetry* renderMesh, vector<double>& vertexEnergy,
                             COLOR_MAP_TYPE colormap_type = COLOR_MAP_JET, bool isUsingCutOff = false,
                             double minCutOff = 0.0, double maxCutOff = 0.0, bool isSpecifyColor = false,
                             vector<int>* vertexHandleIds = nullptr, ZOV_COLOR_TYPE specifiedColor = 0, bool isReverseMap = false);
  void getTotalPlanarityEnergy();
  void testVertexDrag();
  void MeshStiffness();
  void MeshStiffness1();
  void loadDeformationRatioFile();
  void AddDeformationMesh();
  void DeformationMeshChanged(int index);
  void visualizationSlot();
  int GenerateCircumCircleSlot();
  void FairnessSliderChangeSlot(int pos);
  void TangentDistanceEditChanged(QString str);
  void DragOneVertexInNormalDirection();
  void TangentDistanceChanged(int step);
  void TangentDistanceChanged(double step);
  void Fig6TangentDistanceChanged(int step);
  void ExploreOneStep();
  void DuplicateMesh();
  void OffsetInNormalDirectionMesh();
  void EvolutionInNormalDirection();
  void testExploration2DSlot();
  void SaveExploration2D();
  void LoadExploration2D();
  void ExploreCubicCurve(double val);
  void ExploreCubicCurve_Slider(int val);
  void ExploreCubicCurve();
  void Vertex1DParabola();
  void SubMeshGeneration(std::vector<OpenMesh::Vec3d>& path, int defindex);
  void LayerMeshGeneration();
  void exploration2DSamplePolygonSlot();
  void navigateExplorationSamples(int sampleIndex);
  void optimizeExplorationSamples();
  void loadExploration2DSamples();
  void saveExploration2DSamples();
  void ClearFloorSelect();
  void EndFloorSelect();
  void SaveFloorSelect();
  void loadFloorSelect();
  void IntrinsicHessian();
  PolyMesh* ComputeExplorationPolyhedron_OutofCore(PQMeshNeighborhood& pqMeshNeighborhood,
                                                   vector<GeVector>& tangentbasis,
                                                   vector<GeVector>& normalSpace, PolyMesh* refspheremesh);
  void exploration3DSlot();
  void loadNPCSlot();
  void setPolySphereSlot();
  void LoadExploration3D();
  void SaveExploration3D();
  void DeleteSelectedFace();
  void optimizeExploration3DSamples();
  void optimizeExploration3DSingleSample();
  void putMeshBarycenterToOriginSlot();
  void normalizeMeshByBoundingBoxSlot();
  void genAvgLengthOneMeshSlot();
  void exportSelectMeshToPovraySlot();
  void exploration3DPickTypeChangedSlot(int index);
  void navigateExploration3DSamplesSlot(int sampleIndex);
  void ProjectiontoPlanarityOsculant();
  void LocalDeformationExploration();
  void LoadLocalDeformationMesh();
  void navigateDeformationSlot(int index);
  void ChangeRefencePoint(int pos);
  void ChangeRefencePoint_Spin(double dis);
  void ChangeRings_slider(int pos);
  void ChangeRings_spin(int pos);
  void ChangeMeshSequence_slide(int pos);
  void UpdateMeshTangent_Osculant();
  void LoadReducedIntrinsicModels();
  void ChangeReducedIntrinsicDistance_slide(int index);
  void UpdateMeshReduced_Intrinsic();

private slots:
  void setDemoExploration2DSlot();
  void setDemoExploration3DSlot();
  void setTestCase1Slot();
  void setTestCase2Slot();
  void loadDemoTestCaseSlot();
  void generateDemoSampleSlot();
  void optimizeDemoSampleSlot();
  void optimizeDemoSampleStepsSlot();
  void navigateDemoSampleSlot(int sampleIndex);
  void updateSlotMesh();

private:
  /// Makes the panel's connections and fills its model lists.
  void connectPanel();
  /// The host's interface, null once the main window is gone.
  ZovApplicationInterface* host() const;
  /// Sets the face, edge and point boxes of a tree row to the panel's visibility boxes.
  void applyPanelVisibility(QTreeWidgetItem* row);
  /// Every mesh that enters the tree later, whoever adds it (the command line,
  /// an open dialog), takes the panel's visibility boxes once its row is built.
  void followNewMeshRows(QTreeWidget* tree);
  /// The panel's visibility on the mesh rows added since the last call.
  void showNewMeshRowsAsPanelSays(QTreeWidget* tree);
  /// Colours \p object by quad planarity when the panel's "Planarity" is chosen,
  /// and again whenever its points move while it is; else shows its plain geometry.
  void applyPanelColouring(Facetry* object);
  /// What every mesh the panel's commands show takes: the panel's visibility on
  /// its new row (none when null) and the panel's colouring.
  void applyPanelDisplay(QTreeWidgetItem* row, Facetry* object);
  /// The neighbourhood and floor commands over the host and the current
  /// neighbourhood, with modal message boxes; null without a host.
  std::unique_ptr<NeighborhoodCommands> neighborhoodCommands();
  /// The exploration step, deformation, sequence and model commands over the
  /// host and this object's exploration state; null without a host.
  std::unique_ptr<ExplorationCommands> explorationCommands();
  /// Looks for the test-case folder from the current folder upwards into `testCaseDir`.
  bool findTestCaseDir();
  /// \name Exploration files read into this object's members
  /// Records must fit the current neighbourhood when there is one, and the file
  /// must be able to make its view's meshes. False, with the message in
  /// \p error when given, and the members as they were when a file is refused.
  //@{
  bool readExploration2DFile(const char* fileName, QString* error = nullptr);
  bool readExploration3DFile(const char* fileName, QString* error = nullptr);
  //@}
  /// The test-case folder into `testCaseDir`; false, with a message of these
  /// title and text, when there is none.
  bool findTestCases(const char* title, const char* text, TestCaseCommands::Message& message);
  /// The scene commands over the host, showing meshes with the panel's display;
  /// null without a host or panel.
  std::unique_ptr<TestCaseCommands> testCaseCommands();
  /// The test-case folder found and the scene of the panel model \p model read;
  /// false with the message (a warning of \p title when there is no folder).
  bool prepareModelScene(const char* title, const char* notFoundText, const QString& model,
                         TestCaseCommands& commands, TestCaseCommands::PreparedScene& scene,
                         TestCaseCommands::Message& message);
  /// Shows a prepared scene in place of the previous model: its labels, a new
  /// exploration, none of the previous model's exploration data, view and
  /// samples, and the main view aimed as at start.
  void showModelScene(TestCaseCommands& commands, TestCaseCommands::PreparedScene& scene);
  /// Turns the main view's camera back to its orientation at start and frames
  /// the objects, as a fresh start shows its first mesh.
  void aimViewAsAtStart();
  /// The sequence and sample controls back at their start, without running
  /// their slots: a new model has no samples yet.
  void resetSampleControls();
  /// \name What a loader read, taken over as this object's exploration data
  //@{
  void adoptExploration2D(ExplorationBases& files);
  void adoptExploration3D(ExplorationBases& files);
  //@}
  /// Runs the loader of the tab whose model is \p kind; an exception becomes
  /// its message, so none leaves a slot. When the loader refuses the model and
  /// the model shown came from the same tab, that tab's choices go back to it.
  TestCaseCommands::Message runLoader(TestCaseCommands::Message (Morphlab::*loader)(), const char* title,
                                      TestCaseLayout::LoadedModel kind);
  /// The model, dimension and case controls of the model shown, and the
  /// dimension and case the next demo Load reads.
  void showLoadedChoice();
  /// The demo view in the panel's exploration area, of either dimension; null for none.
  Exploration2DPlot* shownDemo2DView() const;
  Exploration3DWidget* shownDemo3DView() const;
  /// A warning box for a message with a title, a plain box for one without; nothing for none.
  void showMessage(const TestCaseCommands::Message& message);
  /// A plain message box with the text, through the message sink.
  void inform(const QString& text);
  /// Records the model just loaded with the panel's choices that named it, and
  /// enables its panel controls, disabling the others.
  void setLoadedModel(TestCaseLayout::LoadedModel model);
  /// A warning box with an OK button (a plain box when \p title is empty),
  /// through the message sink.
  void warn(const QString& title, const QString& text);
  /// The message sink's default: a modal warning box (or a plain box without a
  /// title) over the main window; nothing without a main window.
  void showMessageBox(const QString& title, const QString& text);
  /// The parameter of ShapeSpaceApproximations::arcParameter along the 2-D view's direction.
  double arcParameterAlongView(ShapeSpaceApproximations::Curve curve, double t);
  /// The warning box "WARNING" with \p stopMessage, unless it is empty.
  void warnOfEvolutionStop(const std::string& stopMessage);
  /// Repaints the demo view shown; false when there is none.
  bool repaintDemoView();
  /// A new parentless 2-D view of the exploration file just read: its outline,
  /// energy coefficients and bases, attached to this object's mesh display.
  Exploration2DPlot* newExploration2DPlot();
  /// The main window as the parent of dialogs; null when it is no widget.
  QWidget* dialogParent() const;
  /// The file chosen in an open or save dialog with a translated caption and
  /// filter; empty when cancelled or without a main window to ask.
  QString chooseFile(bool forSaving, const char* caption, const char* filter) const;

  ZovMainWidget* mainWidget;
  // Guarded: the main window may be destroyed before the plug-in.
  QPointer<QObject> mainWindowGuard;
  QWidget* pluginWidget;
  QPointer<QTabWidget> pluginTabWidget;
  // Guarded: the host's tab area deletes the page with itself.
  QPointer<QWidget> tabPage;
  QGridLayout* tabLayout;
  int tabIndex;
  Scenelet* watchedObject;
  QAction* tabAction;
  QLabel* watchedObjectLabel;
  QPointer<Graph2DWidget> graphWidget;
  Ui::Tessaly2DPlotNewFormClass* graphForm;
  // Guarded: the demo's scroll area deletes the view it held when it takes the next one.
  QPointer<Exploration2DPlot> exploration2DPlot;
  QPointer<Exploration3DWidget> exploration3DWidget;
  int loadedModel;
  // The panel's choices that named the model shown: its model, and for the
  // demo its dimension (1: 2-D) and case.
  struct LoadedChoice
  {
    QString model;
    int is2D = 1;
    int testCase = 1;
  };
  LoadedChoice loadedChoice;
  // Counts the models shown, so that a loader's caller tells a refusal.
  int modelsShown = 0;
  PQMeshNeighborhood* neighborhood;
  PQMeshNeighborhood* initialNeighborhood;
  Ui::TessalyNewPanelClass ui;
  int objectCountAtLoad;
  int exploredOnce;
  std::vector<int> exploredVertices;
  GeMeshTemplate* referenceSampleMesh;
  std::vector<std::pair<double, double>> fairnessHistory;
  std::vector<std::pair<double, double>> explorationPoints;
  std::vector<double> fairnessValues;
  std::vector<GeVector> explorationDirections;
  std::vector<GeVector> explorationBases;
  std::vector<GeVector> fittingCoefficients;
  QString sceneFolder;
  int testCase;
  int demoIs2D;
  QDir* testCaseDir;
  // What the demo's 3-D views ask of this object; made by the demo loader. The
  // view is detached from it when this object goes.
  std::unique_ptr<MorphlabExplorationViewHost> exploration3DHost;
  // Where warn and inform send their boxes; empty: the modal boxes.
  Sink messageSink;

  // Every graph window opened, with its form: the windows have no parent, so
  // the plug-in deletes them when it goes.
  std::vector<std::pair<QPointer<Graph2DWidget>, std::unique_ptr<Ui::Tessaly2DPlotNewFormClass>>> graphWindows;
  // Top-level rows added to the host's tree, waiting for their row widgets.
  std::vector<QPersistentModelIndex> newRows;
  QMetaObject::Connection newRowsConnection;
  // The meshes coloured by planarity: their colours follow their points.
  std::unique_ptr<MeshPointWatch> planarityWatch;
  // What the panel has put in the scene: the model's mesh, or the last mesh
  // shown in its place, and the last curves of the second-order model. The
  // panel replaces only these, never an object the user added.
  PanelSceneObject shownMesh;
  PanelSceneObject shownCurves;
  // The parentless 2-D views of LoadExploration2D: they read this object's
  // bases, so they go with it (and nothing else deletes them).
  std::vector<std::unique_ptr<Exploration2DPlot>> loadedExploration2DPlots;
};

#endif
