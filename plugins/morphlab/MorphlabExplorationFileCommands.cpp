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

Exploration2DPlot* Morphlab::loadExploration2DFile(const QString& fileName, QString* error)
{
  objectCountAtLoad = managedObjectCount(host());
  // An empty name (a cancelled dialog) fails to open like any other.
  if (!readExploration2DFile(fileName.toLocal8Bit().constData(), error))
    return nullptr;
  Exploration2DPlot* plot = newExploration2DPlot();
  // The view it replaces stays alive.
  loadedExploration2DPlots.emplace_back(plot);
  exploration2DPlot = plot;
  return plot;
}

bool Morphlab::loadExploration3DFile(const QString& fileName, QString* error)
{
  objectCountAtLoad = managedObjectCount(host());
  return readExploration3DFile(fileName.toLocal8Bit().constData(), error);
}

void Morphlab::LoadExploration2D()
{
  const char* const caption = QT_TR_NOOP("Open Exploration 2D file");
  const QString fileName = chooseFile(false, caption, exploration2DFilter);
  QString error;
  // A cancelled dialog is no failure to tell.
  if (!loadExploration2DFile(fileName, &error) && !fileName.isEmpty())
    warn(tr(caption), error);
}

void Morphlab::LoadExploration3D()
{
  const char* const caption = QT_TR_NOOP("Open Exploration 3D file");
  const QString fileName = chooseFile(false, caption, exploration3DFilter);
  QString error;
  if (!loadExploration3DFile(fileName, &error) && !fileName.isEmpty())
    warn(tr(caption), error);
}
