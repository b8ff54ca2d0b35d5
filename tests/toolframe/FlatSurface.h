#ifndef TESTS_TOOLFRAME_FLATSURFACE_H
#define TESTS_TOOLFRAME_FLATSURFACE_H

// The unit square of z = 0 as a bilinear SISL patch, (u, v) -> (u, v, 0), both as a
// plain surface and as a scene object that is one.

#include "Scenelet.h"

#include "ge/GeSplineSurfaceT.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include <sisl.h>

#include <vector>

inline SISLSurf* makeFlatSquare()
{
  double knots[] = {0, 0, 1, 1};
  std::vector<double> ctrl = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  return newSurf(2, 2, 2, 2, knots, knots, ctrl.data(), 1, 3, 1);
}

class SurfaceObject : public Scenelet, public GeSplineSurfaceT<Ge3D>
{
public:
  SurfaceObject() : GeSplineSurfaceT<Ge3D>(makeFlatSquare(), 10, 10, 0) {}
};

class PlainObject : public Scenelet
{
};

inline void initCoin()
{
  SoDB::init();
  SoNodeKit::init();
  Scenelet::initClass();
}

#endif
