#include "ConstrainedShapeSpaceEvolution.h"

#include "PQMeshNeighborhood.h"
#include "Singularity_ImplicitFuncPlanarity.h"

#include "ge/GeLog.h"

#include <cmath>
#include <cstdio>

namespace {

/// The largest distance of a variable between the base and the reference mesh; 0 without a reference.
double largestMove(const PQMeshNeighborhood& nb)
{
  GeVector base, reference;
  nb.getVariables(-1, base);
  nb.getReferenceVariables(reference);
  return reference.size == base.size ? PQMeshNeighborhood::largestVariableLength(reference - base) : 0.0;
}

} // namespace

std::string ConstrainedShapeSpaceEvolution::RunResult::nothingDraggedMessage() const
{
  if (undraggedMove <= 0.0)
    return std::string();
  char text[200];
  std::snprintf(text, sizeof text,
                "Nothing is dragged: the largest move is %.3g, below %.3g; the evolution only fairs the "
                "neighbourhood.",
                undraggedMove, std::sqrt(PQMeshNeighborhood::movedSquaredDistance));
  return text;
}

std::string ConstrainedShapeSpaceEvolution::RunResult::warning() const
{
  const std::string notice = nothingDraggedMessage();
  const std::string stop = stopMessage();
  return notice.empty() || stop.empty() ? notice + stop : notice + "\n" + stop;
}

ConstrainedShapeSpaceEvolution::RunResult ConstrainedShapeSpaceEvolution::run(PQMeshNeighborhood& nb,
                                                                             SolverMethod method)
{
  nb.clearSamples();
  GeVector x;
  nb.getVariables(-1, x);
  RunResult result;
  std::vector<int> moved;
  nb.getMovedVariables(moved);
  if (moved.empty()) {
    result.undraggedMove = largestMove(nb);
    if (result.undraggedMove > 0.0)
      GeWarning("ConstrainedShapeSpaceEvolution::run", "%s", result.nothingDraggedMessage().c_str());
  }
  ConstrainedStepSolver solver(method);
  std::vector<SparseRow> rows;
  std::vector<int> faceFlags;
  for (int k = 0; k < stepCount; ++k) {
    buildPlanarityRows(nb, k - 1, rows, faceFlags);
    GeVector step;
    result.stop = solver.step(nb, rows, k, step);
    result.solves = solver.solveCounts();
    if (result.stopped()) {
      GeError("ConstrainedShapeSpaceEvolution::run", "%s", result.stopMessage().c_str());
      return result;
    }
    x += step;
    nb.addSample(x);
    result.samples = k + 1;
  }
  return result;
}

void ConstrainedShapeSpaceEvolution::buildPlanarityRows(const PQMeshNeighborhood& nb, int s,
                                                        std::vector<SparseRow>& rows, std::vector<int>& faceFlags)
{
  rows.clear();
  faceFlags.assign(nb.faceCount(), 0);
  // Counted once: per face it made the rows quadratic in the neighbourhood's size.
  const int variableCount = 3 * nb.deformableCount();
  SparseRow row;
  for (int face = 0; face < nb.faceCount(); ++face) {
    if (!Singularity_ImplicitFuncPlanarity::constraintRow(nb, s, row, face, variableCount))
      continue;
    rows.push_back(row);
    faceFlags[face] = 1;
  }
}

void ConstrainedShapeSpaceEvolution::buildPlanarityRows(const PQMeshNeighborhood& nb, int s,
                                                        std::vector<GeVector>& normalisedRows,
                                                        std::vector<GeVector>& rawRowsCopy,
                                                        std::vector<GeVector>& rawRows, std::vector<int>& faceFlags)
{
  std::vector<SparseRow> rows;
  buildPlanarityRows(nb, s, rows, faceFlags);
  normalisedRows.clear();
  rawRows.clear();
  for (const SparseRow& sparse : rows) {
    const GeVector row = Singularity_ImplicitFuncPlanarity::denseRow(sparse);
    rawRows.push_back(row);
    const double length = row.norm();
    normalisedRows.push_back(length > 0.0 ? row.divided(length) : row);
  }
  rawRowsCopy = rawRows;
}

bool ConstrainedShapeSpaceEvolution::constrainedStep(const PQMeshNeighborhood& nb,
                                                     const std::vector<GeVector>& rawRows, GeVector& step, int k,
                                                     SolverMethod method)
{
  const int N = 3 * nb.deformableCount();
  std::vector<SparseRow> rows;
  for (const GeVector& dense : rawRows) {
    SparseRow row(N);
    for (int j = 0; j < N && j < dense.size; ++j)
      if (dense.data[j] != 0.0)
        row.insertBack(j) = dense.data[j];
    rows.push_back(row);
  }
  return ConstrainedStepSolver(method).step(nb, rows, k, step).taken();
}
