/*
 * Builds and maintains the Coin scene graph for a point cloud. createShapeSubgraph makes a
 * separator holding one coordinate node and one point set, both filled from pointCloud by
 * writeCoordinates. updateSoShape rewrites them after the cloud has been edited. A vertex pick
 * shape is made lazily over the same coordinate node and cached with its own reference until the
 * next update releases it. Selections copy the chosen points into a separate highlight, and
 * syncDragVertexCoord3 writes a position back into the cloud, so the cloud stays the source that
 * every rewrite reads.
 */
#include "Dotswarm.h"

#include "ZovNames.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <iostream>

// Only the cloud exists at first; every node pointer stays null until createShapeSubgraph runs.
Dotswarm::Dotswarm()
    : pointCloud(new Cloud), referenceGeometry(nullptr), _shapeRoot(nullptr), _coords(nullptr),
      _pointSet(nullptr), _pickShape(nullptr), _pickPointSet(nullptr) {}

// Node pointers start null, so the copy builds its own graph rather than sharing the other's
// nodes.
Dotswarm::Dotswarm(const Dotswarm& other)
    : Scenelet(other), pointCloud(new Cloud(*other.pointCloud)),
      referenceGeometry(other.referenceGeometry ? new ReferenceCloud(*other.referenceGeometry) : nullptr),
      _shapeRoot(nullptr), _coords(nullptr), _pointSet(nullptr), _pickShape(nullptr),
      _pickPointSet(nullptr) {}

Dotswarm& Dotswarm::operator=(const Dotswarm& other) {
  if (this == &other)
    return *this;
  *pointCloud = *other.pointCloud;
  delete referenceGeometry;
  referenceGeometry = other.referenceGeometry ? new ReferenceCloud(*other.referenceGeometry) : nullptr;
  return *this;
}

Dotswarm::~Dotswarm() {
  delete pointCloud;
  pointCloud = nullptr;
  delete referenceGeometry;
  referenceGeometry = nullptr;
  releasePickShape();
}

SoSeparator* Dotswarm::createSoPickShape(const std::string& pickStyle) {
  // The pick shape shares the shape's coordinates, which exist only once it is built.
  if (pickStyle != PICK_STYLE_VERTEX || !_coords)
    return nullptr;
  // Repeated calls return the same cached separator until updateSoShape releases it.
  if (_pickShape)
    return _pickShape;
  _pickShape = new SoSeparator;
  // This reference keeps the cached shape alive between calls; releasePickShape drops it.
  _pickShape->ref();
  _pickPointSet = new SoPointSet;
  // The point count is fixed at creation, e.g. 5 coordinates give 5 pickable points, which is why
  // an update must release the cache.
  _pickPointSet->numPoints = _coords->point.getNum();
  // Sharing _coords means moved coordinates move the pick points as well.
  _pickShape->addChild(_coords);
  _pickShape->addChild(_pickPointSet);
  return _pickShape;
}

void Dotswarm::releasePickShape() {
  if (!_pickShape)
    return;
  // The host may still show it as the object's pick shape: let it draw only the
  // coordinates that exist now.
  _pickPointSet->numPoints = _coords->point.getNum();
  _pickShape->unref();
  _pickShape = nullptr;
  _pickPointSet = nullptr;
}

SoShapeKit* Dotswarm::createSoSelection(const std::string& pickStyle, const std::list<int>& indices) {
  if (pickStyle != PICK_STYLE_VERTEX || indices.empty())
    return nullptr;
  // Keeps the indices for later, and skips the copy when the host passes the stored list back.
  if (&indices != &_vertexSelection)
    _vertexSelection = indices;

  auto* coords = new SoCoordinate3;
  // k counts only the valid indices, so the coordinates stay packed: indices {0, 7, 2} on a
  // 5-point cloud give two coordinates, those of points 0 and 2.
  int k = 0;
  for (int i : indices) {
    // A stored selection may name points of a cloud that has since shrunk.
    if (i < 0 || static_cast<std::size_t>(i) >= pointCloud->size())
      continue;
    const Ge3D& p = (*pointCloud)[i];
    coords->point.set1Value(k++, static_cast<float>(p.x), static_cast<float>(p.y),
                            static_cast<float>(p.z));
  }
  // The highlight uses its own coordinates and point set, apart from the shape's nodes.
  return createHighlightKit(POINTS, coords, new SoPointSet);
}

void Dotswarm::getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds) {
  names.push_back(PICK_STYLE_VERTEX);
  kinds.push_back(POINT_PICK);
}

bool Dotswarm::hasStyle(drawStyleT style) {
  return style == POINTS;
}

void Dotswarm::writeCoordinates() {
  const int count = static_cast<int>(pointCloud->size());
  // Setting the count first sizes the array that startEditing returns, and drops trailing
  // coordinates when the cloud has shrunk.
  _coords->point.setNum(count);
  SbVec3f* points = _coords->point.startEditing();
  for (int i = 0; i < count; ++i) {
    const Ge3D& p = (*pointCloud)[i];
    points[i].setValue(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
  }
  _coords->point.finishEditing();
  // The point set draws exactly as many points as the cloud holds.
  _pointSet->numPoints = count;
}

SoSeparator* Dotswarm::createShapeSubgraph() {
  // A second call builds nothing new; it refreshes the existing nodes and returns the same root.
  if (_shapeRoot) {
    warnShapeAlreadyBuilt();
    updateSoShape();
    return _shapeRoot;
  }
  _shapeRoot = new SoSeparator;
  _coords = new SoCoordinate3;
  _pointSet = new SoPointSet;
  writeCoordinates();
  setDragVertexCoord3(_coords);
  _shapeRoot->addChild(_coords);
  _shapeRoot->addChild(_pointSet);
  return _shapeRoot;
}

void Dotswarm::updateSoShape() {
  if (!_shapeRoot) {
    warnShapeNotBuilt();
    return;
  }
  writeCoordinates();
  // The cached pick shape carries the old point count, so it is dropped and the next request
  // builds one that fits.
  releasePickShape();
}

bool Dotswarm::hasVertexDrag() {
  return true;
}

void Dotswarm::syncDragVertexCoord3(unsigned index, const SbVec3f& position) {
  // Indices past the end of the cloud are ignored; the float position is widened into the stored
  // point.
  if (index < pointCloud->size())
    (*pointCloud)[index] = Ge3D(position[0], position[1], position[2]);
}
