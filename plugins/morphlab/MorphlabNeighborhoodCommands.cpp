// The panel's neighbourhood, floor, ring, transform and export commands: the
// dialogs and message boxes here, the work in NeighborhoodCommands.

#include "Morphlab.h"
#include "NeighborhoodCommands.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

#include <QFileDialog>

namespace {

const char* const neighborhoodFilter = QT_TRANSLATE_NOOP("Morphlab", "General neighborhood file (*.gnbh)");
const char* const floorFilter = QT_TRANSLATE_NOOP("Morphlab", "General floor file (*.flo)");

} // namespace

// A fresh NeighborhoodCommands is built on each call and dropped at the end of the caller's
// statement; it is null without a host, so every command here then does nothing. Its text callback
// goes through inform, that is to the message sink or an untitled box.
std::unique_ptr<NeighborhoodCommands> Morphlab::neighborhoodCommands()
{
  ZovApplicationInterface* app = host();
  if (!app)
    return nullptr;
  return std::unique_ptr<NeighborhoodCommands>(
      new NeighborhoodCommands(*app, neighborhood, [this](const QString& text) { inform(text); }, &shownMesh));
}

QWidget* Morphlab::dialogParent() const
{
  // Null when the guarded main window is gone or is not a widget; chooseFile and the message boxes
  // then stay silent.
  return qobject_cast<QWidget*>(mainWindowGuard.data());
}

QString Morphlab::chooseFile(bool forSaving, const char* caption, const char* filter) const
{
  // Without a main window there is nobody to ask: as if the dialog were cancelled.
  QWidget* parent = dialogParent();
  if (!parent)
    return QString();
  // The caption and filter are untranslated literals marked for translation, so tr is applied
  // here; an empty return, from a cancel or from no parent, is passed on as the name.
  return forSaving ? QFileDialog::getSaveFileName(parent, tr(caption), QString(), tr(filter))
                   : QFileDialog::getOpenFileName(parent, tr(caption), QString(), tr(filter));
}

void Morphlab::loadNeighborhood()
{
  // Loading hands over the dialog as a callable, so NeighborhoodCommands decides whether and when
  // to ask; the save commands below open the dialog before the call.
  if (auto commands = neighborhoodCommands())
    commands->loadNeighborhood(
        [this] { return chooseFile(false, QT_TR_NOOP("Load general neighborhood file"), neighborhoodFilter); });
}

void Morphlab::saveNeighborhood()
{
  if (auto commands = neighborhoodCommands())
    commands->saveNeighborhood(chooseFile(true, QT_TR_NOOP("Save general neighborhood file"), neighborhoodFilter));
}

void Morphlab::SaveFloorSelect()
{
  if (auto commands = neighborhoodCommands())
    commands->saveFloor(chooseFile(true, QT_TR_NOOP("Save floor file"), floorFilter));
}

void Morphlab::loadFloorSelect()
{
  if (auto commands = neighborhoodCommands())
    commands->loadFloor([this] { return chooseFile(false, QT_TR_NOOP("Load floor file"), floorFilter); });
}

void Morphlab::ClearFloorSelect()
{
  if (auto commands = neighborhoodCommands())
    commands->clearFloor();
}

void Morphlab::EndFloorSelect()
{
  if (auto commands = neighborhoodCommands())
    commands->endFloor();
}

void Morphlab::spinBoxRingSizeChanged(int ringSize)
{
  if (auto commands = neighborhoodCommands())
    commands->selectFacesWithinRings(ringSize);
}

void Morphlab::ChangeRings_slider(int pos)
{
  // The slider only moves the box; selecting ring edges happens in ChangeRings_spin.
  if (tabPage)
    ui.spinBox_DeformationRings->setValue(pos);
}

void Morphlab::ChangeRings_spin(int pos)
{
  if (tabPage)
    ui.horizontalSlider_DeformationRings->setValue(pos);
  if (auto commands = neighborhoodCommands())
    commands->selectRingEdges(pos);
}

void Morphlab::visualizeGeometry(Facetry* renderMesh)
{
  // Needs no host, so no commands object is built.
  NeighborhoodCommands::showPlainGeometry(renderMesh);
}

void Morphlab::putMeshBarycenterToOriginSlot()
{
  if (auto commands = neighborhoodCommands())
    commands->appendBarycenterAtOrigin();
}

void Morphlab::normalizeMeshByBoundingBoxSlot()
{
  if (auto commands = neighborhoodCommands())
    commands->appendNormalizedByBoundingBox();
}

void Morphlab::genAvgLengthOneMeshSlot()
{
  if (auto commands = neighborhoodCommands())
    commands->appendAverageLengthOne();
}

void Morphlab::exportSelectMeshToPovraySlot()
{
  if (auto commands = neighborhoodCommands())
    commands->exportSelectedToPovRay();
}
