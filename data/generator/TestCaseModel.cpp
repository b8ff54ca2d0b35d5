#include "TestCaseModel.h"

#include "PQMeshNeighborhood.h"

#include <cmath>

namespace {

/// Faces along each side of the neighbourhood's region: large enough that its
/// middle can move by a quad diagonal or two while the quads stay well shaped.
const int RegionSize = 14;

/// The planarity colours show absolute distances of the diagonal lines (0 to
/// 0.01 run through the colour map), so a model's size sets how far out the
/// exploration meshes take the upper colours: at these sizes, after the patch
/// moved one to three quad diagonals. Each model is laid out on a grid of 0.5
/// and then scaled.
const double SixSize = 10.0;
const double YasSize = 12.0;
const double TrainStationSize = 20.0;

} // namespace

TestCaseModel::TestCaseModel(const std::string& folder, const std::string& stem, std::unique_ptr<QuadGrid> grid,
                             int regionColumn, int regionRow)
    : folder_(folder), stem_(stem), grid_(std::move(grid)),
      regionFaces_(grid_->block(regionColumn, regionRow, RegionSize, RegionSize))
{}

TestCaseModel TestCaseModel::six()
{
  // 72 meridians (a multiple of six) and 36 rings, 0.5 apart in height, so the
  // quads are near squares; the waist keeps the rings' radii close. The tower
  // stands along y, and the region's middle meridian (angle pi) lies on a lobe
  // that faces +z, towards the camera of a fresh view (it looks along -z).
  const int meridians = 72;
  const int rings = 35;
  auto surface = [=](int i, int j) {
    const double angle = 2.0 * M_PI * i / meridians;
    const double lobe = 1.0 + 0.12 * std::cos(6.0 * angle);
    const double height = 0.5 * j;
    const double r = 5.0 + 0.012 * (height - 10.0) * (height - 10.0);
    return SixSize * Ge3D(-r * lobe * std::sin(angle), height, -r * lobe * std::cos(angle));
  };
  return TestCaseModel("Six", "six", std::make_unique<QuadGrid>(meridians, rings, true, surface), meridians / 2,
                       rings / 2);
}

TestCaseModel TestCaseModel::yas()
{
  // A roof z = f(x) + g(y) on a 0.5 grid, seen from above (+z) in a fresh view;
  // the rounded outline cuts the corners but keeps the 30 by 30 faces around
  // the middle that the Deformation tab's rings reach. Small around the region,
  // so that the region fills much of the view.
  const int columns = 36;
  const int rows = 34;
  const double step = 0.5;
  auto surface = [=](int i, int j) {
    const double x = step * (i - columns / 2);
    const double y = step * (j - rows / 2);
    const double f = 1.2 * std::sin(0.35 * x) + 0.02 * x * x;
    const double g = 0.9 * std::cos(0.3 * y) - 0.015 * y * y;
    return YasSize * Ge3D(x, y, 4.0 + f + g);
  };
  auto keep = [=](int i, int j) {
    const double u = (i + 0.5 - columns / 2.0) / (columns / 2.0);
    const double v = (j + 0.5 - rows / 2.0) / (rows / 2.0);
    return std::pow(std::fabs(u), 6.0) + std::pow(std::fabs(v), 6.0) <= 1.0;
  };
  return TestCaseModel("Yas", "yas", std::make_unique<QuadGrid>(columns, rows, false, surface, keep), columns / 2,
                       rows / 2);
}

TestCaseModel TestCaseModel::trainStation()
{
  // A half-elliptic arch (span 12, height 7) translated along a path that bends
  // gently sideways; translation keeps every quad a parallelogram. The arch
  // runs from -x to +x, so that its quads turn outwards, and the region lies on
  // its crown, which faces +z.
  const int columns = 24; // across the arch
  const int rows = 60;    // along the path
  auto surface = [=](int i, int j) {
    const double angle = M_PI * i / columns;
    const double s = 0.6 * (j - rows / 2);
    return TrainStationSize * Ge3D(-6.0 * std::cos(angle) + 0.012 * s * s, s, 7.0 * std::sin(angle));
  };
  return TestCaseModel("TrainStation", "trainstation", std::make_unique<QuadGrid>(columns, rows, false, surface),
                       columns / 2, rows / 2);
}

std::unique_ptr<PQMeshNeighborhood> TestCaseModel::makeNeighborhood() const
{
  auto nb = std::make_unique<PQMeshNeighborhood>();
  nb->buildFromFaces(new GeMeshTemplate(mesh()), regionFaces_);
  std::vector<int> deformable;
  nb->classifyVertices(deformable);
  return nb;
}
