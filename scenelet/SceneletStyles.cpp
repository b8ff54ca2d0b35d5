// Style subgraphs of Scenelet: building, showing and hiding, and per-style attributes.

#include "Scenelet.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <locale>
#include <sstream>

namespace {

// Draw-style style that shows a style subgraph as what it is.
SoDrawStyle::Style visibleDrawStyle(Scenelet::drawStyleT style)
{
  // FILLED, LINES and POINTS map to their SoDrawStyle counterparts; any other value maps to
  // INVISIBLE.
  switch (style) {
    case Scenelet::FILLED: return SoDrawStyle::FILLED;
    case Scenelet::LINES: return SoDrawStyle::LINES;
    case Scenelet::POINTS: return SoDrawStyle::POINTS;
    default: return SoDrawStyle::INVISIBLE;
  }
}

}  // namespace

Scenelet::drawStyleT Scenelet::toStyle(unsigned i)
{
  // Values 0 to 2 map through _int2style; anything above 2 gives UNKNOWN_STYLE.
  return i > 2 ? UNKNOWN_STYLE : _int2style[i];
}

SoSeparator* Scenelet::createStyleSubgraph(drawStyleT style, SoSeparator* shape)
{
  // The children come in a fixed order: light model, draw style, material, binding, then shape. A
  // first-match search therefore finds these attribute nodes before anything inside the shape.
  auto* root = new SoSeparator;
  auto* lightModel = new SoLightModel;
  auto* drawStyle = new SoDrawStyle;
  auto* material = new SoMaterial;
  auto* binding = new SoMaterialBinding;
  root->addChild(lightModel);
  root->addChild(drawStyle);
  root->addChild(material);
  root->addChild(binding);
  if (shape)
    root->addChild(shape);
  // This extra reference keeps the subgraph alive after hide() removes it from _styleRoot.
  root->ref();

  switch (style) {
    // FILLED keeps the default filled draw style and light model, with a white ambient and
    // blue-grey diffuse colour.
    case FILLED:
      drawStyle->lineWidth = 1.5f;
      drawStyle->pointSize = 2.5f;
      material->ambientColor.setValue(1.0f, 1.0f, 1.0f);
      material->diffuseColor.setValue(76.0f / 255.0f, 90.0f / 255.0f, 130.0f / 255.0f);
      break;
    case LINES:
    case POINTS:
      // LINES and POINTS are drawn in plain black base colour.
      drawStyle->style = style == LINES ? SoDrawStyle::LINES : SoDrawStyle::POINTS;
      drawStyle->lineWidth = 1.5f;
      drawStyle->pointSize = 2.5f;
      material->diffuseColor.setValue(0.0f, 0.0f, 0.0f);
      lightModel->model = SoLightModel::BASE_COLOR;
      break;
    default:
      break;
  }
  return root;
}

Scenelet* Scenelet::createSoShape()
{
  // Calling this again once the shape exists does nothing.
  if (_shapeSubgraph)
    return this;
  _shapeSubgraph = createShapeSubgraph();
  if (!_shapeSubgraph)
    // Nothing to wrap (a subclass without data yet, which is no fault, so no message).
    // Stopping here also keeps updateSoAppearance, which builds the shape while none
    // exists, from calling back into this function.
    return this;
  // Every style for which hasStyle is true gets its own subgraph, and all of them share the one
  // _shapeSubgraph.
  for (unsigned i = 0; i < 3; ++i)
    if (hasStyle(_int2style[i]))
      _styleSubgraphs[i] = createStyleSubgraph(_int2style[i], _shapeSubgraph);

  // Only the first present style in _int2style order stays visible. Example: with LINES and POINTS
  // but no FILLED, LINES shows and POINTS is hidden.
  bool first = true;
  for (unsigned i = 0; i < 3; ++i) {
    if (!hasStyle(_int2style[i]) || !_styleSubgraphs[i])
      continue;
    _styleRoot->addChild(_styleSubgraphs[i]);
    if (!first)
      hideStyle(_int2style[i]);
    first = false;
  }
  updateSoAppearance(DEFAULT_APPEARANCE);
  return this;
}

SoSeparator* Scenelet::styleSubgraph(drawStyleT style) const
{
  // The cast makes negative values fail the bound as well.
  return unsigned(style) < 3 ? _styleSubgraphs[style] : nullptr;
}

/*!
  Searches the style's subgraph for the first node of `type`; returns the found path,
  referenced by the caller's copy, or null. Does not build the shape.
*/
SoPath* Scenelet::searchStyle(drawStyleT style, const SoType& type)
{
  SoSeparator* subgraph = styleSubgraph(style);
  if (!subgraph)
    return nullptr;
  SoSearchAction search;
  // TRUE makes derived types match too.
  search.setType(type, TRUE);
  search.setInterest(SoSearchAction::FIRST);
  search.apply(subgraph);
  SoPath* path = search.getPath();
  if (!path)
    return nullptr;
  path->ref();  // outlives the action
  return path;
}

SoNode* Scenelet::getSoMember(drawStyleT style, const SoType& type)
{
  // Builds the shape on demand; if that yields nothing, the search below finds no subgraph and
  // null is returned.
  if (!_shapeSubgraph)
    createSoShape();
  SoPath* path = searchStyle(style, type);
  if (!path)
    return nullptr;
  // Only the path is released; the returned node is still a child in the subgraph.
  SoNode* node = path->getTail();
  path->unref();
  return node;
}

/*!
  Puts `node` in place of the first node of `type` in the style's subgraph; false when
  there is none or `node` is null.
*/
bool Scenelet::replaceSoMember(drawStyleT style, const SoType& type, SoNode* node)
{
  if (!node)
    return false;
  if (!_shapeSubgraph)
    createSoShape();
  SoPath* path = searchStyle(style, type);
  if (!path)
    return false;
  bool replaced = false;
  // A path of length 1 would mean the subgraph root itself matched, which has no parent to replace
  // it in.
  if (path->getLength() > 1) {
    auto* parent = static_cast<SoGroup*>(path->getNodeFromTail(1));
    parent->replaceChild(path->getIndexFromTail(0), node);
    replaced = true;
  }
  path->unref();
  return replaced;
}

SoDrawStyle* Scenelet::styleDrawStyle(drawStyleT style)
{
  // Unlike getSoMember, this does not build the shape, so it returns null before createSoShape has
  // run.
  SoPath* path = searchStyle(style, SoDrawStyle::getClassTypeId());
  if (!path)
    return nullptr;
  auto* drawStyle = static_cast<SoDrawStyle*>(path->getTail());
  path->unref();
  return drawStyle;
}

// --- Showing and hiding ------------------------------------------------------------------

void Scenelet::showStyle(drawStyleT style)
{
  if (!hasStyle(style))
    return;
  // With no subgraph yet, one is built and added. It then shows with the draw style
  // createStyleSubgraph gave it.
  if (!styleSubgraph(style)) {
    if (!_shapeSubgraph)
      createSoShape();
    if (unsigned(style) >= 3 || !_shapeSubgraph)
      return;  // no slot for it, or no shape to show
    if (!_styleSubgraphs[style]) {
      _styleSubgraphs[style] = createStyleSubgraph(style, _shapeSubgraph);
      _styleRoot->addChild(_styleSubgraphs[style]);
    }
    return;
  }
  // For an existing subgraph, the draw style is set back to the one that matches the style.
  if (SoDrawStyle* drawStyle = styleDrawStyle(style))
    drawStyle->style = visibleDrawStyle(style);
}

void Scenelet::hideStyle(drawStyleT style)
{
  if (!hasStyle(style))
    return;
  if (SoDrawStyle* drawStyle = styleDrawStyle(style))
    drawStyle->style = SoDrawStyle::INVISIBLE;
}

bool Scenelet::styleIsVisible(drawStyleT style)
{
  if (!hasStyle(style))
    return false;
  SoDrawStyle* drawStyle = styleDrawStyle(style);
  return drawStyle && drawStyle->style.getValue() != SoDrawStyle::INVISIBLE;
}

void Scenelet::hide()
{
  // Every child is collected before the root is cleared. Non-separator children are dropped after
  // the warning; the separators survive through the reference from createStyleSubgraph.
  for (int i = 0; i < _styleRoot->getNumChildren(); ++i) {
    SoNode* child = _styleRoot->getChild(i);
    if (child->isOfType(SoSeparator::getClassTypeId()))
      _hiddenStyles.push_back(static_cast<SoSeparator*>(child));
    else
      std::cerr << "Scenelet: WARNING -- Invalid node type roots a style subgraph." << std::endl;
  }
  _styleRoot->removeAllChildren();
}

void Scenelet::show()
{
  // Popping from the back re-adds the subgraphs in the reverse of their hidden order.
  while (!_hiddenStyles.empty()) {
    _styleRoot->addChild(_hiddenStyles.back());
    _hiddenStyles.pop_back();
  }
}

// --- Per-style attributes ----------------------------------------------------------------

SoLightModel* Scenelet::getLightModel(drawStyleT style)
{
  return static_cast<SoLightModel*>(getSoMember(style, SoLightModel::getClassTypeId()));
}

SoMaterial* Scenelet::getMaterial(drawStyleT style)
{
  return static_cast<SoMaterial*>(getSoMember(style, SoMaterial::getClassTypeId()));
}

std::string Scenelet::nonFinitePovRayValue(drawStyleT style, double radius)
{
  // The returned text names the first non-finite value found, checking the radius before each
  // diffuse colour in turn; an empty string means every value is finite.
  const char* const names[] = {"faces", "lines", "points"};
  const std::string name = style <= POINTS ? names[style] : "style";
  std::ostringstream text;
  // The classic locale keeps the decimal point a '.' whatever the global locale is.
  text.imbue(std::locale::classic());
  if (!std::isfinite(radius)) {
    text << "the radius of the " << name << " is " << radius;
    return text.str();
  }
  SoMaterial* material = getMaterial(style);
  for (int i = 0; material && i < material->diffuseColor.getNum(); ++i) {
    const SbColor& c = material->diffuseColor[i];
    if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2])) {
      text << "diffuse colour " << i << " of the " << name << " is (" << c[0] << ", " << c[1] << ", " << c[2] << ")";
      return text.str();
    }
  }
  return "";
}

SoMaterialBinding* Scenelet::getMaterialBinding(drawStyleT style)
{
  return static_cast<SoMaterialBinding*>(
      getSoMember(style, SoMaterialBinding::getClassTypeId()));
}

void Scenelet::setLightModel(drawStyleT style, SoLightModel* node)
{
  replaceSoMember(style, SoLightModel::getClassTypeId(), node);
}

void Scenelet::setMaterial(drawStyleT style, SoMaterial* node)
{
  replaceSoMember(style, SoMaterial::getClassTypeId(), node);
}

void Scenelet::setMaterialBinding(drawStyleT style, SoMaterialBinding* node)
{
  replaceSoMember(style, SoMaterialBinding::getClassTypeId(), node);
}

/*!
  The style's material, or null after the warning "Scenelet::<operation> WARNING --
  Couldn't get material for requested style.".
*/
SoMaterial* Scenelet::materialOrWarn(drawStyleT style, const char* operation)
{
  SoMaterial* material = getMaterial(style);
  if (!material)
    std::cerr << "Scenelet::" << operation
              << " WARNING -- Couldn't get material for requested style." << std::endl;
  return material;
}

/*!
  The style's draw style, or null after the warning "Scenelet::<operation> WARNING --
  Couldn't get DrawStyle.".
*/
SoDrawStyle* Scenelet::drawStyleOrWarn(drawStyleT style, const char* operation)
{
  auto* drawStyle = static_cast<SoDrawStyle*>(getSoMember(style, SoDrawStyle::getClassTypeId()));
  if (!drawStyle)
    std::cerr << "Scenelet::" << operation << " WARNING -- Couldn't get DrawStyle." << std::endl;
  return drawStyle;
}

void Scenelet::setDiffuseColor(drawStyleT style, unsigned r, unsigned g, unsigned b)
{
  SoMaterial* material = materialOrWarn(style, "setDiffuseColor");
  if (!material)
    return;
  // A single colour is set, and OVERALL binding makes it apply to the whole shape.
  material->diffuseColor.setValue(r / 255.0f, g / 255.0f, b / 255.0f);
  if (SoMaterialBinding* binding = getMaterialBinding(style))
    binding->value = SoMaterialBinding::OVERALL;
}

namespace {

// Colour component times 255, truncated toward zero. The colour is stored unclamped, so
// the result is kept inside unsigned: negative components give 0, huge ones the maximum.
unsigned toByteValue(float component)
{
  // Example: 0.5 gives 127.5, truncated to 127; -0.2 gives 0, and NaN also gives 0 because it
  // fails the > test. 4294967296 is 2^32, one above the largest unsigned.
  const float scaled = component * 255.0f;
  if (!(scaled > 0.0f))
    return 0u;
  if (scaled >= 4294967296.0f)
    return std::numeric_limits<unsigned>::max();
  return static_cast<unsigned>(scaled);
}

}  // namespace

bool Scenelet::getDiffuseColor(drawStyleT style, unsigned& r, unsigned& g, unsigned& b)
{
  SoMaterial* material = materialOrWarn(style, "getDiffuseColor");
  if (!material || material->diffuseColor.getNum() == 0)
    return false;
  // Only the first diffuse colour is reported.
  const SbColor& colour = material->diffuseColor[0];
  r = toByteValue(colour[0]);
  g = toByteValue(colour[1]);
  b = toByteValue(colour[2]);
  return true;
}

void Scenelet::setPointSize(drawStyleT style, float size)
{
  if (SoDrawStyle* drawStyle = drawStyleOrWarn(style, "setPointSize"))
    drawStyle->pointSize = size;
}

float Scenelet::getPointSize(drawStyleT style)
{
  SoDrawStyle* drawStyle = drawStyleOrWarn(style, "getPointSize");
  // -1 means the draw style could not be found.
  return drawStyle ? drawStyle->pointSize.getValue() : -1.0f;
}

void Scenelet::setLineWidth(drawStyleT style, float width)
{
  if (SoDrawStyle* drawStyle = drawStyleOrWarn(style, "setLineWidth"))
    drawStyle->lineWidth = width;
}

float Scenelet::getLineWidth(drawStyleT style)
{
  SoDrawStyle* drawStyle = drawStyleOrWarn(style, "getLineWidth");
  return drawStyle ? drawStyle->lineWidth.getValue() : -1.0f;
}

void Scenelet::setLinePattern(drawStyleT style, unsigned pattern)
{
  if (SoDrawStyle* drawStyle = drawStyleOrWarn(style, "setLinePattern"))
    drawStyle->linePattern = static_cast<unsigned short>(pattern & 0xFFFFu);
}

unsigned Scenelet::getLinePattern(drawStyleT style)
{
  SoDrawStyle* drawStyle = drawStyleOrWarn(style, "getLinePattern");
  // 0xFFFFFFFF means not found; a real pattern is at most 16 bits, so it cannot collide.
  return drawStyle ? drawStyle->linePattern.getValue() : 0xFFFFFFFFu;
}

// The warnings keep the "Transparancy" spelling that log readers match on.
void Scenelet::setTransparency(drawStyleT style, float transparency)
{
  if (SoMaterial* material = materialOrWarn(style, "setTransparancy"))
    material->transparency.setValue(transparency);
}

float Scenelet::getTransparency(drawStyleT style)
{
  SoMaterial* material = materialOrWarn(style, "getTransparancy");
  // Returns the first transparency value, or -1 when there is no material or no value.
  return material && material->transparency.getNum() > 0 ? material->transparency[0] : -1.0f;
}
