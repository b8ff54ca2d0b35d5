#ifndef MORPHLAB_SINGULARITY_IMPLICITFUNCABSTHIRDFAIRNESS_H
#define MORPHLAB_SINGULARITY_IMPLICITFUNCABSTHIRDFAIRNESS_H

#include "Singularity_ImplicitFunc.h"

#include <array>

/// Singularity_ImplicitFuncAbsThirdFairness is the third-order fairness energy:
/// half the sum of |P(q0) - 3 P(q1) + 3 P(q2) - P(q3)|^2 over the complete line
/// quadruples of every neighbourhood vertex (PQMeshTools::lineQuadruples), so
/// each segment of four vertices counts twice.
///
/// The gradient and Hessian carry a stretch weight w per quadruple, the largest
/// ratio of base to sample length of its three pairs, held constant; at the base
/// mesh w is 1 and they are the exact derivatives of the value. w keeps 40
/// significant bits, so that the Hessian's entries are exact and cancel on the
/// motions that no third difference sees.
class Singularity_ImplicitFuncAbsThirdFairness : public Singularity_ImplicitFunc
{
public:
  void value(const PQMeshNeighborhood& nb, int sampleIndex, double* out) const override;
  void gradient(const PQMeshNeighborhood& nb, int sampleIndex, GeVector& out) const override;
  void hessian(const PQMeshNeighborhood& nb, int sampleIndex, GeMatrix& out) const override;
  void hessianEntries(const PQMeshNeighborhood& nb, int sampleIndex, Entries& out) const override;
  /// gradient() into \p gradient and hessianEntries() appended to \p entries,
  /// in one pass over the quadruples.
  void gradientAndHessianEntries(const PQMeshNeighborhood& nb, int sampleIndex, GeVector& gradient,
                                 Entries& entries) const;

  /// Stretch weight of a quadruple; 1 at the base mesh (-1). Pairs of zero
  /// length in the sample are left out; with none left, 1.
  static double stretchWeight(const PQMeshNeighborhood& nb, int sampleIndex, const std::array<int, 4>& q);

private:
  /// One quadruple's share: w cᵢ e at each deformable qᵢ (variable kᵢ, -1 if none).
  static void addQuadrupleGradient(const int (&k)[4], const Ge3D& e, double w, GeVector& out);
  /// One quadruple's share: w cᵢ cⱼ at each block (kᵢ, kⱼ) of deformable vertices.
  static void addQuadrupleHessian(const int (&k)[4], double w, Entries& out);
};

#endif
