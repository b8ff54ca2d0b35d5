// Pick shapes, selection kits and index queries of Facetry.

#include "Facetry.h"

#include "ZovNames.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <iostream>
#include <set>

namespace {

// Each call returns a new node set to INVISIBLE, so the shapes after it in its separator are not
// drawn.
SoDrawStyle* invisibleDrawStyle()
{
  auto* drawStyle = new SoDrawStyle;
  drawStyle->style = SoDrawStyle::INVISIBLE;
  return drawStyle;
}

// Indices of `indices` below `count`, in list order: a stored selection may name items
// of a mesh that has since shrunk.
std::vector<int> existingIndices(const std::list<int>& indices, std::size_t count)
{
  std::vector<int> result;
  for (int i : indices)
    if (i >= 0 && static_cast<std::size_t>(i) < count)
      result.push_back(i);
  return result;
}

} // namespace

void Facetry::getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds)
{
  // Only the vertex style is offered here, though createSoPickShape also builds edge and face
  // shapes.
  names.push_back(PICK_STYLE_VERTEX);
  kinds.push_back(POINT_PICK);
}

SoSeparator* Facetry::createSoPickShape(const std::string& pickStyle)
{
  // The face pick shape needs _shapeSubgraph and the others need _coords, both made by the first
  // build.
  if (!_mesh || !_coords || !_shapeSubgraph)
    return nullptr; // nothing to pick before the first shape build
  SoSeparator** cached = pickStyle == PICK_STYLE_VERTEX ? &_vertexSelectionRoot
                         : pickStyle == PICK_STYLE_EDGE ? &_edgeSelectionRoot
                         : pickStyle == PICK_STYLE_FACE ? &_faceSelectionRoot
                                                        : nullptr;
  // A name other than the three styles has no cache slot and gets no shape.
  if (!cached)
    return nullptr;
  // A cached shape is returned until releasePickShapes or ClearSelectionRoot clears the slot.
  if (*cached)
    return *cached;

  auto* shape = new SoSeparator;
  if (cached == &_vertexSelectionRoot)
  {
    SoDrawStyle* drawStyle = invisibleDrawStyle();
    drawStyle->pointSize = 6;
    auto* material = new SoMaterial;
    material->diffuseColor.setValue(0.29803923f, 0.3529412f, 0.50980395f);
    shape->addChild(drawStyle);
    shape->addChild(material);
    shape->addChild(new SoMaterialBinding);
    // Sharing _coords makes the pick points follow coordinate changes made through the shape's
    // node.
    shape->addChild(_coords);
    shape->addChild(new SoPointSet);
  }
  else if (cached == &_edgeSelectionRoot)
  {
    auto* material = new SoMaterial;
    material->ambientColor.setValue(0, 0, 0);
    material->diffuseColor.setValue(0, 0, 0);
    SoDrawStyle* drawStyle = invisibleDrawStyle();
    drawStyle->lineWidth = 3;
    std::vector<int> indices;
    // Each edge takes its two end vertices plus -1, so 5 edges give 15 entries.
    indices.reserve(3 * _mesh->n_edges());
    for (unsigned e = 0; e < _mesh->n_edges(); ++e)
    {
      const GeMeshTemplate::EdgeHandle edge = _mesh->edge_handle(e);
      indices.push_back(_mesh->to_vertex_handle(_mesh->halfedge_handle(edge, 0)).idx());
      indices.push_back(_mesh->to_vertex_handle(_mesh->halfedge_handle(edge, 1)).idx());
      indices.push_back(-1);
    }
    auto* lines = new SoIndexedLineSet;
    lines->coordIndex.setNum(static_cast<int>(indices.size()));
    if (!indices.empty())
      lines->coordIndex.setValues(0, static_cast<int>(indices.size()), indices.data());
    shape->addChild(material);
    shape->addChild(new SoMaterialBinding);
    shape->addChild(drawStyle);
    shape->addChild(_coords);
    shape->addChild(lines);
  }
  else
  {
    shape->addChild(invisibleDrawStyle());
    // The face pick shape reuses the whole shape subgraph under an invisible style.
    shape->addChild(_shapeSubgraph);
  }
  // The reference is held while the shape sits in the cache and is given back in
  // releasePickShapes.
  shape->ref();
  *cached = shape;
  return shape;
}

SoShapeKit* Facetry::createSoSelection(const std::string& pickStyle, const std::list<int>& indices)
{
  if (pickStyle == PICK_STYLE_VERTEX)
  {
    // The list is stored before the build, so it is kept even when the build returns null and
    // updateSoShape replays it.
    _vertexSelection = indices;
    return buildVertexSelection(indices);
  }
  if (pickStyle == PICK_STYLE_EDGE)
  {
    _edgeSelection = indices;
    return buildEdgeSelection(indices);
  }
  if (pickStyle == PICK_STYLE_FACE)
  {
    _faceSelection = indices;
    return buildFaceSelection(indices);
  }
  return nullptr;
}

SoShapeKit* Facetry::buildVertexSelection(const std::list<int>& indices) const
{
  if (!_mesh)
    return nullptr;
  const std::vector<int> vertices = existingIndices(indices, _mesh->n_vertices());
  if (vertices.empty())
    return nullptr;
  // The kit gets its own copy of the positions, so later drags do not move it.
  auto* coords = new SoCoordinate3;
  coords->point.setNum(static_cast<int>(vertices.size()));
  for (std::size_t k = 0; k < vertices.size(); ++k)
  {
    const Ge3D& p = _mesh->point(_mesh->vertex_handle(vertices[k]));
    coords->point.set1Value(static_cast<int>(k), static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    std::cout << vertices[k] << " " << p.x << "  " << p.y << "  " << p.z << std::endl;
  }
  std::cout << std::endl;

  // Returns a kit named after the pick style, and null when no index names a vertex.
  SoShapeKit* kit = createHighlightKit(POINTS, coords, new SoPointSet);
  kit->setName(PICK_STYLE_VERTEX.c_str());
  return kit;
}

SoShapeKit* Facetry::buildEdgeSelection(const std::list<int>& indices) const
{
  if (!_mesh || !_coords)
    return nullptr;
  const std::vector<int> edges = existingIndices(indices, _mesh->n_edges());
  if (edges.empty())
    return nullptr;
  std::vector<int> coordIndex;
  for (int e : edges)
  {
    // Halfedge 0 runs from one end vertex to the other, giving the same pair as the edge pick
    // shape.
    const GeMeshTemplate::HalfedgeHandle h = _mesh->halfedge_handle(_mesh->edge_handle(e), 0);
    coordIndex.push_back(_mesh->from_vertex_handle(h).idx());
    coordIndex.push_back(_mesh->to_vertex_handle(h).idx());
    coordIndex.push_back(-1);
  }
  auto* lines = new SoIndexedLineSet;
  lines->coordIndex.setValues(0, static_cast<int>(coordIndex.size()), coordIndex.data());

  // These lines use _coords, so their indices are mesh vertex indices.
  SoShapeKit* kit = createHighlightKit(LINES, _coords, lines);
  kit->setName(PICK_STYLE_EDGE.c_str());
  return kit;
}

SoShapeKit* Facetry::buildFaceSelection(const std::list<int>& indices) const
{
  if (!_mesh || !_coords)
    return nullptr;
  const std::vector<int> faces = existingIndices(indices, _mesh->n_faces());
  if (faces.empty())
    return nullptr;
  std::vector<int> coordIndex;
  for (int f : faces)
  {
    // Faces use the same cycle start as the main face set.
    appendFaceCycle(*_mesh, f, coordIndex);
    coordIndex.push_back(-1);
    std::cout << f << ", ";
  }
  std::cout << std::endl;
  auto* faceSet = new SoIndexedFaceSet;
  faceSet->coordIndex.setValues(0, static_cast<int>(coordIndex.size()), coordIndex.data());

  SoShapeKit* kit = createHighlightKit(FILLED, _coords, faceSet);
  kit->setName(PICK_STYLE_FACE.c_str());
  return kit;
}

int Facetry::itemCount(const std::string& pickStyle) const
{
  if (!_mesh)
    return -1;
  if (pickStyle == PICK_STYLE_VERTEX)
    return static_cast<int>(_mesh->n_vertices());
  if (pickStyle == PICK_STYLE_EDGE)
    return static_cast<int>(_mesh->n_edges());
  if (pickStyle == PICK_STYLE_FACE)
    return static_cast<int>(_mesh->n_faces());
  return -1;
}

void Facetry::getAllIndices(const std::string& pickStyle, std::list<int>& indices)
{
  if (!indices.empty())
    std::cerr << "getAllIndices(): Non-empty list passed as argument. "
              << "This may result in undefined behavior" << std::endl;
  // -1 covers both a missing mesh and an unknown style name.
  const int count = itemCount(pickStyle);
  if (count < 0)
  {
    std::cerr << "getAllIndices(): Render objects of type PolyMesh do not "
              << "have items of type " << pickStyle << std::endl;
    return;
  }
  for (int i = 0; i < count; ++i)
    indices.push_back(i);
}

void Facetry::getComplementaryIndices(const std::string& pickStyle, const std::list<int>& selected,
                                      std::list<int>& result)
{
  if (!result.empty())
    std::cerr << "getComplementaryIndices(): Non-empty list passed as argument. "
              << "This may result in undefined behavior" << std::endl;
  const int count = itemCount(pickStyle);
  if (count < 0)
  {
    std::cerr << "getComplementaryIndices(): Render objects of type PolyMesh "
              << "do not have items of type " << pickStyle << std::endl;
    return;
  }
  // Duplicates and out-of-range entries in selected change nothing; count 4 with {1,3,3} gives
  // 0,2.
  const std::set<int> given(selected.begin(), selected.end());
  for (int i = 0; i < count; ++i)
    if (!given.count(i))
      result.push_back(i);
}
