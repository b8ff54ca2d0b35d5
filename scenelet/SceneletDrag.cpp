// Pick shapes, selection display and vertex dragging of Scenelet.

#include "Scenelet.h"
#include "ZovNames.h"

#include <Inventor/SbName.h>
#include <Inventor/draggers/SoDragPointDragger.h>
#include <Inventor/draggers/SoTransformerDragger.h>
#include <Inventor/manips/SoTransformerManip.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoTransform.h>

#include <iostream>
#include <vector>

namespace {

// The name Coin gives a node named `name`: it replaces characters that may not appear
// in node names (such as the space of "Ray Pick") by underscores. Setting this form
// ourselves keeps selections findable and spares Coin's warning.
SbName coinNodeName(const std::string& name)
{
  std::string valid = name;
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const bool ok = i == 0 ? SbName::isBaseNameStartChar(valid[i])
                           : SbName::isBaseNameChar(valid[i]);
    if (!ok)
      valid[i] = '_';
  }
  return SbName(valid.c_str());
}

void setIdentity(SoTransform* transform)
{
  transform->translation.setValue(0.0f, 0.0f, 0.0f);
  transform->rotation.setValue(SbRotation::identity());
  transform->scaleFactor.setValue(1.0f, 1.0f, 1.0f);
  transform->scaleOrientation.setValue(SbRotation::identity());
  transform->center.setValue(0.0f, 0.0f, 0.0f);
}

bool isCoordIndex(const SoCoordinate3* coords, long index)
{
  return coords && index >= 0 && index < coords->point.getNum();
}

void warnOutside(const char* origin, long index)
{
  std::cerr << origin << " Warning: vertex coord " << index
            << " is outside the drag coordinates." << std::endl;
}

// Where the manipulator puts a vertex that started at `start`: its whole transform,
// scale about its centre and scale orientation included, as the "Vertex" highlight
// (connected to the same fields) shows it. The dragger's own fields drop the scale
// orientation, so a box stretched and then turned would put the vertices elsewhere.
SbVec3f transformedPosition(const SoTransformerManip* manip, const SbVec3f& start)
{
  SbMatrix transform;
  transform.setTransform(manip->translation.getValue(), manip->rotation.getValue(),
                         manip->scaleFactor.getValue(), manip->scaleOrientation.getValue(),
                         manip->center.getValue());
  SbVec3f moved;
  transform.multVecMatrix(start, moved);
  return moved;
}

SoTransformerDragger* manipDragger(SoTransformerManip* manip)
{
  SoDragger* dragger = manip->getDragger();
  if (!dragger || !dragger->isOfType(SoTransformerDragger::getClassTypeId()))
    return nullptr;
  return static_cast<SoTransformerDragger*>(dragger);
}

}  // namespace

// --- Drag records ------------------------------------------------------------------------

Scenelet::VertexDragData::VertexDragData(unsigned index, SoCoordinate3* coords,
                                         SoTransform* placement)
    : index(index), coords(coords), placement(placement)
{
  if (coords)
    coords->ref();
}

Scenelet::VertexDragData::~VertexDragData()
{
  if (coords)
    coords->unref();
}

Scenelet::VerticesDragData::VerticesDragData(const std::list<int>& indices,
                                             SoCoordinate3* dragCoords,
                                             SoCoordinate3* startPositions,
                                             SoTransformerManip* manip)
    : indices(indices), dragCoords(dragCoords), startPositions(startPositions), manip(manip)
{
  dragCoords->ref();
  startPositions->ref();
}

Scenelet::VerticesDragData::~VerticesDragData()
{
  dragCoords->unref();
  startPositions->unref();
}

// --- Pick shape and selections -------------------------------------------------------------

void Scenelet::setPickShape(SoSeparator* shape)
{
  // Any earlier pick shape is dropped first, so there is at most one. The object's pick style goes
  // back to SHAPE before the null check, so passing null restores normal picking of the object.
  _pickShapeRoot->removeAllChildren();
  _pickStyle->style = SoPickStyle::SHAPE;
  if (!shape)
    return;
  auto* pickable = new SoPickStyle;
  pickable->style = SoPickStyle::SHAPE;
  _pickShapeRoot->addChild(pickable);
  _pickShapeRoot->addChild(shape);
  // Everything after the object's own pick style (selections, styles, drags) stops
  // taking picks; only the pick shape is hit.
  _pickStyle->style = SoPickStyle::UNPICKABLE;
}

SoSeparator* Scenelet::findSelection(const std::string& pickStyle) const
{
  if (!_selectionRoot)
    return nullptr;
  // Selections are stored under the Coin-valid form of their name, so the lookup converts the same
  // way. "Ray Pick" and "Ray_Pick" therefore find the same selection.
  const SbName name = coinNodeName(pickStyle);
  // Returns the first separator child with that name; children of other types that carry the name
  // are ignored.
  for (int i = 0; i < _selectionRoot->getNumChildren(); ++i) {
    SoNode* child = _selectionRoot->getChild(i);
    if (child->isOfType(SoSeparator::getClassTypeId()) && child->getName() == name)
      return static_cast<SoSeparator*>(child);
  }
  return nullptr;
}

void Scenelet::setSelection(const std::string& pickStyle, SoShapeKit* kit)
{
  // The old selection is removed before the new one is added, so each name has at most one
  // selection; a null kit just clears it.
  if (SoSeparator* shown = findSelection(pickStyle))
    _selectionRoot->removeChild(shown);
  if (!kit)
    return;
  auto* selection = new SoSeparator;
  selection->setName(coinNodeName(pickStyle));
  // The empty transform must stay child 0 and the kit child 1. vertexSelectionTransform connects
  // multi-vertex drags to child 0, and dragVertexDone reads the highlight coordinates from the kit
  // at child 1.
  selection->addChild(new SoTransform);
  selection->addChild(kit);
  _selectionRoot->addChild(selection);
}

SoShapeKit* Scenelet::createHighlightKit(drawStyleT items, SoCoordinate3* coords, SoShape* shape)
{
  auto* kit = new SoShapeKit;
  auto* unpickable = new SoPickStyle;
  unpickable->style = SoPickStyle::UNPICKABLE;  // picks go through to the object
  kit->setPart("pickStyle", unpickable);

  auto* appearance = new SoAppearanceKit;
  auto* drawStyle = new SoDrawStyle;
  // POINTS highlights get 8-pixel points and LINES highlights 3-pixel lines; any other style keeps
  // the SoDrawStyle defaults.
  if (items == POINTS)
    drawStyle->pointSize = 8.0f;
  else if (items == LINES)
    drawStyle->lineWidth = 3.0f;
  appearance->setPart("drawStyle", drawStyle);
  auto* lightModel = new SoLightModel;
  lightModel->model = SoLightModel::BASE_COLOR;  // the same colour from every side
  appearance->setPart("lightModel", lightModel);
  auto* material = new SoMaterial;
  material->diffuseColor.setValue(0.75f, 0.1f, 0.0f);
  appearance->setPart("material", material);
  kit->setPart("appearance", appearance);

  // Coordinates and shape are optional; when null, those parts are left unset.
  kit->setPart("materialBinding", new SoMaterialBinding);
  if (coords)
    kit->setPart("coordinate3", coords);
  if (shape)
    kit->setPart("shape", shape);
  return kit;
}

// --- Single-vertex drags -------------------------------------------------------------------

void Scenelet::setDragVertexCoord3(SoCoordinate3* coords)
{
  // Only the pointer is stored, without a ref. Each drag record takes its own reference when a
  // drag starts.
  _dragCoord3 = coords;
}

SoCoordinate3* Scenelet::getDragVertexCoord3() const
{
  return _dragCoord3;
}

bool Scenelet::dragVertex(unsigned index, float scale)
{
  // Each index has at most one dragger; a second call for it fails until dragVertexDone(index)
  // runs.
  if (_vertexDraggers.count(index)) {
    std::cerr << "Scenelet::Scenelet Warning: vertex coord " << index
              << " is manipulated right now. Call dragVertexDone first." << std::endl;
    return false;
  }
  if (!_dragCoord3) {
    std::cerr << "Scenelet::dragVertex ERROR: Call setDragVertexCoord3 first." << std::endl;
    return false;
  }
  if (!isCoordIndex(_dragCoord3, index)) {
    warnOutside("Scenelet::dragVertex", index);
    return false;
  }
  // The placement moves the dragger to the vertex and scales it uniformly. The dragger's own
  // translation starts at zero, so afterwards it holds the offset in that scaled frame.
  auto* root = new SoSeparator;
  auto* placement = new SoTransform;
  placement->translation.setValue(_dragCoord3->point[index]);
  placement->scaleFactor.setValue(scale, scale, scale);
  auto* drawStyle = new SoDrawStyle;
  drawStyle->style = SoDrawStyle::FILLED;
  auto* dragger = new SoDragPointDragger;
  dragger->translation.setValue(0.0f, 0.0f, 0.0f);
  root->addChild(placement);
  root->addChild(drawStyle);
  root->addChild(dragger);
  // _vertexDraggers and _vertexDragData use the same key and are filled together here.
  // dragVertexDone and dropDrags empty them together.
  _vertexDraggers[index] = root;

  // The record captures the current _dragCoord3, so a later setDragVertexCoord3 does not redirect
  // a running drag.
  auto* record = new VertexDragData(index, _dragCoord3, placement);
  dragger->addMotionCallback(vertexDraggerCb, record);
  _vertexDragData[index] = record;
  addChild(root);
  return true;
}

void Scenelet::vertexDraggerCb(void* data, SoDragger* dragger)
{
  auto* record = static_cast<VertexDragData*>(data);
  if (!dragger->isOfType(SoDragPointDragger::getClassTypeId()))
    return;
  // The world position is the placement translation plus the dragger offset times the x scale;
  // dragVertex sets all three scale components equal. Example: a vertex at (1,2,3) with scale 0.5
  // and a dragger offset of (2,0,0) gives (2,2,3).
  const SbVec3f& moved = static_cast<SoDragPointDragger*>(dragger)->translation.getValue();
  const SbVec3f position = record->placement->translation.getValue() +
                           moved * record->placement->scaleFactor.getValue()[0];
  if (!record->coords) {
    std::cerr << "Scenelet::vertexDraggerCb ERROR: Call setDragVertexCoord3 first." << std::endl;
    return;
  }
  if (!isCoordIndex(record->coords, record->index)) {
    warnOutside("Scenelet::vertexDraggerCb", record->index);
    return;
  }
  // Every motion event writes only this one coordinate; the subclass is told through
  // syncDragVertexCoord3 only when the drag is done.
  record->coords->point.set1Value(record->index, position);
}

bool Scenelet::dragVertexDone(unsigned index)
{
  auto draggerAt = _vertexDraggers.find(index);
  if (draggerAt == _vertexDraggers.end()) {
    std::cerr << "Scenelet::dragVertexDone Warning: vertex coord " << index
              << " is not manipulated right now." << std::endl;
    return false;
  }
  // Both map entries are taken out before the subclass is notified. dragVertex always inserts the
  // two entries together, so the second find has an entry.
  SoSeparator* root = draggerAt->second;
  _vertexDraggers.erase(draggerAt);
  auto recordAt = _vertexDragData.find(index);
  VertexDragData* record = recordAt->second;
  _vertexDragData.erase(recordAt);

  // The coordinates the drag wrote; the record keeps them alive even if the subclass
  // has let go of them meanwhile.
  if (isCoordIndex(record->coords, index))
    syncDragVertexCoord3(index, record->coords->point[index]);
  else
    warnOutside("Scenelet::dragVertexDone", index);
  // Deleting the record releases its reference on the coordinates. The placement transform belongs
  // to the root, which goes away from the scene next.
  delete record;
  removeChild(root);
  return true;
}

// --- Multi-vertex drag ---------------------------------------------------------------------

void Scenelet::dragVertices(std::list<int>& indices, float scale)
{
  // An empty list or missing drag coordinates make the call return silently, with no message.
  if (indices.empty() || !_dragCoord3)
    return;
  // Only one multi-vertex drag can run at a time.
  if (_multiDragData) {
    std::cerr << "Scenelet::dragVertices Warning: vertices are manipulated right now. "
              << "Call dragVertexDone first." << std::endl;
    return;
  }
  // Every index is checked before any node is built, so one bad index aborts the whole drag and
  // leaves the scene unchanged.
  for (int index : indices) {
    if (!isCoordIndex(_dragCoord3, index)) {
      warnOutside("Scenelet::dragVertices", index);
      return;
    }
  }

  auto* root = new SoSeparator;
  auto* manip = new SoTransformerManip;
  auto* unpickable = new SoPickStyle;
  unpickable->style = SoPickStyle::UNPICKABLE;
  // The start coordinates keep the list order: entry k belongs to the k-th index. A duplicate
  // index gets its own entry.
  auto* start = new SoCoordinate3;
  std::vector<SbVec3f> startPoints;
  for (int index : indices)
    startPoints.push_back(_dragCoord3->point[index]);
  start->point.setValues(0, int(startPoints.size()), startPoints.data());
  auto* invisible = new SoDrawStyle;
  invisible->style = SoDrawStyle::INVISIBLE;
  auto* points = new SoPointSet;  // gives the manipulator's box the vertices' extent
  points->numPoints = int(indices.size());
  // The manipulator comes first so its transform applies to the invisible points after it. The
  // pick style stops those points from taking picks.
  root->addChild(manip);
  root->addChild(unpickable);
  root->addChild(start);
  root->addChild(invisible);
  root->addChild(points);

  // The record refs both the drag coordinates and the start coordinates. The manipulator itself is
  // held only by the drag root.
  auto* record = new VerticesDragData(indices, _dragCoord3, start, manip);
  manip->getDragger()->addMotionCallback(verticesDraggerCb, record);
  addChild(root);
  _multiDragRoot = root;
  _multiDragData = record;

  // The vertex highlight moves with the manipulator.
  if (SoTransform* follower = vertexSelectionTransform()) {
    // All five transform fields are connected, the same ones transformedPosition composes. This
    // keeps the highlight and the written vertices in agreement.
    follower->translation.connectFrom(&manip->translation);
    follower->rotation.connectFrom(&manip->rotation);
    follower->scaleFactor.connectFrom(&manip->scaleFactor);
    follower->scaleOrientation.connectFrom(&manip->scaleOrientation);
    follower->center.connectFrom(&manip->center);
  }

  // With a single vertex, the centre is set on that vertex so rotation and scaling happen about
  // it; the scale factor starts at `scale`.
  if (indices.size() == 1) {
    manip->center.setValue(startPoints.front());
    manip->scaleFactor.setValue(scale, scale, scale);
  }
  manip->unsquishKnobs();
}

void Scenelet::verticesDraggerCb(void* data, SoDragger* dragger)
{
  auto* record = static_cast<VerticesDragData*>(data);
  if (!dragger->isOfType(SoTransformerDragger::getClassTypeId()))
    return;
  // k walks the start positions in step with the list and advances even for skipped indices, so
  // the pairing stays aligned. Example: indices {4, 9} pair index 9 with start point 1.
  int k = 0;
  for (int index : record->indices) {
    if (isCoordIndex(record->dragCoords, index) && k < record->startPositions->point.getNum())
      record->dragCoords->point.set1Value(
          index, transformedPosition(record->manip, record->startPositions->point[k]));
    ++k;
  }
}

/*!
  Transform of the "Vertex" selection, which multi-vertex drags move; null when that
  selection is not shown or does not start with a transform.
*/
SoTransform* Scenelet::vertexSelectionTransform() const
{
  // Relies on the layout from setSelection: the transform is child 0 of the selection separator.
  SoSeparator* highlight = findSelection(PICK_STYLE_VERTEX);
  if (!highlight || highlight->getNumChildren() == 0 ||
      !highlight->getChild(0)->isOfType(SoTransform::getClassTypeId()))
    return nullptr;
  return static_cast<SoTransform*>(highlight->getChild(0));
}

/*!
  The "Vertex" highlight stops following the manipulator and returns to the identity.
*/
void Scenelet::detachVertexSelection()
{
  SoTransform* follower = vertexSelectionTransform();
  if (!follower)
    return;
  // The fields are disconnected first; otherwise the connections would overwrite the identity
  // values set next.
  follower->translation.disconnect();
  follower->rotation.disconnect();
  follower->scaleFactor.disconnect();
  follower->scaleOrientation.disconnect();
  follower->center.disconnect();
  setIdentity(follower);
}

bool Scenelet::dragVertexDone()
{
  // Single-vertex drags are ended first. The keys are copied beforehand because
  // dragVertexDone(index) erases entries from the map it would be iterating.
  bool allDone = true;
  std::vector<unsigned> dragged;
  for (const auto& entry : _vertexDraggers)
    dragged.push_back(entry.first);
  for (unsigned index : dragged)
    allDone = dragVertexDone(index) && allDone;

  if (!_multiDragData)
    return allDone;

  // After detaching, the highlight transform is back at the identity, so its coordinates must
  // receive the moved positions below or the highlight would jump back to the start.
  detachVertexSelection();
  SoCoordinate3* highlightCoords = nullptr;
  SoSeparator* highlight = findSelection(PICK_STYLE_VERTEX);
  // Child 1 is the kit added by setSelection; getPart with FALSE reads the part without creating
  // it.
  if (highlight && highlight->getNumChildren() > 1 &&
      highlight->getChild(1)->isOfType(SoShapeKit::getClassTypeId())) {
    SoNode* part = static_cast<SoShapeKit*>(highlight->getChild(1))->getPart("coordinate3", FALSE);
    if (part && part->isOfType(SoCoordinate3::getClassTypeId()))
      highlightCoords = static_cast<SoCoordinate3*>(part);
  }

  VerticesDragData* record = _multiDragData;
  int k = 0;
  for (int index : record->indices) {
    // Stops once the start positions run out.
    if (k >= record->startPositions->point.getNum())
      break;
    if (!isCoordIndex(record->dragCoords, index)) {
      warnOutside("Scenelet::dragVertexDone", index);
      ++k;
      continue;
    }
    // Positions are recomputed from the final manipulator state rather than taken from the last
    // motion callback.
    const SbVec3f position = transformedPosition(record->manip, record->startPositions->point[k]);
    record->dragCoords->point.set1Value(index, position);
    // The highlight coordinate is written at list position k, the same position the start
    // coordinates use.
    if (highlightCoords && k < highlightCoords->point.getNum())
      highlightCoords->point.set1Value(k, position);
    syncDragVertexCoord3(unsigned(index), position);
    ++k;
  }

  // The record is deleted, releasing both coordinate nodes, before the manipulator's root leaves
  // the scene.
  delete record;
  removeChild(_multiDragRoot);
  _multiDragRoot = nullptr;
  _multiDragData = nullptr;
  return allDone;
}

void Scenelet::dragVertexCancel()
{
  // Affects only the multi-vertex drag; single-vertex draggers are left as they are.
  if (!_multiDragData)
    return;
  // The follower is reset but stays connected to the manipulator, so the highlight keeps following
  // while the drag goes on.
  if (SoTransform* follower = vertexSelectionTransform())
    setIdentity(follower);
  VerticesDragData* record = _multiDragData;
  int k = 0;
  // Each vertex gets its start position back, using the same k pairing as the motion callback.
  for (int index : record->indices) {
    if (isCoordIndex(record->dragCoords, index) && k < record->startPositions->point.getNum())
      record->dragCoords->point.set1Value(index, record->startPositions->point[k]);
    ++k;
  }
  // The dragger is reset to no movement while the record and manipulator stay in place, so the
  // drag can continue from the start.
  if (SoTransformerDragger* dragger = manipDragger(record->manip)) {
    dragger->translation.setValue(0.0f, 0.0f, 0.0f);
    dragger->scaleFactor.setValue(1.0f, 1.0f, 1.0f);
    dragger->rotation.setValue(SbRotation::identity());
  }
}

/*!
  Ends every drag without writing positions back (used while the node is destroyed).
*/
void Scenelet::dropDrags()
{
  // Deleting the records releases their coordinate references; syncDragVertexCoord3 is never
  // called here.
  for (auto& entry : _vertexDragData)
    delete entry.second;
  _vertexDragData.clear();
  for (auto& entry : _vertexDraggers)
    removeChild(entry.second);
  _vertexDraggers.clear();
  if (_multiDragData) {
    detachVertexSelection();
    delete _multiDragData;
    removeChild(_multiDragRoot);
    _multiDragData = nullptr;
    _multiDragRoot = nullptr;
  }
}
