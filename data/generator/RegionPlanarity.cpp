/*
 * The constructor stores, for each quad with a deformable corner, its base corners, corner
 * variable indices and base normal. shapeOf then evaluates phi for any variable vector, and
 * maxPlanarity and acceptable rely on it. secondDerivative and weightedHessian both reduce to
 * cornerSecondDerivative, which differentiates phi = N / sqrt(Q) by hand. relativeMeshPlanarity is
 * static and works on any mesh.
 */
#include "RegionPlanarity.h"

#include "PQMeshNeighborhood.h"
#include "QuadPlanarity.h"
#include "Singularity_ImplicitFuncPlanarity.h"
#include "VertexStar.h"

#include <algorithm>
#include <cmath>

namespace {

Ge3D variable(const GeVector& v, int k)
{
  // Variable k occupies entries 3k, 3k + 1 and 3k + 2 of the vector.
  return Ge3D(v.data[3 * k], v.data[3 * k + 1], v.data[3 * k + 2]);
}

} // namespace

RegionPlanarity::RegionPlanarity(const PQMeshNeighborhood& nb)
{
  double diagonalSum = 0.0;
  for (int i = 0; i < nb.faceCount(); ++i) {
    const std::vector<int> corners = faceCorners(*nb.mesh(), OpenMesh::FaceHandle(nb.faces[i]));
    // Non-quads and quads with no deformable corner are skipped. Measured quad indices can
    // therefore differ from neighbourhood indices, and listIndex keeps the mapping.
    if (corners.size() != 4 || !Singularity_ImplicitFuncPlanarity::hasDeformableCorner(nb, i))
      continue;
    Quad quad;
    quad.listIndex = i;
    for (int c = 0; c < 4; ++c) {
      quad.base[c] = nb.mesh()->point(OpenMesh::VertexHandle(corners[c]));
      quad.variables[c] = nb.variableOfVertex(corners[c]);
      for (int k = 0; k < 3; ++k)
        quad.baseCoordinates[c][k] = quad.base[c][k];
    }
    const QuadPlanarity planarity(quad.base[0], quad.base[1], quad.base[2], quad.base[3]);
    quad.baseNormal = planarity.nf;
    // Each quad adds two diagonals, hence the division by 2 * size below. meanDiagonal_ stays 0
    // when no quad is measured.
    diagonalSum += norm(planarity.e1) + norm(planarity.e2);
    faces_.push_back(quad);
  }
  if (!faces_.empty())
    meanDiagonal_ = diagonalSum / (2.0 * faces_.size());
}

RegionPlanarity::Shape RegionPlanarity::shapeOf(const Quad& quad, const GeVector& variables, double& phi) const
{
  // Written out on doubles: the region searches ask this millions of times.
  const double* p[4];
  for (int c = 0; c < 4; ++c)
    p[c] = quad.variables[c] >= 0 ? variables.data + 3 * quad.variables[c] : quad.baseCoordinates[c];
  double e1[3], e2[3], m[3];
  for (int k = 0; k < 3; ++k) {
    e1[k] = p[0][k] - p[2][k];
    e2[k] = p[1][k] - p[3][k];
    m[k] = 0.5 * (p[0][k] + p[2][k] - p[1][k] - p[3][k]);
  }
  const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Parallel diagonals give a zero cross product. phi would then divide by zero, so the quad is
  // reported Degenerate and phi is left untouched.
  if (length == 0.0)
    return Degenerate;
  // m joins the midpoints of the two diagonals. Its component along the unit normal of both
  // diagonals is the signed distance of the diagonal lines.
  phi = (n[0] * m[0] + n[1] * m[1] + n[2] * m[2]) / length;
  const Ge3D& b = quad.baseNormal;
  // Orientation is judged against the base normal. A zero product also counts as TurnedOver.
  return n[0] * b.x + n[1] * b.y + n[2] * b.z > 0.0 ? Upright : TurnedOver;
}

double RegionPlanarity::secondDerivative(int face, const GeVector& u, const GeVector& v) const
{
  const Quad& quad = faces_[face];
  Ge3D du[4], dv[4];
  for (int c = 0; c < 4; ++c)
    if (quad.variables[c] >= 0) {
      du[c] = variable(u, quad.variables[c]);
      dv[c] = variable(v, quad.variables[c]);
    }
  return cornerSecondDerivative(quad.base, du, dv);
}

double RegionPlanarity::cornerSecondDerivative(const std::array<Ge3D, 4>& p, const Ge3D (&du)[4], const Ge3D (&dv)[4])
{
  // The diagonals e1, e2 and the midpoint join m are linear in s and t; phi = N / sqrt(Q)
  // with N = (e1 x e2) . m and Q = |e1 x e2|^2.
  const Ge3D e1 = p[0] - p[2], e2 = p[1] - p[3], m = (p[0] + p[2] - p[1] - p[3]) / 2.0;
  const Ge3D e1s = du[0] - du[2], e2s = du[1] - du[3], ms = (du[0] + du[2] - du[1] - du[3]) / 2.0;
  const Ge3D e1t = dv[0] - dv[2], e2t = dv[1] - dv[3], mt = (dv[0] + dv[2] - dv[1] - dv[3]) / 2.0;
  // The diagonals are linear in s and t, so n is quadratic. Its mixed derivative nst is the
  // constant sum of the crossed first-order terms.
  const Ge3D n = cross(e1, e2);
  const Ge3D ns = cross(e1s, e2) + cross(e1, e2s);
  const Ge3D nt = cross(e1t, e2) + cross(e1, e2t);
  const Ge3D nst = cross(e1s, e2t) + cross(e1t, e2s);
  const double q = dot(n, n);
  // A degenerate base quad contributes 0 instead of dividing by zero.
  if (q == 0.0)
    return 0.0;
  const double nValue = dot(n, m);
  const double nS = dot(ns, m) + dot(n, ms);
  const double nT = dot(nt, m) + dot(n, mt);
  const double nST = dot(nst, m) + dot(ns, mt) + dot(nt, ms);
  // Q = n . n gives dQ/ds = 2 n . ns and d2Q/ds dt = 2 (ns . nt + n . nst).
  const double qS = 2.0 * dot(n, ns);
  const double qT = 2.0 * dot(n, nt);
  const double qST = 2.0 * (dot(ns, nt) + dot(n, nst));
  const double root = std::sqrt(q);
  // This is the mixed derivative of N Q^(-1/2): N_st Q^(-1/2) - (N_s Q_t + N_t Q_s) / (2 Q^(3/2))
  // + N (3/4 Q_s Q_t Q^(-5/2) - 1/2 Q_st Q^(-3/2)).
  return nST / root - (nS * qT + nT * qS) / (2.0 * q * root) +
         nValue * (0.75 * qS * qT / (q * q * root) - 0.5 * qST / (q * root));
}

void RegionPlanarity::weightedHessian(const GeVector& weights, std::vector<Entry>& out) const
{
  for (int f = 0; f < faceCount(); ++f) {
    const Quad& quad = faces_[f];
    // Zero-weighted quads add no entries.
    if (weights.data[f] == 0.0)
      continue;
    // Corner coordinate a = 3 c + k moves corner c along axis k.
    for (int a = 0; a < 12; ++a)
      for (int b = a; b < 12; ++b) {
        const int ka = quad.variables[a / 3], kb = quad.variables[b / 3];
        // Fixed corners have no variable column and so no Hessian entry.
        if (ka < 0 || kb < 0)
          continue;
        Ge3D du[4], dv[4];
        du[a / 3][a % 3] = 1.0;
        dv[b / 3][b % 3] = 1.0;
        const double h = weights.data[f] * cornerSecondDerivative(quad.base, du, dv);
        out.emplace_back(3 * ka + a % 3, 3 * kb + b % 3, h);
        if (a != b)
          out.emplace_back(3 * kb + b % 3, 3 * ka + a % 3, h);
      }
  }
}

double RegionPlanarity::maxPlanarity(const GeVector& variables) const
{
  double largest = 0.0;
  for (const Quad& quad : faces_) {
    double phi = 0.0;
    if (shapeOf(quad, variables, phi) != Degenerate)
      largest = std::max(largest, std::fabs(phi));
  }
  return largest;
}

bool RegionPlanarity::acceptable(const GeVector& variables, double tolerance) const
{
  // Searches along rays ask many times near one quad's limit: that quad first.
  const int count = faceCount();
  for (int i = 0; i < count; ++i) {
    // The scan starts at the quad refused last and wraps. With 10 quads and lastRefused_ 7 it
    // visits 7, 8, 9, 0, …, 6. The answer does not depend on the start.
    const int f = (lastRefused_ + i) % count;
    double phi = 0.0;
    // A quad whose diagonals turned parallel or over has folded: never acceptable.
    if (shapeOf(faces_[f], variables, phi) != Upright || std::fabs(phi) > tolerance) {
      lastRefused_ = f;
      return false;
    }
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
