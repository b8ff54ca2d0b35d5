#ifndef GE_GESPLINESURFACET_H
#define GE_GESPLINESURFACET_H

#include "ge/Ge2D.h"
#include "ge/Ge3D.h"
#include "ge/GeLine3D.h"
#include "ge/GePC.h"

#include <vector>

struct SISLSurf;

/// GeSplineSurfaceT is a spline surface held as a SISL surface over the
/// parameter square [0, 1] x [0, 1]: evaluation, foot points of points on or
/// near it, and intersections with lines (pick rays).
///
/// Render objects that show a surface derive from it as well, so callers find
/// it with a dynamic_cast. It owns its SISL surface and is not copied.
/// Failures are logged through GeError/GeWarning; results then hold zeros or
/// nothing, never garbage.
template <class C>
class GeSplineSurfaceT
{
public:
  /// No surface yet: null SISL surface, one sample per direction, open.
  GeSplineSurfaceT();
  /// Takes over \p surface (freed with the object).
  /// @param[in] numU, numV  sampling counts; foot points search a grid 20 times as fine
  /// @param[in] closedDir   1 closed in u, 2 closed in v, 3 both, else open
  GeSplineSurfaceT(SISLSurf* surface, int numU, int numV, int closedDir);
  GeSplineSurfaceT(const GeSplineSurfaceT&) = delete;
  GeSplineSurfaceT& operator=(const GeSplineSurfaceT&) = delete;
  virtual ~GeSplineSurfaceT();

  /// The surface point at \p uv.
  C eval(const Ge2D& uv) const;
  /// The surface points at each parameter, in order.
  GePC<C> eval(const GePC<Ge2D>& uvs) const;

  /// Parameters (u, v) of the surface points closest to the listed \p points
  /// (to all of them when \p indices is empty), in the order listed. Entries that
  /// cannot be found stay (0, 0).
  GePC<Ge2D> computeFootpoints(const GePC<C>& points, const std::vector<unsigned>& indices) const;
  /// \overload
  GePC<Ge2D> computeFootpoints(const GePC<C>& points) const;

  /// Parameters (u, v) where \p line, extended both ways, meets the surface.
  /// Intersection curves (a line lying in the surface) are left out.
  std::vector<Ge2D> intersect(const GeLine3D& line) const;

  int numU;
  int numV;
  int closedDir;
  SISLSurf* sislSurface;

private:
  bool closedInU() const { return closedDir == 1 || closedDir == 3; }
  bool closedInV() const { return closedDir == 2 || closedDir == 3; }
  bool closestParameter(const C& point, const Ge2D& start, Ge2D& found) const;
  Ge2D seamRestart(const Ge2D& uv, bool& restart) const;
};

extern template class GeSplineSurfaceT<Ge3D>;

#endif
