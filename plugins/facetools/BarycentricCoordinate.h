#ifndef FACETOOLS_BARYCENTRICCOORDINATE_H
#define FACETOOLS_BARYCENTRICCOORDINATE_H

#include <algorithm>
#include <cmath>

namespace Orvanta {
namespace mtk {

/// BarycentricCoordinate is a point on one triangle of a mesh, kept as three weights of
/// the triangle's corners. With h0 the face's first halfedge, h1 = next(h0) and
/// h2 = next(h1), the point is w0·P(to(h0)) + w1·P(to(h1)) + w2·P(to(h2)).
///
/// The mesh is not owned. A point put on a vertex or an edge by `setOnVertex`,
/// `setOnHalfedge` or the snaps carries exact weights (1 and 0), so `vertex` and `edge`
/// recognise it by exact comparison.
///
/// \code
///   BarycentricCoordinate<GeMeshTemplate> b(&mesh);
///   b.setInFace(face, p);     // weights of p in that face
///   b.snapToVertex(1e-3);     // onto a corner nearer than 1e-3
///   if (b.vertex().is_valid()) ...
/// \endcode
template <class Mesh>
class BarycentricCoordinate
{
public:
  typedef typename Mesh::Point Point;
  typedef typename Mesh::FaceHandle FaceHandle;
  typedef typename Mesh::HalfedgeHandle HalfedgeHandle;
  typedef typename Mesh::VertexHandle VertexHandle;

  /// No mesh, invalid face, zero weights.
  BarycentricCoordinate() : mesh(nullptr), face(), weights{0, 0, 0} {}
  /// On `mesh`, invalid face, zero weights.
  explicit BarycentricCoordinate(Mesh* mesh_) : mesh(mesh_), face(), weights{0, 0, 0} {}

  /// Puts the point at (1 - t)·P(from(h)) + t·P(to(h)) in the face of h. False (and
  /// nothing changed) when h has no face or the face is not a triangle that holds h
  /// among its first three halfedges.
  bool setOnHalfedge(HalfedgeHandle h, double t)
  {
    if (!h.is_valid())
      return false;
    const FaceHandle f = mesh->face_handle(h);
    if (!f.is_valid())
      return false;
    HalfedgeHandle corner[3];
    cornerHalfedges(f, corner);
    for (int i = 0; i < 3; ++i)
      if (corner[i] == h) {
        face = f;
        weights[i] = t;
        weights[(i + 1) % 3] = 0;
        weights[(i + 2) % 3] = 1 - t;
        return true;
      }
    return false;
  }

  /// Puts the point exactly on v, in a face around v. Nothing for a vertex without a face.
  void setOnVertex(VertexHandle v)
  {
    HalfedgeHandle h = mesh->halfedge_handle(v);
    if (!h.is_valid())
      return;
    if (!mesh->face_handle(h).is_valid())
      h = mesh->next_halfedge_handle(mesh->opposite_halfedge_handle(h));
    setOnHalfedge(h, 0);
  }

  /// Whether setInFace finds weights in f: not when the triangle's corners lie on a
  /// line or within a millionth of its longest edge of one, where the determinant of
  /// the normal equations (a·a)(b·b) - (a·b)² cancels down to rounding or to zero.
  bool weighsIn(FaceHandle f) const
  {
    Point corner[3];
    cornerPoints(f, corner);
    const double twiceArea = cross(corner[1] - corner[0], corner[2] - corner[0]).norm();
    double longest = 0;
    for (int i = 0; i < 3; ++i)
      longest = std::max(longest, dot(corner[(i + 1) % 3] - corner[i], corner[(i + 1) % 3] - corner[i]));
    return twiceArea > flatTriangle * longest;
  }

  /// The weights of p in the triangle f, from the normal equations of
  /// p - C = w0 (A - C) + w1 (B - C): they hold for a triangle of any orientation, and
  /// a point off the plane gets the weights of its foot point. A triangle in which
  /// weighsIn fails gives weights that are not finite or not sound.
  void setInFace(FaceHandle f, const Point& p)
  {
    face = f;
    Point corner[3];
    cornerPoints(corner);
    const Point a = corner[0] - corner[2];
    const Point b = corner[1] - corner[2];
    const Point r = p - corner[2];
    const double aa = dot(a, a), ab = dot(a, b), bb = dot(b, b);
    const double ar = dot(a, r), br = dot(b, r);
    const double det = aa * bb - ab * ab;
    weights[0] = (ar * bb - ab * br) / det;
    weights[1] = (aa * br - ab * ar) / det;
    weights[2] = 1 - weights[0] - weights[1];
  }

  Point position() const
  {
    Point corner[3];
    cornerPoints(corner);
    return corner[0] * weights[0] + corner[1] * weights[1] + corner[2] * weights[2];
  }

  /// The corner whose weight is exactly 1; invalid otherwise.
  VertexHandle vertex() const
  {
    HalfedgeHandle corner[3];
    cornerHalfedges(face, corner);
    for (int i = 0; i < 3; ++i)
      if (weights[i] == 1)
        return mesh->to_vertex_handle(corner[i]);
    return VertexHandle();
  }

  /// The halfedge of the face the point lies on (by exact zero weights); invalid when
  /// it lies inside.
  HalfedgeHandle edge() const
  {
    HalfedgeHandle corner[3];
    cornerHalfedges(face, corner);
    if (weights[0] != 0) {
      if (weights[1] == 0)
        return corner[0];
      if (weights[2] == 0)
        return corner[1];
      return HalfedgeHandle();
    }
    return corner[2];
  }

  /// Moves the point onto the nearest corner closer than tol (strictly); the first of
  /// equally near corners wins. Nothing unless tol > 0.
  void snapToVertex(double tol)
  {
    if (!(tol > 0))
      return;
    HalfedgeHandle corner[3];
    cornerHalfedges(face, corner);
    const Point p = position();
    VertexHandle nearest;
    double best = tol;
    for (const HalfedgeHandle& h : corner) {
      const VertexHandle v = mesh->to_vertex_handle(h);
      const double d = (mesh->point(v) - p).norm();
      if (d < best) {
        best = d;
        nearest = v;
      }
    }
    if (nearest.is_valid())
      setOnVertex(nearest);
  }

  /// Moves the point onto the nearest edge of its face closer than tol (strictly),
  /// measured to the foot point within the edge; the first of equally near edges wins.
  /// Nothing unless tol > 0.
  void snapToEdge(double tol)
  {
    if (!(tol > 0))
      return;
    HalfedgeHandle corner[3];
    cornerHalfedges(face, corner);
    const Point p = position();
    HalfedgeHandle nearest;
    Point nearestFoot;
    double best = tol;
    for (const HalfedgeHandle& e : corner) {
      const Point s = mesh->point(mesh->from_vertex_handle(e));
      const Point t = mesh->point(mesh->to_vertex_handle(e));
      const double length = (t - s).norm();
      const Point u = (t - s) / length;
      const double q = dot(u, p - s);
      if (!(q >= 0 && q <= length))
        continue;
      const Point foot = s + u * q;
      const double d = (p - foot).norm();
      if (d < best) {
        best = d;
        nearest = e;
        nearestFoot = foot;
      }
    }
    if (!nearest.is_valid())
      return;
    const Point s = mesh->point(mesh->from_vertex_handle(nearest));
    const Point t = mesh->point(mesh->to_vertex_handle(nearest));
    const int axis = longestAxis(s - t);
    const double f = (nearestFoot[axis] - t[axis]) / (s[axis] - t[axis]);
    setOnHalfedge(nearest, 1 - f);
  }

  Mesh* mesh;
  FaceHandle face;
  double weights[3];

private:
  /// Below this share of its longest edge squared, a triangle's doubled area leaves
  /// setInFace no sound weights.
  static constexpr double flatTriangle = 1e-6;

  void cornerHalfedges(FaceHandle f, HalfedgeHandle corner[3]) const
  {
    corner[0] = mesh->halfedge_handle(f);
    corner[1] = mesh->next_halfedge_handle(corner[0]);
    corner[2] = mesh->next_halfedge_handle(corner[1]);
  }

  void cornerPoints(Point corner[3]) const { cornerPoints(face, corner); }

  void cornerPoints(FaceHandle f, Point corner[3]) const
  {
    HalfedgeHandle h[3];
    cornerHalfedges(f, h);
    for (int i = 0; i < 3; ++i)
      corner[i] = mesh->point(mesh->to_vertex_handle(h[i]));
  }

  /// The coordinate of largest magnitude; x before y before z on ties.
  static int longestAxis(const Point& d)
  {
    int axis = 0;
    for (int i = 1; i < 3; ++i)
      if (std::fabs(d[i]) > std::fabs(d[axis]))
        axis = i;
    return axis;
  }
};

} // namespace mtk
} // namespace Orvanta

#endif
