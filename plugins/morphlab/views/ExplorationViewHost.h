#ifndef MORPHLAB_EXPLORATIONVIEWHOST_H
#define MORPHLAB_EXPLORATIONVIEWHOST_H

#include "ge/GeVector.h"
#include "mtk/GeMeshTemplate.h"

#include <vector>

class PQMeshNeighborhood;

/// What the 3-D exploration view needs of the plug-in object: the current
/// neighbourhood, the exploration bases, the panel's mesh mode, and a place to
/// show a mesh it built.
class ExplorationViewHost
{
public:
  enum MeshMode { NoMesh, TangentMesh, OsculantMesh };

  virtual ~ExplorationViewHost() = default;
  /// Null when no neighbourhood is loaded.
  virtual PQMeshNeighborhood* explorationNeighborhood() = 0;
  virtual const std::vector<GeVector>& exploration3DBases() = 0;
  virtual MeshMode explorationMeshMode() = 0;
  /// Shows \p mesh in the main window and colours it; takes ownership.
  virtual void showExplorationMesh(GeMeshTemplate* mesh) = 0;
};

#endif
