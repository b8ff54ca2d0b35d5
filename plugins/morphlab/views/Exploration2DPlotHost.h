#ifndef MORPHLAB_EXPLORATION2DPLOTHOST_H
#define MORPHLAB_EXPLORATION2DPLOTHOST_H

#include "ge/GeVector.h"

#include <vector>

/// What the 2-D exploration view needs of the plug-in object: the bases of the
/// plane's shape-space polynomial and a place to show the mesh of a plane point.
class Exploration2DPlotHost
{
public:
  virtual ~Exploration2DPlotHost() = default;
  /// b0 .. b5 of the 2-D exploration file (more are ignored); they live as long as the host.
  virtual const std::vector<GeVector>& exploration2DBases() const = 0;
  /// Builds the mesh of the plane point (x, y) and shows it.
  virtual void showExploration2DMesh(double x, double y) = 0;
};

#endif
