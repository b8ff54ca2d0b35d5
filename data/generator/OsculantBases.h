#ifndef DATAGEN_OSCULANTBASES_H
#define DATAGEN_OSCULANTBASES_H

#include "ge/GeMatrix.h"
#include "ge/GeVector.h"

#include <Eigen/SparseCore>

#include <vector>

class PQMeshNeighborhood;
class RegionPlanarity;
class TangentSpace;

/// OsculantBases builds the exploration bases of an osculating quadric of the
/// planar-quad shape space at the neighbourhood's base mesh p: for tangent
/// directions u, v the second-order coefficient w solves
///   R w = -[u^T (Hessian of phi_f) v]_f  over the constrained quads f,
/// so that p + x u + y v + x^2 w_uu / 2 + x y w_uv + y^2 w_vv / 2 keeps every
/// phi_f zero to second order. The Hessian forms are the exact second
/// derivatives of phi_f; w is the truncated minimum-norm least-squares
/// solution, since the rows may be dependent (then the right-hand side is in
/// their range only for directions that ExplorationDirections chooses).
class OsculantBases
{
public:
  OsculantBases(const PQMeshNeighborhood& nb, const RegionPlanarity& planarity, const TangentSpace& space);

  /// The base mesh's variables (the constant term).
  const GeVector& basePoint() const { return basePoint_; }
  /// The second-order coefficient w of directions \p u and \p v.
  GeVector secondOrder(const GeVector& u, const GeVector& v);
  /// The six bases of the 2-D files: x^2, x y, y^2, x, y, 1.
  std::vector<GeVector> planeBases(const GeVector& u, const GeVector& v);
  /// The ten bases of the 3-D files: a^2, a b, a c, b^2, b c, c^2, a, b, c, 1.
  std::vector<GeVector> spaceBases(const GeVector& a, const GeVector& b, const GeVector& c);
  /// The second-order fairness energy over the tangent plane p + x u + y v, a
  /// quadratic: its coefficients of x^2, x y, y^2, x, y and 1.
  std::vector<double> fairnessCoefficients(const GeVector& u, const GeVector& v) const;
  /// Largest relative residual |R w - b| / |b| of the second-order solves since
  /// the last call; it is not zero where the rows are dependent and the
  /// right-hand side leaves their range.
  double takeWorstResidual();

private:
  /// u^T (Hessian of phi_f) v for every constrained quad f.
  GeVector hessianForms(const GeVector& u, const GeVector& v) const;

  const RegionPlanarity& planarity_;
  const TangentSpace& space_;
  GeVector basePoint_;
  GeVector fairnessGradient_;
  std::vector<Eigen::Triplet<double>> fairnessHessian_;
  double fairnessValue_ = 0.0;
  double worstResidual_ = 0.0;
};

#endif
