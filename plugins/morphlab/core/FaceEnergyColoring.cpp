/*
 * Turns per-face values into face colours through a colour map, and computes a planarity value per
 * quad face to feed it. colorFacesByEnergy maps each value to a row 0..255 with energyRow or
 * cutOffRow, both ending in truncatedRow, and writes colorMapIndex of that row into the face
 * colour property. colorFacesByQuadPlanarity runs quadPlanarityValues first, then colours with a
 * fixed 0..0.01 cut-off and gives faces that are not quads a fixed colour.
 */
#include "FaceEnergyColoring.h"

#include "QuadPlanarity.h"

#include "mtk/PropertyNames.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The map row of a fraction of 255 before truncation. Clamped first, since an int
// conversion of NaN or of a huge value is undefined; -1 and 256 still reverse and
// clamp like any value beyond them.
int truncatedRow(double scaled)
{
  if (std::isnan(scaled))
    return 0;
  return static_cast<int>(std::clamp(scaled, -1.0, 256.0));
}

int energyRow(double energy, double lo, double hi)
{
  if (!(hi > lo))
    return 0;
  // Example: lo 0, hi 2 and energy 1 give 127.5, truncated to row 127; a hi not above lo,
  // including the 1e30 / -1e30 of an empty range, gives 0.
  return truncatedRow((energy - lo) * 255.0 / (hi - lo));
}

int cutOffRow(double energy, double minCutOff, double maxCutOff)
{
  if (energy > maxCutOff)
    return 255;
  if (energy < minCutOff)
    return 0;
  return energyRow(energy, minCutOff, maxCutOff);
}

double parallelDiagonalDistance(const QuadPlanarity& quad)
{
  // When e1 has zero length, e2 gives the direction, and when both do, the length of m is
  // returned; otherwise the result is |m x d| / |d|.
  const Ge3D& direction = quad.e1.sqrnorm() > 0.0 ? quad.e1 : quad.e2;
  if (direction.sqrnorm() == 0.0)
    return quad.m.norm();
  return cross(quad.m, direction).norm() / direction.norm();
}

} // namespace

bool colorFacesByEnergy(GeMeshTemplate& mesh, const std::vector<double>& faceEnergy, COLOR_MAP_TYPE type,
                        bool isUsingCutOff, double minCutOff, double maxCutOff, bool isSpecifyColor,
                        const std::vector<int>* faceHandleIds, ZOV_COLOR_TYPE specifiedColor, bool isReverseMap)
{
  const int faceCount = static_cast<int>(mesh.n_faces());
  if (static_cast<int>(faceEnergy.size()) != faceCount)
    return false;

  std::set<int> specified;
  if (isSpecifyColor && faceHandleIds)
    for (int face : *faceHandleIds)
      if (face >= 0 && face < faceCount)
        specified.insert(face);

  OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> color;
  if (!mesh.get_property_handle(color, Orvanta::mtk::PropertyName::Color))
    mesh.add_property(color, Orvanta::mtk::PropertyName::Color);

  // Only faces without a specified colour set the range, so a fixed-colour outlier does not
  // squeeze the rows of the others.
  double lo = 1e30;
  double hi = -1e30;
  for (int i = 0; i < faceCount; ++i)
    if (!specified.count(i))
    {
      lo = std::min(lo, faceEnergy[i]);
      hi = std::max(hi, faceEnergy[i]);
    }

  for (int i = 0; i < faceCount; ++i)
  {
    int row = isUsingCutOff ? cutOffRow(faceEnergy[i], minCutOff, maxCutOff) : energyRow(faceEnergy[i], lo, hi);
    // Reversing happens before the clamp: row 255 becomes 0, and a stray -1 becomes 256, which is
    // clamped back to 255.
    if (isReverseMap)
      row = 255 - row;
    mesh.property(color, mesh.face_handle(i)) = colorMapIndex(std::clamp(row, 0, 255), type);
  }

  // Written after the map pass, so specified faces end with specifiedColor whatever their energy.
  for (int face : specified)
    mesh.property(color, mesh.face_handle(face)) = specifiedColor;
  return true;
}

std::vector<double> quadPlanarityValues(const GeMeshTemplate& mesh, std::vector<int>& nonQuadFaces)
{
  std::vector<double> values;
  values.reserve(mesh.n_faces());
  nonQuadFaces.clear();
  for (GeMeshTemplate::FaceHandle face : mesh.faces())
  {
    if (mesh.valence(face) != 4)
    {
      values.push_back(NonQuadPlanarityValue);
      nonQuadFaces.push_back(face.idx());
      continue;
    }
    Ge3D corners[4];
    // Following next halfedges from the face's halfedge collects the four corners in order around
    // the face.
    GeMeshTemplate::HalfedgeHandle halfedge = mesh.halfedge_handle(face);
    for (Ge3D& corner : corners)
    {
      corner = mesh.point(mesh.to_vertex_handle(halfedge));
      halfedge = mesh.next_halfedge_handle(halfedge);
    }
    const QuadPlanarity quad(corners[0], corners[1], corners[2], corners[3]);
    values.push_back(quad.degenerate() ? parallelDiagonalDistance(quad) : std::fabs(quad.phi()));
  }
  return values;
}

void colorFacesByQuadPlanarity(GeMeshTemplate& mesh, COLOR_MAP_TYPE type)
{
  std::vector<int> nonQuadFaces;
  const std::vector<double> values = quadPlanarityValues(mesh, nonQuadFaces);
  // Non-quad faces carry 360, far above the cut-off, but they are passed as specified, so they
  // stay out of the range and are repainted with NonQuadFaceColor.
  colorFacesByEnergy(mesh, values, type, true, 0.0, 0.01, true, &nonQuadFaces, NonQuadFaceColor, false);
}
