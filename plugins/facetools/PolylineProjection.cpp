#include "PolylineProjection.h"

#include "ltk/PPropertyT.h"
#include "mtk/tools/faceHasVertex.h"
#include "ref/ReferenceTriangleMesh.h"

#include <Wm5IntrPlane3Triangle3.h>

#include <iostream>
#include <vector>

namespace facetools {

const char* const workingPropertyName = "<unknown>";

namespace {

typedef GeMeshTemplate Mesh;
typedef Mesh::VertexHandle VertexHandle;
typedef Mesh::HalfedgeHandle HalfedgeHandle;
typedef Mesh::EdgeHandle EdgeHandle;
typedef Mesh::FaceHandle FaceHandle;
using Orvanta::ltk::PPropertyT;

// Both directions within this cosine count as the same direction at a mesh vertex.
const double sameDirection = 0.999;
// A crossing point found by the plane cut lies on an edge up to rounding.
const double onEdgeTolerance = 1e-6;

Wm5::Vector3d wm(const Ge3D& p)
{
  return Wm5::Vector3d(p.x, p.y, p.z);
}

Ge3D ge(const Wm5::Vector3d& p)
{
  return Ge3D(p.X(), p.Y(), p.Z());
}

Ge3D unitFaceNormal(const Mesh& mesh, FaceHandle f)
{
  return mesh.normal(f).normalized();
}

// The trace of one polyline: the working polyline it builds and what each of its
// points lies on. The properties belong to the container once attached.
class Trace
{
public:
  Trace(Mesh& mesh, PolylineSet& lines, double tol)
    : mesh_(mesh), lines_(lines), tol_(tol), working_(static_cast<unsigned>(lines.polylines.size())),
      firstAdded_(static_cast<unsigned>(lines.vertices.size())), onMesh_(nullptr), onEdge_(nullptr),
      onVertex_(nullptr)
  {
  }

  bool run(unsigned a)
  {
    Orvanta::ref::ReferenceTriangleMesh<Mesh> reference(&mesh_);
    onMesh_ = new PPropertyT<MeshPoint>(workingPropertyName);
    lines_.addProperty(onMesh_);
    const std::vector<unsigned> line = lines_.polylineCopy(a);
    for (unsigned v : line) {
      Ge3D closest = lines_.vertex(v);
      FaceHandle face;
      reference.closestPointFace(lines_.vertex(v), closest, face);
      lines_.vertex(v) = closest;
      MeshPoint onFace(&mesh_);
      onFace.setInFace(face, closest);
      onMesh_->data[v] = onFace;
    }
    // New values are invalid handles: nothing lies on an edge or vertex yet.
    onEdge_ = new PPropertyT<EdgeHandle>(workingPropertyName);
    onVertex_ = new PPropertyT<VertexHandle>(workingPropertyName);
    lines_.addProperty(onEdge_);
    lines_.addProperty(onVertex_);

    for (std::size_t i = 0; i + 1 < line.size(); ++i)
      if (!traceSegment(line[i], line[i + 1])) {
        discardWork();
        return false;
      }
    lines_.appendIndex(working_, line.back());

    lines_.addPolyline(cleanedWorkingPolyline());
    lines_.removePolyline(working_);
    lines_.removePolyline(a);
    removeProperties();
    return true;
  }

private:
  bool traceSegment(unsigned from, unsigned to)
  {
    lines_.appendIndex(working_, from);
    MeshPoint f = onMesh_->data[from];
    const MeshPoint next = onMesh_->data[to];
    const FaceHandle last = next.face;
    const Ge3D q = next.position();
    // A trace on a badly curved mesh may wander; it never needs more steps than this.
    stepsLeft_ = 2 * (mesh_.n_faces() + mesh_.n_vertices()) + 4;

    f.snapToVertex(tol_);
    const VertexHandle m = f.vertex();
    if (m.is_valid()) {
      if (!passVertex(m, last, q, &from, f))
        return false;
    } else {
      f.snapToEdge(tol_);
      const HalfedgeHandle e = f.edge();
      if (e.is_valid())
        startOnEdge(from, e, q, f);
    }

    while (f.face != last) {
      if (!takeStep())
        return false;
      const Ge3D cur = f.position();
      const Ge3D toQ = q - cur;
      const Ge3D cutNormal = cross(unitFaceNormal(mesh_, f.face), toQ).normalized();
      Ge3D exit;
      if (!exitPoint(f.face, cutNormal, dot(cutNormal, cur), toQ.normalized(), exit))
        return false;
      f.setInFace(f.face, exit);
      f.snapToVertex(tol_);
      const VertexHandle on = f.vertex();
      if (on.is_valid()) {
        if (!passVertex(on, last, q, nullptr, f))
          return false;
        continue;
      }
      f.snapToEdge(onEdgeTolerance);
      const HalfedgeHandle e = f.edge();
      if (!e.is_valid()) {
        std::cerr << "Unknown case: Point is neither on vertex nor on edge!" << std::endl;
        return false;
      }
      const FaceHandle beyond = mesh_.opposite_face_handle(e);
      if (!beyond.is_valid()) {
        std::cerr << "Polyline trace leaves the mesh across a boundary edge!" << std::endl;
        return false;
      }
      f.setInFace(beyond, exit);
      lines_.append(working_, exit);
      onEdge_->data.back() = mesh_.edge_handle(e);
    }
    return true;
  }

  // The segment's first point lies on edge e: it is recorded there, and the trace
  // starts in the face beyond e when the segment heads that way.
  void startOnEdge(unsigned from, HalfedgeHandle e, const Ge3D& q, MeshPoint& f)
  {
    const Ge3D pos = f.position();
    lines_.vertex(from) = pos;
    onEdge_->data[from] = mesh_.edge_handle(e);
    const Ge3D along = (mesh_.point(mesh_.to_vertex_handle(e)) - mesh_.point(mesh_.from_vertex_handle(e))).normalized();
    const Ge3D inward = cross(unitFaceNormal(mesh_, f.face), along).normalized();
    const FaceHandle beyond = mesh_.opposite_face_handle(e);
    if (dot((q - pos).normalized(), inward) < 0 && beyond.is_valid())
      f.setInFace(beyond, pos);
  }

  // Where the plane (normal, constant) leaves the triangle face in direction `ahead`.
  bool exitPoint(FaceHandle face, const Ge3D& normal, double constant, const Ge3D& ahead, Ge3D& exit) const
  {
    Mesh::ConstFaceVertexIter corner = mesh_.cfv_iter(face);
    const Ge3D a = mesh_.point(*corner++);
    const Ge3D b = mesh_.point(*corner++);
    const Ge3D c = mesh_.point(*corner);
    const Wm5::Plane3d plane(wm(normal), constant);
    const Wm5::Triangle3d triangle(wm(a), wm(b), wm(c));
    Wm5::IntrPlane3Triangle3d cut(plane, triangle, 0);
    cut.Find();
    if (cut.GetQuantity() != 2) {
      std::cerr << "Unknown case: There has to be 2 intersection points, not " << cut.GetQuantity() << std::endl;
      return false;
    }
    const Ge3D x0 = ge(cut.GetPoint(0));
    const Ge3D x1 = ge(cut.GetPoint(1));
    exit = dot(ahead, x1 - x0) > 0 ? x1 : x0;
    return true;
  }

  // Follows the trace through mesh vertex m until it enters a face, which f is then
  // put in at m. The first visit from a segment's start moves that start point onto m
  // instead of adding a point.
  bool passVertex(VertexHandle m, FaceHandle last, const Ge3D& q, const unsigned* start, MeshPoint& f)
  {
    FaceHandle face;
    for (;;) {
      if (!takeStep())
        return false;
      const Ge3D p = mesh_.point(m);
      if (start) {
        lines_.vertex(*start) = p;
        onVertex_->data[*start] = m;
        start = nullptr;
      } else {
        lines_.append(working_, p);
        onVertex_->data.back() = m;
      }
      if (Orvanta::mtk::faceHasVertex(mesh_, last.idx(), m.idx())) {
        face = last;
        break;
      }
      if (!passMeshVertex(mesh_, m, q - p, face)) {
        std::cerr << "Special case could not be handled!" << std::endl;
        return false;
      }
      if (face.is_valid())
        break;
    }
    f.setInFace(face, mesh_.point(m));
    return true;
  }

  bool takeStep()
  {
    if (stepsLeft_ > 0) {
      --stepsLeft_;
      return true;
    }
    std::cerr << "Polyline trace does not reach the face of the next point!" << std::endl;
    return false;
  }

  // The working polyline without crossing points that are directly followed by an end
  // of the same edge. The polyline's own points stay, even one that lies on an edge.
  std::vector<unsigned> cleanedWorkingPolyline() const
  {
    std::vector<unsigned> t = lines_.polylineCopy(working_);
    bool removed = true;
    while (removed) {
      removed = false;
      for (std::size_t k = 0; k + 1 < t.size();)
        if (crossingBeforeItsEnd(t[k], t[k + 1])) {
          t.erase(t.begin() + k);
          removed = true;
        } else {
          ++k;
        }
    }
    return t;
  }

  bool crossingBeforeItsEnd(unsigned crossing, unsigned next) const
  {
    if (crossing < firstAdded_)
      return false;
    const EdgeHandle e = onEdge_->data[crossing];
    const VertexHandle v = onVertex_->data[next];
    if (!e.is_valid() || !v.is_valid())
      return false;
    return v == mesh_.to_vertex_handle(mesh_.halfedge_handle(e, 0)) ||
           v == mesh_.to_vertex_handle(mesh_.halfedge_handle(e, 1));
  }

  // After a failure: the moved points of the polyline stay, its working copy goes.
  void discardWork()
  {
    if (lines_.polylines.size() > working_)
      lines_.removePolyline(working_);
    removeProperties();
  }

  void removeProperties()
  {
    lines_.removeProperty(onMesh_);
    lines_.removeProperty(onEdge_);
    lines_.removeProperty(onVertex_);
  }

  Mesh& mesh_;
  PolylineSet& lines_;
  const double tol_;
  const unsigned working_;
  // Vertices from this index on are points the trace added.
  const unsigned firstAdded_;
  PPropertyT<MeshPoint>* onMesh_;
  PPropertyT<EdgeHandle>* onEdge_;
  PPropertyT<VertexHandle>* onVertex_;
  std::size_t stepsLeft_ = 0;
};

bool isTriangleMesh(const Mesh& mesh)
{
  for (FaceHandle f : mesh.faces())
    if (mesh.valence(f) != 3)
      return false;
  return true;
}

// The trace finds its way through the weights of points in the faces.
bool everyFaceWeighs(Mesh& mesh)
{
  const MeshPoint weigher(&mesh);
  for (FaceHandle f : mesh.faces())
    if (!weigher.weighsIn(f))
      return false;
  return true;
}

} // namespace

bool passMeshVertex(const GeMeshTemplate& mesh, VertexHandle& m, const Ge3D& d, FaceHandle& face)
{
  std::cout << "Special case occured: Polyline point on mesh vertex!" << std::endl;
  const Ge3D direction = d / d.norm();
  const Ge3D p = mesh.point(m);
  for (FaceHandle g : mesh.vf_range(m)) {
    HalfedgeHandle k;
    for (HalfedgeHandle h : mesh.fh_range(g))
      if (mesh.from_vertex_handle(h) == m)
        k = h;
    const VertexHandle end1 = mesh.to_vertex_handle(k);
    const VertexHandle end2 = mesh.to_vertex_handle(mesh.next_halfedge_handle(k));
    const Ge3D e1 = (mesh.point(end1) - p).normalized();
    const Ge3D e2 = (mesh.point(end2) - p).normalized();
    const Ge3D n = unitFaceNormal(mesh, g);
    const Ge3D w = cross(e1, n);
    const Ge3D r = (e1 * dot(e1, direction) + w * dot(w, direction)).normalized();
    if (dot(r, e1) > sameDirection || dot(r, e2) > sameDirection) {
      std::cout << "Special case occured: Successive points on mesh vertices!" << std::endl;
      m = dot(r, e1) > sameDirection ? end1 : end2;
      return true;
    }
    if (dot(cross(e1, r), n) > 0 && dot(cross(e2, r), n) < 0) {
      face = g;
      return true;
    }
  }
  return false;
}

bool projectPolyline(GeMeshTemplate& mesh, PolylineSet& lines, unsigned a, double tol)
{
  if (a >= lines.polylines.size()) {
    std::cerr << "Line index exceeds current number of polylines!" << std::endl;
    return false;
  }
  if (!isTriangleMesh(mesh)) {
    std::cout << "Target mesh is not triangular!" << std::endl;
    return false;
  }
  if (!everyFaceWeighs(mesh)) {
    std::cout << "Target mesh has a face whose corners lie on a line!" << std::endl;
    return false;
  }
  if (!mesh.has_face_normals() || !mesh.has_vertex_normals()) {
    std::cout << "Mesh normals are not defined!" << std::endl;
    return false;
  }
  // Without faces there is no closest point to go to.
  if (mesh.n_faces() == 0) {
    std::cout << "Target mesh has no faces!" << std::endl;
    return false;
  }
  // The container never holds an empty polyline; there would be nothing to project.
  if (lines.polyline(a).empty())
    return false;
  return Trace(mesh, lines, tol).run(a);
}

unsigned projectPolylines(GeMeshTemplate& mesh, PolylineSet& lines, double tol)
{
  if (!mesh.has_vertex_normals())
    mesh.request_vertex_normals();
  if (!mesh.has_face_normals())
    mesh.request_face_normals();
  mesh.update_face_normals();
  mesh.update_vertex_normals();
  // A projected polyline leaves its place for the end, so the next one to project
  // always sits right behind those that failed.
  const std::size_t count = lines.polylines.size();
  unsigned failed = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (!projectPolyline(mesh, lines, failed, tol))
      ++failed;
  return failed;
}

} // namespace facetools
