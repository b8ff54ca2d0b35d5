#ifndef GE_GEPOLYLINE_H
#define GE_GEPOLYLINE_H

#include "ge/GePC.h"

/// GePolyline is a point cloud read as a polyline: point i joins point i + 1, and the
/// last point joins the first when `closed` is set.
template <class C>
class GePolyline : public GePC<C>
{
public:
  /// No points, open.
  GePolyline() : closed(false) {}
  GePolyline(GePC<C> points, bool closed_) : GePC<C>(points), closed(closed_) {}

  /// The last point joins the first.
  bool closed;
};

typedef GePolyline<Ge3D> GePolyline3D;

#endif
