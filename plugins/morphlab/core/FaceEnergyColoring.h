#ifndef MORPHLAB_FACEENERGYCOLORING_H
#define MORPHLAB_FACEENERGYCOLORING_H

#include "ColorMap.h"
#include "mtk/GeMeshTemplate.h"

#include <vector>

/// Colours the faces of \p mesh by \p faceEnergy (one value per face, in index
/// order) through the map \p type, in the face property "Color" (added when
/// missing).
///
/// Without cut-off the energies of the faces not in \p faceHandleIds span the
/// map; with it, minCutOff..maxCutOff does and energies beyond take the end rows.
/// \p isReverseMap runs the map backwards. With \p isSpecifyColor the faces listed
/// in \p faceHandleIds are left out of the range and get \p specifiedColor.
/// An empty range (equal energies, every face listed, equal cut-offs) gives row 0;
/// face indices outside the mesh are ignored.
/// @return false, changing nothing, when \p faceEnergy does not hold one value per face
bool colorFacesByEnergy(GeMeshTemplate& mesh, const std::vector<double>& faceEnergy,
                        COLOR_MAP_TYPE type = COLOR_MAP_JET, bool isUsingCutOff = false,
                        double minCutOff = 0.0, double maxCutOff = 0.0, bool isSpecifyColor = false,
                        const std::vector<int>* faceHandleIds = nullptr, ZOV_COLOR_TYPE specifiedColor = 0,
                        bool isReverseMap = false);

/// The value of a face that is not a quad, in quadPlanarityValues.
constexpr double NonQuadPlanarityValue = 360.0;
/// The colour of faces that are not quads in colorFacesByQuadPlanarity: (67, 90, 130).
constexpr ZOV_COLOR_TYPE NonQuadFaceColor = 8542787;

/// The distance between the diagonal lines of every quad (0 when planar), in face
/// index order; parallel diagonals give the distance of their parallel lines.
/// Other faces get NonQuadPlanarityValue and are listed in \p nonQuadFaces.
std::vector<double> quadPlanarityValues(const GeMeshTemplate& mesh, std::vector<int>& nonQuadFaces);

/// Colours the faces by planarity: distances 0 to 0.01 run through the map \p type,
/// larger ones take its last row, faces that are not quads get NonQuadFaceColor.
void colorFacesByQuadPlanarity(GeMeshTemplate& mesh, COLOR_MAP_TYPE type);

#endif
