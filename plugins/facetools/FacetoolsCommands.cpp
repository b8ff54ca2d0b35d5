/*
 * Free-function bodies of the plug-in's mesh commands. Each command reads the host's current
 * selection, keeps the Facetry objects that hold a mesh, and either changes them in place (colour,
 * texture) or builds one new object per mesh through appendPerSelectedMesh, which hands the result
 * to the host under a name derived from the source's tree text. An object built but not handed
 * over is destroyed with discard. Colour removal finds mesh properties by name whatever their
 * value type, then installs a mesh-wide colour.
 */
#include "FacetoolsCommands.h"

#include "Texture.h"

#include "Facetry.h"
#include "Polystrand.h"
#include "ZovApplicationInterface.h"
#include "mtk/DrawableCoordinate.h"
#include "mtk/PropertyNames.h"
#include "mtk/misc/MeshMerge.h"
#include "mtk/tools/appendMeshes.h"
#include "mtk/tools/coarsify_mesh.h"
#include "mtk/tools/meshEdgesToPolylines.h"
#include "mtk/tools/scalePoints.h"
#include "mtk/tools/splitMeshEdges.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace facetools {

namespace {

namespace Name = Orvanta::mtk::PropertyName;

// The colour shown after resetColor and deleteColor.
const unsigned shownRed = 67, shownGreen = 90, shownBlue = 130;

// Both lists are filled by a single host call, and appendPerSelectedMesh pairs them by index.
struct Selection
{
  QList<QTreeWidgetItem*> items;
  QList<Scenelet*> objects;
};

Selection selection(ZovApplicationInterface& host)
{
  Selection s;
  host.getSelectedObjects(&s.items, &s.objects);
  return s;
}

// The selected meshes that hold a mesh, in selection order.
std::vector<Facetry*> selectedMeshes(ZovApplicationInterface& host)
{
  std::vector<Facetry*> meshes;
  // Objects that are not Facetry, or whose mesh is null, are skipped, so callers may dereference
  // mesh().
  for (Scenelet* object : selection(host).objects)
    if (Facetry* facetry = dynamic_cast<Facetry*>(object))
      if (facetry->mesh())
        meshes.push_back(facetry);
  return meshes;
}

// Runs `make` for each selected mesh with its tree text and hands what it builds to the
// host under the name `nameFor` gives that text; a null result appends nothing.
void appendPerSelectedMesh(ZovApplicationInterface& host,
                           const std::function<Scenelet*(Facetry&, const QString&)>& make,
                           const std::function<QString(const QString&)>& nameFor)
{
  const Selection s = selection(host);
  for (int i = 0; i < s.objects.size(); ++i) {
    Facetry* source = dynamic_cast<Facetry*>(s.objects.at(i));
    if (!source || !source->mesh())
      continue;
    // The text is empty when the items list is shorter than the objects list or the item is null;
    // the name is then derived from empty text.
    const QString itemText = i < s.items.size() && s.items.at(i) ? s.items.at(i)->text(0) : QString();
    Scenelet* made = make(*source, itemText);
    if (made)
      host.appendObject(made, nameFor(itemText));
  }
}

// A render object that never reached the host is destroyed through Coin's reference count.
void discard(Scenelet* object)
{
  // The count goes from 0 to 1 and back to 0, which destroys the object; the pointer must not be
  // used afterwards.
  object->ref();
  object->unref();
}

// Index of the property called `name` among [begin, end), whatever its value type; -1 if none.
template <class It>
int propertyIndex(It begin, It end, const char* name)
{
  // The index also counts null slots, so it stays the position in the property container; null
  // slots are never matched by name.
  int index = 0;
  for (It it = begin; it != end; ++it, ++index)
    if (*it && (*it)->name() == name)
      return index;
  return -1;
}

void removeFaceProperty(GeMeshTemplate& mesh, const char* name)
{
  const int index = propertyIndex(mesh.fprops_begin(), mesh.fprops_end(), name);
  if (index >= 0) {
    // char only gives the handle a type; the index selects the property.
    OpenMesh::FPropHandleT<char> handle(index);
    mesh.remove_property(handle);
  }
}

// The largest magnitude of a vertex coordinate.
double largestMagnitude(const GeMeshTemplate& mesh)
{
  // An empty mesh gives 0.
  double largest = 0;
  for (GeMeshTemplate::VertexHandle v : mesh.vertices())
    for (int i = 0; i < 3; ++i)
      largest = std::max(largest, std::fabs(mesh.point(v)[i]));
  return largest;
}

void removeVertexProperty(GeMeshTemplate& mesh, const char* name)
{
  const int index = propertyIndex(mesh.vprops_begin(), mesh.vprops_end(), name);
  if (index >= 0) {
    OpenMesh::VPropHandleT<char> handle(index);
    mesh.remove_property(handle);
  }
}

} // namespace

bool hasSelection(ZovApplicationInterface& host)
{
  // True when anything at all is selected, mesh or not.
  return !selection(host).objects.isEmpty();
}

void resetColor(ZovApplicationInterface& host)
{
  for (Facetry* object : selectedMeshes(host))
    object->setDiffuseColor(Scenelet::FILLED, shownRed, shownGreen, shownBlue);
}

void updateAppearance(ZovApplicationInterface& host, Scenelet::AppearanceT appearance)
{
  for (Facetry* object : selectedMeshes(host))
    object->updateSoAppearance(appearance);
}

void deleteColor(Facetry& object)
{
  GeMeshTemplate& mesh = *object.mesh();
  removeFaceProperty(mesh, Name::Color);
  removeFaceProperty(mesh, Name::ColorIndex);
  removeVertexProperty(mesh, Name::Color);
  removeVertexProperty(mesh, Name::ColorIndex);

  // After the per-face and per-vertex colours are removed, a mesh-wide colour property is created
  // if absent and set to defaultMeshColor.
  OpenMesh::MPropHandleT<Orvanta::mtk::ColorValue> color;
  if (!mesh.get_property_handle(color, Name::Color))
    mesh.add_property(color, Name::Color);
  mesh.property(color) = defaultMeshColor;
  object.setDiffuseColor(Scenelet::FILLED, shownRed, shownGreen, shownBlue);
}

void deleteColor(ZovApplicationInterface& host)
{
  for (Facetry* object : selectedMeshes(host))
    deleteColor(*object);
}

void applyTexture(ZovApplicationInterface& host, const QImage& image)
{
  if (image.isNull())
    return;
  // The image is converted once and the same texture goes to every selected mesh, both for display
  // and as a stored mesh property.
  const Texture texture = textureFromImage(image);
  for (Facetry* object : selectedMeshes(host)) {
    object->updateTexture(texture.pixels.data(), texture.width, texture.height, 4);
    object->updateSoAppearance(Scenelet::VERTEX_TEXCOORD);
    GeMeshTemplate& mesh = *object->mesh();
    OpenMesh::MPropHandleT<Texture> stored;
    if (!mesh.get_property_handle(stored, Name::Texture))
      mesh.add_property(stored, Name::Texture);
    mesh.property(stored) = texture;
  }
}

void joinMeshes(ZovApplicationInterface& host)
{
  // The first check counts every selected object and the second counts only meshes, so two
  // selected objects of which one is a mesh join nothing.
  if (selection(host).objects.size() < 2)
    return;
  std::vector<GeMeshTemplate*> meshes;
  for (Facetry* object : selectedMeshes(host))
    meshes.push_back(object->mesh());
  if (meshes.size() < 2)
    return;
  Facetry* joined = new Facetry();
  Orvanta::mtk::appendMeshes(*joined->mesh(), meshes);
  host.appendObject(joined, QObject::tr("Joined meshes"));
}

void mergeMeshes(ZovApplicationInterface& host, double tolerance)
{
  appendPerSelectedMesh(
    host,
    [tolerance](Facetry& source, const QString&) -> Scenelet* {
      Facetry* merged = new Facetry();
      Orvanta::mtk::misc::MeshMerge<GeMeshTemplate> merger(source.mesh());
      if (merger.merge(merged->mesh(), tolerance))
        return merged;
      // When the merge fails, the new object never reached the host and is destroyed here.
      discard(merged);
      return nullptr;
    },
    [tolerance](const QString& item) { return item + QObject::tr(", merged, tolerance %1").arg(tolerance); });
}

QString scaleMeshes(ZovApplicationInterface& host, double factor)
{
  QStringList refused;
  appendPerSelectedMesh(
    host,
    [factor, &refused](Facetry& source, const QString& itemText) -> Scenelet* {
      // Scaling every coordinate by the same factor keeps the largest one the largest.
      const GeMeshTemplate& mesh = *source.mesh();
      // Example: largest magnitude 10 and factor -3 give 30, compared against largestCoordinate.
      // Written as a negated <=, a NaN product is refused as well. An empty mesh is always scaled.
      if (mesh.n_vertices() > 0 && !(largestMagnitude(mesh) * std::fabs(factor) <= Orvanta::mtk::largestCoordinate)) {
        refused << QObject::tr("Scaling \"%1\" by %2 would take a coordinate beyond %3 in magnitude, which "
                               "cannot be drawn, saved or opened again: no scaled copy was made.")
                     .arg(itemText)
                     .arg(factor)
                     .arg(Orvanta::mtk::largestCoordinate);
        return nullptr;
      }
      Facetry* scaled = new Facetry();
      *scaled->mesh() = *source.mesh();
      Orvanta::mtk::scalePoints(*scaled->mesh(), Ge3D(factor, factor, factor));
      return scaled;
    },
    [factor](const QString& item) { return item + QObject::tr(", scaled by %1").arg(factor); });
  // The result is empty when no mesh was refused, one line per refused mesh otherwise.
  return refused.join('\n');
}

void subdivideMeshEdges(ZovApplicationInterface& host)
{
  appendPerSelectedMesh(
    host,
    [](Facetry& source, const QString&) -> Scenelet* {
      return new Facetry(Orvanta::mtk::splitMeshEdges(*source.mesh(), 1, false));
    },
    [](const QString& item) { return item + " (edge subdivided)"; });
}

void coarsifyMeshes(ZovApplicationInterface& host)
{
  appendPerSelectedMesh(
    host,
    [](Facetry& source, const QString&) -> Scenelet* {
      return new Facetry(Orvanta::mtk::coarsify_mesh(*source.mesh(), -0.9));
    },
    [](const QString& item) { return item + " (coarsened)"; });
}

void convertToCurves(ZovApplicationInterface& host)
{
  appendPerSelectedMesh(
    host,
    [](Facetry& source, const QString&) -> Scenelet* {
      Orvanta::ltk::Polylines<Ge3D> curves;
      // The mesh's edges become polylines of a new Polystrand, and the source mesh is kept.
      Orvanta::mtk::meshEdgesToPolylines(*source.mesh(), curves);
      return new Polystrand(curves);
    },
    [](const QString& item) { return "Curves from " + item; });
}

} // namespace facetools
