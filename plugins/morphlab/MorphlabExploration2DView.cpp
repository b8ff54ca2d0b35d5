/*
 * Builds the 2-D exploration plot from the exploration data last adopted, shows the mesh for a
 * point picked in that plot, and maps a curve parameter to an arc parameter along the direction of
 * the plot's current point. The plot gets the outline, the energy coefficients and the plug-in
 * before it is returned.
 */
#include "Morphlab.h"

#include "Exploration2DMeshBuilder.h"
#include "Exploration2DPlot.h"
#include "ExplorationCommands.h"

#include <limits>

Exploration2DPlot* Morphlab::newExploration2DPlot()
{
  auto* plot = new Exploration2DPlot;
  plot->setOutline(explorationPoints);
  plot->setEnergyCoefficients(fairnessValues);
  plot->setPlugin(this);
  return plot;
}

void Morphlab::showExploration2DMesh(double x, double y)
{
  std::unique_ptr<ExplorationCommands> commands = explorationCommands();
  if (!commands || !tabPage)
    return;
  // With neither Tangent nor Osculant checked the builder gets NoApproximation; a null mesh from
  // the builder shows nothing.
  Exploration2DMeshBuilder::Mode mode = Exploration2DMeshBuilder::NoApproximation;
  if (ui.radioButton_Tangent->isChecked())
    mode = Exploration2DMeshBuilder::Tangent;
  else if (ui.radioButton_Osculant->isChecked())
    mode = Exploration2DMeshBuilder::Osculant;
  GeMeshTemplate* mesh = Exploration2DMeshBuilder::build(neighborhood, explorationBases, mode, x, y);
  if (mesh)
    commands->showInPlaceOfPanelMesh(mesh, "Osculant Mesh", "new mesh", false);
}

double Morphlab::arcParameterAlongView(ShapeSpaceApproximations::Curve curve, double t)
{
  double a = 0.0, b = 0.0;
  // NaN stands for no answer: there is no plot, or its current point gives no direction.
  if (!exploration2DPlot)
    return std::numeric_limits<double>::quiet_NaN();
  const QPointF point = exploration2DPlot->currentPoint();
  if (!ShapeSpaceApproximations::direction(point.x(), point.y(), a, b))
    return std::numeric_limits<double>::quiet_NaN();
  return ShapeSpaceApproximations(explorationBases, fittingCoefficients).arcParameter(curve, a, b, t);
}

double Morphlab::osculantArcParameter(double t)
{
  return arcParameterAlongView(ShapeSpaceApproximations::Osculant, t);
}

double Morphlab::fittingArcParameter(double t)
{
  return arcParameterAlongView(ShapeSpaceApproximations::Fitting, t);
}
