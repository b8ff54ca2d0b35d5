/*
 * Registers the Scenelet node type, builds its six fixed children, copies and clears them, and
 * supplies the base versions of the virtual operations. Every constructor runs init_this, which
 * creates the fixed children in a set order. Copying then calls copy_from, which swaps in copies
 * of the other object's transform and shape hints through replaceFixedChild. Assignment first
 * tears everything down with clear_this, then rebuilds with init_this, so copy_from always finds
 * children to replace. clearContents is the single teardown path: it ends drags, releases the
 * style subgraphs, nulls the child pointers, removes the children and frees the radii.
 */
#include "Scenelet.h"

#include <Inventor/SoInteraction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTransform.h>

#include <iostream>

/*!
  \class Scenelet
  \brief Scenelet is the separator node from which every object shown in the scene derives.

  This file holds registration, construction, copying and the base versions of the
  virtual operations; SceneletStyles.cpp holds the style subgraphs and SceneletDrag.cpp
  picking, selections and vertex dragging.
*/

SO_NODE_SOURCE(Scenelet);

// Slot index to draw style: 0, 1, 2 give FILLED, LINES, POINTS, the same values as the enum.
const Scenelet::drawStyleT Scenelet::_int2style[3] = {FILLED, LINES, POINTS};

/*!
  Registers the node type. Also initialises Coin's interaction classes, which the
  vertex draggers need; that call is idempotent.
*/
void Scenelet::initClass()
{
  // classTypeId stays badType until SO_NODE_INIT_CLASS has run, so this check turns every later
  // call into a no-op.
  if (classTypeId != SoType::badType())
    return;  // registering twice would create a second type of the same name
  SoInteraction::init();
  SO_NODE_INIT_CLASS(Scenelet, SoSeparator, "SoSeparator");
}

Scenelet::Scenelet()
{
  SO_NODE_CONSTRUCTOR(Scenelet);
  init_this();
}

// The base is built as an empty SoSeparator, not as a copy of other's children; only the
// transform, shape hints and radii are taken from other.
Scenelet::Scenelet(const Scenelet& other) : SoSeparator()
{
  SO_NODE_CONSTRUCTOR(Scenelet);
  init_this();
  copy_from(&other);
}

Scenelet& Scenelet::operator=(const Scenelet& other)
{
  if (this == &other)
    return *this;
  // clear_this leaves no children and no radii, so init_this must rebuild them before copy_from,
  // whose replaceFixedChild fails on a null current child.
  clear_this();
  init_this();
  copy_from(&other);
  return *this;
}

Scenelet::~Scenelet()
{
  // The subclass part is gone: write-back would reach only the base's warning.
  clearContents(false);
}

// Adding order fixes the child indices. Inventor state flows forward, so the pick style affects
// the selection and style roots but not the pick shape, and the shape hints reach only the style
// root.
void Scenelet::init_this()
{
  _localTransform = new SoTransform;
  _pickShapeRoot = new SoSeparator;
  _pickStyle = new SoPickStyle;
  _selectionRoot = new SoSeparator;
  _shapeHints = new SoShapeHints;
  _styleRoot = new SoSeparator;
  addChild(_localTransform);
  addChild(_pickShapeRoot);
  addChild(_pickStyle);
  addChild(_selectionRoot);
  addChild(_shapeHints);
  addChild(_styleRoot);
  setName("Scenelet");
  _shapeHints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;

  // Null means "not built"; clearContents skips null style slots.
  _shapeSubgraph = nullptr;
  for (SoSeparator*& slot : _styleSubgraphs)
    slot = nullptr;
  _dragCoord3 = nullptr;
  _multiDragRoot = nullptr;
  _multiDragData = nullptr;
  // Both the line and point radii default to 0.01. The struct is owned by this node and freed in
  // clearContents.
  _povRayRadius = new PovRayRadius{0.01, 0.01};
}

void Scenelet::copy_from(const Scenelet* other)
{
  if (other->_localTransform) {
    // Reference counts run as follows. If placed: 1, then 2 while this node holds it, then 1 after
    // unref. If not placed: 1, then 0, and it is freed.
    auto* copy = static_cast<SoTransform*>(other->_localTransform->copy(FALSE));
    copy->ref();  // freed below when it could not be placed
    if (replaceFixedChild(_localTransform, copy))
      _localTransform = copy;
    copy->unref();
  }
  if (other->_shapeHints) {
    auto* copy = static_cast<SoShapeHints*>(other->_shapeHints->copy(FALSE));
    copy->ref();
    if (replaceFixedChild(_shapeHints, copy))
      _shapeHints = copy;
    copy->unref();
  }
  // Copied by value; skipped when either side has no radii, for example a cleared other.
  if (other->_povRayRadius && _povRayRadius)
    *_povRayRadius = *other->_povRayRadius;
}

void Scenelet::clear_this()
{
  clearContents(true);
}

/*!
  Empties the node. `writeBackDrags` false drops running drags without telling the
  subclass where the vertices went (used while destroying).
*/
void Scenelet::clearContents(bool writeBackDrags)
{
  // dragVertexDone reports final positions through syncDragVertexCoord3; dropDrags discards them.
  if (writeBackDrags)
    dragVertexDone();
  else
    dropDrags();
  _hiddenStyles.clear();
  // Each non-null slot owns one reference, released here. A count above 2 means something outside
  // this node still keeps the subgraph alive.
  for (SoSeparator*& slot : _styleSubgraphs) {
    if (!slot)
      continue;
    if (slot->getRefCount() > 2)
      std::cerr << "Scenelet: WARNING -- " << "Style graph reference count exceeds 2." << std::endl;
    slot->unref();
    slot = nullptr;
  }
  // These pointers are nulled because removeAllChildren drops the separator's references and may
  // free the nodes; replaceFixedChild then refuses a null current child.
  _localTransform = nullptr;
  _pickShapeRoot = nullptr;
  _pickStyle = nullptr;
  _selectionRoot = nullptr;
  _shapeHints = nullptr;
  _styleRoot = nullptr;
  _shapeSubgraph = nullptr;
  removeAllChildren();
  // Nulled so that copy_from's check skips the radii until init_this allocates new ones.
  delete _povRayRadius;
  _povRayRadius = nullptr;
}

// --- Base versions of the virtual operations -------------------------------------------

SoSeparator* Scenelet::createSoPickShape(const std::string&)
{
  std::cerr << "Scenelet: WARNING -- createSoPickShape is not overloaded in derived class." << std::endl;
  return nullptr;
}

SoShapeKit* Scenelet::createSoSelection(const std::string&, const std::list<int>&)
{
  std::cerr << "Scenelet: WARNING -- createSoSelection is not overloaded in derived class." << std::endl;
  return nullptr;
}

void Scenelet::getPickStyles(std::vector<std::string>&, std::vector<pickStyleT>&)
{
  std::cerr << "Scenelet: WARNING -- getPickStyles is not overloaded in derived class." << std::endl;
}

bool Scenelet::hasStyle(drawStyleT)
{
  std::cerr << "Scenelet: WARNING -- hasStyle is not overloaded in derived class." << std::endl;
  return false;
}

void Scenelet::updateSoShape()
{
  std::cerr << "Scenelet: WARNING -- updateSoShape is not overloaded in derived class." << std::endl;
  // Even the base version makes sure the shape exists, building it when missing.
  if (!_shapeSubgraph)
    createSoShape();
}

void Scenelet::updateSoAppearance(AppearanceT)
{
  std::cerr << "Scenelet: WARNING -- updateSoAppearance is not overloaded in derived class." << std::endl;
  if (!_shapeSubgraph)
    createSoShape();
}

void Scenelet::exportGeometry2PovRay(std::string, std::vector<std::string>&)
{
  std::cerr << "Scenelet: WARNING -- exportPovRay is not overloaded in derived class." << std::endl;
}

bool Scenelet::saveAs(const char*, saveFormatT, std::string&) const
{
  std::cerr << "Scenelet: WARNING -- saveAs is not overloaded in derived class." << std::endl;
  return false;
}

void Scenelet::getSaveFormats(std::vector<std::string>&, std::vector<saveFormatT>&)
{
  std::cerr << "Scenelet: WARNING -- getSaveFormats is not overloaded in derived class." << std::endl;
}

void Scenelet::getAllIndices(const std::string&, std::list<int>&)
{
  std::cerr << "This render object does not support the full set "
            << "of selection methods. Select All is not supported." << std::endl;
}

void Scenelet::getComplementaryIndices(const std::string&, const std::list<int>& selected,
                                       std::list<int>& result)
{
  std::cerr << "This render object does not support the full set "
            << "of selection methods. Invert selection if not supported." << std::endl;
  // The selection is returned unchanged; when both arguments name the same list, nothing is
  // copied.
  if (&result != &selected)
    result = selected;
}

bool Scenelet::hasVertexDrag()
{
  return false;
}

void Scenelet::syncDragVertexCoord3(unsigned, const SbVec3f&)
{
  std::cerr << "WARNING: Scenelet::syncVertexCoord3 has "
            << "not been implemented in derived class." << std::endl;
}

SoSeparator* Scenelet::createShapeSubgraph()
{
  return nullptr;
}

void Scenelet::warnShapeAlreadyBuilt()
{
  std::cerr << "Presumably you want to force the Inventor objects to be updated. "
               "This methode is not intended for this purpose."
            << std::endl
            << "Invoking updateSoShape() instead." << std::endl;
}

void Scenelet::warnShapeNotBuilt()
{
  std::cerr << "It appears if this object has not been initialized yet" << std::endl
            << "Shape cannot be updated" << std::endl;
}

// --- Fixed children --------------------------------------------------------------------

SoTransform* Scenelet::getLocalTransform()
{
  return _localTransform;
}

SoShapeHints* Scenelet::getShapeHints()
{
  return _shapeHints;
}

SoPickStyle* Scenelet::getPickStyle()
{
  return _pickStyle;
}

void Scenelet::setLocalTransform(SoTransform* node)
{
  // The stored pointer changes only after a successful replacement, so a null node or a detached
  // current child leaves both the child list and the pointer untouched.
  if (replaceFixedChild(_localTransform, node))
    _localTransform = node;
}

void Scenelet::setShapeHints(SoShapeHints* node)
{
  if (replaceFixedChild(_shapeHints, node))
    _shapeHints = node;
}

void Scenelet::setPickStyle(SoPickStyle* node)
{
  if (replaceFixedChild(_pickStyle, node))
    _pickStyle = node;
}

/*!
  Puts `node` at the position of `current`; false (nothing changed) when `current` is
  not a child or `node` is null.
*/
bool Scenelet::replaceFixedChild(SoNode* current, SoNode* node)
{
  if (!node || !current)
    return false;
  // findChild gives -1 when current is no longer a direct child of this separator.
  const int index = findChild(current);
  if (index < 0)
    return false;
  // Replacing at the same index keeps the fixed order. The separator drops its reference on the
  // old node, which may free it.
  replaceChild(index, node);
  return true;
}
