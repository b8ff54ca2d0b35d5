/*
 * Turns the planarity of the neighbourhood's type-1 quad faces into optimisation terms. cornersOf
 * maps a neighbourhood face to its mesh corners, and QuadPlanarity measures the quad at a sample.
 * gradient adds each face's scaled corner gradients at its deformable corners. constraintRow
 * builds one sparse or dense constraint row per face, and maxPlanarityError reports the largest
 * |phi|. value and hessian leave their outputs untouched.
 */
#include "Singularity_ImplicitFuncPlanarity.h"

#include "PQMeshNeighborhood.h"
#include "QuadPlanarity.h"
#include "VertexStar.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<int> cornersOf(const PQMeshNeighborhood& nb, int face)
{
  // Bad indices or a missing mesh give an empty list, which fails the four-corner checks below.
  if (!nb.mesh() || face < 0 || face >= nb.faceCount())
    return {};
  const int meshFace = nb.faces[face];
  if (meshFace < 0 || meshFace >= static_cast<int>(nb.mesh()->n_faces()))
    return {};
  return faceCorners(*nb.mesh(), OpenMesh::FaceHandle(meshFace));
}

QuadPlanarity planarityOf(const PQMeshNeighborhood& nb, int sampleIndex, const std::vector<int>& corners)
{
  return QuadPlanarity(nb.vertexPosition(corners[0], sampleIndex), nb.vertexPosition(corners[1], sampleIndex),
                       nb.vertexPosition(corners[2], sampleIndex), nb.vertexPosition(corners[3], sampleIndex));
}

} // namespace

void Singularity_ImplicitFuncPlanarity::value(const PQMeshNeighborhood&, int, double*) const {}

void Singularity_ImplicitFuncPlanarity::hessian(const PQMeshNeighborhood&, int, GeMatrix&) const {}

void Singularity_ImplicitFuncPlanarity::gradient(const PQMeshNeighborhood& nb, int sampleIndex,
                                                 GeVector& out) const
{
  out = GeVector(3 * nb.deformableCount());
  for (int face = 0; face < nb.faceCount(); ++face) {
    const std::vector<int> corners = cornersOf(nb, face);
    if (nb.faceType(face) != 1 || corners.size() != 4)
      continue;
    const QuadPlanarity quad = planarityOf(nb, sampleIndex, corners);
    if (quad.degenerate())
      continue;
    // Each face's share is this factor times each corner's gradient.
    const double factor = 2.0 * dot(quad.nf, quad.m) / (quad.normalLength * quad.normalLength);
    for (int i = 0; i < 4; ++i) {
      const int k = nb.variableOfVertex(corners[i]);
      if (k >= 0)
        addToVariable(out, k, factor * quad.cornerGradient(i));
    }
  }
}

bool Singularity_ImplicitFuncPlanarity::hasDeformableCorner(const PQMeshNeighborhood& nb, int face)
{
  const std::vector<int> corners = cornersOf(nb, face);
  return std::any_of(corners.begin(), corners.end(), [&nb](int corner) { return nb.variableOfVertex(corner) >= 0; });
}

int Singularity_ImplicitFuncPlanarity::constraintRow(const PQMeshNeighborhood& nb, int sampleIndex, GeVector& row,
                                                     int face)
{
  SparseRow entries;
  // Returns the number of rows written, 0 or 1; with 0 the dense row is left as it was.
  if (!constraintRow(nb, sampleIndex, entries, face))
    return 0;
  row = denseRow(entries);
  return 1;
}

GeVector Singularity_ImplicitFuncPlanarity::denseRow(const SparseRow& row)
{
  GeVector dense(static_cast<int>(row.size()));
  for (SparseRow::InnerIterator it(row); it; ++it)
    dense.data[it.index()] = it.value();
  return dense;
}

int Singularity_ImplicitFuncPlanarity::constraintRow(const PQMeshNeighborhood& nb, int sampleIndex, SparseRow& row,
                                                     int face)
{
  // The row length defaults to 3n, the neighbourhood's variable count.
  return constraintRow(nb, sampleIndex, row, face, 3 * nb.deformableCount());
}

int Singularity_ImplicitFuncPlanarity::constraintRow(const PQMeshNeighborhood& nb, int sampleIndex, SparseRow& row,
                                                     int face, int variableCount)
{
  const std::vector<int> corners = cornersOf(nb, face);
  // With no deformable corner every entry would be zero, so such a face gives no row.
  if (corners.size() != 4 || !hasDeformableCorner(nb, face))
    return 0;
  const QuadPlanarity quad = planarityOf(nb, sampleIndex, corners);
  // A zero row would make the Newton system singular: a degenerate quad gives no constraint.
  if (quad.degenerate())
    return 0;
  // Zeroing is needed because coeffRef adds, and the row may hold an earlier face's entries.
  row.resize(variableCount);
  row.setZero();
  for (int i = 0; i < 4; ++i) {
    const int k = nb.variableOfVertex(corners[i]);
    if (k < 0)
      continue;
    // Corner i's gradient over normalLength goes to variables 3k, 3k + 1 and 3k + 2.
    const Ge3D entry = quad.cornerGradient(i) / quad.normalLength;
    for (int c = 0; c < 3; ++c)
      row.coeffRef(3 * k + c) += entry[c];
  }
  return 1;
}

double Singularity_ImplicitFuncPlanarity::maxPlanarityError(const PQMeshNeighborhood& nb, int sampleIndex)
{
  // Starts at -1, so with no type-1 face the result is -1.
  double largest = -1.0;
  for (int face = 0; face < nb.faceCount(); ++face) {
    if (nb.faceType(face) != 1)
      continue;
    const std::vector<int> corners = cornersOf(nb, face);
    // A type-1 face without four corners ends the scan with 0, whatever was found before.
    if (corners.size() != 4)
      return 0.0;
    const QuadPlanarity quad = planarityOf(nb, sampleIndex, corners);
    // Parallel or vanishing diagonals lie in one plane: such a quad is planar.
    largest = std::max(largest, quad.degenerate() ? 0.0 : std::fabs(quad.phi()));
  }
  return largest;
}
