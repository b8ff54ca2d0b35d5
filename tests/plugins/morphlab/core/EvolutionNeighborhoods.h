#ifndef ZOV_TESTS_MORPHLAB_EVOLUTIONNEIGHBORHOODS_H
#define ZOV_TESTS_MORPHLAB_EVOLUTIONNEIGHBORHOODS_H

#include "ConstrainedStepSystem.h"
#include "PQMeshNeighborhood.h"

#include <functional>
#include <memory>
#include <vector>

/// \name Neighbourhoods for the evolution tests
/// An evolution moves the vertices that its reference mesh moves: these start
/// from a reference mesh equal to the base mesh and displace some of its vertices.
//@{

/// The neighbourhood of \p faces of \p mesh, which it takes over, typed by the
/// vertices' stars, with a copy of \p mesh as its reference mesh.
std::unique_ptr<PQMeshNeighborhood> neighborhoodWithReference(GeMeshTemplate* mesh, const std::vector<int>& faces);

/// Moves mesh vertex \p vertex of the reference mesh by \p offset.
void displaceReference(PQMeshNeighborhood& nb, int vertex, const Ge3D& offset);

/// The neighbourhood typed by its stars, with \p vertex of the reference mesh
/// moved along its normal by \p height.
std::unique_ptr<PQMeshNeighborhood> withDisplacedVertex(GeMeshTemplate* mesh, const std::vector<int>& faces,
                                                        int vertex, double height);

/// A gently curved height over the plane, so that no quad is a parallelogram.
Ge3D lifted(double x, double y);

/// What the local deformation hands the evolution: the faces within \p rings
/// rings of the centre of a 10 by 10 grid whose vertex (i, j) is at
/// \p position (i, j), its centre dragged \p height along the normal.
std::unique_ptr<PQMeshNeighborhood> draggedGridCentre(const std::function<Ge3D(int i, int j)>& position,
                                                      int rings = 3, double height = 0.4);

/// draggedGridCentre() of the curved grid of lifted().
std::unique_ptr<PQMeshNeighborhood> curvedGrid();

/// What Deformation hands the evolution on a copy of \p model: the faces within
/// \p rings rings of \p vertex, typed by their stars, and a reference mesh in
/// which \p vertex moved \p distance along its normal.
std::unique_ptr<PQMeshNeighborhood> deformation(const GeMeshTemplate& model, int vertex, int rings, double distance);
/// The same with \p vertex moved by \p offset.
std::unique_ptr<PQMeshNeighborhood> deformation(const GeMeshTemplate& model, int vertex, int rings, const Ge3D& offset);

/// What Explore hands the evolution on a copy of \p model: the region of
/// \p faces, its rim fixed, and a reference mesh in which \p vertex moved by \p offset.
std::unique_ptr<PQMeshNeighborhood> regionDrag(const GeMeshTemplate& model, const std::vector<int>& faces, int vertex,
                                               const Ge3D& offset);

/// The unit normal of \p mesh at \p vertex.
Ge3D normalAt(const GeMeshTemplate& mesh, int vertex);
/// A unit tangent of \p mesh at \p vertex: its first edge, less its part along the normal.
Ge3D tangentAt(const GeMeshTemplate& mesh, int vertex);

/// \name Meshes
//@{
/// A translational net z = f(x) + g(y) over \p cells by \p cells quads of side
/// \p spacing centred on the origin: every quad is planar.
GeMeshTemplate* translationalGrid(int cells, double spacing, const std::function<double(double)>& f,
                                  const std::function<double(double)>& g);
/// \p cells by \p cells quads on a cylinder of \p radius about the y axis, an arc of
/// \p angle per column and \p spacing per row: every quad is a rectangle.
GeMeshTemplate* cylinderGrid(int cells, double radius, double angle, double spacing);
/// A copy of \p mesh with every coordinate rounded as other tools write OBJ:
/// to \p digits significant decimal digits, or to float when \p digits is 0.
GeMeshTemplate roundedCopy(const GeMeshTemplate& mesh, int digits);
//@}

/// The system of the evolution's step from sample \p k - 1 of \p nb, its
/// planarity rows changed by \p changeRows when given.
ConstrainedStepSystem stepSystem(
    const PQMeshNeighborhood& nb, int k,
    const std::function<void(std::vector<ConstrainedStepSystem::SparseRow>&)>& changeRows = nullptr);

//@}

#endif
