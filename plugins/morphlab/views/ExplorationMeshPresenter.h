#ifndef MORPHLAB_EXPLORATIONMESHPRESENTER_H
#define MORPHLAB_EXPLORATIONMESHPRESENTER_H

#include "mtk/GeMeshTemplate.h"

class Facetry;
class QTreeWidgetItem;
class ZovApplicationInterface;

/// ExplorationMeshPresenter shows an explored mesh in the main window: the first
/// one as a new object "Osculant Mesh", every later one inside the first managed
/// object instead of adding another.
class ExplorationMeshPresenter
{
public:
  static constexpr const char* ObjectName = "Osculant Mesh";

  /// Takes ownership of \p mesh. Returns the object showing it, with its new tree
  /// row in \p addedRow (null when an existing object was reused); null (and the
  /// mesh deleted) when the first managed object is not a polygon mesh.
  static Facetry* present(ZovApplicationInterface& host, GeMeshTemplate* mesh,
                          QTreeWidgetItem** addedRow = nullptr);
};

#endif
