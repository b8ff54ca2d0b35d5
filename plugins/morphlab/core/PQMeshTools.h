#ifndef MORPHLAB_PQMESHTOOLS_H
#define MORPHLAB_PQMESHTOOLS_H

#include "ge/Ge3D.h"
#include "mtk/GeMeshTemplate.h"

#include <array>
#include <string>
#include <vector>

/// PQMeshTools is a toolbox over one mesh that it does not own: rings of faces,
/// simple measures, the closest point on a triangle mesh, POV-Ray include files
/// and three normalising transforms, each returning a new mesh.
///
/// Vertices, edges, faces and halfedges are named by their mesh indices.
class PQMeshTools
{
public:
  /// File names of the POV-Ray export, written to the current folder.
  static constexpr const char* PovRayFacesFile = "faces.inc";
  static constexpr const char* PovRayColorFacesFile = "colorfaces.inc";
  static constexpr const char* PovRayEdgesFile = "edges.inc";
  static constexpr const char* PovRayVerticesFile = "vertices.inc";

  explicit PQMeshTools(GeMeshTemplate* mesh) : mesh_(mesh) {}

  GeMeshTemplate* mesh() const { return mesh_; }

  /// \name Measures
  //@{
  /// Mean of the face's corner positions; the origin for an index that is not a face.
  Ge3D faceCentroid(int face) const;
  /// Sum of the edge lengths over their number; 0 without edges.
  double meanEdgeLength() const;
  /// Triangles add their area; quadrilaterals add |(C - A) x (D - B)|, twice
  /// their area when planar; other faces add nothing.
  double faceMeasureSum() const;
  //@}

  /// \name Rings and lines
  //@{
  /// Faces within \p rings rings around vertex \p v, in the order found; empty
  /// for a vertex that is not in the mesh or fewer than one ring.
  void facesWithinRings(int v, int rings, std::vector<int>& out) const;
  /// Every edge of the given faces once, ascending.
  void edgesOfFaces(const std::vector<int>& faces, std::vector<int>& out) const;
  /// The halfedge that carries a mesh line straight on past the end of
  /// \p halfedge (through a regular vertex, or along the boundary past a vertex
  /// with three neighbours); -1 where the line does not go on.
  int continueStraight(int halfedge) const;
  /// Four quadruples of consecutive vertices on the two mesh lines through
  /// \p v (two per line, v second or third in each); -1 marks a missing vertex.
  std::array<int, 16> lineQuadruples(int v) const;
  //@}

  /// Closest point of \p mesh, a triangle mesh, to \p point among the faces
  /// within two rings of its nearest vertex; the tool then works on \p mesh.
  /// @return 1, or 0 for a null mesh or one with a non-triangle face (which
  ///         also writes "Not triangle Mesh" to standard output)
  int closestPointOnTriangleMesh(const Ge3D& point, GeMeshTemplate* mesh, Ge3D& out);

  /// \name POV-Ray include files
  /// Coordinates are written as x, y, -z. Each writer replaces its file as every
  /// save does and returns false, with the cause in \p reason when given, when the
  /// file cannot be written or a vertex it would write is not finite (then it
  /// writes nothing: POV-Ray reads no "nan").
  //@{
  /// One coloured mesh per face of at most four corners, from the face
  /// property "Color"; without that property nothing is written (false).
  bool writePovRayColorFaces(const std::string& fileName, std::string* reason = nullptr) const;
  bool writePovRayFaces(const std::string& fileName, std::string* reason = nullptr) const;
  /// One cylinder per edge, left out where POV-Ray would refuse it as it reads the
  /// ends (GePovRayCylinderIsSound).
  bool writePovRayEdges(const std::string& fileName, std::string* reason = nullptr) const;
  bool writePovRayVertices(const std::string& fileName, std::string* reason = nullptr) const;
  /// The export of a whole mesh: the coloured faces when the mesh has a face
  /// "Color" property, else the plain faces, then the edges and the vertices,
  /// to the fixed file names above. False when any file could not be written,
  /// with a line "<file>: <cause>" per such file in \p reason when given.
  bool writePovRayExport(std::string* reason = nullptr) const;
  //@}

  /// \name Normalising transforms
  /// Each returns a new copy of the mesh (the caller owns it); the tool's mesh stays.
  //@{
  /// Barycentre to the origin; prints the POV-Ray "translate" line that undoes it.
  GeMeshTemplate* barycenterToOrigin() const;
  /// Barycentre to the origin and scaled by half the largest bounding-box
  /// extent; prints the "scale" and "translate" lines.
  GeMeshTemplate* normalizeByBoundingBox() const;
  /// Scaled so that the mean edge length is 1.
  GeMeshTemplate* averageEdgeLengthOne() const;
  //@}

  /// \name New meshes of parts
  /// Each returns a new mesh with computed normals; the caller owns it.
  //@{
  /// Copies of \p faces in their order, each walked from the face's own
  /// halfedge; every vertex once, in order of first use, so shared corners stay
  /// shared. Faces not in the mesh and repeats are left out.
  GeMeshTemplate* copyOfFaces(const std::vector<int>& faces) const;
  /// A grid of \p points given row by row, \p columns to a row (c), each point a
  /// vertex in that order, and for the point j = c r + k of every row r >= 1 and
  /// column k < c - 1 the quad through j - c, j, j + 1, j - c + 1.
  static GeMeshTemplate* quadGrid(const std::vector<Ge3D>& points, int columns);
  //@}

private:
  bool hasFaceColors() const;
  Ge3D barycenter() const;
  GeMeshTemplate* transformedCopy(const Ge3D& translation, double divisor) const;

  GeMeshTemplate* mesh_;
};

#endif
