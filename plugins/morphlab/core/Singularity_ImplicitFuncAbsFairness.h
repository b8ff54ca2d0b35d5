#ifndef MORPHLAB_SINGULARITY_IMPLICITFUNCABSFAIRNESS_H
#define MORPHLAB_SINGULARITY_IMPLICITFUNCABSFAIRNESS_H

#include "Singularity_ImplicitFunc.h"

/// Singularity_ImplicitFuncAbsFairness is the second-order fairness energy:
/// the sum over the mesh lines through each neighbourhood vertex of
/// |P(a) + P(c) - 2 P(b)|^2 for consecutive vertices a, b, c.
///
/// Only vertices with four neighbours and boundary vertices with at most four
/// take part; being quadratic, value, gradient and Hessian agree exactly.
class Singularity_ImplicitFuncAbsFairness : public Singularity_ImplicitFunc
{
public:
  void value(const PQMeshNeighborhood& nb, int sampleIndex, double* out) const override;
  void gradient(const PQMeshNeighborhood& nb, int sampleIndex, GeVector& out) const override;
  void hessian(const PQMeshNeighborhood& nb, int sampleIndex, GeMatrix& out) const override;
  void hessianEntries(const PQMeshNeighborhood& nb, int sampleIndex, Entries& out) const override;
};

#endif
