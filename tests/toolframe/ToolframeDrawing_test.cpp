/*
 * Exercises Toolframe's drawing modes and a spline-surface selector by raising ToolframeHost's
 * picked, cancel and objectDeleted signals. A draw call sets the host's pick style to "Ray Pick"
 * and keeps a preview polyline in the host tree while points arrive. On completion, cancel or
 * deletion, the mode removes the preview and sets the style back to "Object". The fixture records
 * every drewPlanarPoint, drewPlanarLine and drewCurveOnSurface emission, so each test checks how
 * many results a mode produced, what they hold and what was written to stderr.
 */
#include "GePolylineV.h"
#include "GeQSelectorBase.h"
#include "Toolframe.h"

#include "FlatSurface.h"
#include "StreamCapture.h"
#include "ToolframeHost.h"

#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Re-exports the protected draw entry points and the collected surface parameters so the tests can
// start modes and inspect their state.
class Tool : public Toolframe
{
  Q_OBJECT
public:
  using Toolframe::drawCurveOnSurface;
  using Toolframe::drawPlanarLine;
  using Toolframe::drawPlanarPoint;
  using Toolframe::surfaceControlPoints;
};

// A vertical pick through (x, y) that hit nothing.
ZovPickRecord missAt(double x, double y)
{
  // The ray runs from z = 1 down to z = -1, so it crosses the z = 0 plane exactly at (x, y).
  return ZovPickRecord(nullptr, ZovPickRecord::NO_PICK_TYPE, "", 0, -1, -1, -1, SbVec3f(x, y, 1),
                       SbVec3f(x, y, -1), SbVec2f(0, 0));
}

// A hit at (x, y, 0) with the same vertical ray; the curve tests read (x, y) as the surface
// parameter they expect back, e.g. a hit at (0.1, 0.1) yields a first control point with x near
// 0.1.
ZovPickRecord hitAt(Scenelet* object, double x, double y)
{
  return ZovPickRecord(object, 2, "Ray Pick", 0, 0, -1, -1, SbVec3f(x, y, 0), SbVec3f(x, y, 0),
                       SbVec3f(x, y, 1), SbVec3f(x, y, -1), SbVec2f(0, 0));
}

class DrawingTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Binds the tool to the host whose tab widget, tree, pick style and signals every test uses.
    tool.initialize(host.asMainWidget());
    // Each emission appends once, so the vector sizes count how many results a mode produced.
    QObject::connect(&tool, &Toolframe::drewPlanarPoint, [this](const Ge2D& p) { points.push_back(p); });
    QObject::connect(&tool, &Toolframe::drewPlanarLine, [this](const GePolyline3D& l) { lines.push_back(l); });
    QObject::connect(&tool, &Toolframe::drewCurveOnSurface,
                     [this](Scenelet* s, const GeBsplineCurve<Ge2D>& c) {
                       // The three curve vectors stay parallel: index i in each describes the i-th
                       // emitted curve.
                       curveSurfaces.push_back(s);
                       curveControls.push_back(c.controlPoints());
                       curveDegrees.push_back(c.degree);
                     });
  }

  // Declared before tool, so the tool is destroyed first while the host it was bound to still
  // exists.
  ToolframeHost host;
  Tool tool;
  std::vector<Ge2D> points;
  std::vector<GePolyline3D> lines;
  std::vector<Scenelet*> curveSurfaces;
  std::vector<std::vector<Ge2D>> curveControls;
  std::vector<int> curveDegrees;
};

TEST_F(DrawingTest, PlanarPointEmitsOnceAndRestoresThePickStyle)
{
  tool.drawPlanarPoint();
  EXPECT_EQ(host.pickStyle, "Ray Pick");
  // Crosses z = 0 at (0.5, -2), which becomes the emitted point; this single pick also ends the
  // mode.
  host.emitPicked(missAt(0.5, -2));
  EXPECT_EQ(host.pickStyle, "Object");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_DOUBLE_EQ(points[0].x, 0.5);
  EXPECT_DOUBLE_EQ(points[0].y, -2);
  host.emitPicked(missAt(1, 1));  // the mode has ended
  EXPECT_EQ(points.size(), 1u);
}

TEST_F(DrawingTest, PlanarPointCancelledOrInPlaneEmitsNothing)
{
  tool.drawPlanarPoint();
  host.emitCancel();
  EXPECT_EQ(host.pickStyle, "Object");
  tool.drawPlanarPoint();
  // Both ray ends lie at z = 0, so the ray lies in the plane and no point is emitted.
  host.emitPicked(ZovPickRecord(nullptr, 3, "", 0, -1, -1, -1, SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec2f()));
  EXPECT_TRUE(points.empty());
  tool.drawPlanarPoint();
  // A ray parallel to the plane at z = 1 never meets it, yet a point is emitted, with an infinite
  // x.
  host.emitPicked(ZovPickRecord(nullptr, 3, "", 0, -1, -1, -1, SbVec3f(0, 0, 1), SbVec3f(1, 0, 1), SbVec2f()));
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(std::isinf(points[0].x));
}

TEST_F(DrawingTest, PlanarLineClosesAtItsFirstPoint)
{
  tool.drawPlanarLine();
  host.emitPicked(missAt(0, 0));
  host.emitPicked(missAt(1, 0));
  // The picks so far are (0, 0) and (1, 0); this one lies within samePointDistance of the last
  // point, so it is ignored and the preview keeps two points.
  host.emitPicked(missAt(1, 0.00005));
  ASSERT_EQ(host.tree.size(), 1u);
  EXPECT_EQ(host.tree[0].name, "Planar Line");
  EXPECT_EQ(static_cast<GePolylineV<Ge3D>*>(host.tree[0].object)->size(), 2u);
  EXPECT_TRUE(lines.empty());
  // Near the first point, so the line closes: it is emitted closed with its two distinct points,
  // and the preview is removed.
  host.emitPicked(missAt(0, 0.00001));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].closed);
  ASSERT_EQ(lines[0].size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0][1].x, 1);
  EXPECT_TRUE(host.tree.empty());
  EXPECT_EQ(host.pickStyle, "Object");

  tool.drawPlanarLine();
  host.emitPicked(missAt(0, 0));
  // Cancel still emits what was drawn: an open line holding its single point.
  host.emitCancel();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[1].closed);
  EXPECT_EQ(lines[1].size(), 1u);
}

TEST_F(DrawingTest, CurveNeedsFourPoints)
{
  SurfaceObject* surface = new SurfaceObject;
  // The test holds a reference until its end so the object outlives every mode that uses it.
  surface->ref();
  tool.drawCurveOnSurface(surface);
  EXPECT_EQ(host.pickStyle, "Ray Pick");
  // Three hits give three control parameters, previewed in the tree under the name "cppc".
  for (double u : {0.2, 0.4, 0.6})
    host.emitPicked(hitAt(surface, u, 0.5));
  ASSERT_EQ(host.tree.size(), 1u);
  EXPECT_EQ(host.tree[0].name, "cppc");
  EXPECT_EQ(static_cast<GePolylineV<Ge3D>*>(host.tree[0].object)->size(), 3u);
  ::testing::internal::CaptureStderr();
  // With fewer than four points, cancel reports the count, emits no curve and removes the preview.
  host.emitCancel();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Toolframe::drawCurveOnSurfaceDone: got only 3 input control  points.\n");
  EXPECT_TRUE(curveSurfaces.empty());
  EXPECT_TRUE(host.tree.empty());
  EXPECT_EQ(host.pickStyle, "Object");

  tool.drawCurveOnSurface(surface);
  // Four picks are the fewest that produce a curve; it is emitted for the picked surface with
  // degree 3.
  const std::vector<Ge2D> picks = {Ge2D(0.1, 0.1), Ge2D(0.3, 0.5), Ge2D(0.6, 0.4), Ge2D(0.9, 0.8)};
  for (const Ge2D& p : picks)
    host.emitPicked(hitAt(surface, p.x, p.y));
  host.emitCancel();
  ASSERT_EQ(curveSurfaces.size(), 1u);
  EXPECT_EQ(curveSurfaces[0], surface);
  EXPECT_EQ(curveDegrees[0], 3);
  // An open interpolating curve starts and ends at its first and last parameters.
  ASSERT_GE(curveControls[0].size(), 4u);
  EXPECT_NEAR(curveControls[0].front().x, 0.1, 1e-6);
  EXPECT_NEAR(curveControls[0].back().y, 0.8, 1e-6);
  // Finishing clears the collected parameters, so the next mode starts empty.
  EXPECT_TRUE(tool.surfaceControlPoints.empty());
  surface->unref();
}

TEST_F(DrawingTest, CurvePicksOnOtherObjectsOrBesideTheSurface)
{
  SurfaceObject* surface = new SurfaceObject;
  surface->ref();
  PlainObject* other = new PlainObject;
  other->ref();
  tool.drawCurveOnSurface(surface);
  ::testing::internal::CaptureStderr();
  // A hit on another object is rejected with a message and adds no parameter.
  host.emitPicked(hitAt(other, 0.5, 0.5));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Toolframe: you hit the wrong surface.\n");
  EXPECT_TRUE(tool.surfaceControlPoints.empty());
  // A miss beside the surface still adds a parameter: at x = 2 it lands on the nearest edge,
  // parameter x = 1.
  host.emitPicked(missAt(2, 0.5));
  ASSERT_EQ(tool.surfaceControlPoints.size(), 1u);
  EXPECT_NEAR(tool.surfaceControlPoints[0].x, 1, 1e-6);
  host.emitCancel();

  ::testing::internal::CaptureStderr();
  // Starting on a non-surface object warns at once; its later hit cannot be mapped, so cancel
  // reports zero points.
  tool.drawCurveOnSurface(other);
  host.emitPicked(hitAt(other, 0.5, 0.5));
  host.emitCancel();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[libtovira/Toolframe::drawCurveOnSurface warning] scn is not a GeBsplineSurface.\n"
            "Toolframe: This should no happen.\n"
            "Toolframe::drawCurveOnSurfaceDone: got only 0 input control  points.\n");
  other->unref();
  surface->unref();
}

TEST_F(DrawingTest, CurvePicksAlongRaysThatAreNotFiniteAddNothing)
{
  // A degenerate camera gives such rays; they meet no surface.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  SurfaceObject* surface = new SurfaceObject;
  surface->ref();
  tool.drawCurveOnSurface(surface);
  // NaN ends, an infinite far end on a miss and an infinite far end on a surface hit are each
  // rejected with the same message, adding neither a parameter nor a preview.
  const ZovPickRecord picks[] = {
    ZovPickRecord(nullptr, ZovPickRecord::NO_PICK_TYPE, "", 0, -1, -1, -1, SbVec3f(nan, nan, nan),
                  SbVec3f(nan, nan, nan), SbVec2f(0, 0)),
    ZovPickRecord(nullptr, ZovPickRecord::NO_PICK_TYPE, "", 0, -1, -1, -1, SbVec3f(0.5f, 0.5f, 1),
                  SbVec3f(inf, 0.5f, -1), SbVec2f(0, 0)),
    ZovPickRecord(surface, 2, "Ray Pick", 0, 0, -1, -1, SbVec3f(0.5f, 0.5f, 0), SbVec3f(0.5f, 0.5f, 0),
                  SbVec3f(0.5f, 0.5f, 1), SbVec3f(0.5f, 0.5f, -inf), SbVec2f(0, 0)),
  };
  for (const ZovPickRecord& pick : picks) {
    ::testing::internal::CaptureStderr();
    host.emitPicked(pick);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Toolframe: the pick ray is not finite.\n");
  }
  EXPECT_TRUE(tool.surfaceControlPoints.empty());
  EXPECT_TRUE(host.tree.empty());
  // The mode survives the rejected rays: a finite miss afterwards still adds a parameter.
  host.emitPicked(missAt(2, 0.5));
  EXPECT_EQ(tool.surfaceControlPoints.size(), 1u);
  ::testing::internal::CaptureStderr();
  // The cancel message about too few points is captured only to keep it out of the test output.
  host.emitCancel();
  ::testing::internal::GetCapturedStderr();
  surface->unref();
}

TEST_F(DrawingTest, CurveModeEndsWhenItsSurfaceIsDeleted)
{
  SurfaceObject* surface = new SurfaceObject;
  surface->ref();
  PlainObject* other = new PlainObject;
  other->ref();
  tool.drawCurveOnSurface(surface);
  host.emitPicked(hitAt(surface, 0.2, 0.5));
  // Deleting an object other than the mode's surface leaves the mode running, as the next hit
  // shows.
  host.emitObjectDeleted(other);  // someone else's object: the mode goes on
  host.emitPicked(hitAt(surface, 0.4, 0.5));
  ASSERT_EQ(tool.surfaceControlPoints.size(), 2u);

  ::testing::internal::CaptureStderr();
  // Deleting the target ends the mode at once: message, cleared parameters, no preview and the
  // "Object" style.
  host.emitObjectDeleted(surface);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Toolframe: the surface was deleted, no curve drawn.\n");
  surface->unref();  // freed: a pick that still reached it would be a use after free
  EXPECT_TRUE(tool.surfaceControlPoints.empty());
  EXPECT_TRUE(host.tree.empty());
  EXPECT_EQ(host.pickStyle, "Object");

  ::testing::internal::CaptureStderr();
  // Once the mode has ended, neither picks nor cancel produce output or a curve.
  host.emitPicked(missAt(0.5, 0.5));
  host.emitCancel();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(tool.surfaceControlPoints.empty());
  EXPECT_TRUE(curveSurfaces.empty());

  // A new mode follows deletions again, without a second connection.
  SurfaceObject* next = new SurfaceObject;
  next->ref();
  tool.drawCurveOnSurface(next);
  ::testing::internal::CaptureStderr();
  // The message appears exactly once, so deletion is reported once per deleted target.
  host.emitObjectDeleted(next);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Toolframe: the surface was deleted, no curve drawn.\n");
  next->unref();
  other->unref();
}

// Qualifies surfaces only; lists what the test puts in.
class SurfaceSelector : public GeQSelectorBase
{
public:
  using GeQSelectorBase::GeQSelectorBase;
  using GeQSelectorBase::combo;
  using GeQSelectorBase::objects;
  using GeQSelectorBase::selection;
  // Only GeSplineSurfaceT<Ge3D> objects qualify; below, a SurfaceObject can be selected and a
  // PlainObject is rejected.
  bool acceptsObject(Scenelet* object) override
  {
    return dynamic_cast<GeSplineSurfaceT<Ge3D>*>(object) != nullptr;
  }
  // Left empty so the listed objects are exactly those passed to list.
  void updateObjects() override {}
  // Appends in step with the combo box, so combo index i names objects[i]; the item text is the
  // 1-based position.
  void list(Scenelet* object)
  {
    objects.push_back(object);
    combo->addItem(QString::number(objects.size()));
  }
};

TEST_F(DrawingTest, SelectorPicksOnlyQualifyingObjects)
{
  SurfaceObject* a = new SurfaceObject;
  SurfaceObject* b = new SurfaceObject;
  PlainObject* other = new PlainObject;
  for (Scenelet* s : {static_cast<Scenelet*>(a), static_cast<Scenelet*>(b), static_cast<Scenelet*>(other)})
    s->ref();
  QWidget parent;
  SurfaceSelector selector(host.asMainWidget(), nullptr, &parent);
  // With a main widget supplied, the given widget becomes the selector's parent.
  EXPECT_EQ(selector.parent(), &parent);
  EXPECT_EQ(selector.selection, nullptr);
  selector.list(a);
  selector.list(b);

  // Waiting for a pick switches to ray picking and disables the combo box until a qualifying
  // object is hit.
  selector.selectObject();
  EXPECT_EQ(host.pickStyle, "Ray Pick");
  EXPECT_FALSE(selector.combo->isEnabled());
  {
    StreamCapture errors(std::cerr);
    // A hit on a non-qualifying object prints a message and the selector keeps waiting.
    host.emitPicked(hitAt(other, 0, 0));
    EXPECT_EQ(errors.text(),
              "GeQSelector<O>::selectObjectCallback: you did not hit an object with specified type.\n");
  }
  EXPECT_FALSE(selector.combo->isEnabled());
  // Hitting b selects it, moves the combo to b's index 1, re-enables the combo and restores the
  // pick style.
  host.emitPicked(hitAt(b, 0, 0));
  EXPECT_EQ(selector.selection, b);
  EXPECT_EQ(selector.combo->currentIndex(), 1);
  EXPECT_TRUE(selector.combo->isEnabled());
  EXPECT_EQ(host.pickStyle, "Object");

  // An object that is not listed falls back to the first listed one, a, at index 0.
  selector.setSelection(other);
  EXPECT_EQ(selector.selection, a);
  EXPECT_EQ(selector.combo->currentIndex(), 0);
  selector.comboBoxSelectionChanged(1);
  EXPECT_EQ(selector.selection, b);
  // An index past the listed objects leaves the selection unchanged.
  selector.comboBoxSelectionChanged(5);
  EXPECT_EQ(selector.selection, b);

  SurfaceSelector empty(host.asMainWidget(), nullptr, nullptr);
  // With nothing listed there is no fallback, so the unlisted object is kept.
  empty.setSelection(other);
  EXPECT_EQ(empty.selection, other);
  for (Scenelet* s : {static_cast<Scenelet*>(a), static_cast<Scenelet*>(b), static_cast<Scenelet*>(other)})
    s->unref();
}

TEST(Selector, WithoutMainWindowStaysUnlaid)
{
  QWidget parent;
  StreamCapture errors(std::cerr);
  // Without a main widget the constructor reports the error and neither takes the parent nor
  // builds a layout.
  SurfaceSelector selector(nullptr, nullptr, &parent);
  EXPECT_EQ(errors.text(), "GeQSelector::GeQSelector: argument zovWidget must be != NULL\n");
  EXPECT_EQ(selector.parent(), nullptr);
  EXPECT_EQ(selector.layout(), nullptr);
}

} // namespace

int main(int argc, char** argv)
{
  // The QApplication must exist before any widget is created; initCoin runs before the tests
  // create scene objects.
  QApplication app(argc, argv);
  initCoin();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "ToolframeDrawing_test.moc"
