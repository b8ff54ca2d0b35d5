/*
 * Supplies the base term's empty Hessian entry list and builds a dense Hessian by summing a term's
 * entries.
 */
#include "Singularity_ImplicitFunc.h"

#include "PQMeshNeighborhood.h"

void Singularity_ImplicitFunc::hessianEntries(const PQMeshNeighborhood&, int, Entries&) const {}

void Singularity_ImplicitFunc::denseHessian(const PQMeshNeighborhood& nb, int sampleIndex, GeMatrix& out) const
{
  const int size = 3 * nb.deformableCount();
  out = GeMatrix(size, size);
  Entries entries;
  hessianEntries(nb, sampleIndex, entries);
  // Row-major placement; entries repeated at one (row, column) accumulate instead of overwriting.
  for (const Entry& e : entries)
    out.data[static_cast<std::size_t>(e.row()) * size + e.col()] += e.value();
}
