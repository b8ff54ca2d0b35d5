/*
 * Turns a 2-D exploration point into a mesh by evaluating the base polynomial into a variable
 * vector and asking the neighbourhood for that vector's mesh.
 */
#include "Exploration2DMeshBuilder.h"

#include "PQMeshNeighborhood.h"
#include "ShapeSpaceApproximations.h"

GeMeshTemplate* Exploration2DMeshBuilder::build(PQMeshNeighborhood* nb, const std::vector<GeVector>& bases,
                                                Mode mode, double x, double y)
{
  if (!nb)
    return nullptr;
  // The last sample's variables (the base mesh's without samples) give the length.
  GeVector variables;
  // With no samples, the index is -1, which reads the base mesh's variables; only their length is
  // used.
  nb->getVariables(nb->sampleCount() - 1, variables);
  const ShapeSpaceApproximations approximations(bases);
  // Both checks must hold: enough bases of the variables' length, and three coordinates per
  // deformable vertex.
  if (!approximations.hasBases(variables.size) || variables.size != 3 * nb->deformableCount())
    return nullptr;

  GeVector v(variables.size);
  // NoApproximation leaves v as constructed, with the variables' length.
  if (mode == Tangent)
    v = approximations.point(ShapeSpaceApproximations::Tangent, x, y);
  else if (mode == Osculant)
    v = approximations.point(ShapeSpaceApproximations::Osculant, x, y);
  // Refuses a point() result of another length, so meshOf() only sees vectors of the
  // neighbourhood's length.
  if (v.size != variables.size)
    return nullptr;

  return nb->meshOf(v);
}
