#ifndef DATAGEN_EXPLORATIONDIRECTIONS_H
#define DATAGEN_EXPLORATIONDIRECTIONS_H

#include "ge/GeMatrix.h"
#include "ge/GeVector.h"

#include <functional>
#include <vector>

class RegionPlanarity;
class TangentSpace;

/// ExplorationDirections chooses the tangent directions that the exploration
/// files span: orthonormal, ordered by the second-order fairness energy, and
/// such that the second-order term of any two of them can be met exactly.
///
/// Where the planarity constraint rows R are dependent (y^T R = 0, as on the
/// translational and homothetic nets of the models), R w = -[u^T H_f v]_f can
/// be met only when the dependency form Y(u, v) = sum_f y_f u^T H_f v
/// vanishes: there the planar-quad shape space is a cone, and only directions
/// on it are tangent to curves of planar meshes. Other directions would leave
/// the osculant a second-order approximation, no better than the tangent.
///
/// So the directions are chosen one by one, each the smoothest unit direction
/// with Y(u, u) = 0 that is orthogonal to the ones before and has Y(u, u_i) = 0
/// with each of them; then any two or three of them span a plane or space on
/// the cone. Without a dependency they are the fairness eigenvectors of the
/// tangent space.
///
/// The smoothest direction on the cone minimises u^T F u over Y(u, u) = 0,
/// |u| = 1: it is the lowest eigenvector of F - nu Y at the nu where the lowest
/// eigenvalue is largest (a concave function of nu, whose slope there is
/// -Y(u, u) = 0).
class ExplorationDirections
{
public:
  /// Which unit directions may be chosen; a direction that is not is left out
  /// (the next ones are orthogonal to it) and the search goes on.
  using Suitable = std::function<bool(const GeVector& direction)>;

  /// The directions are sought among the smoothest tangent directions that
  /// \p space computed.
  /// @param[in] count       how many directions
  /// @param[in] suitable    null takes every direction
  ExplorationDirections(const TangentSpace& space, const RegionPlanarity& planarity, int count,
                        const Suitable& suitable = nullptr);

  /// False when the rows have more than one dependency, or when too few
  /// suitable directions of the cone are found among the candidates.
  bool valid() const { return valid_; }
  int count() const { return static_cast<int>(directions_.size()); }
  /// Unit direction \p i, a variable vector.
  const GeVector& direction(int i) const { return directions_[i]; }
  /// u^T F u of direction \p i; ascending in i.
  double fairness(int i) const { return fairness_[i]; }

private:
  /// The unit vector c of the space spanned by the columns of \p basis (orthonormal)
  /// that minimises c^T A c with c^T B c = 0; false when there is none.
  bool smoothestOnCone(const GeMatrix& basis, std::vector<double>& c) const;

  GeMatrix fairnessForm_;   ///< A: F over the candidates (diagonal)
  GeMatrix dependencyForm_; ///< B: Y over the candidates, zero without a dependency
  std::vector<GeVector> directions_;
  std::vector<double> fairness_;
  bool valid_ = false;
};

#endif
