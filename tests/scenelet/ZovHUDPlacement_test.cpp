// Placement of head-up-display elements against the viewport.

#include "ZovHUDPlacement.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <gtest/gtest.h>

namespace {

// An orthographic HUD camera of height 2 looking down -z from z = 5.
class HUDPlacement : public ::testing::Test {
protected:
  // The fixture refs its three nodes so they live without a parent. It places the camera at z = 5
  // with height 2 and points the callback data at the nodes.
  HUDPlacement()
  {
    for (SoNode* node : {static_cast<SoNode*>(camera), static_cast<SoNode*>(translation),
                         static_cast<SoNode*>(scale)})
      node->ref();
    camera->position.setValue(0, 0, 5);
    camera->height = 2;
    data.camera = camera;
    data.translation = translation;
    data.scale = scale;
  }
  ~HUDPlacement() override
  {
    camera->unref();
    translation->unref();
    scale->unref();
  }

  // Calls the callback with a GL render action of w by h pixels, the action type the callback
  // works on.
  void render(short w, short h)
  {
    SoGLRenderAction action{SbViewportRegion(w, h)};
    ZovHUDPlacement::callback(&data, &action);
  }
  SbVec3f scaleFactor() const { return scale->scaleFactor.getValue(); }
  void markScale() { scale->scaleFactor.setValue(9, 9, 9); }

  SoOrthographicCamera* camera = new SoOrthographicCamera;
  SoTranslation* translation = new SoTranslation;
  SoScale* scale = new SoScale;
  ZovHUDPlacement::dataT data;
};

}  // namespace

// The shorter side, 300 px, spans height 2, so one pixel is 2/300. Width 30 px gives 0.2 and
// height 15 px gives 0.1, with z at 0.15. The aspect ratio becomes 4/3 and forceUpdate is cleared.
TEST_F(HUDPlacement, PixelSizesScaleAgainstTheShorterSide)
{
  data.mode = ZovHUDPlacement::PIXEL_COORDINATES;
  data.width = 30;
  data.height = 15;
  render(400, 300);
  EXPECT_TRUE(scaleFactor().equals(SbVec3f(0.2f, 0.1f, 0.15f), 1e-6f));
  EXPECT_FLOAT_EQ(camera->aspectRatio.getValue(), 400.0f / 300.0f);
  EXPECT_FALSE(data.forceUpdate);
}

// Normalized sizes are fractions of the shorter side, so 0.1 times height 2 gives 0.2 in any
// viewport, even 1000 by 10.
TEST_F(HUDPlacement, NormalizedSizesScaleTheSameInEveryViewport)
{
  data.mode = ZovHUDPlacement::NORMALIZED_COORDINATES;
  data.width = 0.1;
  data.height = 0.05;
  const std::pair<short, short> viewports[] = {{400, 300}, {300, 400}, {1000, 10}};
  for (const auto& vp : viewports) {
    markScale();
    render(vp.first, vp.second);
    EXPECT_TRUE(scaleFactor().equals(SbVec3f(0.2f, 0.1f, 0.15f), 1e-6f)) << vp.first;
  }
}

// In 400 by 300, pixel (200, 0) is the bottom centre, so it maps to (0, -1). In the tall 300 by
// 400 viewport, normalized (0, 0) is the bottom-left corner, which maps to (-1, -4/3).
TEST_F(HUDPlacement, TranslationIsTheProjectedScreenPoint)
{
  data.mode = ZovHUDPlacement::PIXEL_COORDINATES;
  data.x = 200;
  data.y = 0;
  render(400, 300);  // volume x in [-4/3, 4/3], y in [-1, 1]
  const SbVec3f t = translation->translation.getValue();
  EXPECT_NEAR(t[0], 0.0f, 1e-5f);
  EXPECT_NEAR(t[1], -1.0f, 1e-5f);

  data.mode = ZovHUDPlacement::NORMALIZED_COORDINATES;
  data.x = 0;
  data.y = 0;
  render(300, 400);  // tall: widened by 4/3 to x in [-1, 1], y in [-4/3, 4/3]
  const SbVec3f tall = translation->translation.getValue();
  EXPECT_NEAR(tall[0], -1.0f, 1e-5f);
  EXPECT_NEAR(tall[1], -4.0f / 3.0f, 1e-5f);
}

// Results are cached per viewport size. The same size leaves the marker at 9, forceUpdate
// recomputes and clears the flag, and a width one pixel wider recomputes again.
TEST_F(HUDPlacement, ComputesOncePerViewportUnlessForced)
{
  render(400, 300);
  markScale();
  render(400, 300);
  EXPECT_EQ(scaleFactor(), SbVec3f(9, 9, 9));

  data.forceUpdate = true;
  render(400, 300);
  EXPECT_NE(scaleFactor(), SbVec3f(9, 9, 9));
  EXPECT_FALSE(data.forceUpdate);

  markScale();
  render(401, 300);
  EXPECT_NE(scaleFactor(), SbVec3f(9, 9, 9));
}

// Pick and bounding-box actions leave the scale and forceUpdate, which starts true, unchanged.
TEST_F(HUDPlacement, OtherActionsChangeNothing)
{
  markScale();
  SoRayPickAction pick{SbViewportRegion(400, 300)};
  ZovHUDPlacement::callback(&data, &pick);
  SoGetBoundingBoxAction box{SbViewportRegion(400, 300)};
  ZovHUDPlacement::callback(&data, &box);
  EXPECT_EQ(scaleFactor(), SbVec3f(9, 9, 9));
  EXPECT_TRUE(data.forceUpdate);
}

// A viewport with zero width or height, or a null camera, skips the work and keeps forceUpdate
// true, so the next valid render computes.
TEST_F(HUDPlacement, CollapsedViewportOrMissingCameraWaitsForTheNextPass)
{
  markScale();
  render(0, 300);
  render(400, 0);
  data.camera = nullptr;
  render(400, 300);
  EXPECT_EQ(scaleFactor(), SbVec3f(9, 9, 9));
  EXPECT_TRUE(data.forceUpdate);

  data.camera = camera;
  render(400, 300);
  EXPECT_NE(scaleFactor(), SbVec3f(9, 9, 9));
}

// With null targets the callback still sets the aspect ratio, 200/100 = 2, and touches nothing
// else.
TEST_F(HUDPlacement, WithoutTargetsOnlyTheAspectRatioIsSet)
{
  data.translation = nullptr;
  data.scale = nullptr;
  translation->translation.setValue(7, 7, 7);
  markScale();
  render(200, 100);
  EXPECT_FLOAT_EQ(camera->aspectRatio.getValue(), 2.0f);
  EXPECT_EQ(translation->translation.getValue(), SbVec3f(7, 7, 7));
  EXPECT_EQ(scaleFactor(), SbVec3f(9, 9, 9));
}

// add appends one SoCallback as the parent's only child and returns that same node.
TEST_F(HUDPlacement, AddAppendsACallbackNode)
{
  auto* parent = new SoSeparator;
  parent->ref();
  SoCallback* node = ZovHUDPlacement::add(parent, &data);
  ASSERT_EQ(parent->getNumChildren(), 1);
  EXPECT_EQ(parent->getChild(0), node);
  parent->unref();
}
