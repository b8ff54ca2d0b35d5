#ifndef MORPHLAB_PANELSELECTION_H
#define MORPHLAB_PANELSELECTION_H

#include <QString>

#include <vector>

class Facetry;
class Scenelet;
class ZovApplicationInterface;

/// What the exploration commands read of the host's objects and selection.
namespace PanelSelection
{
/// The first selected object, with the text of its tree row in \p name when
/// given; null (and \p name unchanged) when nothing is selected.
Scenelet* firstSelected(ZovApplicationInterface& host, QString* name = nullptr);

/// The first selected object when it is a mesh, with the text of its tree row
/// in \p name; null (and \p name unchanged) otherwise.
Facetry* selectedMesh(ZovApplicationInterface& host, QString& name);

/// The selected vertices of the first selected object in their order; false
/// (and \p vertices empty) when that object is not a mesh or nothing is selected.
bool selectedVertices(ZovApplicationInterface& host, std::vector<int>& vertices);

/// \name The one object a command works on
/// The object when there is exactly one and it is a mesh holding a mesh; null otherwise.
//@{
Facetry* onlyManagedMesh(ZovApplicationInterface& host);
Facetry* onlySelectedMesh(ZovApplicationInterface& host);
//@}
}

#endif
