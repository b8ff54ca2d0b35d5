#ifndef ZOV_TESTS_MORPHLAB_EVOLUTIONNEIGHBORHOODS_H
#define ZOV_TESTS_MORPHLAB_EVOLUTIONNEIGHBORHOODS_H

#include "PQMeshNeighborhood.h"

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

//@}

#endif
