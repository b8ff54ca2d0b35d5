/*
 * Owns a heap Polylines container (vertices plus polylines given as vertex indices) and mirrors it
 * as Inventor nodes. `createNodes` builds a fresh SoCoordinate3 and SoIndexedLineSet from the
 * container, and `attachNodes` hangs both under the shape root. Editing methods change the
 * container and then call `updateSoShape` when a shape exists. That rebuild pads per-polyline
 * colour lists and rebuilds the vertex and line highlights from the stored index lists, dropping
 * indices past the new counts. Pick shapes and line highlights reuse `_coords`, so they need a
 * built shape. Undo steps are whole-container copies kept in a deque.
 */
#include "Polystrand.h"

#include "ZovNames.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <iostream>
#include <set>

namespace {

// One colour per polyline: on an indexed line set PER_FACE binds a material to
// each polyline, whereas PER_PART would bind one to each segment.
constexpr SoMaterialBinding::Binding PER_POLYLINE_BINDING = SoMaterialBinding::PER_FACE;

// Indices of `indices` that lie below `count`, in list order.
std::list<int> existingIndices(const std::list<int>& indices, std::size_t count) {
  std::list<int> result;
  for (int i : indices) {
    // Negative and too-large indices are dropped; duplicates are kept. For example, {-1, 2, 5}
    // with count 3 gives {2}.
    if (i >= 0 && static_cast<std::size_t>(i) < count)
      result.push_back(i);
  }
  return result;
}

// Fills `out` with 0 to count - 1 except the indices in `selected`.
void appendComplement(const std::list<int>& selected, std::size_t count, std::list<int>& out) {
  // The set makes lookups fast. Duplicates and out-of-range values in `selected` have no effect.
  const std::set<int> taken(selected.begin(), selected.end());
  for (std::size_t i = 0; i < count; ++i) {
    if (!taken.count(static_cast<int>(i)))
      out.push_back(static_cast<int>(i));
  }
}

} // namespace

Polystrand::Polystrand()
    : _shapeRoot(nullptr), _coords(nullptr), _lineSet(nullptr), _polylines(new Lines) {}

Polystrand::Polystrand(const Polystrand& other)
    : Scenelet(other), _shapeRoot(nullptr), _coords(nullptr), _lineSet(nullptr),
      _polylines(other._polylines ? new Lines(*other._polylines) : new Lines) {}

Polystrand::Polystrand(const Lines& lines)
    : _shapeRoot(nullptr), _coords(nullptr), _lineSet(nullptr), _polylines(new Lines(lines)) {}

// The pointer is owned from here on and deleted by the destructor or by assignment.
Polystrand::Polystrand(Lines* lines)
    : _shapeRoot(nullptr), _coords(nullptr), _lineSet(nullptr),
      _polylines(lines ? lines : new Lines) {}

Polystrand& Polystrand::operator=(const Polystrand& other) {
  // The container is replaced below: on self-assignment it would be copied
  // from itself after deletion.
  if (this == &other)
    return *this;
  Scenelet::operator=(other);
  // The base released the style subgraphs and with them the shape nodes.
  _shapeRoot = nullptr;
  _coords = nullptr;
  _lineSet = nullptr;
  // The container is replaced by a deep copy. The copied selections get highlights only at the
  // next `updateSoShape`.
  delete _polylines;
  _polylines = new Lines(*other._polylines);
  _vertexSelection = other._vertexSelection;
  _lineSelection = other._lineSelection;
  _undoStack = other._undoStack;
  return *this;
}

Polystrand::~Polystrand() {
  delete _polylines;
  _polylines = nullptr;
  _undoStack.clear();
  _vertexSelection.clear();
  _lineSelection.clear();
}

unsigned Polystrand::numPolyLines() const {
  return static_cast<unsigned>(_polylines->polylines.size());
}

std::vector<double> Polystrand::polyline(unsigned i) const {
  std::vector<double> coordinates;
  if (i >= numPolyLines())
    return coordinates;
  for (unsigned v : _polylines->polylines[i]) {
    const Ge3D& p = _polylines->vertices[v];
    // Three values per vertex. For example, polyline {0, 2} with vertex 2 at (1, 2, 3) ends in 1,
    // 2, 3.
    coordinates.insert(coordinates.end(), {p.x, p.y, p.z});
  }
  return coordinates;
}

bool Polystrand::translate(unsigned vertex, int& polylineIndex, int& position) const {
  const auto& lines = _polylines->polylines;
  // Polylines are scanned in order, so the first occurrence wins. The cost grows with the total
  // number of indices.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t k = 0; k < lines[i].size(); ++k) {
      if (lines[i][k] == vertex) {
        polylineIndex = static_cast<int>(i);
        position = static_cast<int>(k);
        return true;
      }
    }
  }
  polylineIndex = -1;
  position = -1;
  return false;
}

void Polystrand::addSegment(double x1, double y1, double z1, double x2, double y2, double z2) {
  _polylines->addPolyline(std::vector<Ge3D>{Ge3D(x1, y1, z1), Ge3D(x2, y2, z2)});
  updateAfterAdding();
}

void Polystrand::addPolyLine(const std::vector<double>& coordinates, double) {
  std::vector<Ge3D> points;
  // Only complete triples become points. For example, 7 values give 2 points, and fewer than 3
  // values add nothing.
  for (std::size_t k = 0; k + 2 < coordinates.size(); k += 3)
    points.emplace_back(coordinates[k], coordinates[k + 1], coordinates[k + 2]);
  if (points.empty())
    return;
  _polylines->addPolyline(points);
  updateAfterAdding();
}

// Without a shape nothing is done here; the new polyline appears once the shape is built.
void Polystrand::updateAfterAdding() {
  if (!_shapeRoot)
    return;
  updateSoShape();
  updateSoAppearance(DEFAULT_APPEARANCE);
}

void Polystrand::append(unsigned i, double x, double y, double z) {
  _polylines->append(i, Ge3D(x, y, z));
  // `append` refreshes only the shape. The colour lists are padded inside `updateSoShape`.
  if (_shapeRoot)
    updateSoShape();
}

void Polystrand::remove(unsigned i) {
  _polylines->removePolyline(i);
  // Selected indices beyond the new counts name nothing; the rebuild drops
  // them together with their highlights.
  if (_shapeRoot)
    updateSoShape();
  else
    dropStaleSelections();
}

void Polystrand::push() {
  // Each push copies the whole container. The deque grows until `restore` or `clearUndoLst`.
  _undoStack.push_back(*_polylines);
}

bool Polystrand::restore() {
  if (_undoStack.empty())
    return false;
  *_polylines = _undoStack.back();
  _undoStack.pop_back();
  // With no shape, `updateSoShape` only warns and returns.
  updateSoShape();
  return true;
}

void Polystrand::clearUndoLst() {
  _undoStack.clear();
}

void Polystrand::extendColorsToPolylines(drawStyleT style) {
  SoMaterial* material = getMaterial(style);
  if (!material)
    return;
  // Entries are padded with black from the current count up to the polyline count; existing
  // colours are kept and the list never shrinks. For example, 2 colours and 4 polylines make
  // entries 2 and 3 black.
  for (int k = material->diffuseColor.getNum(); k < static_cast<int>(numPolyLines()); ++k)
    material->diffuseColor.set1Value(k, 0.0f, 0.0f, 0.0f);
}

void Polystrand::extendPerPolylineColors(drawStyleT style) {
  if (!_shapeSubgraph)
    return;  // no style subgraphs, so no colours yet
  SoMaterialBinding* binding = getMaterialBinding(style);
  // Padding is needed only under per-polyline binding. Otherwise one colour serves every polyline.
  if (binding && binding->value.getValue() == PER_POLYLINE_BINDING)
    extendColorsToPolylines(style);
}

void Polystrand::setDiffuseColor(drawStyleT style, unsigned i, unsigned r, unsigned g, unsigned b) {
  if (i >= numPolyLines())
    return;
  SoMaterial* material = getMaterial(style);
  SoMaterialBinding* binding = getMaterialBinding(style);
  if (!material || !binding)
    return;
  // The list is padded before the binding switches, so the per-polyline binding never reads past
  // it. A component of 255 becomes 1.0.
  extendColorsToPolylines(style);
  binding->value = PER_POLYLINE_BINDING;
  material->diffuseColor.set1Value(static_cast<int>(i), static_cast<float>(r) / 255.0f,
                                   static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f);
}

void Polystrand::setDiffuseColor(drawStyleT style, std::vector<double> rgb) {
  // The list is trimmed to whole triples and must then give exactly one per polyline. For example,
  // with 2 polylines, 6, 7 or 8 values are accepted.
  rgb.resize(rgb.size() / 3 * 3);
  if (rgb.size() != 3 * static_cast<std::size_t>(numPolyLines()))
    return;
  SoMaterial* material = getMaterial(style);
  SoMaterialBinding* binding = getMaterialBinding(style);
  if (!material || !binding)
    return;
  for (std::size_t k = 0; k < rgb.size(); k += 3) {
    material->diffuseColor.set1Value(static_cast<int>(k / 3), static_cast<float>(rgb[k]),
                                     static_cast<float>(rgb[k + 1]), static_cast<float>(rgb[k + 2]));
  }
  binding->value = PER_POLYLINE_BINDING;
}

bool Polystrand::getDiffuseColor(drawStyleT, unsigned, unsigned&, unsigned&, unsigned&) {
  return false;
}

SoSeparator* Polystrand::createSoPickShape(const std::string& pickStyle) {
  // Pick shapes share the shape's nodes, which exist only once it is built.
  if (!_coords || (pickStyle != PICK_STYLE_VERTEX && pickStyle != PICK_STYLE_LINE))
    return nullptr;
  auto* root = new SoSeparator;
  auto* invisible = new SoDrawStyle;
  invisible->style = SoDrawStyle::INVISIBLE;
  root->addChild(invisible);
  root->addChild(_coords);
  if (pickStyle == PICK_STYLE_VERTEX) {
    auto* points = new SoPointSet;
    // The point set covers every coordinate, including vertices that no polyline uses.
    points->numPoints = _coords->point.getNum();
    root->addChild(points);
  } else {
    root->addChild(_lineSet);
  }
  return root;
}

SoShapeKit* Polystrand::createSoSelection(const std::string& pickStyle, const std::list<int>& indices) {
  // `updateSoShape` passes the stored lists back in. The address check skips copying a list onto
  // itself.
  if (pickStyle == PICK_STYLE_VERTEX && &indices != &_vertexSelection)
    _vertexSelection = indices;
  else if (pickStyle == PICK_STYLE_LINE && &indices != &_lineSelection)
    _lineSelection = indices;

  if (pickStyle == PICK_STYLE_VERTEX) {
    // Vertex highlights build their own coordinates from the container and need no shape. Line
    // highlights need `_coords`.
    const std::list<int> selected = existingIndices(indices, _polylines->vertices.size());
    if (selected.empty())
      return nullptr;
    auto* coords = new SoCoordinate3;
    int k = 0;
    for (int v : selected) {
      const Ge3D& p = _polylines->vertices[v];
      coords->point.set1Value(k++, static_cast<float>(p.x), static_cast<float>(p.y),
                              static_cast<float>(p.z));
    }
    return createHighlightKit(POINTS, coords, new SoPointSet);
  }
  if (pickStyle == PICK_STYLE_LINE) {
    const std::list<int> selected = existingIndices(indices, numPolyLines());
    if (selected.empty() || !_coords)
      return nullptr;
    auto* lineSet = new SoIndexedLineSet;
    int k = 0;
    for (int i : selected) {
      for (unsigned v : _polylines->polylines[i])
        lineSet->coordIndex.set1Value(k++, static_cast<int>(v));
      // -1 ends each polyline in `coordIndex`, as indexed line sets expect.
      lineSet->coordIndex.set1Value(k++, -1);
    }
    return createHighlightKit(LINES, _coords, lineSet);
  }
  return nullptr;
}

void Polystrand::getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds) {
  names.push_back(PICK_STYLE_VERTEX);
  kinds.push_back(POINT_PICK);
  names.push_back(PICK_STYLE_LINE);
  kinds.push_back(LINE_PICK);
}

bool Polystrand::hasStyle(drawStyleT style) {
  // There is no `FILLED` style; the polylines show only as lines or points.
  return style == LINES || style == POINTS;
}

void Polystrand::createNodes() {
  if (_shapeRoot)
    _shapeRoot->removeAllChildren();

  _coords = new SoCoordinate3;
  const auto& vertices = _polylines->vertices;
  // `setNum`, then `startEditing`, lets the whole array be written in one pass. `finishEditing`
  // then sends a single notification.
  _coords->point.setNum(static_cast<int>(vertices.size()));
  SbVec3f* points = _coords->point.startEditing();
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    points[v].setValue(static_cast<float>(vertices[v].x), static_cast<float>(vertices[v].y),
                       static_cast<float>(vertices[v].z));
  }
  _coords->point.finishEditing();

  _lineSet = new SoIndexedLineSet;
  int k = 0;
  for (const auto& line : _polylines->polylines) {
    for (unsigned v : line)
      _lineSet->coordIndex.set1Value(k++, static_cast<int>(v));
    _lineSet->coordIndex.set1Value(k++, -1);
  }
  // When there are no polylines, nothing was written and the field would keep its default single
  // index 0. Emptying it draws nothing.
  if (k == 0)
    _lineSet->coordIndex.setNum(0);

  // The base receives the new coordinates for vertex dragging. `syncDragVertexCoord3` writes drag
  // results back to the container.
  setDragVertexCoord3(_coords);
}

void Polystrand::attachNodes() {
  // The coordinates come before the line set, so the line set's indices refer to them.
  _shapeRoot->addChild(_coords);
  _shapeRoot->addChild(_lineSet);
}

SoSeparator* Polystrand::createShapeSubgraph() {
  if (_shapeRoot) {
    warnShapeAlreadyBuilt();
    updateSoShape();
    return _shapeRoot;
  }
  // The nodes are built before the root exists, so `createNodes` skips clearing it.
  createNodes();
  _shapeRoot = new SoSeparator;
  attachNodes();
  return _shapeRoot;
}

void Polystrand::updateSoShape() {
  if (!_shapeRoot) {
    warnShapeNotBuilt();
    return;
  }
  createNodes();
  attachNodes();
  // Coin reads one colour per polyline without checking the count: a polyline
  // added by append, restore or a direct edit of the container needs its own.
  extendPerPolylineColors(LINES);
  extendPerPolylineColors(POINTS);

  // The highlights refer to the replaced nodes: rebuild them on the new ones,
  // and drop those whose items are gone.
  const bool vertexShown = !_vertexSelection.empty();
  const bool lineShown = !_lineSelection.empty();
  // For example, vertex selection {1, 7} with 5 vertices becomes {1}.
  dropStaleSelections();
  if (vertexShown)
    setSelection(PICK_STYLE_VERTEX, createSoSelection(PICK_STYLE_VERTEX, _vertexSelection));
  if (lineShown)
    setSelection(PICK_STYLE_LINE, createSoSelection(PICK_STYLE_LINE, _lineSelection));
}

void Polystrand::dropStaleSelections() {
  _vertexSelection = existingIndices(_vertexSelection, _polylines->vertices.size());
  _lineSelection = existingIndices(_lineSelection, numPolyLines());
}

void Polystrand::updateSoAppearance(AppearanceT) {
  // This checks the base's subgraph, not `_shapeRoot`.
  if (!_shapeSubgraph)
    createSoShape();
  // Only `LINES` is handled here, and only while visible. `POINTS` colours are padded in
  // `updateSoShape`.
  if (styleIsVisible(LINES))
    extendPerPolylineColors(LINES);
}

void Polystrand::getAllIndices(const std::string& pickStyle, std::list<int>& indices) {
  // The warning is only printed; the indices are still appended to whatever the list holds.
  if (!indices.empty()) {
    std::cerr << "getAllIndices(): Non-empty list passed as argument. "
              << "This may result in undefined behavior" << std::endl;
  }
  if (pickStyle == PICK_STYLE_VERTEX) {
    // The complement of an empty selection is every index from 0 to count - 1.
    appendComplement({}, _polylines->vertices.size(), indices);
  } else if (pickStyle == PICK_STYLE_LINE) {
    appendComplement({}, numPolyLines(), indices);
  } else if (pickStyle != PICK_STYLE_EDGE) {
    std::cerr << "getAllIndices(): Render objects of type LineSet do not "
              << "have items of type " << pickStyle << std::endl;
  }
}

void Polystrand::getComplementaryIndices(const std::string& pickStyle, const std::list<int>& selected,
                                         std::list<int>& result) {
  if (!result.empty()) {
    std::cerr << "getComplementaryIndices(): Non-empty list passed as argument. "
              << "This may result in undefined behavior" << std::endl;
  }
  if (pickStyle == PICK_STYLE_VERTEX) {
    // For example, selection {1} with 4 vertices gives {0, 2, 3}.
    appendComplement(selected, _polylines->vertices.size(), result);
  } else if (pickStyle == PICK_STYLE_LINE) {
    appendComplement(selected, numPolyLines(), result);
  } else if (pickStyle != PICK_STYLE_EDGE) {
    std::cerr << "getComplementaryIndices(): Render objects of type LineSet "
              << "do not have items of type " << pickStyle << std::endl;
  }
}

bool Polystrand::hasVertexDrag() {
  return true;
}

void Polystrand::syncDragVertexCoord3(unsigned index, const SbVec3f& position) {
  // Indices past the vertex count are ignored. The float position is widened to double.
  if (index < _polylines->vertices.size())
    _polylines->vertices[index] = Ge3D(position[0], position[1], position[2]);
}
