/*
 * Mouse and wheel navigation for a Coin view that moves the camera of the scene's first
 * SoCameraKit. A press that matches the orbit or pan binding records dragStart and navigationMode;
 * each later move recomputes, from the press position, the whole motion so far and writes it only
 * into the kit's "transform" part, and the release folds that motion into the camera's position
 * and orientation and clears the part again. The wheel scales the camera's height directly.
 * viewAll and the focusOn overloads frame the camera and set orbitCenter, which orbits turn about
 * and pans carry along. Every step looks the camera kit up anew, so a scene without one is simply
 * left alone.
 */
#include "ZovExaminerViewer.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <Inventor/SbLinear.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoCameraKit.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

namespace {
// One wheel step forward multiplies the camera height by 0.75, one step backward by 2 - 0.75 =
// 1.25.
const float ZOOM_FACTOR = 0.75f;
// With Shift held the steps are 0.99 forward and 1.01 backward.
const float FINE_ZOOM_FACTOR = 0.99f;
/// Just below pi: a perspective camera cannot open any further.
const float MAX_HEIGHT_ANGLE = 3.1405926f;
// resetHeight puts these back before any framing; the angle is a quarter of pi radians.
const float DEFAULT_ORTHO_HEIGHT = 2.0f;
const float DEFAULT_HEIGHT_ANGLE = 0.785398f;

// The matrix an SoTransform node applies.
SbMatrix matrixOf(const SoTransform* transform)
{
  SbMatrix matrix;
  matrix.setTransform(transform->translation.getValue(), transform->rotation.getValue(),
                      transform->scaleFactor.getValue(), transform->scaleOrientation.getValue(),
                      transform->center.getValue());
  return matrix;
}

void resetToIdentity(SoTransform* transform)
{
  // setToDefaults gives zero translation, identity rotations, unit scale and a zero centre, so the
  // part no longer moves the camera.
  transform->setToDefaults();
}

bool isFinite(const SbVec3f& v)
{
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Frames what target draws. Coin's viewAll first puts the camera one unit from the
// centre of what it frames; beyond 2^24 from the origin that unit is lost to single
// precision, and the camera lands in the centre and sees nothing. So a copy moved to
// the origin is framed, and the camera moved back by the same way.
void frameAll(SoCamera* camera, SoNode* target, const SbViewportRegion& viewport)
{
  SoGetBoundingBoxAction bounds(viewport);
  bounds.apply(target);
  const SbBox3f box = bounds.getBoundingBox();
  // An empty box yields the origin, so the shift is zero and framing equals a plain viewAll.
  const SbVec3f center = box.isEmpty() ? SbVec3f(0.0f, 0.0f, 0.0f) : box.getCenter();
  // A non-finite centre cannot be subtracted, so the target is framed as it stands.
  if (!isFinite(center)) {
    camera->viewAll(target, viewport, 1.0f);
    return;
  }
  // moved holds the only reference to shift; adding target raises its count and the unref lowers
  // it again, leaving target's own ownership as it was.
  auto* moved = new SoSeparator;
  moved->ref();
  auto* shift = new SoTranslation;
  shift->translation = -center;
  moved->addChild(shift);
  moved->addChild(target);
  camera->viewAll(moved, viewport, 1.0f);
  moved->unref();
  // Translation changes neither orientation nor height, so moving the camera back by center puts
  // it at the same offset from the real centre.
  camera->position = camera->position.getValue() + center;
}

// Direction from centre to the trackball point under a normalised position on
// the plane at distance. The trackball is a sphere about centre filling the
// smaller side of the view: inside its outline the point is lifted onto its
// front, outside it lies on the rim. Plane points alone would only roll the
// view when the centre lies on that plane, as it does after framing.
SbVec3f trackballDirection(const SbViewVolume& volume, float distance, const SbVec2f& position,
                           const SbVec3f& centre)
{
  // Unit length, so the dot product below gives the depth part of offset directly.
  SbVec3f intoScene = volume.getProjectionDirection();
  intoScene.normalize();
  // World-space width and height of the view at the given distance.
  const SbVec3f across = volume.getPlanePoint(distance, SbVec2f(1.0f, 0.5f)) -
                         volume.getPlanePoint(distance, SbVec2f(0.0f, 0.5f));
  const SbVec3f upwards = volume.getPlanePoint(distance, SbVec2f(0.5f, 1.0f)) -
                          volume.getPlanePoint(distance, SbVec2f(0.5f, 0.0f));
  // Example: a 4 by 3 plane gives a trackball radius of 1.5.
  const float radius = 0.5f * std::min(across.length(), upwards.length());

  SbVec3f offset = volume.getPlanePoint(distance, position) - centre;
  // Removing the depth part makes the result work even when centre is not on the plane.
  offset -= intoScene * offset.dot(intoScene);
  const float lateral = offset.length();
  if (lateral >= radius)
    return offset;
  // Example: radius 1.5 and lateral 0.9 lift the point by sqrt(2.25 - 0.81) = 1.2 towards the
  // viewer, giving a vector of length 1.5.
  return offset - intoScene * std::sqrt(radius * radius - lateral * lateral);
}
}

// Defaults: orbit with the middle button, pan with middle plus Shift, no zoom buttons.
ZovExaminerViewer::ZovExaminerViewer(QGLContext* context, QWidget* parent,
                                     const QGLWidget* shareWidget, Qt::WindowFlags flags)
  : CoinGLWidget(context, parent, shareWidget, flags)
  , navigationMode(IDLE)
  , orbitCenter(0.0f, 0.0f, 0.0f)
  , dragStart(0.0f, 0.0f)
  , orbitButtons(Qt::MiddleButton)
  , zoomButtons(0)
  , panButtons(Qt::MiddleButton)
  , orbitModifiers(Qt::NoModifier)
  , zoomModifiers(Qt::NoModifier)
  , panModifiers(Qt::ShiftModifier)
  , rangePick(false)
{
  setCursor(Qt::ArrowCursor);
}

void ZovExaminerViewer::setOrbitBinding(int buttons, int modifiers)
{
  orbitButtons = buttons;
  orbitModifiers = modifiers;
}

void ZovExaminerViewer::setPanBinding(int buttons, int modifiers)
{
  panButtons = buttons;
  panModifiers = modifiers;
}

void ZovExaminerViewer::setZoomBinding(int buttons, int modifiers)
{
  zoomButtons = buttons;
  zoomModifiers = modifiers;
}

void ZovExaminerViewer::getOrbitBinding(int& buttons, int& modifiers) const
{
  buttons = orbitButtons;
  modifiers = orbitModifiers;
}

void ZovExaminerViewer::getPanBinding(int& buttons, int& modifiers) const
{
  buttons = panButtons;
  modifiers = panModifiers;
}

void ZovExaminerViewer::getZoomBinding(int& buttons, int& modifiers) const
{
  buttons = zoomButtons;
  modifiers = zoomModifiers;
}

void ZovExaminerViewer::setRangePick(bool on)
{
  rangePick = on;
}

bool ZovExaminerViewer::isRangePick() const
{
  return rangePick;
}

const SbVec3f& ZovExaminerViewer::getOrbitCenter() const
{
  return orbitCenter;
}

int ZovExaminerViewer::getNavigationMode() const
{
  return navigationMode;
}

bool ZovExaminerViewer::event(QEvent* event)
{
  switch (event->type()) {
  case QEvent::Resize: {
    const QSize size = static_cast<QResizeEvent*>(event)->size();
    // Emitted before the base class handles the resize.
    emit resized(size.width(), size.height());
    break;
  }
  case QEvent::MouseMove:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
    // In range-pick mode mouse events skip navigation but still reach the base class below.
    if (!rangePick)
      handleMouse(static_cast<QMouseEvent*>(event));
    break;
  case QEvent::Wheel:
    zoom(static_cast<QWheelEvent*>(event));
    break;
  default:
    break;
  }
  // Every event, handled here or not, is passed on to CoinGLWidget.
  return CoinGLWidget::event(event);
}

void ZovExaminerViewer::handleMouse(QMouseEvent* event)
{
  // Buttons and modifiers must equal the binding exactly; an extra button or modifier held during
  // a drag stops the steps until release.
  const int buttons = static_cast<int>(event->buttons());
  const int modifiers = static_cast<int>(event->modifiers());
  // A binding without buttons would match every plain mouse move.
  const bool orbitMatch = orbitButtons != 0 && buttons == orbitButtons && modifiers == orbitModifiers;
  const bool panMatch = panButtons != 0 && buttons == panButtons && modifiers == panModifiers;
  const SbVec2f position = normalizedPosition(event->pos());

  switch (event->type()) {
  case QEvent::MouseMove:
    // Steps only continue a drag that a matching press started.
    if (orbitMatch && navigationMode == ORBITING)
      orbitStep(position);
    if (panMatch && navigationMode == PANNING)
      panStep(position);
    break;
  case QEvent::MouseButtonPress:
    // If both bindings match one press, panning wins because it is assigned last.
    if (orbitMatch) {
      dragStart = position;
      navigationMode = ORBITING;
    }
    if (panMatch) {
      dragStart = position;
      navigationMode = PANNING;
    }
    break;
  case QEvent::MouseButtonRelease: {
    // At release buttons() no longer contains the released button, so button() is tested instead.
    const int released = static_cast<int>(event->button());
    if (((released & orbitButtons) && navigationMode == ORBITING) ||
        ((released & panButtons) && navigationMode == PANNING))
      endDrag();
    break;
  }
  default:
    break;
  }
}

void ZovExaminerViewer::zoom(const QWheelEvent* event)
{
  SoCamera* camera = cameraOf(findCameraKit());
  if (!camera)
    return;
  const QPoint angle = event->angleDelta();
  // A horizontal wheel is used when the vertical delta is zero; if both are zero the step zooms
  // out.
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  float factor = event->modifiers().testFlag(Qt::ShiftModifier) ? FINE_ZOOM_FACTOR : ZOOM_FACTOR;
  if (delta <= 0)
    factor = 2.0f - factor;
  camera->scaleHeight(factor);
  if (camera->isOfType(SoPerspectiveCamera::getClassTypeId())) {
    auto* perspective = static_cast<SoPerspectiveCamera*>(camera);
    // scaleHeight can push the perspective angle to pi or beyond; it is held just below.
    if (perspective->heightAngle.getValue() >= static_cast<float>(M_PI))
      perspective->heightAngle = MAX_HEIGHT_ANGLE;
  }
}

SbVec2f ZovExaminerViewer::normalizedPosition(const QPoint& position) const
{
  // A zero-sized widget counts as one pixel to avoid dividing by zero.
  const float w = width() > 0 ? static_cast<float>(width()) : 1.0f;
  const float h = height() > 0 ? static_cast<float>(height()) : 1.0f;
  // Qt counts y downwards from the top, Coin upwards from the bottom: y = 50 in a height of 200
  // gives 0.75.
  return SbVec2f(position.x() / w, (h - position.y()) / h);
}

float ZovExaminerViewer::aspectRatio() const
{
  return height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f;
}

SbViewportRegion ZovExaminerViewer::widgetViewport() const
{
  // Both sides are at least one pixel.
  return SbViewportRegion(static_cast<short>(std::max(1, width())),
                          static_cast<short>(std::max(1, height())));
}

SoCameraKit* ZovExaminerViewer::findCameraKit() const
{
  SoNode* scene = getSceneGraph();
  if (!scene)
    return nullptr;
  SoSearchAction search;
  // TRUE also matches types derived from SoCameraKit; FIRST takes the first one in traversal
  // order.
  search.setType(SoCameraKit::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::FIRST);
  search.apply(scene);
  SoPath* path = search.getPath();
  return path ? static_cast<SoCameraKit*>(path->getTail()) : nullptr;
}

SoCamera* ZovExaminerViewer::cameraOf(SoCameraKit* kit)
{
  if (!kit)
    return nullptr;
  // FALSE looks up the part without creating it.
  SoNode* part = kit->getPart("camera", FALSE);
  return part && part->isOfType(SoCamera::getClassTypeId()) ? static_cast<SoCamera*>(part)
                                                             : nullptr;
}

void ZovExaminerViewer::resetHeight(SoCamera* camera)
{
  if (camera->isOfType(SoOrthographicCamera::getClassTypeId()))
    static_cast<SoOrthographicCamera*>(camera)->height = DEFAULT_ORTHO_HEIGHT;
  else if (camera->isOfType(SoPerspectiveCamera::getClassTypeId()))
    static_cast<SoPerspectiveCamera*>(camera)->heightAngle = DEFAULT_HEIGHT_ANGLE;
}

// The view turns by twice the angle between the rays from the orbit centre to
// the trackball points under the press position and the current position.
void ZovExaminerViewer::orbitStep(const SbVec2f& position)
{
  SoCameraKit* kit = findCameraKit();
  SoCamera* camera = cameraOf(kit);
  if (!camera)
    return;
  const SbViewVolume volume = camera->getViewVolume(aspectRatio());
  const float distance = camera->focalDistance.getValue();
  // The camera itself stays unchanged until release, so each step gives the whole rotation since
  // the press, not an increment.
  SbVec3f from = trackballDirection(volume, distance, dragStart, orbitCenter);
  SbVec3f to = trackballDirection(volume, distance, position, orbitCenter);

  SbRotation rotation = SbRotation::identity();
  // A degenerate view volume gives no direction to turn from or to.
  if (from.length() > 0.0f && to.length() > 0.0f && isFinite(from) && isFinite(to)) {
    from.normalize();
    to.normalize();
    // Turns to onto from, the reverse of the mouse motion, because the rotation moves the camera
    // rather than the scene.
    rotation = SbRotation(to, from);
  }

  SoTransform* transform = SO_GET_PART(kit, "transform", SoTransform);
  transform->translation = SbVec3f(0.0f, 0.0f, 0.0f);
  // Squaring doubles the angle.
  transform->rotation = rotation * rotation;
  transform->scaleFactor = SbVec3f(1.0f, 1.0f, 1.0f);
  transform->scaleOrientation = SbRotation::identity();
  // The rotation is taken about the orbit centre.
  transform->center = orbitCenter;
}

void ZovExaminerViewer::panStep(const SbVec2f& position)
{
  SoCameraKit* kit = findCameraKit();
  SoCamera* camera = cameraOf(kit);
  if (!camera)
    return;
  const SbViewVolume volume = camera->getViewVolume(aspectRatio());
  const float distance = camera->focalDistance.getValue();
  const SbVec3f start = volume.getPlanePoint(distance, dragStart);
  const SbVec3f now = volume.getPlanePoint(distance, position);

  SoTransform* transform = SO_GET_PART(kit, "transform", SoTransform);
  resetToIdentity(transform);
  // Moving the camera by start - now keeps the focal-plane point grabbed at the press under the
  // cursor.
  transform->translation = start - now;
}

// Folds the kit's transform into the camera and clears it.
void ZovExaminerViewer::endDrag()
{
  // The mode is cleared before the camera lookup, so even an early return ends the drag.
  const int mode = navigationMode;
  navigationMode = IDLE;
  SoCameraKit* kit = findCameraKit();
  SoCamera* camera = cameraOf(kit);
  if (!camera)
    return;
  SoTransform* transform = SO_GET_PART(kit, "transform", SoTransform);
  const SbMatrix motion = matrixOf(transform);

  const SbVec3f oldPosition = camera->position.getValue();
  SbVec3f newPosition;
  // The position takes the full motion, including a rotation about orbitCenter.
  motion.multVecMatrix(oldPosition, newPosition);
  camera->position = newPosition;

  if (mode == ORBITING) {
    SbMatrix orientation;
    // The camera orientation placed at its old position, followed by the drag motion; only the
    // resulting rotation is kept.
    orientation.setTransform(SbVec3f(0.0f, 0.0f, 0.0f), camera->orientation.getValue(),
                             SbVec3f(1.0f, 1.0f, 1.0f), SbRotation::identity(), oldPosition);
    orientation.multRight(motion);
    SbVec3f translation, scale;
    SbRotation rotation, scaleOrientation;
    orientation.getTransform(translation, rotation, scale, scaleOrientation);
    camera->orientation = rotation;
  } else {
    // A pan carries the orbit centre along with the camera; an orbit leaves it fixed, since it is
    // the rotation's centre.
    motion.multVecMatrix(orbitCenter, orbitCenter);
  }
  // Cleared so the kit does not apply the motion a second time on top of the updated camera.
  resetToIdentity(transform);
}

void ZovExaminerViewer::viewAll(SoNode* node)
{
  SoCamera* camera = cameraOf(findCameraKit());
  if (!camera)
    return;
  // The framing then starts from the default opening rather than one left by the wheel.
  resetHeight(camera);
  SoNode* target = node ? node : getSceneGraph();
  if (!target)
    return;
  frameAll(camera, target, widgetViewport());

  const SbViewVolume volume = camera->getViewVolume(aspectRatio());
  SbVec3f direction = volume.getProjectionDirection();
  direction.normalize();
  // Mid-depth of the new view volume: a near distance of 1 and a depth of 4 put the centre 3 units
  // ahead of the projection point.
  orbitCenter = volume.getProjectionPoint() +
                direction * (volume.getNearDist() + volume.getDepth() / 2.0f);
}

void ZovExaminerViewer::viewAll()
{
  viewAll(nullptr);
}

void ZovExaminerViewer::focusOn(SbSphere& sphere)
{
  SoCamera* camera = cameraOf(findCameraKit());
  if (!camera)
    return;
  // The sphere around an empty box is infinite; framing it would ruin the camera.
  if (!isFinite(sphere.getCenter()) || !std::isfinite(sphere.getRadius()))
    return;
  resetHeight(camera);
  // A temporary graph holding only the sphere at its centre, freed by the unref after framing.
  auto* frame = new SoSeparator;
  frame->ref();
  auto* placement = new SoTransform;
  placement->translation = sphere.getCenter();
  auto* ball = new SoSphere;
  ball->radius = sphere.getRadius();
  frame->addChild(placement);
  frame->addChild(ball);
  frameAll(camera, frame, widgetViewport());
  frame->unref();
  orbitCenter = sphere.getCenter();
}

void ZovExaminerViewer::focusOn(SbVec3f& poi, bool refit)
{
  SoCamera* camera = cameraOf(findCameraKit());
  if (!camera)
    return;
  resetHeight(camera);
  const SbViewVolume volume = camera->getViewVolume();
  // pointAt keeps the position and the current up direction.
  camera->pointAt(poi, volume.getViewUp());
  if (refit && getSceneGraph())
    frameAll(camera, getSceneGraph(), widgetViewport());
  orbitCenter = poi;
}

void ZovExaminerViewer::focusOn(SbVec3f& poi)
{
  focusOn(poi, false);
}
