#ifndef MORPHLAB_MORPHLABEXPLORATIONVIEWHOST_H
#define MORPHLAB_MORPHLABEXPLORATIONVIEWHOST_H

#include "ExplorationViewHost.h"

class Morphlab;

/// MorphlabExplorationViewHost gives the 3-D exploration view what it needs of
/// the plug-in object: its neighbourhood, bases, panel switches and the host.
class MorphlabExplorationViewHost : public ExplorationViewHost
{
public:
  explicit MorphlabExplorationViewHost(Morphlab* plugin) : plugin_(plugin) {}

  PQMeshNeighborhood* explorationNeighborhood() override;
  const std::vector<GeVector>& exploration3DBases() override;
  MeshMode explorationMeshMode() override;
  /// Shows the mesh inside the panel's mesh object, or as a new "Osculant Mesh"
  /// whose row takes the panel's visibility boxes; the object is coloured by
  /// quad planarity or by the plain geometry, as the panel says.
  void showExplorationMesh(GeMeshTemplate* mesh) override;

private:
  Morphlab* plugin_;
};

#endif
