// The colouring commands of the plug-in object: faces by a per-face energy,
// quads by planarity, and the panel's choice between planarity and plain geometry.
#include "Morphlab.h"

#include "FaceEnergyColoring.h"
#include "MeshPointWatch.h"

#include "Facetry.h"

void Morphlab::visualizeFaceEnergy(Facetry* renderMesh, vector<double>& faceEnergy, COLOR_MAP_TYPE colormap_type,
                                   bool isUsingCutOff, double minCutOff, double maxCutOff, bool isSpecifyColor,
                                   vector<int>* faceHandleIds, ZOV_COLOR_TYPE specifiedColor, bool isReverseMap)
{
  if (!renderMesh || !renderMesh->mesh())
    return;
  if (!colorFacesByEnergy(*renderMesh->mesh(), faceEnergy, colormap_type, isUsingCutOff, minCutOff, maxCutOff,
                          isSpecifyColor, faceHandleIds, specifiedColor, isReverseMap))
    return;
  renderMesh->updateSoAppearance(Scenelet::FACE_COLOR);
}

void Morphlab::visualizeQuadPlanarity(Facetry* renderMesh, COLOR_MAP_TYPE colormap_type)
{
  if (!renderMesh || !renderMesh->mesh())
    return;
  std::vector<int> nonQuadFaces;
  std::vector<double> values = quadPlanarityValues(*renderMesh->mesh(), nonQuadFaces);
  visualizeFaceEnergy(renderMesh, values, colormap_type, true, 0.0, 0.01, true, &nonQuadFaces, NonQuadFaceColor,
                      false);
}

void Morphlab::applyPanelColouring(Facetry* object)
{
  if (tabPage && ui.radioButton_showPlanarity->isChecked()) {
    visualizeQuadPlanarity(object, COLOR_MAP_RAINBOW);
    // Whatever moves its points next, the colours follow.
    planarityWatch->mark(object);
  } else {
    visualizeGeometry(object);
    planarityWatch->forget(object);
  }
}
