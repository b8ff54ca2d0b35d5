#ifndef MORPHLAB_SHAPESPACEAPPROXIMATIONS_H
#define MORPHLAB_SHAPESPACEAPPROXIMATIONS_H

#include "GraphSeries.h"
#include "ge/GeVector.h"

#include <vector>

class PQMeshNeighborhood;

/// ShapeSpaceApproximations builds three approximations of the planar-quad shape
/// space over the 2-D exploration plane, each a variable vector of the
/// neighbourhood as a function of the plane point (J, K):
///  - tangent:  T(J, K) = B5 + J B3 + K B4;
///  - osculant: O(J, K) = T(J, K) + J^2 B0 + J K B1 + K^2 B2;
///  - fitting:  F(J, K) = T(J, K) + f0 B0 + f1 B1 + f2 B2, with fi the bicubic
///    polynomials of the first three fitting coefficient vectors.
/// B0..B5 are the 2-D exploration bases in the order of the ".exf" file.
///
/// It only keeps references: the bases and coefficients must outlive it.
///
/// \code
/// ShapeSpaceApproximations approximations(bases, fittingCoefficients);
/// std::vector<GraphSeries> series = approximations.planarityErrorSeries(nb, x, y);
/// \endcode
class ShapeSpaceApproximations
{
public:
  enum Curve { Tangent, Osculant, Fitting };

  /// The arc-length search walks on until it reaches its length.
  static const int NoStepLimit = -1;

  ShapeSpaceApproximations(const std::vector<GeVector>& bases,
                           const std::vector<GeVector>& fittingCoefficients);
  /// Tangent and osculant only: there are no fitting coefficients.
  explicit ShapeSpaceApproximations(const std::vector<GeVector>& bases);
  // A temporary list would be gone before the approximations read it.
  ShapeSpaceApproximations(const std::vector<GeVector>& bases, std::vector<GeVector>&& fittingCoefficients) = delete;

  /// Sum over p, q = 0..3 of c[4p + q] J^p K^q; \p c needs 16 entries.
  static double bicubic(const GeVector& c, double j, double k);

  /// True when there are at least six bases, the first six of \p variableCount
  /// finite entries each.
  bool hasBases(int variableCount) const;
  /// True when there are at least three fitting vectors, the first three of at
  /// least 16 finite entries each.
  bool hasFitting() const;

  /// True when the six bases share one size and are finite, and, for the
  /// fitting curve, hasFitting.
  bool canBuild(Curve curve) const;

  /// The curve's variable vector at (\p j, \p k); empty unless canBuild.
  GeVector point(Curve curve, double j, double k) const;

  /// The parameter D at which the polyline through X(0), X(0.01), X(0.02), ...
  /// with X(D) = point(curve, D a, D b) has length \p t, interpolated linearly
  /// inside the last step; 0 when |t| is below 1e-5. However slowly the curve
  /// moves, the walk goes on until it gets there. NaN unless canBuild, for a
  /// curve that stays put (staysPut), when a chord is not finite, when \p t is
  /// NaN, or when the walk takes more than \p maxSteps steps (when given).
  double arcParameter(Curve curve, double a, double b, double t,
                      int maxSteps = NoStepLimit) const;

  /// True when X(D) = point(curve, D a, D b) is the same point for every D: each
  /// coefficient of D, D^2, ... D^6 vanishes (up to the rounding of its terms).
  /// True also for a curve that cannot be built: nothing of it moves.
  bool staysPut(Curve curve, double a, double b) const;

  /// The unit direction of (\p x, \p y) in \p a, \p b; false for the origin or
  /// a point that is not finite.
  static bool direction(double x, double y, double& a, double& b);

  /// Walks from the plane origin towards (\p x, \p y) in unit steps t = 0, 1, ...
  /// below twice the point's length and measures the largest planarity error
  /// (Singularity_ImplicitFuncPlanarity::maxPlanarityError) of the tangent mesh
  /// at t, and of the osculant and fitting meshes at their arc-length parameter
  /// of t. Each mesh is a temporary sample of \p nb, so its samples are the same
  /// afterwards. Gives the series "tangent", "osculant" and "fitting" of (t,
  /// error) pairs; they are empty for the origin. A series whose arc-length
  /// search finds no parameter (a curve that stays put) ends there; without
  /// hasFitting the fitting series stays empty. Nothing (no series) without
  /// hasBases for \p nb or for a point that is not finite.
  std::vector<GraphSeries> planarityErrorSeries(PQMeshNeighborhood& nb, double x, double y) const;

private:
  /// Where an arc-length walk along one curve stands.
  struct ArcWalk
  {
    bool moves = false;   ///< the curve does not stay put
    double d = 0.0;       ///< parameter reached
    double length = 0.0;  ///< polyline length up to d
    GeVector previous;    ///< the curve point at d
  };

  /// point() without the check.
  GeVector unsafePoint(Curve curve, double j, double k) const;
  /// A walk at the start of the curve; needs canBuild.
  ArcWalk startWalk(Curve curve, double a, double b) const;
  /// arcParameter() walking on from \p walk; a later call with a larger \p t
  /// goes on from where this one stopped, with the same result as a new walk.
  double walkTo(Curve curve, double a, double b, double t, ArcWalk& walk, int maxSteps) const;

  const std::vector<GeVector>& bases;
  const std::vector<GeVector>& fittingCoefficients;
};

#endif
