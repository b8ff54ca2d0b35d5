/*
 * Answers the 3-D exploration view from the plug-in object: neighbourhood and bases by pointer and
 * reference, the mesh mode from the panel's buttons, and meshes the view builds shown through the
 * plug-in's exploration commands.
 */
#include "MorphlabExplorationViewHost.h"

#include "ExplorationCommands.h"
#include "Morphlab.h"

PQMeshNeighborhood* MorphlabExplorationViewHost::explorationNeighborhood()
{
  return plugin_->neighborhood;
}

const std::vector<GeVector>& MorphlabExplorationViewHost::exploration3DBases()
{
  return plugin_->explorationBases;
}

ExplorationViewHost::MeshMode MorphlabExplorationViewHost::explorationMeshMode()
{
  // Without the panel page its buttons are gone.
  if (!plugin_->tabPage)
    return NoMesh;
  if (plugin_->ui.radioButton_Tangent->isChecked())
    return TangentMesh;
  if (plugin_->ui.radioButton_Osculant->isChecked())
    return OsculantMesh;
  return NoMesh;
}

void MorphlabExplorationViewHost::showExplorationMesh(GeMeshTemplate* mesh)
{
  const std::unique_ptr<ExplorationCommands> commands = plugin_->explorationCommands();
  // Without a host there are no commands, and the mesh handed over by the view is deleted here so
  // it is not lost.
  if (!commands)
  {
    delete mesh;
    return;
  }
  QTreeWidgetItem* row = nullptr;
  Facetry* object = commands->showInPanelMesh(mesh, &row);
  plugin_->applyPanelDisplay(row, object);
}
