#ifndef DATAGEN_REGIONPLANARITY_H
#define DATAGEN_REGIONPLANARITY_H

#include "ge/Ge3D.h"
#include "ge/GeVector.h"
#include "mtk/GeMeshTemplate.h"

#include <Eigen/SparseCore>

#include <array>
#include <vector>

class PQMeshNeighborhood;

/// RegionPlanarity measures the quads of a neighbourhood that have a deformable
/// corner (those that give a planarity constraint row), for a variable vector
/// of the neighbourhood: phi, the signed distance of a quad's diagonal lines
/// (the distance the planarity colouring shows), and whether a quad turned over
/// against the base mesh.
class RegionPlanarity
{
public:
  explicit RegionPlanarity(const PQMeshNeighborhood& nb);

  /// Number of measured quads; they come in the order of the neighbourhood's face list.
  int faceCount() const { return static_cast<int>(faces_.size()); }
  /// Index into the neighbourhood's face list of measured quad \p face.
  int neighborhoodFace(int face) const { return faces_[face].listIndex; }
  /// Mean diagonal length of the measured quads in the base mesh.
  double meanDiagonal() const { return meanDiagonal_; }

  /// The second derivative d^2/ds dt of phi of quad \p face at s = t = 0 when
  /// every deformable corner k sits at its base position plus s times variable
  /// k of \p u plus t times variable k of \p v: u^T (Hessian of phi) v, exact
  /// (phi is a quotient of polynomials in s and t, differentiated by hand).
  double secondDerivative(int face, const GeVector& u, const GeVector& v) const;
  /// The entries (row, column, value) of sum_f weights_f (Hessian of phi_f)
  /// over the variables, appended to \p out; \p weights has one entry per quad.
  using Entry = Eigen::Triplet<double>;
  void weightedHessian(const GeVector& weights, std::vector<Entry>& out) const;
  /// Largest |phi| over the quads for the variable vector \p variables.
  double maxPlanarity(const GeVector& variables) const;
  /// True when every quad is planar within \p tolerance (a distance of its
  /// diagonal lines) and none turned over.
  bool acceptable(const GeVector& variables, double tolerance) const;

  /// Largest planarity of a whole mesh: |phi| over the mean length of the two
  /// diagonals, over every quad (other faces are skipped).
  static double relativeMeshPlanarity(const GeMeshTemplate& mesh);

private:
  struct Quad
  {
    int listIndex;
    std::array<Ge3D, 4> base;     ///< corner positions in the base mesh
    double baseCoordinates[4][3]; ///< the same as plain numbers
    std::array<int, 4> variables; ///< corner variable indices, -1 for fixed corners
    Ge3D baseNormal;              ///< cross product of the base diagonals
  };

  enum Shape { Upright, TurnedOver, Degenerate };
  /// The shape of \p quad for \p variables against the base mesh and, unless
  /// Degenerate (diagonals parallel), its phi.
  Shape shapeOf(const Quad& quad, const GeVector& variables, double& phi) const;
  /// d^2 phi / ds dt of the quad with corners \p p + s du + t dv at s = t = 0.
  static double cornerSecondDerivative(const std::array<Ge3D, 4>& p, const Ge3D (&du)[4], const Ge3D (&dv)[4]);

  std::vector<Quad> faces_;
  double meanDiagonal_ = 0.0;
  mutable int lastRefused_ = 0; ///< the quad that acceptable() refused last
};

#endif
