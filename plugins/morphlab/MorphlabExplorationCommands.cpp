// The exploration step, deformation, sequence and reduced/intrinsic commands,
// the display refresh and the view commands: the panel's controls are read and
// set here, the work is in ExplorationCommands.

#include "Morphlab.h"
#include "Exploration2DPlot.h"
#include "Exploration3DWidget.h"
#include "ExplorationCommands.h"

#include "PQMeshNeighborhood.h"
#include "Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

#include <QSignalBlocker>

#include <iostream>

std::unique_ptr<ExplorationCommands> Morphlab::explorationCommands()
{
  ZovApplicationInterface* app = host();
  if (!app)
    return nullptr;
  ExplorationCommands::State state{neighborhood,    initialNeighborhood, exploredOnce, exploredVertices,
                                   referenceSampleMesh, fairnessHistory,   shownMesh,    shownCurves};
  return std::unique_ptr<ExplorationCommands>(
      new ExplorationCommands(*app, state, this,
                              [this](QTreeWidgetItem* row, Facetry* object) { applyPanelDisplay(row, object); }));
}

void Morphlab::ExploreOneStep()
{
  auto commands = explorationCommands();
  if (!commands)
    return;
  commands->exploreOneStep(Singularity_PQMesh_ShapeSpace_Evolution::SettingsBlock{}, std::cout);
  warnOfEvolutionStop(commands->evolutionWarning());
}

void Morphlab::DragOneVertexInNormalDirection()
{
  Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution evolution;
  evolution.setup(neighborhood, Singularity_PQMesh_ShapeSpace_Evolution::SettingsBlock{}, this);
  evolution.addPlot(fairnessHistory, "Fairness", 1.0, 0.0, 0.0, 1);
}

void Morphlab::DuplicateMesh()
{
  if (auto commands = explorationCommands())
    commands->duplicateSelectedMesh();
}

void Morphlab::LocalDeformationExploration()
{
  auto commands = explorationCommands();
  if (!commands || !tabPage)
    return;
  QString whyNot;
  const int samples =
      commands->localDeformation(ui.doubleSpinBox_DeformationDistance->value(), ui.spinBox_DeformationRings->value(),
                                 ui.spinBox_MeshSequence->value(), !ui.radioButton_showPlanarity->isChecked(), &whyNot);
  if (samples < 0) {
    // A distance set before the vertex was selected moved nothing: back at 0,
    // setting it again moves the vertex.
    if (samples == ExplorationCommands::NothingDragged)
      ui.doubleSpinBox_DeformationDistance->setValue(0.0);
    if (!whyNot.isEmpty())
      warn(tr("Explore"), whyNot);
    return;
  }
  // The sequence box and slider go to the last sample, which is shown once when
  // either moves (each one's slot would show it); the distance goes back to 0.
  const bool sequenceMoves = ui.spinBox_MeshSequence->value() != samples ||
                             ui.horizontalSlider_DeformationSequence->value() != samples;
  {
    const QSignalBlocker sequenceBox(ui.spinBox_MeshSequence);
    const QSignalBlocker sequenceSlider(ui.horizontalSlider_DeformationSequence);
    ui.spinBox_MeshSequence->setRange(0, samples);
    ui.horizontalSlider_DeformationSequence->setMaximum(samples);
    ui.spinBox_MeshSequence->setValue(samples);
    ui.horizontalSlider_DeformationSequence->setValue(samples);
  }
  if (sequenceMoves)
    navigateDeformationSlot(samples);
  ui.doubleSpinBox_DeformationDistance->setValue(0.0);
  warnOfEvolutionStop(commands->evolutionWarning());
}

void Morphlab::warnOfEvolutionStop(const std::string& stopMessage)
{
  // The run has logged the same line; the box tells the one who started it.
  if (!stopMessage.empty())
    warn("WARNING", QString::fromStdString(stopMessage));
}

void Morphlab::navigateDeformationSlot(int)
{
  // The spin box, not the argument, names the sample: the slider calls this too.
  if (!tabPage)
    return;
  if (auto commands = explorationCommands())
    commands->showDeformationSample(ui.spinBox_MeshSequence->value());
}

void Morphlab::ChangeMeshSequence_slide(int pos)
{
  if (!tabPage)
    return;
  ui.spinBox_MeshSequence->setValue(pos);
  navigateDeformationSlot(pos);
}

void Morphlab::UpdateMeshTangent_Osculant()
{
  if (!tabPage)
    return;
  if (ui.radioButton_Tangent->isChecked())
    warn("WARNING", "You are exploring in the suboptimal mode now!");
  if (loadedModel != TestCaseLayout::Demo)
    return;
  // The view shown, whatever the Dimension buttons choose for the next Load.
  if (Exploration2DPlot* plot = shownDemo2DView()) {
    const QPointF point = plot->currentPoint();
    plot->showMeshAt(point.x(), point.y());
  } else if (Exploration3DWidget* view = shownDemo3DView()) {
    const Ge3D& point = view->currentPoint();
    view->showMeshAt(point.x, point.y, point.z);
  }
}

void Morphlab::ChangeReducedIntrinsicDistance_slide(int)
{
  if (!tabPage)
    return;
  const double distance = ui.horizontalSlider_Reduced_Intrinsic_Distance->value() * 0.1;
  ui.doubleSpinBox_Reduced_Intrinsic_Distance->setValue(distance);
  if (auto commands = explorationCommands())
    commands->showReducedIntrinsicMesh(distance, ui.radioButton_ReducedTangent->isChecked(), explorationBases);
}

void Morphlab::UpdateMeshReduced_Intrinsic()
{
  ChangeReducedIntrinsicDistance_slide(0);
}

void Morphlab::LayerMeshGeneration()
{
  if (!exploration2DPlot)
    return;
  const QPointF point = exploration2DPlot->currentPoint();
  if (auto commands = explorationCommands())
    commands->showLayerCurves(point.x(), point.y(), explorationBases);
}

void Morphlab::updateSlotMesh()
{
  ZovApplicationInterface* app = host();
  if (!app)
    return;
  // The panel's own mesh, or else the first object: a mesh opened alone.
  if (Facetry* mesh = shownMesh.meshInScene(*app)) {
    QList<QTreeWidgetItem*> rows;
    QList<Scenelet*> objects;
    app->getObjects(&rows, &objects);
    applyPanelDisplay(rows.value(objects.indexOf(mesh)), mesh);
    return;
  }
  QList<QTreeWidgetItem*> rows;
  QList<Scenelet*> objects;
  app->getObjects(&rows, &objects);
  if (objects.isEmpty())
    return;
  applyPanelDisplay(rows.value(0), dynamic_cast<Facetry*>(objects.first()));
}

namespace {

// A view command: nothing without the view, else the step and a repaint.
template <class View, class Step>
void onView(View* view, Step step)
{
  if (!view)
    return;
  step(*view);
  view->update();
}

} // namespace

void Morphlab::optimizeExplorationSamples()
{
  onView<Exploration2DPlot>(exploration2DPlot, [](Exploration2DPlot& view) { view.optimizeSamples(); });
}

void Morphlab::navigateExplorationSamples(int sampleIndex)
{
  onView<Exploration2DPlot>(exploration2DPlot,
                            [sampleIndex](Exploration2DPlot& view) { view.navigateToSample(sampleIndex); });
}

void Morphlab::optimizeExploration3DSamples()
{
  onView<Exploration3DWidget>(exploration3DWidget, [](Exploration3DWidget& view) { view.optimizeSamples(); });
}

void Morphlab::optimizeExploration3DSingleSample()
{
  onView<Exploration3DWidget>(exploration3DWidget, [](Exploration3DWidget& view) { view.optimizeSingleSample(); });
}

void Morphlab::navigateExploration3DSamplesSlot(int sampleIndex)
{
  onView<Exploration3DWidget>(exploration3DWidget,
                              [sampleIndex](Exploration3DWidget& view) { view.navigateToSample(sampleIndex); });
}
