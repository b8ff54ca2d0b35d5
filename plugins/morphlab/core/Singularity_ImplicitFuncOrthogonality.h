#ifndef MORPHLAB_SINGULARITY_IMPLICITFUNCORTHOGONALITY_H
#define MORPHLAB_SINGULARITY_IMPLICITFUNCORTHOGONALITY_H

#include "Singularity_ImplicitFunc.h"

/// Singularity_ImplicitFuncOrthogonality keeps displacements normal to the
/// surface: the value is d^T P d with d the displacement of the variables from
/// the base mesh and P block-diagonal, |N|^2 I - N N^T per deformable vertex
/// (N its normal stored in the base mesh), so each vertex adds |N x d|^2.
///
/// \attention The gradient is the zero vector, not 2 P d: the Newton step of
/// the evolution uses the Hessian 2 P alone.
class Singularity_ImplicitFuncOrthogonality : public Singularity_ImplicitFunc
{
public:
  void value(const PQMeshNeighborhood& nb, int sampleIndex, double* out) const override;
  void gradient(const PQMeshNeighborhood& nb, int sampleIndex, GeVector& out) const override;
  void hessian(const PQMeshNeighborhood& nb, int sampleIndex, GeMatrix& out) const override;
  /// The 3 by 3 blocks of 2 P, all nine entries of each.
  void hessianEntries(const PQMeshNeighborhood& nb, int sampleIndex, Entries& out) const override;
};

#endif
