#include "ConstrainedShapeSpaceEvolution.h"

#include "PQMeshNeighborhood.h"
#include "Singularity_ImplicitFuncPlanarity.h"

#include "ge/GeLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

/// How much the step \p step, which \p solver found for step \p k of \p nb
/// from its system, changes where every coordinate of the positions it
/// starts from moves by a rounding unit up or down, relative to \p scale;
/// infinite where no step is taken from there. The signs come from a fixed
/// sequence, so that a run repeats.
double changeForRounding(PQMeshNeighborhood& nb, int k, const GeVector& step, double scale,
                         ConstrainedStepSolver& solver)
{
  GeVector start;
  nb.getVariables(k - 1, start);
  std::minstd_rand signs(k + 1);
  for (int i = 0; i < start.size; ++i)
    start.data[i] = std::nextafter(start.data[i], signs() % 2 ? HUGE_VAL : -HUGE_VAL);
  nb.addSample(start);
  const int moved = nb.sampleCount() - 1;
  std::vector<ConstrainedShapeSpaceEvolution::SparseRow> rows;
  std::vector<int> faceFlags;
  ConstrainedShapeSpaceEvolution::buildPlanarityRows(nb, moved, rows, faceFlags);
  GeVector movedStep;
  const bool taken = solver.step(nb, rows, moved + 1, movedStep).taken();
  nb.removeSample(moved);
  return taken ? PQMeshNeighborhood::largestVariableLength(movedStep - step) / scale : HUGE_VAL;
}

/// The verdict on whether step \p k of \p nb, just taken by \p solver, is
/// known well enough: its refinement settled it, and, where the solver met a
/// motion the model hardly penalises (which rounding may then decide), the
/// step from positions a rounding unit away agrees with it. Both are measured
/// against the step's scale or \p runScale, whichever is larger: the late
/// steps of a fairing that has settled are short, and rounding's share in
/// them says nothing about the samples.
ConstrainedStepVerdict determination(PQMeshNeighborhood& nb, int k, const GeVector& step, double runScale,
                                     ConstrainedStepSolver& solver)
{
  const double stepScale = solver.system().stepScale(step);
  const double scale = std::max(stepScale, runScale);
  double uncertainty = solver.uncertainty() * stepScale / scale;
  if (solver.nearlySingular() && uncertainty <= ConstrainedStepVerdict::determinationTolerance)
    uncertainty = std::max(uncertainty, changeForRounding(nb, k, step, scale, solver));
  if (uncertainty > ConstrainedStepVerdict::determinationTolerance)
    return {ConstrainedStepVerdict::IllDetermined, uncertainty};
  return {};
}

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
  double runScale = 0.0; // the first step's scale
  std::vector<SparseRow> rows;
  std::vector<int> faceFlags;
  for (int k = 0; k < stepCount; ++k) {
    buildPlanarityRows(nb, k - 1, rows, faceFlags);
    GeVector step;
    result.stop = solver.step(nb, rows, k, step);
    if (k == 0 && result.stop.taken())
      runScale = solver.system().stepScale(step);
    if (result.stop.taken())
      result.stop = determination(nb, k, step, runScale, solver);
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
