// The exploration-file commands of the plug-in object: the open dialogs here,
// the reading in ExplorationBases.

#include "Morphlab.h"

#include "Exploration2DPlot.h"
#include "ExplorationBases.h"

#include "ZovApplicationInterface.h"

namespace {

const char* const exploration2DFilter = QT_TRANSLATE_NOOP("Morphlab", "Exploration file (*.exf)");
const char* const exploration3DFilter = QT_TRANSLATE_NOOP("Morphlab", "Exploration file (*.exf3)");

int managedObjectCount(ZovApplicationInterface* app)
{
  QList<Scenelet*> objects;
  if (app)
    app->getObjects(nullptr, &objects);
  return objects.size();
}

} // namespace

Exploration2DPlot* Morphlab::loadExploration2DFile(const QString& fileName)
{
  objectCountAtLoad = managedObjectCount(host());
  // An empty name (a cancelled dialog) fails to open like any other.
  if (!readExploration2DFile(fileName.toLocal8Bit().constData()))
    return nullptr;
  Exploration2DPlot* plot = newExploration2DPlot();
  // The view it replaces stays alive.
  loadedExploration2DPlots.emplace_back(plot);
  exploration2DPlot = plot;
  return plot;
}

bool Morphlab::loadExploration3DFile(const QString& fileName)
{
  objectCountAtLoad = managedObjectCount(host());
  return readExploration3DFile(fileName.toLocal8Bit().constData());
}

void Morphlab::LoadExploration2D()
{
  loadExploration2DFile(chooseFile(false, QT_TR_NOOP("Open Exploration 2D file"), exploration2DFilter));
}

void Morphlab::LoadExploration3D()
{
  loadExploration3DFile(chooseFile(false, QT_TR_NOOP("Open Exploration 3D file"), exploration3DFilter));
}
