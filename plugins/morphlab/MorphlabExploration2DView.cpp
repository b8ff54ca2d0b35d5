#include "Morphlab.h"

#include "Exploration2DMeshBuilder.h"
#include "Exploration2DPlot.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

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

void Morphlab::showExploration2DMesh(double x, double y)
{
  ZovApplicationInterface* app = host();
  if (!app || !tabPage)
    return;
  Exploration2DMeshBuilder::Mode mode = Exploration2DMeshBuilder::NoApproximation;
  if (ui.radioButton_Tangent->isChecked())
    mode = Exploration2DMeshBuilder::Tangent;
  else if (ui.radioButton_Osculant->isChecked())
    mode = Exploration2DMeshBuilder::Osculant;
  GeMeshTemplate* mesh = Exploration2DMeshBuilder::build(neighborhood, explorationBases, mode, x, y);
  if (!mesh)
    return;

  QList<QTreeWidgetItem*> items;
  QList<Scenelet*> objects;
  app->getObjects(&items, &objects);
  auto* object = new Facetry(mesh);
  QTreeWidgetItem* row = nullptr;
  if (objects.isEmpty()) {
    row = app->appendObject(object, "Osculant Mesh");
  } else {
    // The newest exploration mesh takes the place of the oldest object.
    row = app->appendObject(object, "new mesh");
    app->deleteObject(objects.first());
  }
  applyPanelVisibility(row);
  applyPanelColouring(object);
}
