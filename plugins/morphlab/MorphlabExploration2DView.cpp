#include "Morphlab.h"

#include "Exploration2DMeshBuilder.h"
#include "Exploration2DPlot.h"
#include "ExplorationCommands.h"


#include <QPointer>

void Morphlab::attachExploration2DPlot(Exploration2DPlot* plot)
{
  if (!plot)
    return;
  plot->setBases(&explorationBases);
  // The view may outlive the plug-in object (it has no parent).
  QPointer<Morphlab> self(this);
  plot->setMeshShower([self](double x, double y) {
    if (self)
      self->showExploration2DMesh(x, y);
  });
}

Exploration2DPlot* Morphlab::newExploration2DPlot()
{
  auto* plot = new Exploration2DPlot;
  plot->setOutline(explorationPoints);
  plot->setEnergyCoefficients(fairnessValues);
  attachExploration2DPlot(plot);
  return plot;
}

void Morphlab::showExploration2DMesh(double x, double y)
{
  std::unique_ptr<ExplorationCommands> commands = explorationCommands();
  if (!commands || !tabPage)
    return;
  Exploration2DMeshBuilder::Mode mode = Exploration2DMeshBuilder::NoApproximation;
  if (ui.radioButton_Tangent->isChecked())
    mode = Exploration2DMeshBuilder::Tangent;
  else if (ui.radioButton_Osculant->isChecked())
    mode = Exploration2DMeshBuilder::Osculant;
  GeMeshTemplate* mesh = Exploration2DMeshBuilder::build(neighborhood, explorationBases, mode, x, y);
  if (mesh)
    commands->showInPlaceOfFirst(mesh, "Osculant Mesh", "new mesh", false);
}
