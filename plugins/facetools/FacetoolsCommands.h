#ifndef FACETOOLS_FACETOOLSCOMMANDS_H
#define FACETOOLS_FACETOOLSCOMMANDS_H

// The work behind the mesh-tools plug-in's commands, with the user's answers passed in:
// the plug-in's slots ask (dialogs) and call these. Each acts on the host's selected
// objects in selection order and skips objects of other kinds without a word; commands
// that create objects hand new ones to the host and never change their sources.

#include "Scenelet.h"
#include "mtk/PackedColor.h"

#include <QString>

class Facetry;
class QImage;
class ZovApplicationInterface;

namespace facetools {

/// The mesh's own colour after deleteColor: packed (76, 90, 130).
const unsigned int defaultMeshColor = Orvanta::mtk::packColor(76, 90, 130);

/// Whether at least one object is selected.
bool hasSelection(ZovApplicationInterface& host);

/// Diffuse colour (67, 90, 130) on every selected mesh.
void resetColor(ZovApplicationInterface& host);

/// updateSoAppearance(appearance) on every selected mesh.
void updateAppearance(ZovApplicationInterface& host, Scenelet::AppearanceT appearance);

/// Removes the face and vertex "Color" and "ColorIndex" properties (any value type), sets
/// the mesh "Color" to defaultMeshColor and shows (67, 90, 130).
void deleteColor(Facetry& object);
void deleteColor(ZovApplicationInterface& host);

/// Shows the image as texture of every selected mesh and keeps a copy in its mesh
/// property "Texture". A null image changes nothing.
void applyTexture(ZovApplicationInterface& host, const QImage& image);

/// A new mesh joining the meshes of the selected meshes, named "Joined meshes"; nothing
/// unless at least two meshes are selected.
void joinMeshes(ZovApplicationInterface& host);

/// Per selected mesh, a new mesh whose vertices within `tolerance` are welded; a mesh
/// that cannot be merged gives nothing.
void mergeMeshes(ZovApplicationInterface& host, double tolerance);

/// Per selected mesh, a copy (all properties included) scaled by `factor`. A mesh whose
/// copy would hold a coordinate beyond the bound the program draws, saves and opens
/// (Orvanta::mtk::largestCoordinate in magnitude), or one that is not finite, gets none.
/// @return one line per such mesh saying so, empty when every mesh was scaled.
QString scaleMeshes(ZovApplicationInterface& host, double factor);

/// Per selected mesh, a copy with one midpoint on every edge.
void subdivideMeshEdges(ZovApplicationInterface& host);

/// Per selected mesh, a copy without the vertices that only continue a line.
void coarsifyMeshes(ZovApplicationInterface& host);

/// Per selected mesh, a line set of the chains of edges running straight through it.
void convertToCurves(ZovApplicationInterface& host);

} // namespace facetools

#endif
