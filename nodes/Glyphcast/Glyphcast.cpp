/*
 * Shows one 3-D text string placed by a translation and scaled by a size. The object references
 * its SoTranslation, SoScale and SoText3 for its whole life, and `createShapeSubgraph` puts them
 * in that order under a new separator, so the transforms act on the text. `SetText` edits those
 * nodes' fields in place, which changes an existing shape without a rebuild, and then colours the
 * `FILLED` material black. `updateSoShape` empties the separator and re-adds the same three nodes.
 * Picking, selection and saving do nothing: they return null or success.
 */
#include "Glyphcast.h"

#include "ZovNames.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTranslation.h>

namespace {

// The object holds a reference on each text node, so that they live while no
// shape holds them and while a rebuild takes them off the shape root.
template <class Node>
Node* held(Node* node) {
  // The extra reference keeps the count above zero, so Inventor does not delete the node when
  // `removeAllChildren` takes it off its last parent.
  node->ref();
  return node;
}

} // namespace

Glyphcast::Glyphcast()
    : _shapeRoot(nullptr), _text(held(new SoText3)), _translation(held(new SoTranslation)),
      _scale(held(new SoScale)) {}

// `copy()` gives new nodes with the other's field values, and `held` references them. The shape
// root starts null, so the copy builds its own shape instead of sharing the other's separator.
Glyphcast::Glyphcast(const Glyphcast& other)
    : Scenelet(other), _shapeRoot(nullptr), _text(held(static_cast<SoText3*>(other._text->copy()))),
      _translation(held(static_cast<SoTranslation*>(other._translation->copy()))),
      _scale(held(static_cast<SoScale*>(other._scale->copy()))) {}

Glyphcast& Glyphcast::operator=(const Glyphcast& other) {
  if (this == &other)
    return *this;
  Scenelet::operator=(other);
  // The base released the style subgraphs and with them the shape root; the
  // text nodes are still held by this object.
  _shapeRoot = nullptr;
  // This object keeps its own referenced nodes and takes only their field values: string,
  // justification, translation and scale factor.
  _text->copyFieldValues(other._text);
  _translation->copyFieldValues(other._translation);
  _scale->copyFieldValues(other._scale);
  return *this;
}

// These are the references taken by `held`. Each node is deleted here unless a shape still holds
// it.
Glyphcast::~Glyphcast() {
  _text->unref();
  _translation->unref();
  _scale->unref();
}

void Glyphcast::SetText(double x, double y, double z, double size, const char* text) {
  if (text)
    _text->string = text;
  // Centring makes the translated point the middle of the string rather than its left end.
  _text->justification = SoText3::CENTER;
  _translation->translation.setValue(float(x), float(y), float(z));
  // The scale is uniform, so `size` multiplies every axis alike. For example, 0.5 halves the
  // text's height, width and depth.
  _scale->scaleFactor.setValue(float(size), float(size), float(size));
  makeBlack();
}

// Position, scale and justification keep their current values.
void Glyphcast::SetText(const char* text) {
  if (text)
    _text->string = text;
  makeBlack();
}

void Glyphcast::makeBlack() {
  // Without a `FILLED` material nothing is coloured.
  if (SoMaterial* material = getMaterial(FILLED)) {
    material->ambientColor.setValue(0.0f, 0.0f, 0.0f);
    material->diffuseColor.setValue(0.0f, 0.0f, 0.0f);
  }
}

SoSeparator* Glyphcast::createSoPickShape(const std::string&) {
  return nullptr;
}

SoShapeKit* Glyphcast::createSoSelection(const std::string&, const std::list<int>&) {
  return nullptr;
}

void Glyphcast::getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds) {
  names.push_back(PICK_STYLE_VERTEX);
  kinds.push_back(POINT_PICK);
  names.push_back(PICK_STYLE_LINE);
  kinds.push_back(LINE_PICK);
}

bool Glyphcast::hasStyle(drawStyleT style) {
  return style == FILLED || style == LINES || style == POINTS;
}

void Glyphcast::createNodes() {
  // Only the links are removed. The nodes survive through this object's references, and
  // `attachNodes` adds them back without duplicates.
  if (_shapeRoot)
    _shapeRoot->removeAllChildren();
}

// Order matters: the translation and scale must come before the text for the text to be moved and
// scaled. The separator keeps both transforms away from sibling objects.
void Glyphcast::attachNodes() {
  _shapeRoot->addChild(_translation);
  _shapeRoot->addChild(_scale);
  _shapeRoot->addChild(_text);
}

SoSeparator* Glyphcast::createShapeSubgraph() {
  // A second call warns and refreshes the existing root instead of making a second one.
  if (_shapeRoot) {
    warnShapeAlreadyBuilt();
    updateSoShape();
    return _shapeRoot;
  }
  _shapeRoot = new SoSeparator;
  attachNodes();
  return _shapeRoot;
}

void Glyphcast::updateSoShape() {
  if (!_shapeRoot) {
    warnShapeNotBuilt();
    return;
  }
  createNodes();
  attachNodes();
}

void Glyphcast::updateSoAppearance(AppearanceT) {
  // When no shape exists yet, the base is asked to create it.
  if (!_shapeRoot)
    createSoShape();
}

bool Glyphcast::saveAs(const char*, saveFormatT, std::string&) const {
  // Nothing is written. The result is always success.
  return true;
}
