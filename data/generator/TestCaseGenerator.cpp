#include "TestCaseGenerator.h"

#include "ExplorationFileWriter.h"
#include "ExplorationRegion.h"
#include "ExplorationSampling.h"
#include "PQMeshNeighborhood.h"
#include "ShapeSpaceApproximations.h"
#include "TestCaseModel.h"
#include "TestCaseWriter.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace {

/// Largest planarity of the model meshes: distance of the diagonals over their mean length.
const double MeshPlanarity = 1e-9;
/// Vertex move per unit of a 2-D or 3-D exploration coordinate, of the bounding-box diagonal.
const double ExplorationMove = 0.005;
/// The exploration regions end where the tangent part alone would move a vertex this far.
const double RegionCapMove = 0.1;
/// Vertex move at the reduced-intrinsic slider's end 18, of the bounding-box diagonal.
const double ReducedMove = 0.022;
const double ReducedLow = -20.0;
const double ReducedHigh = 18.0;
const int ExplorationFormat = 1;

double boundingBoxDiagonal(const GeMeshTemplate& mesh)
{
  const double huge = std::numeric_limits<double>::max();
  Ge3D low(huge, huge, huge), high(-huge, -huge, -huge);
  for (const auto vertex : mesh.vertices()) {
    minimize(low, mesh.point(vertex));
    maximize(high, mesh.point(vertex));
  }
  return norm(high - low);
}

std::string eigenTriple(int i, int j, int k)
{
  return "eigen" + std::to_string(i) + "_eigen" + std::to_string(j) + "_eigen" + std::to_string(k);
}

} // namespace

TestCaseGenerator::TestCaseGenerator(const TestCaseModel& model, const std::string& testCaseFolder, std::ostream& log)
    : model_(model), folder_(testCaseFolder + "/" + model.folder()), log_(log), nb_(model.makeNeighborhood())
{
  diagonal_ = boundingBoxDiagonal(model.mesh());
  const double meshPlanarity = RegionPlanarity::relativeMeshPlanarity(model.mesh());
  log_ << model.folder() << ": " << model.mesh().n_vertices() << " vertices, " << model.mesh().n_faces()
       << " faces, planarity " << meshPlanarity << "; neighborhood of " << nb_->faceCount() << " faces, "
       << nb_->deformableCount() << " deformable vertices" << std::endl;
  if (!(meshPlanarity <= MeshPlanarity)) {
    log_ << model.folder() << ": the mesh is not planar-quad" << std::endl;
    return;
  }
  planarity_ = std::make_unique<RegionPlanarity>(*nb_);
  space_ = std::make_unique<TangentSpace>(*nb_, *planarity_);
  if (!space_->valid()) {
    log_ << model.folder() << ": no tangent space" << std::endl;
    return;
  }
  log_ << model.folder() << ": " << space_->constraintRows().rows << " constraint rows of rank " << space_->rank()
       << ", tangent space of dimension " << space_->dimension() << std::endl;
  bases_ = std::make_unique<OsculantBases>(*nb_, *planarity_, *space_);
  ready_ = true;
}

TestCaseGenerator::~TestCaseGenerator() = default;

GeVector TestCaseGenerator::scaledDirection(int i, double move) const
{
  const GeVector& u = space_->direction(i);
  return u.scaled(move * diagonal_ / TangentSpace::largestVertexMove(u));
}

bool TestCaseGenerator::makeFolder(const std::string& name) const
{
  std::error_code error;
  std::filesystem::create_directories(folder_ + "/" + name, error);
  return !error || reportUnwritable(folder_ + "/" + name);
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
  const GeVector u = scaledDirection(i, ExplorationMove);
  const GeVector v = scaledDirection(j, ExplorationMove);
  const std::vector<GeVector> bases = bases_->planeBases(u, v);
  const ShapeSpaceApproximations osculant(bases);
  const auto outline = ExplorationRegion::outline(
      [&](double x, double y) { return osculant.point(ShapeSpaceApproximations::Osculant, x, y); },
      [this](const GeVector& variables) { return planarity_->acceptable(variables); },
      RegionCapMove / ExplorationMove);

  double nearest = std::numeric_limits<double>::max(), farthest = 0.0;
  for (const auto& p : outline) {
    nearest = std::min(nearest, std::hypot(p.first, p.second));
    farthest = std::max(farthest, std::hypot(p.first, p.second));
  }
  log_ << model_.folder() << "/" << name << ": eigenvalues " << space_->eigenvalue(i) << ", " << space_->eigenvalue(j)
       << "; outline radius " << nearest << " to " << farthest << "; second-order residual "
       << bases_->takeWorstResidual() << std::endl;

  const std::string file = folder_ + "/exploration2D/" + name;
  return makeFolder("exploration2D") &&
         (writeExploration2DFile(file, {ExplorationFormat, nb_->deformableCount()}, outline,
                                 bases_->fairnessCoefficients(u, v), bases, u, v) ||
          reportUnwritable(file));
}

bool TestCaseGenerator::writeExploration3D(int i, int j, int k)
{
  const GeVector directions[3] = {scaledDirection(i, ExplorationMove), scaledDirection(j, ExplorationMove),
                                  scaledDirection(k, ExplorationMove)};
  const std::vector<GeVector> bases = bases_->spaceBases(directions[0], directions[1], directions[2]);
  const int length = 3 * nb_->deformableCount();
  const GeMeshTemplate polyhedron = ExplorationRegion::polyhedron(
      [&](const Ge3D& p) { return ExplorationSampling::explorationVector(bases, p.x, p.y, p.z, true, length); },
      [this](const GeVector& variables) { return planarity_->acceptable(variables); },
      RegionCapMove / ExplorationMove);

  double nearest = std::numeric_limits<double>::max(), farthest = 0.0;
  for (const auto vertex : polyhedron.vertices()) {
    nearest = std::min(nearest, norm(polyhedron.point(vertex)));
    farthest = std::max(farthest, norm(polyhedron.point(vertex)));
  }
  const std::string triple = eigenTriple(i, j, k);
  log_ << model_.folder() << "/" << model_.stem() << "_" << triple << ": polyhedron radius " << nearest << " to "
       << farthest << "; second-order residual " << bases_->takeWorstResidual() << std::endl;

  const std::string file = folder_ + "/exploration3D/" + model_.stem() + "_" + triple + ".exf3";
  const TestCaseWriter writer(folder_);
  return makeFolder("exploration3D") &&
         writer.writeMesh(polyhedron, "exploration3D/" + model_.stem() + "_polyhedron_" + triple + ".obj") &&
         (writeExploration3DFile(file, {ExplorationFormat, nb_->deformableCount(), 3}, bases, directions) ||
          reportUnwritable(file));
}

bool TestCaseGenerator::writeReducedIntrinsic()
{
  const GeVector u = scaledDirection(0, ReducedMove / ReducedHigh);
  const GeVector halfSecondOrder = bases_->secondOrder(u, u).scaled(0.5);
  const GeVector& p = bases_->basePoint();

  // Along the slider the parabola must stay the more planar of the two.
  double worstRatio = std::numeric_limits<double>::max();
  for (double x = ReducedLow; x <= ReducedHigh; x += 1.0) {
    if (x == 0.0)
      continue;
    const double tangent = planarity_->maxPlanarity(p + u.scaled(x));
    const double intrinsic = planarity_->maxPlanarity(p + u.scaled(x) + halfSecondOrder.scaled(x * x));
    worstRatio = std::min(worstRatio, tangent / intrinsic);
  }
  log_ << model_.folder() << "/ReducedIntrinsic.exf: tangent planarity at least " << worstRatio
       << " times the intrinsic one over the slider" << std::endl;

  const std::string file = folder_ + "/ReducedIntrinsic.exf";
  return makeFolder("") && (writeReducedIntrinsicFile(file, p, u, halfSecondOrder, u) || reportUnwritable(file));
}
