/*
 * Runs geometric queries and exports over the mesh held in mesh_: centroids, edge and face
 * measures, rings of faces, straight continuation of mesh lines through quad vertices, and the
 * closest point on a triangle mesh. It also writes POV-Ray include files and returns new
 * transformed or partial meshes, which the caller then owns. closestPointOnTriangleMesh() replaces
 * mesh_ with the mesh it is given, so later calls work on that mesh. Each POV-Ray writer first
 * looks for a non-finite vertex among those it would write and builds the whole text before
 * saving. A refused export then saves nothing and reports why.
 */
#include "PQMeshTools.h"

#include "FileSaving.h"
#include "TriangleGeometry.h"
#include "VertexStar.h"
#include "ge/GeFiniteValue.h"
#include "ge/GePovRayReading.h"
#include "mtk/PackedColor.h"
#include "mtk/PropertyNames.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <set>
#include <string>

namespace {

using OpenMesh::EdgeHandle;
using OpenMesh::FaceHandle;
using OpenMesh::HalfedgeHandle;
using OpenMesh::VertexHandle;

// This is the translation by minus the barycentre in the files' coordinates, where z is negated.
void printTranslateLine(const Ge3D& barycenter)
{
  // z keeps its sign: the POV-Ray files negate z.
  std::cout << "translate < " << -barycenter.x << ", " << -barycenter.y << ", " << barycenter.z << " >"
            << std::endl;
}

} // namespace

Ge3D PQMeshTools::faceCentroid(int face) const
{
  // A face index out of range gives the default Ge3D.
  if (face < 0 || face >= static_cast<int>(mesh_->n_faces()))
    return Ge3D();
  const std::vector<int> corners = faceCorners(*mesh_, FaceHandle(face));
  Ge3D sum;
  for (int corner : corners)
    sum += mesh_->point(VertexHandle(corner));
  return corners.empty() ? sum : sum / static_cast<double>(corners.size());
}

double PQMeshTools::meanEdgeLength() const
{
  // An edgeless mesh gives 0 instead of dividing by zero.
  if (mesh_->n_edges() == 0)
    return 0.0;
  double sum = 0.0;
  for (EdgeHandle e : mesh_->edges())
    sum += mesh_->calc_edge_length(e);
  return sum / static_cast<double>(mesh_->n_edges());
}

double PQMeshTools::faceMeasureSum() const
{
  double sum = 0.0;
  // A triangle adds half the norm of the cross product of two of its edges; a quadrilateral adds
  // the norm of the cross product of its diagonals. Faces of other sizes add nothing.
  for (FaceHandle f : mesh_->faces()) {
    const std::vector<int> corners = faceCorners(*mesh_, f);
    std::vector<Ge3D> p;
    for (int corner : corners)
      p.push_back(mesh_->point(VertexHandle(corner)));
    if (p.size() == 3)
      sum += 0.5 * cross(p[1] - p[0], p[2] - p[0]).norm();
    else if (p.size() == 4)
      sum += cross(p[2] - p[0], p[3] - p[1]).norm();
  }
  return sum;
}

void PQMeshTools::facesWithinRings(int v, int rings, std::vector<int>& out) const
{
  out.clear();
  // Ring 1 is the faces around `v`; each further ring adds the faces that touch a corner of the
  // previous ring. Faces appear once, in ring order.
  if (v < 0 || v >= static_cast<int>(mesh_->n_vertices()) || rings < 1)
    return;
  std::set<int> found;
  for (int f : facesAroundVertex(*mesh_, VertexHandle(v)))
    if (found.insert(f).second)
      out.push_back(f);
  // Only the faces of the last ring can reach new ones; once a ring adds none,
  // every further ring is empty too.
  size_t ringBegin = 0;
  // Example: for an interior vertex of a regular quad grid, rings = 2 gives the 4 faces around it,
  // then the 12 around that 2x2 block, 16 faces in all.
  for (int ring = 1; ring < rings && ringBegin < out.size(); ++ring) {
    const size_t ringEnd = out.size();
    for (size_t i = ringBegin; i < ringEnd; ++i)
      for (int corner : faceCorners(*mesh_, FaceHandle(out[i])))
        for (int f : facesAroundVertex(*mesh_, VertexHandle(corner)))
          if (found.insert(f).second)
            out.push_back(f);
    ringBegin = ringEnd;
  }
}

void PQMeshTools::edgesOfFaces(const std::vector<int>& faces, std::vector<int>& out) const
{
  std::set<int> edges;
  for (int face : faces) {
    if (face < 0 || face >= static_cast<int>(mesh_->n_faces()))
      continue;
    for (HalfedgeHandle h : mesh_->fh_range(FaceHandle(face)))
      edges.insert(mesh_->edge_handle(h).idx());
  }
  // Edges come out sorted and without repeats, even when shared by several faces.
  out.assign(edges.begin(), edges.end());
}

int PQMeshTools::continueStraight(int halfedge) const
{
  if (halfedge < 0 || halfedge >= static_cast<int>(mesh_->n_halfedges()))
    return -1;
  const HalfedgeHandle h(halfedge);
  const VertexHandle end = mesh_->to_vertex_handle(h);
  HalfedgeHandle outgoing[4];
  const int count = outgoingHalfedges(*mesh_, end, outgoing, 4);
  // next(h) turns into h's face, its opposite crosses into the neighbouring face, and the next
  // halfedge there leaves the end vertex away from h's start. At a vertex with four neighbours,
  // that is the one across from where h came from.
  const auto straightOn = [&] {
    return mesh_->next_halfedge_handle(mesh_->opposite_halfedge_handle(mesh_->next_halfedge_handle(h))).idx();
  };
  if (count == 4)
    return straightOn();
  // At a boundary vertex with three edges, an inner halfedge is continued through the faces as
  // above. A halfedge that runs along the boundary is continued by the other boundary halfedge
  // leaving the vertex. Every other case gives -1.
  if (count == 3 && mesh_->is_boundary(end) && mesh_->is_boundary(mesh_->edge_handle(h))) {
    if (mesh_->face_handle(h).is_valid())
      return straightOn();
    const HalfedgeHandle back = mesh_->opposite_halfedge_handle(h);
    for (int i = 0; i < count; ++i)
      if (!mesh_->face_handle(outgoing[i]).is_valid() && outgoing[i] != back)
        return outgoing[i].idx();
  }
  return -1;
}

std::array<int, 16> PQMeshTools::lineQuadruples(int v) const
{
  std::array<int, 16> q;
  q.fill(-1);
  if (v < 0 || v >= static_cast<int>(mesh_->n_vertices()))
    return q;
  const VertexHandle vh(v);
  HalfedgeHandle h[4];
  const int count = outgoingHalfedges(*mesh_, vh, h, 4);
  const bool boundary = mesh_->is_boundary(vh);
  // Only a vertex with four edges, or a boundary vertex with three, lies on two mesh lines; any
  // other vertex gets all -1.
  if (count != 4 && !(count == 3 && boundary))
    return q;

  const auto beyond = [&](HalfedgeHandle through) {
    const int next = continueStraight(through.idx());
    return next < 0 ? -1 : mesh_->to_vertex_handle(HalfedgeHandle(next)).idx();
  };
  const int u0 = mesh_->to_vertex_handle(h[0]).idx();
  const int u1 = mesh_->to_vertex_handle(h[1]).idx();
  const int u2 = mesh_->to_vertex_handle(h[2]).idx();
  const int u3 = count == 4 ? mesh_->to_vertex_handle(h[3]).idx() : -1;
  const int beyond3 = count == 4 ? beyond(h[3]) : -1;
  // Four runs of four vertex indices along the two lines through `v`: outgoing halfedges 0 and 2
  // make one line and 1 and 3 the other, each line giving the run ending at `v`'s second neighbour
  // and the run starting at its first. An entry is -1 where a line does not continue; at a
  // boundary vertex with three edges the last two runs hold u3 = -1.
  q = {beyond(h[0]), u0, v, u2,
       u0, v, u2, beyond(h[2]),
       beyond(h[1]), u1, v, u3,
       u1, v, u3, beyond3};
  return q;
}

int PQMeshTools::closestPointOnTriangleMesh(const Ge3D& point, GeMeshTemplate* mesh, Ge3D& out)
{
  if (!mesh)
    return 0;
  for (FaceHandle f : mesh->faces()) {
    // Any face that is not a triangle refuses the whole mesh with 0, before mesh_ is changed.
    if (mesh->valence(f) != 3) {
      std::cout << "Not triangle Mesh" << std::endl;
      return 0;
    }
  }
  mesh_ = mesh;

  int nearest = -1;
  // Vertices further than 1e10 from the point are never chosen. An empty mesh leaves `nearest` at
  // -1, and the method then returns 1 with `out` untouched.
  double nearestDistance = 1e10;
  for (VertexHandle vh : mesh_->vertices()) {
    const double distance = (mesh_->point(vh) - point).norm();
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = vh.idx();
    }
  }
  std::vector<int> candidates;
  // Only the faces within two rings of the nearest vertex are tried.
  facesWithinRings(nearest, 2, candidates);
  double best = 1e10;
  for (int face : candidates) {
    const std::vector<int> c = faceCorners(*mesh_, FaceHandle(face));
    Ge3D onFace;
    const double distance = closestPointOnTriangle(point, mesh_->point(VertexHandle(c[0])),
                                                   mesh_->point(VertexHandle(c[1])),
                                                   mesh_->point(VertexHandle(c[2])), onFace);
    if (distance < best) {
      best = distance;
      out = onFace;
    }
  }
  return 1;
}

namespace {

// A vertex as the POV-Ray files write it, z negated.
Ge3D povRayCorner(const GeMeshTemplate& mesh, int vertex)
{
  const Ge3D p = mesh.point(VertexHandle(vertex));
  return Ge3D(p.x, p.y, -p.z);
}

using PovRayTriangle = std::array<Ge3D, 3>;

// The triangles a face is written as: corners (0, 1, 2), and (2, 3, 0) for a
// quadrilateral; none for a face of more than four corners.
std::vector<PovRayTriangle> povRayTriangles(const GeMeshTemplate& mesh, FaceHandle f)
{
  const std::vector<int> corners = faceCorners(mesh, f);
  std::vector<PovRayTriangle> triangles;
  // A face of more than four corners is not written.
  if (corners.size() > 4)
    return triangles;
  const auto corner = [&](int i) { return povRayCorner(mesh, corners[i]); };
  triangles.push_back({corner(0), corner(1), corner(2)});
  if (corners.size() == 4)
    triangles.push_back({corner(2), corner(3), corner(0)});
  return triangles;
}

// Whether POV-Ray keeps one of the triangles at least, reading the "%g" they are
// written with: it refuses a mesh without one.
bool holdsSoundTriangle(const std::vector<PovRayTriangle>& triangles)
{
  // Each corner goes through GePovRayRead with the same "%g" the file uses, so a triangle that
  // becomes degenerate once printed counts as unsound.
  return std::any_of(triangles.begin(), triangles.end(), [](const PovRayTriangle& t) {
    return GePovRayTriangleIsSound(GePovRayRead("%g", t[0]), GePovRayRead("%g", t[1]), GePovRayRead("%g", t[2]));
  });
}

std::string triangleLines(const std::vector<PovRayTriangle>& triangles)
{
  std::string text;
  for (const PovRayTriangle& t : triangles)
    text += formatted("triangle { <%g, %g, %g>, <%g, %g, %g>, <%g, %g, %g> }\n", t[0].x, t[0].y, t[0].z, t[1].x,
                      t[1].y, t[1].z, t[2].x, t[2].y, t[2].z);
  return text;
}

// The first vertex that POV-Ray could not read, as words, among those `written` takes;
// "" when there is none.
template <class Written>
std::string nonFiniteVertex(const GeMeshTemplate& mesh, Written written)
{
  // `written` limits the check to vertices that actually appear in the output, so a bad vertex
  // elsewhere does not refuse the file.
  for (VertexHandle v : mesh.vertices())
    if (!GeIsFinite(mesh.point(v)) && written(v))
      return GeDescribeValue("vertex", v.idx(), mesh.point(v));
  return "";
}

// Whether a vertex is a corner of a face the face includes write.
bool onWrittenFace(const GeMeshTemplate& mesh, VertexHandle v)
{
  // The same limit of four corners as povRayTriangles() uses.
  for (FaceHandle f : mesh.vf_range(v))
    if (mesh.valence(f) <= 4)
      return true;
  return false;
}

// Saves a finished include, or names why it is not written.
bool saveInclude(const std::string& fileName, const std::string& refusal, const std::string& text,
                 std::string* reason)
{
  if (refusal.empty())
    return saveFileContent(fileName, text, reason);
  if (reason)
    *reason = refusal;
  return false;
}

} // namespace

bool PQMeshTools::hasFaceColors() const
{
  OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> color;
  return mesh_->get_property_handle(color, Orvanta::mtk::PropertyName::Color);
}

bool PQMeshTools::writePovRayColorFaces(const std::string& fileName, std::string* reason) const
{
  OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> color;
  if (!mesh_->get_property_handle(color, Orvanta::mtk::PropertyName::Color)) {
    if (reason)
      *reason = "the mesh has no face colours";
    return false;
  }
  // Once `refusal` is set, every face is skipped and saveInclude() reports the refusal without
  // saving.
  const std::string refusal = nonFiniteVertex(*mesh_, [this](VertexHandle v) { return onWrittenFace(*mesh_, v); });
  std::string text;
  text += "#declare thres_ambient = 0.2;\n";
  text += "#declare thres_diffuse = 0.8;\n";
  text += "#declare thres_phong = 0.1;\n\n";
  for (FaceHandle f : mesh_->faces()) {
    const std::vector<PovRayTriangle> triangles = povRayTriangles(*mesh_, f);
    // Each face becomes its own mesh block, so a face without a sound triangle is left out,
    // because POV-Ray refuses an empty mesh.
    if (!refusal.empty() || !holdsSoundTriangle(triangles))
      continue;
    text += "mesh {\n";
    text += triangleLines(triangles);
    // The face's packed colour is split into 0..255 channels, written over 255.
    const unsigned int rgb = mesh_->property(color, f);
    text += formatted("texture { pigment { rgb <%d, %d, %d>/255 } finish { ambient thres_ambient diffuse "
                      "thres_diffuse phong thres_phong  }  }\n",
                      Orvanta::mtk::colorRed(rgb), Orvanta::mtk::colorGreen(rgb), Orvanta::mtk::colorBlue(rgb));
    text += "}\n";
  }
  return saveInclude(fileName, refusal, text, reason);
}

bool PQMeshTools::writePovRayFaces(const std::string& fileName, std::string* reason) const
{
  const std::string refusal = nonFiniteVertex(*mesh_, [this](VertexHandle v) { return onWrittenFace(*mesh_, v); });
  const auto faces = mesh_->faces();
  const bool sound = std::any_of(faces.begin(), faces.end(),
                                 [this](FaceHandle f) { return holdsSoundTriangle(povRayTriangles(*mesh_, f)); });
  std::string text;
  // Without a triangle POV-Ray keeps there is no mesh to write: the file stays empty.
  if (sound && refusal.empty()) {
    text += "mesh {\n";
    // All faces go into one mesh, unsound triangles included; only one sound triangle is needed
    // for POV-Ray to accept it.
    for (FaceHandle f : faces)
      text += triangleLines(povRayTriangles(*mesh_, f));
    text += "texture {\nface_tex\n}\n}\n";
  }
  return saveInclude(fileName, refusal, text, reason);
}

bool PQMeshTools::writePovRayEdges(const std::string& fileName, std::string* reason) const
{
  // Isolated vertices belong to no edge and are not written, so only the others are checked.
  const std::string refusal = nonFiniteVertex(*mesh_, [this](VertexHandle v) { return !mesh_->is_isolated(v); });
  std::string text;
  for (EdgeHandle e : mesh_->edges()) {
    const Ge3D a = povRayCorner(*mesh_, mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 0)).idx());
    const Ge3D b = povRayCorner(*mesh_, mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 1)).idx());
    // POV-Ray stops at a cylinder whose ends it reads as one point.
    if (GePovRayCylinderIsSound(GePovRayRead("%lf", a), GePovRayRead("%lf", b)))
      text += formatted("cylinder { <%lf, %lf, %lf>, <%lf, %lf, %lf>, r_edge texture { edge_tex } }\n", a.x, a.y,
                        a.z, b.x, b.y, b.z);
  }
  return saveInclude(fileName, refusal, text, reason);
}

bool PQMeshTools::writePovRayVertices(const std::string& fileName, std::string* reason) const
{
  // Every vertex becomes a sphere, so every vertex is checked.
  const std::string refusal = nonFiniteVertex(*mesh_, [](VertexHandle) { return true; });
  std::string text;
  for (VertexHandle vh : mesh_->vertices()) {
    const Ge3D p = mesh_->point(vh);
    text += formatted("sphere { <%lf, %lf, %lf>, r_vertex texture { vertex_tex } }\n", p.x, p.y, -p.z);
  }
  return saveInclude(fileName, refusal, text, reason);
}

bool PQMeshTools::writePovRayExport(std::string* reason) const
{
  std::string reasons;
  const auto written = [&reasons](const char* fileName, bool ok, const std::string& why) {
    // Failures are joined one per line as "file: cause".
    if (!ok)
      reasons += (reasons.empty() ? "" : "\n") + std::string(fileName) + ": " + why;
    return ok;
  };
  std::string why;
  // Coloured faces go to their own file name; the edges and vertices files are written in every
  // case.
  const char* const facesFile = hasFaceColors() ? PovRayColorFacesFile : PovRayFacesFile;
  // All three files are attempted even when one fails. `why` is reused across calls, but `written`
  // only reads it after a failure.
  const bool facesWritten = written(facesFile,
                                    hasFaceColors() ? writePovRayColorFaces(facesFile, &why)
                                                    : writePovRayFaces(facesFile, &why),
                                    why);
  const bool edgesWritten = written(PovRayEdgesFile, writePovRayEdges(PovRayEdgesFile, &why), why);
  const bool verticesWritten = written(PovRayVerticesFile, writePovRayVertices(PovRayVerticesFile, &why), why);
  if (reason)
    *reason = reasons;
  return facesWritten && edgesWritten && verticesWritten;
}

Ge3D PQMeshTools::barycenter() const
{
  const double n = static_cast<double>(mesh_->n_vertices());
  Ge3D sum;
  // Each point is divided by the count before summing. An empty mesh never enters the loop and
  // gives the zero point, so there is no division by zero.
  for (VertexHandle vh : mesh_->vertices())
    sum += mesh_->point(vh) / n;
  return sum;
}

GeMeshTemplate* PQMeshTools::transformedCopy(const Ge3D& translation, double divisor) const
{
  GeMeshTemplate* copy = new GeMeshTemplate;
  *copy = *mesh_;
  for (VertexHandle vh : copy->vertices())
    copy->set_point(vh, (copy->point(vh) + translation) / divisor);
  return copy;
}

GeMeshTemplate* PQMeshTools::barycenterToOrigin() const
{
  const Ge3D b = barycenter();
  printTranslateLine(b);
  return transformedCopy(-b, 1.0);
}

GeMeshTemplate* PQMeshTools::normalizeByBoundingBox() const
{
  const Ge3D b = barycenter();
  Ge3D low(1e30, 1e30, 1e30);
  Ge3D high(-1e30, -1e30, -1e30);
  for (VertexHandle vh : mesh_->vertices()) {
    low.minimize(mesh_->point(vh));
    high.maximize(mesh_->point(vh));
  }
  const Ge3D extent = high - low;
  // Example: extents (4, 2, 1) give scale 2, so the longest side becomes 2 long after the copy is
  // centred on the barycentre.
  double scale = 0.5 * std::max({extent.x, extent.y, extent.z});
  // No extent (no vertex, or all at one point): nothing to scale by.
  if (!(scale > 0.0) || scale > 1e29)
    scale = 1.0;
  std::cout << "scale " << scale << std::endl;
  printTranslateLine(b);
  return transformedCopy(-b, scale);
}

GeMeshTemplate* PQMeshTools::averageEdgeLengthOne() const
{
  const double n = static_cast<double>(mesh_->n_edges());
  double mean = 0.0;
  // Each length is divided by the count as it is summed. An edgeless mesh keeps mean 0 and is
  // copied unscaled; otherwise the copy's mean edge length becomes 1.
  for (EdgeHandle e : mesh_->edges())
    mean += mesh_->calc_edge_length(e) / n;
  return transformedCopy(Ge3D(), mean > 0.0 ? mean : 1.0);
}

GeMeshTemplate* PQMeshTools::copyOfFaces(const std::vector<int>& faces) const
{
  auto* copy = new GeMeshTemplate;
  std::map<int, VertexHandle> copied;
  std::set<int> taken;
  for (int face : faces) {
    // A face twice would be refused by the mesh as a complex edge.
    if (face < 0 || face >= static_cast<int>(mesh_->n_faces()) || !taken.insert(face).second)
      continue;
    std::vector<VertexHandle> corners;
    for (HalfedgeHandle h : mesh_->fh_range(FaceHandle(face))) {
      const VertexHandle v = mesh_->to_vertex_handle(h);
      // Shared corners are copied once and numbered in order of first use.
      auto found = copied.find(v.idx());
      if (found == copied.end())
        found = copied.emplace(v.idx(), copy->add_vertex(mesh_->point(v))).first;
      corners.push_back(found->second);
    }
    copy->add_face(corners);
  }
  copy->update_normals();
  return copy;
}

GeMeshTemplate* PQMeshTools::quadGrid(const std::vector<Ge3D>& points, int columns)
{
  auto* grid = new GeMeshTemplate;
  std::vector<VertexHandle> vertices;
  for (const Ge3D& p : points)
    vertices.push_back(grid->add_vertex(p));
  // Points are read row by row, `columns` per row. Points beyond the last full row become vertices
  // without faces, and columns <= 0 gives no faces.
  const int rows = columns > 0 ? static_cast<int>(points.size()) / columns : 0;
  for (int row = 1; row < rows; ++row)
    for (int column = 0; column + 1 < columns; ++column) {
      const int j = columns * row + column;
      // Example: 6 points with 3 columns give rows = 2 and the quads (0, 3, 4, 1) and (1, 4, 5,
      // 2).
      grid->add_face(vertices[j - columns], vertices[j], vertices[j + 1], vertices[j - columns + 1]);
    }
  grid->update_normals();
  return grid;
}
