/*
 * Shows a set of spheres and exports them to POV-Ray. Spheres are kept in one flat vector of
 * doubles, four per sphere in the order x, y, z, r. `addSphere` appends to it, `numSpheres` counts
 * it and `getSphere` reads from it. `createShapeSubgraph` builds the scene once, with one
 * separator per sphere. `exportGeometry2PovRay` rejects non-finite values and then writes all
 * spheres as one union coloured from the `FILLED` material.
 */
#include "Orbgroup.h"

#include "ge/GeFiniteValue.h"
#include "mtk/ExportFile.h"

#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTransparencyType.h>

#include <cmath>

Orbgroup::Orbgroup() : _shapeRoot(nullptr) {}

Orbgroup::Orbgroup(Orbgroup& other) : Scenelet(other), spheres(other.spheres), _shapeRoot(nullptr) {}

Orbgroup& Orbgroup::operator=(const Orbgroup& other) {
  if (this == &other)
    return *this;
  Scenelet::operator=(other);
  // The base released the style subgraphs and with them the shape.
  _shapeRoot = nullptr;
  spheres = other.spheres;
  return *this;
}

Orbgroup::~Orbgroup() {
  spheres.clear();
}

void Orbgroup::addSphere(double x, double y, double z, double r) {
  // Appending four values per sphere keeps the vector's length a multiple of four, which
  // `numSpheres` and `getSphere` rely on.
  spheres.insert(spheres.end(), {x, y, z, r});
}

unsigned Orbgroup::numSpheres() const {
  // The division is integer division. For example, 8 values give 2 spheres.
  return static_cast<unsigned>(spheres.size() / 4);
}

void Orbgroup::getSphere(unsigned i, double& x, double& y, double& z, double& r) const {
  const unsigned count = numSpheres();
  if (count == 0)
    return;  // there is no last sphere to fall back on
  // An index past the end is clamped to the last sphere. For example, with 3 spheres i = 7 reads
  // index 2, so `first` is 8. Widening to size_t before the multiply keeps 4 * i from wrapping as
  // unsigned.
  const std::size_t first = 4 * std::size_t(i < count ? i : count - 1);
  x = spheres[first];
  y = spheres[first + 1];
  z = spheres[first + 2];
  r = spheres[first + 3];
}

bool Orbgroup::hasStyle(drawStyleT style) {
  return style == FILLED;
}

SoSeparator* Orbgroup::createShapeSubgraph() {
  if (_shapeRoot) {
    warnShapeAlreadyBuilt();
    updateSoShape();
    return _shapeRoot;
  }
  _shapeRoot = new SoSeparator;
  // Each sphere has its own separator, so its translation does not add onto the spheres that
  // follow.
  for (unsigned i = 0; i < numSpheres(); ++i) {
    double x, y, z, r;
    getSphere(i, x, y, z, r);
    auto* placement = new SoTransform;
    placement->translation.setValue(float(x), float(y), float(z));
    auto* transparency = new SoTransparencyType;
    // Sorted blending draws transparent objects and their triangles in depth order, so overlapping
    // translucent spheres blend correctly.
    transparency->value = SoTransparencyType::SORTED_OBJECT_SORTED_TRIANGLE_BLEND;
    auto* complexity = new SoComplexity;
    // In screen-space complexity, tessellation follows the sphere's projected size. Small, distant
    // spheres therefore get fewer triangles.
    complexity->type = SoComplexity::SCREEN_SPACE;
    complexity->value = 0.5f;
    auto* sphere = new SoSphere;
    sphere->radius = float(r);

    auto* separator = new SoSeparator;
    separator->addChild(placement);
    separator->addChild(transparency);
    separator->addChild(complexity);
    separator->addChild(sphere);
    _shapeRoot->addChild(separator);
  }
  return _shapeRoot;
}

void Orbgroup::exportGeometry2PovRay(std::string prefix, std::vector<std::string>& files) {
  // While `FILLED` is hidden, no file is written and `files` is unchanged.
  if (!styleIsVisible(FILLED))
    return;
  std::string refusal;
  // The loop stops at the first sphere with a non-finite centre or radius, and `refusal` describes
  // that sphere.
  for (unsigned i = 0; i < numSpheres() && refusal.empty(); ++i) {
    double x, y, z, r;
    getSphere(i, x, y, z, r);
    if (!GeIsFinite(Ge3D(x, y, z)))
      refusal = GeDescribeValue("the centre of sphere", i, Ge3D(x, y, z));
    else if (!std::isfinite(r))
      refusal = "the radius of sphere " + std::to_string(i) + " is " + (std::isnan(r) ? "nan" : r > 0 ? "inf" : "-inf");
  }
  // Only when every sphere is finite does the reason come from `nonFinitePovRayValue` for
  // `FILLED`.
  if (refusal.empty())
    refusal = nonFinitePovRayValue(FILLED, 0);
  // The lambda produces the file body and is passed to `writeExportFile` together with `refusal`.
  const auto write = [this](std::ostream& out) {
    out << "union {" << std::endl;
    for (unsigned i = 0; i < numSpheres(); ++i) {
      double x, y, z, r;
      getSphere(i, x, y, z, r);
      out << "sphere{" << "<" << x << "," << y << "," << z << ">," << r << "}" << std::endl;
    }
    // Black is used when there is no `FILLED` material or it has no diffuse colour. Otherwise the
    // first diffuse colour is used.
    SbColor color(0.0f, 0.0f, 0.0f);
    SoMaterial* material = getMaterial(FILLED);
    if (material && material->diffuseColor.getNum() > 0)
      color = material->diffuseColor[0];
    out << "texture { pigment { color rgb <" << color[0] << "," << color[1] << "," << color[2] << ">"
        << " }" << std::endl;
    out << "finish { ambient " << 0.1 << " diffuse " << 1 << " } }" << std::endl;
    out << "}" << std::endl;
  };
  Orvanta::mtk::writeExportFile(prefix + "spheres.inc", refusal, write, files, "Orbgroup::exportGeometry2PovRay");
}
