#ifndef ZOV_ORBGROUP_H
#define ZOV_ORBGROUP_H

#include "Scenelet.h"

#include <string>
#include <vector>

/// Orbgroup is a render object that shows a set of spheres, each given by a
/// centre and a radius, in the `FILLED` style only, and exports them to POV-Ray.
///
/// Add the spheres before the object is shown: the shape is built once, so
/// spheres added later reach the POV-Ray export but not the scene.
///
/// \code
///   auto* orbs = new Orbgroup;
///   orbs->addSphere(1, 2, 3, 0.5);
///   app->appendObject(orbs);                          // builds the shape
/// \endcode
class Orbgroup : public Scenelet {
public:
  using inherited = Scenelet;

  Orbgroup();
  /// Copies placement, shape hints, radii and spheres; no shape.
  Orbgroup(Orbgroup& other);
  /// Takes the other's sphere values; the next `createSoShape` builds the shape anew.
  Orbgroup& operator=(const Orbgroup& other);
  ~Orbgroup() override;

  /// Appends a sphere; an existing shape is left as it is.
  void addSphere(double x, double y, double z, double r);
  unsigned numSpheres() const;
  /// Centre and radius of sphere i; an index beyond the last reads the last sphere.
  /// On an empty set the outputs are left untouched.
  void getSphere(unsigned i, double& x, double& y, double& z, double& r) const;

  bool hasStyle(drawStyleT style) override;
  /// Writes prefix + "spheres.inc" while `FILLED` is visible.
  void exportGeometry2PovRay(std::string prefix, std::vector<std::string>& files) override;

protected:
  SoSeparator* createShapeSubgraph() override;

private:
  std::vector<double> spheres;
  SoSeparator* _shapeRoot;
};

#endif
