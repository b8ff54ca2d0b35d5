/*
 * Runs the constrained evolution on the set neighbourhood and keeps the warning it returns.
 */
#include "Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution.h"

Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution::
    ~Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution() = default;

void Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution::evolve()
{
  // Cleared first, so a call without a neighbourhood shows no earlier warning.
  warning_.clear();
  if (neighborhood)
    warning_ = run(*neighborhood).warning();
}
