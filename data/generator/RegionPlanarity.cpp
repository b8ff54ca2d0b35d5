#include "RegionPlanarity.h"

#include "PQMeshNeighborhood.h"
#include "QuadPlanarity.h"
#include "Singularity_ImplicitFuncPlanarity.h"
#include "VertexStar.h"

#include <algorithm>
#include <cmath>

namespace {

QuadPlanarity planarityOf(const std::array<Ge3D, 4>& p)
{
  return QuadPlanarity(p[0], p[1], p[2], p[3]);
}

Ge3D variable(const GeVector& v, int k)
{
  return Ge3D(v.data[3 * k], v.data[3 * k + 1], v.data[3 * k + 2]);
}

} // namespace

RegionPlanarity::RegionPlanarity(const PQMeshNeighborhood& nb)
{
  double diagonalSum = 0.0;
  for (int i = 0; i < nb.faceCount(); ++i) {
    const std::vector<int> corners = faceCorners(*nb.mesh(), OpenMesh::FaceHandle(nb.faces[i]));
    if (corners.size() != 4 || !Singularity_ImplicitFuncPlanarity::hasDeformableCorner(nb, i))
      continue;
    Quad quad;
    quad.listIndex = i;
    for (int c = 0; c < 4; ++c) {
      quad.base[c] = nb.mesh()->point(OpenMesh::VertexHandle(corners[c]));
      quad.variables[c] = nb.variableOfVertex(corners[c]);
    }
    const QuadPlanarity planarity = planarityOf(quad.base);
    quad.baseNormal = planarity.nf;
    diagonalSum += norm(planarity.e1) + norm(planarity.e2);
    faces_.push_back(quad);
  }
  if (!faces_.empty())
    meanDiagonal_ = diagonalSum / (2.0 * faces_.size());
}

std::array<Ge3D, 4> RegionPlanarity::corners(const Quad& quad, const GeVector& variables) const
{
  std::array<Ge3D, 4> p = quad.base;
  for (int c = 0; c < 4; ++c)
    if (quad.variables[c] >= 0)
      p[c] = variable(variables, quad.variables[c]);
  return p;
}

double RegionPlanarity::displacedPhi(int face, const GeVector& displacement, double t) const
{
  const Quad& quad = faces_[face];
  std::array<Ge3D, 4> p = quad.base;
  for (int c = 0; c < 4; ++c)
    if (quad.variables[c] >= 0)
      p[c] += t * variable(displacement, quad.variables[c]);
  const QuadPlanarity planarity = planarityOf(p);
  return planarity.degenerate() ? 0.0 : planarity.phi();
}

double RegionPlanarity::maxPlanarity(const GeVector& variables) const
{
  double largest = 0.0;
  for (const Quad& quad : faces_) {
    const QuadPlanarity planarity = planarityOf(corners(quad, variables));
    if (!planarity.degenerate())
      largest = std::max(largest, std::fabs(planarity.phi()));
  }
  return largest;
}

bool RegionPlanarity::acceptable(const GeVector& variables) const
{
  for (const Quad& quad : faces_) {
    const QuadPlanarity planarity = planarityOf(corners(quad, variables));
    // A quad whose diagonals turned parallel or over has folded: never acceptable.
    if (planarity.degenerate() || dot(planarity.nf, quad.baseNormal) <= 0.0 ||
        std::fabs(planarity.phi()) > tolerance())
      return false;
  }
  return true;
}

double RegionPlanarity::relativeMeshPlanarity(const GeMeshTemplate& mesh)
{
  double largest = 0.0;
  for (const auto face : mesh.faces()) {
    const std::vector<int> c = faceCorners(mesh, face);
    if (c.size() != 4)
      continue;
    const QuadPlanarity planarity(mesh.point(OpenMesh::VertexHandle(c[0])), mesh.point(OpenMesh::VertexHandle(c[1])),
                                  mesh.point(OpenMesh::VertexHandle(c[2])), mesh.point(OpenMesh::VertexHandle(c[3])));
    if (!planarity.degenerate())
      largest = std::max(largest, 2.0 * std::fabs(planarity.phi()) / (norm(planarity.e1) + norm(planarity.e2)));
  }
  return largest;
}
