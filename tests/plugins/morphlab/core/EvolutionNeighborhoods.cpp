/*
 * Builds the starting neighbourhoods and meshes for the evolution tests. Each neighbourhood
 * fixture copies a base mesh as the reference mesh, builds a PQMeshNeighborhood from chosen faces
 * and types its vertices. It then displaces one reference vertex, so the evolution has a target
 * that differs from the base mesh. The deformation and regionDrag fixtures work on a heap copy of
 * a model with recomputed normals. The remaining helpers make normals, tangents, grids and rounded
 * copies, and assemble a ConstrainedStepSystem from a neighbourhood's planarity rows.
 */
#include "EvolutionNeighborhoods.h"

#include "ConstrainedShapeSpaceEvolution.h"
#include "PQMeshTools.h"

#include "MeshFixtures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::unique_ptr<PQMeshNeighborhood> neighborhoodWithReference(GeMeshTemplate* mesh, const std::vector<int>& faces)
{
  auto nb = std::make_unique<PQMeshNeighborhood>();
  // The reference is copied before buildFromFaces, so it starts equal to the base mesh and only
  // later displacements make the two differ.
  nb->referenceMesh = new GeMeshTemplate(*mesh);
  nb->buildFromFaces(mesh, faces);
  std::vector<int> deformable;
  // Only the typing stored in nb is needed; the returned list of deformable vertices is dropped.
  nb->classifyVertices(deformable);
  return nb;
}

void displaceReference(PQMeshNeighborhood& nb, int vertex, const Ge3D& offset)
{
  // The index is used as a handle in the reference mesh, which shares the base mesh's vertex
  // numbering because it is a copy.
  const OpenMesh::VertexHandle vh(vertex);
  nb.referenceMesh->set_point(vh, nb.referenceMesh->point(vh) + offset);
}

std::unique_ptr<PQMeshNeighborhood> withDisplacedVertex(GeMeshTemplate* mesh, const std::vector<int>& faces,
                                                        int vertex, double height)
{
  std::unique_ptr<PQMeshNeighborhood> nb = neighborhoodWithReference(mesh, faces);
  // The offset scales the normal stored on the base mesh as it stands; no normals are recomputed
  // here.
  displaceReference(*nb, vertex, height * mesh->normal(OpenMesh::VertexHandle(vertex)));
  return nb;
}

Ge3D lifted(double x, double y)
{
  // Quadratic terms plus a sine keep every quad out of plane; at (2, 1) z is 0.24 - 0.04 + 0.06 +
  // 0.2 sin 1.4, about 0.457.
  return Ge3D(x, y, 0.06 * x * x - 0.04 * y * y + 0.03 * x * y + 0.2 * std::sin(0.7 * x));
}

std::unique_ptr<PQMeshNeighborhood> draggedGridCentre(const std::function<Ge3D(int i, int j)>& position, int rings,
                                                      double height)
{
  GeMeshTemplate* mesh = makeGrid(10, 10, position);
  // A 10 by 10 cell grid has 11 vertices per row, so vertex (5, 5) has index 5 * 11 + 5 = 60.
  const int centre = 5 * 11 + 5;
  std::vector<int> faces;
  PQMeshTools(mesh).facesWithinRings(centre, rings, faces);
  return withDisplacedVertex(mesh, faces, centre, height);
}

std::unique_ptr<PQMeshNeighborhood> curvedGrid()
{
  // Uses the defaults, three rings and a drag of 0.4.
  return draggedGridCentre([](int i, int j) { return lifted(i, j); });
}

std::unique_ptr<PQMeshNeighborhood> deformation(const GeMeshTemplate& model, int vertex, int rings, double distance)
{
  // normalAt works on a copy, so the model keeps its normals and the distance is applied along a
  // unit vector.
  return deformation(model, vertex, rings, distance * normalAt(model, vertex));
}

std::unique_ptr<PQMeshNeighborhood> deformation(const GeMeshTemplate& model, int vertex, int rings, const Ge3D& offset)
{
  auto* mesh = new GeMeshTemplate(model);
  // Normals are recomputed on the copy so that both it and the reference copied from it carry
  // normals for the current points.
  mesh->update_normals();
  std::vector<int> faces;
  PQMeshTools(mesh).facesWithinRings(vertex, rings, faces);
  std::unique_ptr<PQMeshNeighborhood> nb = neighborhoodWithReference(mesh, faces);
  displaceReference(*nb, vertex, offset);
  return nb;
}

std::unique_ptr<PQMeshNeighborhood> regionDrag(const GeMeshTemplate& model, const std::vector<int>& faces, int vertex,
                                               const Ge3D& offset)
{
  auto* mesh = new GeMeshTemplate(model);
  mesh->update_normals();
  std::unique_ptr<PQMeshNeighborhood> nb = neighborhoodWithReference(mesh, faces);
  displaceReference(*nb, vertex, offset);
  return nb;
}

Ge3D normalAt(const GeMeshTemplate& mesh, int vertex)
{
  // update_normals writes to the mesh, so it runs on a copy of the const input.
  GeMeshTemplate copy(mesh);
  copy.update_normals();
  return copy.normal(OpenMesh::VertexHandle(vertex)).normalized();
}

Ge3D tangentAt(const GeMeshTemplate& mesh, int vertex)
{
  const OpenMesh::VertexHandle v(vertex);
  const Ge3D normal = normalAt(mesh, vertex);
  // Takes the first outgoing edge and removes its normal component; with edge (1, 0, 1) and normal
  // (0, 0, 1) the tangent is (1, 0, 0).
  Ge3D edge = mesh.point(mesh.to_vertex_handle(*mesh.cvoh_iter(v))) - mesh.point(v);
  edge -= dot(edge, normal) * normal;
  return edge.normalized();
}

GeMeshTemplate* translationalGrid(int cells, double spacing, const std::function<double(double)>& f,
                                  const std::function<double(double)>& g)
{
  return makeGrid(cells, cells, [=](int i, int j) {
    // Integer division puts index cells / 2 at 0. Opposite corners of each quad then have equal
    // sums of f(x) + g(y), which keeps the quad planar.
    const double x = spacing * (i - cells / 2), y = spacing * (j - cells / 2);
    return Ge3D(x, y, f(x) + g(y));
  });
}

GeMeshTemplate* cylinderGrid(int cells, double radius, double angle, double spacing)
{
  return makeGrid(cells, cells, [=](int i, int j) {
    // Columns step by angle around the y axis, with sin giving x and cos giving z; rows advance by
    // spacing along y.
    const double a = angle * (i - cells / 2);
    return Ge3D(radius * std::sin(a), spacing * j, radius * std::cos(a));
  });
}

GeMeshTemplate roundedCopy(const GeMeshTemplate& mesh, int digits)
{
  GeMeshTemplate copy(mesh);
  for (const OpenMesh::VertexHandle v : copy.vertices()) {
    Ge3D p = copy.point(v);
    for (int c = 0; c < 3; ++c) {
      if (digits == 0) {
        // Digits 0 rounds by a trip through float.
        p[c] = static_cast<float>(p[c]);
      } else {
        char text[64];
        // Prints with digits significant digits and parses the result back; with 3 digits,
        // 0.123456 becomes 0.123.
        std::snprintf(text, sizeof text, "%.*g", digits, p[c]);
        p[c] = std::strtod(text, nullptr);
      }
    }
    copy.set_point(v, p);
  }
  // The points moved, so the normals are recomputed to match them.
  copy.update_normals();
  return copy;
}

ConstrainedStepSystem stepSystem(const PQMeshNeighborhood& nb, int k,
                                 const std::function<void(std::vector<ConstrainedStepSystem::SparseRow>&)>& changeRows)
{
  std::vector<ConstrainedStepSystem::SparseRow> rows;
  std::vector<int> flags;
  // Rows are built from sample k - 1, the step's starting sample; the flags are not used further.
  ConstrainedShapeSpaceEvolution::buildPlanarityRows(nb, k - 1, rows, flags);
  // The hook lets a test alter the planarity rows before they are assembled.
  if (changeRows)
    changeRows(rows);
  ConstrainedStepSystem system;
  system.assemble(nb, rows, k);
  return system;
}
