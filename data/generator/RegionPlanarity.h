#ifndef DATAGEN_REGIONPLANARITY_H
#define DATAGEN_REGIONPLANARITY_H

#include "ge/Ge3D.h"
#include "ge/GeVector.h"
#include "mtk/GeMeshTemplate.h"

#include <array>
#include <vector>

class PQMeshNeighborhood;

/// RegionPlanarity measures the quads of a neighbourhood that have a deformable
/// corner (those that give a planarity constraint row), for a variable vector
/// of the neighbourhood: phi, the signed distance of a quad's diagonal lines,
/// and whether a quad turned over against the base mesh.
///
/// A variable vector is acceptable when every such quad is planar within
/// 1e-4 of the region's mean diagonal length and none turned over. At 1e-3 the
/// osculant's cubic error would already match the tangent's quadratic one well
/// inside such a region, so its outline would not show where the osculant helps.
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
  /// The planarity tolerance of acceptable(): 1e-4 of the mean diagonal.
  double tolerance() const { return 1e-4 * meanDiagonal_; }

  /// phi of quad \p face when every deformable corner k sits at its base
  /// position plus \p t times variable k of \p displacement.
  double displacedPhi(int face, const GeVector& displacement, double t) const;
  /// Largest |phi| over the quads for the variable vector \p variables.
  double maxPlanarity(const GeVector& variables) const;
  /// True when every quad is planar within tolerance() and none turned over.
  bool acceptable(const GeVector& variables) const;

  /// Largest planarity of a whole mesh: |phi| over the mean length of the two
  /// diagonals, over every quad (other faces are skipped).
  static double relativeMeshPlanarity(const GeMeshTemplate& mesh);

private:
  struct Quad
  {
    int listIndex;
    std::array<Ge3D, 4> base;     ///< corner positions in the base mesh
    std::array<int, 4> variables; ///< corner variable indices, -1 for fixed corners
    Ge3D baseNormal;              ///< cross product of the base diagonals
  };

  std::array<Ge3D, 4> corners(const Quad& quad, const GeVector& variables) const;

  std::vector<Quad> faces_;
  double meanDiagonal_ = 0.0;
};

#endif
