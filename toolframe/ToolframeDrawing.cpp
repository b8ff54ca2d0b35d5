/*
 * Implements the three drawing modes that the tool's members share. Each start method resets its
 * result, then calls startPickMode with its own callback and Done slots; the point and line modes
 * share savedPickStyle, while the curve mode uses savedCurvePickStyle. Callbacks collect picks
 * into planarPoint, planarLine or surfaceControlPoints and redraw a preview tree row through
 * showPreview. The Done slot removes the preview, restores the pick style and emits a signal only
 * when there is a usable result.
 */
#include "Toolframe.h"

#include "DrawingPicks.h"
#include "GePolylineV.h"
#include "ZovApplicationInterface.h"
#include "ZovHost.h"
#include "ZovNames.h"

#include "ge/GeLog.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
// NaN marks "no pick yet", so drawPlanarPointDone can tell a Cancel from a real pick.
const Ge2D noPoint(std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::quiet_NaN());

// A cubic, open, interpolating curve at SISL's own parameters.
constexpr unsigned curveDegree = 3;
// This equals curveDegree + 1, the fewest points a cubic needs.
constexpr unsigned curveMinimumPoints = 4;
}

void Toolframe::startPickMode(const char* callback, const char* done, std::string& saved)
{
  QObject* window = ZovHost::object(mainWidget);
  ZovApplicationInterface* app = application();
  // Without a window or an interface, nothing is connected and \p saved is left unchanged.
  if (!window || !app)
    return;
  connect(window, SIGNAL(picked(const ZovPickRecord&)), this, callback);
  connect(window, SIGNAL(cancel()), this, done);
  // The current style is saved before "Ray Pick" replaces it, so endPickMode can put it back.
  saved = app->getCurrentPickStyle();
  app->setCurrentPickStyle(PICK_STYLE_RAY);
}

void Toolframe::endPickMode(const char* callback, const char* done, const std::string& saved)
{
  QObject* window = ZovHost::object(mainWidget);
  ZovApplicationInterface* app = application();
  if (!window || !app)
    return;
  disconnect(window, SIGNAL(picked(const ZovPickRecord&)), this, callback);
  disconnect(window, SIGNAL(cancel()), this, done);
  app->setCurrentPickStyle(saved);
}

void Toolframe::removePreview(QTreeWidgetItem*& item)
{
  if (item)
    if (ZovApplicationInterface* app = application())
      app->deleteObject(item);
  // The item is cleared even when there is no interface, so a stale row pointer is never reused.
  item = nullptr;
}

void Toolframe::showPreview(QTreeWidgetItem*& item, const GePolyline3D& line, const char* name)
{
  // The old row is removed first, so each item pointer owns at most one preview row.
  removePreview(item);
  if (ZovApplicationInterface* app = application())
    item = app->appendObject(new GePolylineV<Ge3D>(line), name);
}

void Toolframe::drawPlanarPoint()
{
  startPickMode(SLOT(drawPlanarPointCallback(const ZovPickRecord&)), SLOT(drawPlanarPointDone()),
                savedPickStyle);
  // The point is reset after the connections are made; a Cancel before any pick then emits
  // nothing.
  planarPoint = noPoint;
}

void Toolframe::drawPlanarPointCallback(const ZovPickRecord& record)
{
  const Ge3D p = DrawingPicks::planarPointOf(record);
  planarPoint = Ge2D(p.x, p.y);
  // One pick ends the mode: Done disconnects the slots and emits the point.
  drawPlanarPointDone();
}

void Toolframe::drawPlanarPointDone()
{
  endPickMode(SLOT(drawPlanarPointCallback(const ZovPickRecord&)), SLOT(drawPlanarPointDone()),
              savedPickStyle);
  if (std::isnan(planarPoint.x) || std::isnan(planarPoint.y))
    return;
  const Ge2D point = planarPoint;
  // The member is cleared through a copy before the receivers run.
  planarPoint = noPoint;
  emit drewPlanarPoint(point);
}

void Toolframe::drawPlanarLine()
{
  planarLineItem = nullptr;
  planarLine.clear();
  planarLine.closed = false;
  startPickMode(SLOT(drawPlanarLineCallback(const ZovPickRecord&)), SLOT(drawPlanarLineDone()),
                savedPickStyle);
}

void Toolframe::drawPlanarLineCallback(const ZovPickRecord& record)
{
  const Ge3D p = DrawingPicks::planarPointOf(record);
  // On CLOSE_LINE the line is marked closed and the mode ends, IGNORE_POINT drops the pick, and
  // APPEND_POINT adds the point and redraws the preview.
  switch (DrawingPicks::planarLineStep(planarLine, p)) {
  case DrawingPicks::CLOSE_LINE:
    planarLine.closed = true;
    drawPlanarLineDone();
    return;
  case DrawingPicks::IGNORE_POINT:
    return;
  case DrawingPicks::APPEND_POINT:
    planarLine.push_back(p);
    showPreview(planarLineItem, planarLine, "Planar Line");
    return;
  }
}

void Toolframe::drawPlanarLineDone()
{
  removePreview(planarLineItem);
  endPickMode(SLOT(drawPlanarLineCallback(const ZovPickRecord&)), SLOT(drawPlanarLineDone()),
              savedPickStyle);
  // A Cancel with no picks emits nothing, but a line of even one point is emitted.
  if (planarLine.empty())
    return;
  const GePolyline3D line = planarLine;
  planarLine.clear();
  emit drewPlanarLine(line);
}

void Toolframe::drawCurveOnSurface(Scenelet* surface)
{
  // This only warns and the mode still starts; every pick then stops at the cast check in the
  // callback.
  if (!dynamic_cast<GeSplineSurfaceT<Ge3D>*>(surface))
    GeWarning("Toolframe::drawCurveOnSurface", "scn is not a GeBsplineSurface.");
  surfaceTarget = surface;
  surfaceControlPoints.clear();
  startPickMode(SLOT(drawCurveOnSurfaceCallback(const ZovPickRecord&)),
                SLOT(drawCurveOnSurfaceDone()), savedCurvePickStyle);
  // The surface is only borrowed from the tree; a later pick must not reach a deleted one.
  if (QObject* window = ZovHost::object(mainWidget))
    connect(window, SIGNAL(objectDeleted(Scenelet*)), this,
            SLOT(drawCurveOnSurfaceTargetDeleted(Scenelet*)), Qt::UniqueConnection);
}

void Toolframe::drawCurveOnSurfaceCallback(const ZovPickRecord& record)
{
  const auto* surface = dynamic_cast<GeSplineSurfaceT<Ge3D>*>(surfaceTarget);
  if (!surface) {
    std::fprintf(stderr, "Toolframe: This should no happen.\n");
    return;
  }
  const GeLine3D ray = DrawingPicks::rayOf(record);
  if (!DrawingPicks::isFinite(ray)) {
    std::fprintf(stderr, "Toolframe: the pick ray is not finite.\n");
    return;
  }
  // A hit on the target uses the first intersection parameter. A miss asks parameterBesideSurface,
  // which also gets the parameters collected so far.
  if (record.hit) {
    if (record.object != surfaceTarget) {
      std::fprintf(stderr, "Toolframe: you hit the wrong surface.\n");
      return;
    }
    const std::vector<Ge2D> found = surface->intersect(ray);
    if (found.empty()) {
      std::fprintf(stderr, "Toolframe: not surface intersect\n");
      return;
    }
    if (found.size() > 1)
      std::fprintf(stderr, "Toolframe: more than single surface intersect.\n");
    surfaceControlPoints.push_back(found.front());
  } else {
    surfaceControlPoints.push_back(
        DrawingPicks::parameterBesideSurface(*surface, ray, surfaceControlPoints));
  }
  drawCurveOnSurfaceUpdateControls(controlPolygonItem, surfaceControlPoints, *surface);
}

void Toolframe::drawCurveOnSurfaceUpdateControls(QTreeWidgetItem*& item,
                                                 const std::vector<Ge2D>& parameters,
                                                 const GeSplineSurfaceT<Ge3D>& surface)
{
  removePreview(item);
  if (parameters.empty())
    return;
  // The surface maps each (u, v) parameter to its 3D point, and the preview is an open polyline
  // through them.
  const GePC<Ge3D> points = surface.eval(GePC<Ge2D>(parameters));
  showPreview(item, GePolyline3D(points, false), "cppc");
}

void Toolframe::drawCurveOnSurfaceDone()
{
  // With 3 picks, count is 3, which is below 4, so a message is printed and no signal is sent.
  // With 5 picks, a cubic is built through all five parameters.
  const unsigned count = unsigned(surfaceControlPoints.size());
  GeBsplineCurve<Ge2D> curve;
  if (count < curveMinimumPoints)
    std::fprintf(stderr, "Toolframe::drawCurveOnSurfaceDone: got only %i input control  points.\n",
                 int(count));
  else
    curve = GeBsplineCurve<Ge2D>(surfaceControlPoints, curveDegree, 0, 1, false);
  // The surface is copied first because endCurveOnSurface clears surfaceTarget.
  Scenelet* surface = surfaceTarget;
  endCurveOnSurface();
  if (count >= curveMinimumPoints)
    emit drewCurveOnSurface(surface, curve);
}

void Toolframe::drawCurveOnSurfaceTargetDeleted(Scenelet* object)
{
  // Deletions of other objects are ignored, as are deletions after the mode has ended.
  if (!surfaceTarget || object != surfaceTarget)
    return;
  std::fprintf(stderr, "Toolframe: the surface was deleted, no curve drawn.\n");
  endCurveOnSurface();
}

void Toolframe::endCurveOnSurface()
{
  removePreview(controlPolygonItem);
  surfaceTarget = nullptr;
  surfaceControlPoints.clear();
  endPickMode(SLOT(drawCurveOnSurfaceCallback(const ZovPickRecord&)),
              SLOT(drawCurveOnSurfaceDone()), savedCurvePickStyle);
  // The connection was made with Qt::UniqueConnection, so this one disconnect removes it.
  if (QObject* window = ZovHost::object(mainWidget))
    disconnect(window, SIGNAL(objectDeleted(Scenelet*)), this,
               SLOT(drawCurveOnSurfaceTargetDeleted(Scenelet*)));
}
