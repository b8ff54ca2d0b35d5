/*
 * Builds the Coin scene graph of a Facetry from its mesh and keeps the state derived from the mesh
 * in step with it. createShapeSubgraph fills a root separator that lasts for the object's life
 * with a texture, the vertex coordinates, empty texture coordinates and an indexed face set whose
 * index list comes from faceCoordIndices. updateSoShape empties that root, releases cached pick
 * shapes, rebuilds, applies the stored selections again and refreshes a reference geometry that
 * already exists. updateSoAppearance writes colours or texture coordinates from mesh properties
 * into the nodes of that build, so it does nothing before a shape exists.
 */
#include "Facetry.h"

#include "ZovNames.h"

#include "mtk/PackedColor.h"
#include "mtk/PropertyNames.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>

#include <iostream>
#include <limits>

namespace N = Orvanta::mtk::PropertyName;

namespace {

SbColor packedToSbColor(unsigned int c)
{
  using namespace Orvanta::mtk;
  // Only the red, green and blue channels are read, each converted by colorChannel.
  return SbColor(colorChannel(colorRed(c)), colorChannel(colorGreen(c)), colorChannel(colorBlue(c)));
}

/// Diffuse colours from a per-element "Color" property, one per element in index order.
template <class Handle, class Range>
std::vector<SbColor> elementColors(const GeMeshTemplate& mesh, Handle property, Range elements)
{
  std::vector<SbColor> colors;
  // The range's order sets the colour order, so with all_vertices or all_faces entry i belongs to
  // element index i, which the per-vertex-indexed and per-face bindings depend on.
  for (auto element : elements)
    colors.push_back(packedToSbColor(mesh.property(property, element)));
  return colors;
}

void setDiffuseColors(SoMaterial* material, const std::vector<SbColor>& colors)
{
  // setNum comes first so that a shorter list also shrinks the field; an empty list leaves it
  // empty and skips setValues.
  material->diffuseColor.setNum(static_cast<int>(colors.size()));
  if (!colors.empty())
    material->diffuseColor.setValues(0, static_cast<int>(colors.size()), colors.data());
}

} // namespace

// The mesh allocated here is owned and later deleted by the object, like any mesh passed in.
Facetry::Facetry() : Facetry(new GeMeshTemplate)
{
}

Facetry::Facetry(GeMeshTemplate* mesh)
  : _root(nullptr), _faceSet(nullptr), _coords(nullptr), _texture(nullptr), _texCoords(nullptr),
    _vertexSelectionRoot(nullptr), _edgeSelectionRoot(nullptr), _faceSelectionRoot(nullptr), _mesh(mesh),
    _referenceGeometry(nullptr)
{
}

Facetry::~Facetry()
{
  // The reference geometry is built from _mesh, so it is deleted before the mesh.
  delete _referenceGeometry;
  delete _mesh;
  releasePickShapes();
  if (_root)
    _root->unref();
}

void Facetry::SetMesh(GeMeshTemplate* mesh)
{
  // The previous mesh is usually deleted by now: nothing may keep pointing into it.
  clearReferenceGeometry();
  _mesh = mesh;
  // Unlike updateSoShape, nothing here releases cached pick shapes or applies stored selections
  // again.
  Scenelet::createSoShape();
}

void Facetry::ClearSelectionRoot()
{
  // No unref happens here, unlike releasePickShapes; the next createSoPickShape builds new shapes.
  _vertexSelectionRoot = nullptr;
  _edgeSelectionRoot = nullptr;
  _faceSelectionRoot = nullptr;
}

void Facetry::releasePickShapes()
{
  // Each cached pick shape holds one reference taken in createSoPickShape; it is given back and
  // the slot is cleared so that the next request builds afresh.
  for (SoSeparator** shape : {&_vertexSelectionRoot, &_edgeSelectionRoot, &_faceSelectionRoot})
  {
    if (*shape)
      (*shape)->unref();
    *shape = nullptr;
  }
}

// --- Reference geometry ----------------------------------------------------------------

void Facetry::updateReferenceGeometry()
{
  delete _referenceGeometry;
  // Without a mesh the cache stays null, so getReferenceGeometry can also return null.
  _referenceGeometry = _mesh ? new ReferenceMesh(_mesh) : nullptr;
}

void Facetry::clearReferenceGeometry()
{
  delete _referenceGeometry;
  _referenceGeometry = nullptr;
}

Facetry::ReferenceMesh* Facetry::getReferenceGeometry()
{
  if (!_referenceGeometry)
    updateReferenceGeometry();
  return _referenceGeometry;
}

// --- Shape -----------------------------------------------------------------------------

std::vector<int> Facetry::faceCoordIndices(const GeMeshTemplate& mesh)
{
  std::vector<int> indices;
  for (unsigned f = 0; f < mesh.n_faces(); ++f)
  {
    appendFaceCycle(mesh, static_cast<int>(f), indices);
    // -1 ends a face in Coin's coordIndex; a quad whose face halfedge runs from vertex 0 to 1
    // gives 1,2,3,0,-1.
    indices.push_back(-1);
  }
  return indices;
}

void Facetry::appendFaceCycle(const GeMeshTemplate& mesh, int face, std::vector<int>& indices)
{
  const GeMeshTemplate::HalfedgeHandle first = mesh.halfedge_handle(mesh.face_handle(face));
  GeMeshTemplate::HalfedgeHandle h = first;
  do
  {
    indices.push_back(mesh.to_vertex_handle(h).idx());
    h = mesh.next_halfedge_handle(h);
  } while (h != first && h.is_valid());
}

SoSeparator* Facetry::createShapeSubgraph()
{
  if (!_mesh)
    return nullptr;
  if (!_root)
  {
    _root = new SoSeparator;
    _root->ref(); // kept for the object's life, across rebuilds
  }

  // Children are appended, so the root must be empty here; updateSoShape removes them first. The
  // texture and coordinates come before the face set so that Coin applies them to it.
  _texture = new SoTexture2;
  _root->addChild(_texture);

  std::vector<SbVec3f> points;
  points.reserve(_mesh->n_vertices());
  for (unsigned v = 0; v < _mesh->n_vertices(); ++v)
  {
    const Ge3D& p = _mesh->point(_mesh->vertex_handle(v));
    // The mesh's coordinates are narrowed to float for Coin.
    points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
  }
  _coords = new SoCoordinate3;
  _coords->point.setNum(static_cast<int>(points.size()));
  if (!points.empty())
    _coords->point.setValues(0, static_cast<int>(points.size()), points.data());
  Scenelet::setDragVertexCoord3(_coords);
  _root->addChild(_coords);

  _texCoords = new SoTextureCoordinate2;
  // Starts empty; the VERTEX_TEXCOORD appearance fills one entry per vertex.
  _texCoords->point.setNum(0);
  _root->addChild(_texCoords);

  // The face set indexes _coords by mesh vertex index.
  const std::vector<int> indices = faceCoordIndices(*_mesh);
  _faceSet = new SoIndexedFaceSet;
  _faceSet->coordIndex.setNum(static_cast<int>(indices.size()));
  if (!indices.empty())
    _faceSet->coordIndex.setValues(0, static_cast<int>(indices.size()), indices.data());
  _root->addChild(_faceSet);
  return _root;
}

void Facetry::updateSoShape()
{
  // Pick shapes hold _coords and the old subgraph, so they are dropped before the children go.
  releasePickShapes();
  if (_root)
    _root->removeAllChildren();
  // The removed nodes are gone; without a mesh nothing replaces them.
  _faceSet = nullptr;
  _coords = nullptr;
  _texture = nullptr;
  _texCoords = nullptr;
  Scenelet::setDragVertexCoord3(nullptr);
  // A shape subgraph that already exists means a previous build, which only needs new content
  // under the same root.
  if (_shapeSubgraph)
    createShapeSubgraph();
  else
    Scenelet::createSoShape(); // first build: the style subgraphs are made too
  // Selections stored by createSoSelection are rebuilt against the new coordinates; empty ones are
  // skipped.
  const std::pair<const std::string*, std::list<int>*> stored[] = {
    {&PICK_STYLE_VERTEX, &_vertexSelection}, {&PICK_STYLE_EDGE, &_edgeSelection}, {&PICK_STYLE_FACE, &_faceSelection}};
  for (const auto& [name, list] : stored)
    if (!list->empty())
    {
      const std::list<int> copy = *list; // createSoSelection stores its argument again
      Scenelet::setSelection(*name, createSoSelection(*name, copy));
    }
  // The reference geometry is refreshed only when one was built before; otherwise
  // getReferenceGeometry builds it later.
  if (_referenceGeometry)
    updateReferenceGeometry();
}

// --- Appearance ------------------------------------------------------------------------

void Facetry::updateSoAppearance(AppearanceT appearance)
{
  // Without a face set the shape is not built yet and there is no material state to set.
  if (!_mesh || !_faceSet)
    return;
  if (appearance == DEFAULT_APPEARANCE)
    appearance = VERTEX_COLOR;

  switch (appearance)
  {
  case MESH_COLOR:
  {
    OpenMesh::MPropHandleT<Orvanta::mtk::ColorValue> color;
    // Without the property the material is left untouched.
    if (!_mesh->get_property_handle(color, N::Color))
      return;
    const SbColor c = packedToSbColor(_mesh->property(color));
    SoMaterial* material = getMaterial(FILLED);
    material->ambientColor.setValue(c);
    material->diffuseColor.setValue(c);
    getMaterialBinding(FILLED)->value = SoMaterialBinding::OVERALL;
    break;
  }
  case VERTEX_COLOR:
  {
    OpenMesh::VPropHandleT<Orvanta::mtk::ColorValue> color;
    if (!_mesh->get_property_handle(color, N::Color))
      return;
    const std::vector<SbColor> colors = elementColors(*_mesh, color, _mesh->all_vertices());
    // Vertex colours go to the filled and points styles only; lines keep their material.
    for (drawStyleT style : {FILLED, POINTS})
    {
      setDiffuseColors(getMaterial(style), colors);
      getMaterialBinding(style)->value = SoMaterialBinding::PER_VERTEX_INDEXED;
    }
    break;
  }
  case FACE_COLOR:
  {
    OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> color;
    if (!_mesh->get_property_handle(color, N::Color))
      return;
    setDiffuseColors(getMaterial(FILLED), elementColors(*_mesh, color, _mesh->all_faces()));
    // PER_FACE takes colour i for face i, which elementColors gives in face order.
    getMaterialBinding(FILLED)->value = SoMaterialBinding::PER_FACE;
    break;
  }
  case VERTEX_TEXCOORD:
  {
    if (!_mesh->has_vertex_texcoords2D())
      return;
    // One entry per vertex in index order, so entry v matches coordinate v.
    _texCoords->point.setNum(static_cast<int>(_mesh->n_vertices()));
    // Edits between startEditing and finishEditing are written in place and reported once at the
    // end.
    SbVec2f* uv = _texCoords->point.startEditing();
    for (unsigned v = 0; v < _mesh->n_vertices(); ++v)
    {
      const auto t = _mesh->texcoord2D(_mesh->vertex_handle(v));
      uv[v].setValue(t[0], t[1]);
    }
    _texCoords->point.finishEditing();
    break;
  }
  case VERTEX_COLOR_INDEX:
    // Only a message is printed; no colours are set for this appearance.
    if (_mesh->_get_vprop(N::ColorIndex))
      std::cerr << __FILE__ << ": " << __LINE__ << ": " << ": vertex color index not supported!";
    break;
  case FACE_COLOR_INDEX:
    if (_mesh->_get_fprop(N::ColorIndex))
      std::cerr << __FILE__ << ": " << __LINE__ << ": " << ": indexed face color not supported!";
    break;
  default:
    break;
  }
}

void Facetry::updateTexture(const unsigned char* pixels, int width, int height, int components)
{
  if (!_texture || !pixels)
    return; // no texture node before the first shape build
  // The image node keeps 16-bit sizes and at most four bytes per pixel; anything else
  // would make it copy a wrongly sized block.
  const int maxSize = std::numeric_limits<short>::max();
  // A width of 40000 or 5 components is refused here before reaching the image field.
  if (width < 0 || height < 0 || width > maxSize || height > maxSize || components < 1 || components > 4)
  {
    std::cerr << "Facetry::updateTexture: ERROR -- unsupported image of " << width << "x" << height << " pixels with "
              << components << " components" << std::endl;
    return;
  }
  _texture->image.setValue(SbVec2s(static_cast<short>(width), static_cast<short>(height)), components, pixels);
}

// --- Styles and dragging ---------------------------------------------------------------

bool Facetry::hasStyle(drawStyleT style)
{
  return style == FILLED || style == LINES || style == POINTS;
}

bool Facetry::hasVertexDrag()
{
  return true;
}

void Facetry::syncDragVertexCoord3(unsigned index, const SbVec3f& position)
{
  // An index outside the mesh, for instance after it shrank, is ignored.
  if (!_mesh || index >= _mesh->n_vertices())
    return;
  // Only the mesh point is written; the float position is stored as Ge3D.
  _mesh->point(_mesh->vertex_handle(index)) = Ge3D(position[0], position[1], position[2]);
}
