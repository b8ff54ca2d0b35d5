#ifndef MORPHLAB_CONSTRAINEDSHAPESPACEEVOLUTION_H
#define MORPHLAB_CONSTRAINEDSHAPESPACEEVOLUTION_H

#include "ge/GeVector.h"

#include <vector>

class PQMeshNeighborhood;

/// ConstrainedShapeSpaceEvolution walks a neighbourhood from its base mesh
/// towards its reference mesh in ten constrained Newton steps, adding each
/// result as a sample.
///
/// Every step moves each displaced variable (base and reference apart) by a
/// tenth of its offset, keeps the planarity function of every constrained face
/// unchanged to first order, and within these constraints minimises the
/// quadratic model of third-order fairness plus orthogonality around the
/// previous sample. The system is the dense KKT matrix
/// \code
///   [ 2H  Sᵀ  Rᵀ ] [ step ]   [ -c            ]
///   [ S   0   0  ] [ λ    ] = [ 0.1 (xr - x0) ]
///   [ R   0   0  ] [ μ    ]   [ 0             ]
/// \endcode
/// with S picking the coordinates of the displaced variables, R the planarity
/// rows and the model c·step + stepᵀ H step. A solution whose residual is
/// above 0.005 (or not a number) is replaced by that of the system with 1e-6
/// added to the diagonal, which singular systems need.
class ConstrainedShapeSpaceEvolution
{
public:
  static constexpr int stepCount = 10;
  /// Largest residual norm of a solution taken without regularising.
  static constexpr double residualTolerance = 0.005;
  static constexpr double regularisation = 1e-6;

  /// Clears the samples and adds one per step. A step without a finite
  /// solution stops the run (logged); the samples made until then stay.
  /// @return the number of samples added
  static int run(PQMeshNeighborhood& nb);

  /// The planarity rows of every face at sample \p s (-1: base mesh).
  /// @param[out] normalisedRows  each raw row scaled to unit length (a zero row stays zero)
  /// @param[out] rawRowsCopy     a copy of \p rawRows
  /// @param[out] rawRows         one constraint row per face that has one
  /// @param[out] faceFlags       per face of the list, 1 when it gave a row
  static void buildPlanarityRows(const PQMeshNeighborhood& nb, int s, std::vector<GeVector>& normalisedRows,
                                 std::vector<GeVector>& rawRowsCopy, std::vector<GeVector>& rawRows,
                                 std::vector<int>& faceFlags);

  /// The step from sample \p k - 1 under the planarity rows \p rawRows.
  /// @return false, with \p step empty, when neither the system nor its
  ///         regularised form has a finite solution
  static bool constrainedStep(const PQMeshNeighborhood& nb, const std::vector<GeVector>& rawRows,
                              GeVector& step, int k);
};

#endif
