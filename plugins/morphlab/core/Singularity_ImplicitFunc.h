#ifndef MORPHLAB_SINGULARITY_IMPLICITFUNC_H
#define MORPHLAB_SINGULARITY_IMPLICITFUNC_H

#include "ge/Ge3D.h"
#include "ge/GeMatrix.h"
#include "ge/GeVector.h"
#include "ge/GeWorkingAllocator.h"

#include <Eigen/SparseCore>

#include <vector>

class PQMeshNeighborhood;

/// Singularity_ImplicitFunc is the interface of the exploration's energy and
/// constraint terms: value, gradient and Hessian over a neighbourhood at one
/// sample (-1 is the neighbourhood's base mesh).
///
/// Derivatives are taken with respect to the neighbourhood's variables only: a
/// gradient has 3n entries and a Hessian is 3n by 3n (n deformable vertices),
/// variable k at 3k, 3k + 1, 3k + 2.
///
/// A Hessian couples only neighbouring vertices, so the terms give it as a list
/// of entries (hessianEntries()); the dense hessian() is summed from that list.
class Singularity_ImplicitFunc
{
public:
  /// One Hessian entry: row, column, value. Entries at the same place add up.
  using Entry = Eigen::Triplet<double>;
  /// A list of entries, in working memory: a step's runs to megabytes.
  using Entries = GeWorkingVector<Entry>;

  virtual ~Singularity_ImplicitFunc() = default;

  /// Writes the term's value to \p out.
  virtual void value(const PQMeshNeighborhood& nb, int sampleIndex, double* out) const = 0;
  /// \p out becomes the gradient.
  virtual void gradient(const PQMeshNeighborhood& nb, int sampleIndex, GeVector& out) const = 0;
  /// \p out becomes the Hessian.
  virtual void hessian(const PQMeshNeighborhood& nb, int sampleIndex, GeMatrix& out) const = 0;
  /// Appends the Hessian's entries to \p out, in the order they are summed;
  /// a term without a Hessian appends nothing.
  virtual void hessianEntries(const PQMeshNeighborhood& nb, int sampleIndex, Entries& out) const;

protected:
  /// \p out becomes the 3n by 3n sum of hessianEntries().
  void denseHessian(const PQMeshNeighborhood& nb, int sampleIndex, GeMatrix& out) const;

  /// Adds \p v to the three entries of variable \p k.
  static void addToVariable(GeVector& g, int k, const Ge3D& v)
  {
    g.data[3 * k] += v.x;
    g.data[3 * k + 1] += v.y;
    g.data[3 * k + 2] += v.z;
  }

  /// Appends \p coefficient times the 3 by 3 identity at block (\p ka, \p kb).
  static void addToBlock(Entries& h, int ka, int kb, double coefficient)
  {
    for (int c = 0; c < 3; ++c)
      h.emplace_back(3 * ka + c, 3 * kb + c, coefficient);
  }
};

#endif
