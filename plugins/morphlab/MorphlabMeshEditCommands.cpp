// The panel's mesh editing commands: the panel's controls here, the work in
// MeshEditCommands.

#include "Morphlab.h"
#include "MeshEditCommands.h"

#include <QSignalBlocker>

#include <cmath>

namespace {

// The slider position of a distance in hundredths: truncated, except that a
// product a hair below a whole number (1.29 * 100) counts as that number.
int sliderPosition(double distance)
{
  const double hundredths = distance * 100.0;
  const double nearest = std::round(hundredths);
  return static_cast<int>(std::fabs(hundredths - nearest) < 1e-9 ? nearest : std::trunc(hundredths));
}

} // namespace

void Morphlab::DeleteSelectedFace()
{
  if (ZovApplicationInterface* app = host())
    MeshEditCommands(*app).copySelectedFaces();
}

void Morphlab::SubMeshGeneration(std::vector<OpenMesh::Vec3d>& path, int defindex)
{
  if (ZovApplicationInterface* app = host())
    MeshEditCommands(*app).appendPatch(neighborhood, path, defindex);
}

void Morphlab::ChangeRefencePoint(int pos)
{
  const double distance = pos / 100.0;
  int sequence = 0;
  if (tabPage) {
    // The box only shows the slider's distance: its own slot would move the vertex again.
    const QSignalBlocker blocker(ui.doubleSpinBox_DeformationDistance);
    ui.doubleSpinBox_DeformationDistance->setValue(distance);
    sequence = ui.spinBox_MeshSequence->value();
  }
  // Sequence position k shows sample k - 1; 0 the neighbourhood's own mesh.
  if (ZovApplicationInterface* app = host())
    MeshEditCommands(*app).moveSelectedVertexAlongNormal(neighborhood, shownMesh.meshInScene(*app), sequence - 1,
                                                         distance);
}

void Morphlab::ChangeRefencePoint_Spin(double dis)
{
  const int pos = sliderPosition(dis);
  if (tabPage) {
    const QSignalBlocker blocker(ui.horizontalSlider_DeformationDistance);
    ui.horizontalSlider_DeformationDistance->setValue(pos);
  }
  ChangeRefencePoint(pos);
}
