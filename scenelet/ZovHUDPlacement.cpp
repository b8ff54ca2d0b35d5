#include "ZovHUDPlacement.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

/*!
  \class ZovHUDPlacement
  \brief ZovHUDPlacement keeps a head-up-display element at a fixed place and size on the screen.
*/

SoCallback* ZovHUDPlacement::add(SoSeparator* parent, dataT* data)
{
  auto* node = new SoCallback;
  node->setCallback(callback, data);
  parent->addChild(node);
  return node;
}

void ZovHUDPlacement::callback(void* userData, SoAction* action)
{
  // Only real render passes: picks, bounding boxes and derived render actions see
  // viewports that are not the screen's.
  if (action->getTypeId() != SoGLRenderAction::getClassTypeId())
    return;
  auto* data = static_cast<dataT*>(userData);
  const SbViewportRegion& viewport = static_cast<SoGLRenderAction*>(action)->getViewportRegion();
  if (viewport == data->viewport && !data->forceUpdate)
    return;

  const SbVec2s size = viewport.getViewportSizePixels();
  const double w = size[0];
  const double h = size[1];
  // A collapsed widget or a record without camera has nothing to place against;
  // the next real viewport computes.
  if (w <= 0 || h <= 0 || !data->camera)
    return;
  data->forceUpdate = false;
  data->viewport = viewport;

  const float aspect = float(w / h);
  data->camera->aspectRatio = aspect;
  SbViewVolume volume = data->camera->getViewVolume(aspect);
  if (aspect < 1.0f)
    volume.scale(1.0f / aspect);

  double sx = 1.0;
  double sy = 1.0;
  bool projected = false;
  SbVec3f nearPoint;
  SbVec3f farPoint;
  if (data->mode == PIXEL_COORDINATES) {
    volume.projectPointToLine(SbVec2f(float(data->x / w), float(data->y / h)), nearPoint, farPoint);
    const double m = w <= h ? w : h;
    sx = 2.0 * data->width / m;
    sy = 2.0 * data->height / m;
    projected = true;
  } else if (data->mode == NORMALIZED_COORDINATES) {
    volume.projectPointToLine(SbVec2f(float(data->x), float(data->y)), nearPoint, farPoint);
    sx = 2.0 * data->width;
    sy = 2.0 * data->height;
    projected = true;
  }

  if (data->translation && projected)
    data->translation->translation.setValue((nearPoint + farPoint) / 2.0f);
  if (data->scale)
    data->scale->scaleFactor.setValue(float(sx), float(sy), float((sx + sy) / 2.0));
}
