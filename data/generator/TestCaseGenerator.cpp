#include "TestCaseGenerator.h"

#include "ExplorationFileWriter.h"
#include "ExplorationRegion.h"
#include "PQMeshNeighborhood.h"
#include "RayLimit.h"
#include "ReducedIntrinsicCheck.h"
#include "TestCaseModel.h"
#include "TestCaseWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

namespace {

/// Largest planarity of the model meshes: distance of the diagonals over their mean length.
const double MeshPlanarity = 1e-9;
/// The exploration directions are sought among this many of the smoothest tangent directions.
const int Candidates = 60;
/// One unit of a 2-D or 3-D exploration coordinate moves a vertex this many mean quad diagonals at most.
const double UnitMove = 0.25;
/// The regions end where the osculant mesh's worst quad has its diagonal lines this far apart ...
const double BoundaryPlanarity = 0.008;
/// ... or, should that never happen, where the tangent part alone moves a vertex this many mean diagonals.
const double CapMove = 8.0;

/// What every region must show: the osculant's worst quad at the boundary in
/// the colour map's range, where a colour change can be seen ...
const double BoundaryPlanarityLow = 0.003;
const double BoundaryPlanarityHigh = 0.012;
/// ... the patch moved by a mean quad diagonal at the farthest boundary point ...
const double LeastFarthestMove = 1.0;
/// ... the osculant clearly more planar than the tangent at 1/16 of the way out ...
const double LeastRatioNearTheOrigin = 3.0;
/// ... and planar to third order: its planarity falls by 8 per halving.
const double LeastHalvingFactor = 7.0;
const double LargestHalvingFactor = 9.0;

/// The reduced-intrinsic slider runs from -20 to 18 in steps of 0.1.
const double ReducedLow = -20.0;
const double ReducedHigh = 18.0;
const double ReducedStep = 0.1;
/// The reduced tangent's worst quad at the nearer of the slider's ends: near the colour map's end.
const double ReducedTangentPlanarity = 0.01;

/// An exploration direction is chosen only when along it, both ways, the osculant is the clearly better
/// approximation at half a mean quad diagonal's move and the better one at a whole one.
const double SuitableRatioAtHalf = 2.0;
const double SuitableRatioAtOne = 1.0;

const int ExplorationFormat = 1;

std::string eigenTriple(int i, int j, int k)
{
  return "eigen" + std::to_string(i) + "_eigen" + std::to_string(j) + "_eigen" + std::to_string(k);
}

} // namespace

TestCaseGenerator::TestCaseGenerator(const TestCaseModel& model, const std::string& testCaseFolder, int directions,
                                     std::ostream& log)
    : model_(model), folder_(testCaseFolder + "/" + model.folder()), log_(log), nb_(model.makeNeighborhood())
{
  const double meshPlanarity = RegionPlanarity::relativeMeshPlanarity(model.mesh());
  log_ << model.folder() << ": " << model.mesh().n_vertices() << " vertices, " << model.mesh().n_faces()
       << " faces, planarity " << meshPlanarity << "; neighborhood of " << nb_->faceCount() << " faces, "
       << nb_->deformableCount() << " deformable vertices" << std::endl;
  if (!(meshPlanarity <= MeshPlanarity)) {
    log_ << model.folder() << ": the mesh is not planar-quad" << std::endl;
    return;
  }
  planarity_ = std::make_unique<RegionPlanarity>(*nb_);
  space_ = std::make_unique<TangentSpace>(*nb_, *planarity_, Candidates);
  if (!space_->valid()) {
    log_ << model.folder() << ": no tangent space" << std::endl;
    return;
  }
  log_ << model.folder() << ": " << space_->constraintRows().rows << " constraint rows of rank " << space_->rank()
       << ", tangent space of dimension " << space_->dimension() << "; mean quad diagonal "
       << planarity_->meanDiagonal() << std::endl;
  bases_ = std::make_unique<OsculantBases>(*nb_, *planarity_, *space_);
  directions_ = std::make_unique<ExplorationDirections>(
      *space_, *planarity_, directions, [this](const GeVector& u) { return suitable(u); });
  if (!directions_->valid()) {
    log_ << model.folder() << ": no exploration directions" << std::endl;
    return;
  }
  // Each direction turned so that its positive half reaches farther: the +x click shows more.
  for (int i = 0; i < directions_->count(); ++i) {
    const GeVector& u = directions_->direction(i);
    signs_.push_back(reach(u, CapMove) >= reach(u.scaled(-1.0), CapMove) ? 1.0 : -1.0);
  }
  ready_ = true;
}

TestCaseGenerator::~TestCaseGenerator() = default;

GeVector TestCaseGenerator::scaledDirection(int i, double move) const
{
  const GeVector& u = directions_->direction(i);
  return u.scaled(signs_[i] * move * planarity_->meanDiagonal() / TangentSpace::largestVertexMove(u));
}

ExplorationPolynomial TestCaseGenerator::line(const GeVector& u) const
{
  const GeVector step = u.scaled(planarity_->meanDiagonal() / TangentSpace::largestVertexMove(u));
  return ExplorationPolynomial({bases_->secondOrder(step, step).scaled(0.5), step, bases_->basePoint()}, 1);
}

double TestCaseGenerator::reach(const GeVector& u, double cap) const
{
  const ExplorationPolynomial map = line(u);
  GeVector x;
  return rayLimit(
      [&](double t) {
        map.evaluate(Ge3D(t, 0.0, 0.0), true, x);
        return planarity_->acceptable(x, BoundaryPlanarity);
      },
      cap);
}

bool TestCaseGenerator::suitable(const GeVector& u) const
{
  const ExplorationQuality quality(*planarity_, line(u));
  return quality.leastRatio({Ge3D(0.5, 0, 0), Ge3D(-0.5, 0, 0)}, 1.0) >= SuitableRatioAtHalf &&
         quality.leastRatio({Ge3D(1.0, 0, 0), Ge3D(-1.0, 0, 0)}, 1.0) >= SuitableRatioAtOne;
}

bool TestCaseGenerator::makeFolder(const std::string& name) const
{
  std::error_code error;
  std::filesystem::create_directories(folder_ + "/" + name, error);
  return !error || reportUnwritable(folder_ + "/" + name);
}

bool TestCaseGenerator::check(bool holds, const std::string& name, const std::string& what)
{
  if (!holds)
    log_ << name << ": " << what << std::endl;
  return holds;
}

bool TestCaseGenerator::checkRegion(const std::string& name, const ExplorationQuality& quality,
                                    const std::vector<Ge3D>& points, int dimensions)
{
  double nearest = std::numeric_limits<double>::max(), farthest = 0.0;
  for (const Ge3D& p : points) {
    nearest = std::min(nearest, norm(p));
    farthest = std::max(farthest, norm(p));
  }
  const ExplorationQuality::Range boundary = quality.planarity(points, true);
  const double move = quality.farthestMove(points);
  const double ratios[3] = {quality.leastRatio(points, 1.0 / 16.0), quality.leastRatio(points, 0.25),
                            quality.leastRatio(points, 1.0)};
  const ExplorationQuality::Range halving = quality.halvingFactors(dimensions);
  log_ << name << ": radius " << nearest << " to " << farthest << "; osculant's worst quad at the boundary "
       << boundary.least << " to " << boundary.largest << "; farthest move " << move
       << " mean diagonals; tangent over osculant planarity at 1/16, 1/4 and 1 of the radius at least " << ratios[0]
       << ", " << ratios[1] << ", " << ratios[2] << "; osculant planarity falls by " << halving.least << " to "
       << halving.largest << " per halving; second-order residual " << bases_->takeWorstResidual() << std::endl;

  return check(boundary.least >= BoundaryPlanarityLow && boundary.largest <= BoundaryPlanarityHigh, name,
               "the osculant's worst quad at the boundary leaves the colour map's range") &&
         check(move >= LeastFarthestMove, name, "the patch moves less than a mean quad diagonal") &&
         check(ratios[0] >= LeastRatioNearTheOrigin, name,
               "the osculant is not clearly more planar than the tangent near the origin") &&
         check(halving.least >= LeastHalvingFactor && halving.largest <= LargestHalvingFactor, name,
               "the osculant is not planar to third order");
}

bool TestCaseGenerator::writeScene()
{
  const TestCaseWriter writer(folder_);
  const std::string mesh = model_.stem() + ".obj";
  const std::string reference = model_.stem() + "_ref.obj";
  const std::string neighborhood = model_.stem() + ".gnbh";
  return makeFolder("") && writer.writeMesh(model_.mesh(), mesh) && writer.writeMesh(model_.mesh(), reference) &&
         writer.writeNeighborhood(*nb_, neighborhood) && writer.writeScene(mesh, reference, neighborhood);
}

bool TestCaseGenerator::writeExploration2D(const std::string& name, int i, int j)
{
  const GeVector u = scaledDirection(i, UnitMove);
  const GeVector v = scaledDirection(j, UnitMove);
  const std::vector<GeVector> bases = bases_->planeBases(u, v);
  const ExplorationPolynomial map(bases, 2);
  const auto outline = ExplorationRegion::outline(
      [&map](double x, double y) { return map(Ge3D(x, y, 0.0), true); },
      [this](const GeVector& variables) { return planarity_->acceptable(variables, BoundaryPlanarity); },
      CapMove / UnitMove);

  std::vector<Ge3D> points;
  for (const auto& p : outline)
    points.emplace_back(p.first, p.second, 0.0);
  const std::string label = model_.folder() + "/" + name;
  log_ << label << ": fairness " << directions_->fairness(i) << ", " << directions_->fairness(j) << std::endl;
  if (!checkRegion(label, ExplorationQuality(*planarity_, map), points, 2))
    return false;

  const std::string file = folder_ + "/exploration2D/" + name;
  return makeFolder("exploration2D") &&
         (writeExploration2DFile(file, {ExplorationFormat, nb_->deformableCount()}, outline,
                                 bases_->fairnessCoefficients(u, v), bases, u, v) ||
          reportUnwritable(file));
}

bool TestCaseGenerator::writeExploration3D(int i, int j, int k)
{
  const GeVector directions[3] = {scaledDirection(i, UnitMove), scaledDirection(j, UnitMove),
                                  scaledDirection(k, UnitMove)};
  const std::vector<GeVector> bases = bases_->spaceBases(directions[0], directions[1], directions[2]);
  const ExplorationPolynomial map(bases, 3);
  const GeMeshTemplate polyhedron = ExplorationRegion::polyhedron(
      [&map](const Ge3D& p) { return map(p, true); },
      [this](const GeVector& variables) { return planarity_->acceptable(variables, BoundaryPlanarity); },
      CapMove / UnitMove);

  std::vector<Ge3D> points;
  for (const auto vertex : polyhedron.vertices())
    points.push_back(polyhedron.point(vertex));
  const std::string triple = eigenTriple(i, j, k);
  log_ << model_.folder() << "/" << model_.stem() << "_" << triple << ": fairness " << directions_->fairness(i)
       << ", " << directions_->fairness(j) << ", " << directions_->fairness(k) << std::endl;
  if (!checkRegion(model_.folder() + "/" + model_.stem() + "_" + triple, ExplorationQuality(*planarity_, map), points,
                   3))
    return false;

  const std::string file = folder_ + "/exploration3D/" + model_.stem() + "_" + triple + ".exf3";
  const TestCaseWriter writer(folder_);
  return makeFolder("exploration3D") &&
         writer.writeMesh(polyhedron, "exploration3D/" + model_.stem() + "_polyhedron_" + triple + ".obj") &&
         (writeExploration3DFile(file, {ExplorationFormat, nb_->deformableCount(), 3}, bases, directions) ||
          reportUnwritable(file));
}

bool TestCaseGenerator::writeReducedIntrinsic()
{
  for (int i = 0; i < directions_->count(); ++i)
    if (writeReducedIntrinsic(i))
      return true;
  log_ << model_.folder() << "/ReducedIntrinsic.exf: no direction shows the reduced and intrinsic models apart"
       << std::endl;
  return false;
}

bool TestCaseGenerator::writeReducedIntrinsic(int i)
{
  const GeVector& p = bases_->basePoint();
  // The half of the direction that reaches farther towards the slider's longer end, -20.
  const GeVector unit = scaledDirection(i, -1.0);
  const GeVector halfSecondOrderOfUnit = bases_->secondOrder(unit, unit).scaled(0.5);
  // Along the slider x the reduced tangent is p + x u and the intrinsic
  // osculant p + x u + x^2 w / 2; with u = s unit, w = s^2 times that of unit.
  auto slider = [&](double s) {
    return ExplorationPolynomial({halfSecondOrderOfUnit.scaled(s * s), unit.scaled(s), p}, 1);
  };
  const std::vector<Ge3D> ends = {Ge3D(ReducedLow, 0, 0), Ge3D(ReducedHigh, 0, 0)};
  // The smallest scale at which the reduced tangent is that unplanar at both ends.
  const double scale = rayLimit(
      [&](double s) {
        return ExplorationQuality(*planarity_, slider(s)).planarity(ends, false).least < ReducedTangentPlanarity;
      },
      CapMove / ReducedHigh);
  const ExplorationQuality quality(*planarity_, slider(scale));

  std::vector<SliderPosition> positions;
  for (int step = static_cast<int>(std::lround(ReducedLow / ReducedStep));
       step <= static_cast<int>(std::lround(ReducedHigh / ReducedStep)); ++step)
    if (step != 0) {
      const Ge3D x(step * ReducedStep, 0.0, 0.0);
      positions.push_back({x.x, quality.planarity({x}, false).least, quality.planarity({x}, true).least});
    }
  const double move = std::min(quality.farthestMove({ends[0]}), quality.farthestMove({ends[1]}));
  const ExplorationQuality::Range halving = quality.halvingFactors(1);
  double leastRatio = std::numeric_limits<double>::max();
  for (const SliderPosition& position : positions)
    leastRatio = std::min(leastRatio, position.tangent / position.intrinsic);
  const std::string label = model_.folder() + "/ReducedIntrinsic.exf";
  log_ << label << ": direction " << i << "; at the slider's ends the patch moves " << move
       << " mean diagonals or more, the reduced tangent's worst quad is " << positions.front().tangent << " and "
       << positions.back().tangent << " apart and the intrinsic osculant's " << positions.front().intrinsic << " and "
       << positions.back().intrinsic << "; tangent over intrinsic planarity at least " << leastRatio
       << " over the slider; intrinsic planarity falls by " << halving.least << " to " << halving.largest
       << " per halving" << std::endl;
  const std::string fault = reducedIntrinsicFault(positions, move);
  if (!(check(fault.empty(), label, fault) &&
        check(halving.least >= LeastHalvingFactor && halving.largest <= LargestHalvingFactor, label,
              "the intrinsic osculant is not planar to third order")))
    return false;

  const GeVector u = unit.scaled(scale);
  const GeVector halfSecondOrder = halfSecondOrderOfUnit.scaled(scale * scale);
  const std::string file = folder_ + "/ReducedIntrinsic.exf";
  return makeFolder("") && (writeReducedIntrinsicFile(file, p, u, halfSecondOrder, u) || reportUnwritable(file));
}
