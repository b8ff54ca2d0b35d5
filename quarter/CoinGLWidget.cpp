#include "CoinGLWidget.h"

#include <QEvent>

#include <Inventor/SoEventManager.h>
#include <Inventor/SoRenderManager.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/misc/SoContextHandler.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPolygonOffset.h>
#include <Inventor/nodes/SoSeparator.h>

#include "CoinRuntime.h"

CoinGLWidget::CoinGLWidget(QWidget* parent, const QGLWidget* shareWidget, Qt::WindowFlags flags)
  : QGLWidget(parent, shareWidget, flags)
{
  setUp();
}

CoinGLWidget::CoinGLWidget(QGLContext* context, QWidget* parent, const QGLWidget* shareWidget,
                           Qt::WindowFlags flags)
  : QGLWidget(context, parent, shareWidget, flags)
{
  setUp();
}

void CoinGLWidget::setUp()
{
  CoinRuntime::init();

  // Traversed before any camera, the light's direction is taken in eye space:
  // it shines along the view whatever the camera does.
  headlight_ = new SoDirectionalLight;
  headlight_->direction = SbVec3f(0.0f, 0.0f, -1.0f);
  superScene_ = new SoSeparator;
  superScene_->ref();
  superScene_->addChild(headlight_);
  // Render objects draw their edges and points on the very faces they bound;
  // pushing filled polygons back a little keeps those lines from sinking into
  // the faces wherever a surface turns away from the eye.
  superScene_->addChild(new SoPolygonOffset);
  userScene_ = nullptr;

  renderManager_ = new SoRenderManager;
  cacheContext_ = SoGLCacheContextElement::getUniqueCacheContext();
  renderManager_->getGLRenderAction()->setCacheContext(cacheContext_);
  renderManager_->setSceneGraph(superScene_);
  renderManager_->setRenderCallback(&CoinGLWidget::renderManagerWantsRedraw, this);
  renderManager_->activate();

  eventManager_ = new SoEventManager;
  eventManager_->setNavigationState(SoEventManager::NO_NAVIGATION);

  setMouseTracking(true);  // draggers react to the pointer without a button held
  setFocusPolicy(Qt::StrongFocus);
  updateViewport(width(), height());
}

CoinGLWidget::~CoinGLWidget()
{
  // Coin's display lists and textures belong to this widget's context.
  if (isValid()) {
    makeCurrent();
    SoContextHandler::destructingContext(cacheContext_);
  }
  delete eventManager_;
  delete renderManager_;
  if (userScene_)
    userScene_->unref();
  superScene_->unref();
}

void CoinGLWidget::setSceneGraph(SoNode* node)
{
  if (node == userScene_)
    return;
  if (node)
    node->ref();
  if (userScene_) {
    superScene_->removeChild(userScene_);
    userScene_->unref();
  }
  userScene_ = node;
  if (node)
    superScene_->addChild(node);
  // Events go straight to the user's scene, so that picked paths start at its root.
  eventManager_->setSceneGraph(node);
  redraw();
}

SoNode* CoinGLWidget::getSceneGraph() const
{
  return userScene_;
}

SoRenderManager* CoinGLWidget::getSoRenderManager() const
{
  return renderManager_;
}

SoEventManager* CoinGLWidget::getSoEventManager() const
{
  return eventManager_;
}

void CoinGLWidget::setSoEventManager(SoEventManager* manager)
{
  if (!manager || manager == eventManager_)
    return;
  delete eventManager_;
  eventManager_ = manager;
  eventManager_->setSceneGraph(userScene_);
  eventManager_->setViewportRegion(renderManager_->getViewportRegion());
}

const SbViewportRegion& CoinGLWidget::getViewportRegion() const
{
  // A hidden widget gets its resize events only when shown; its size counts now.
  const SbVec2s& size = renderManager_->getWindowSize();
  if (size[0] != deviceSize(width()) || size[1] != deviceSize(height()))
    const_cast<CoinGLWidget*>(this)->updateViewport(width(), height());
  return renderManager_->getViewportRegion();
}

void CoinGLWidget::setBackgroundColor(const QColor& color)
{
  renderManager_->setBackgroundColor(
    SbColor4f(color.redF(), color.greenF(), color.blueF(), color.alphaF()));
  redraw();
}

QColor CoinGLWidget::backgroundColor() const
{
  const SbColor4f& c = renderManager_->getBackgroundColor();
  return QColor::fromRgbF(c[0], c[1], c[2], c[3]);
}

void CoinGLWidget::setHeadlightEnabled(bool on)
{
  headlight_->on = on;
}

bool CoinGLWidget::headlightEnabled() const
{
  return headlight_->on.getValue();
}

void CoinGLWidget::redraw()
{
  update();
}

QImage CoinGLWidget::grabFrameBuffer(bool withAlpha)
{
  if (!isValid())
    return QImage();
  makeCurrent();
  glInit();
  updateViewport(width(), height());
  paintGL();
  glFinish();
  // No swap happened, so the base class reads the frame just drawn.
  return QGLWidget::grabFrameBuffer(withAlpha);
}

void CoinGLWidget::initializeGL()
{
  glEnable(GL_DEPTH_TEST);
}

// Qt may pass device pixels here; updateViewport scales the widget's size itself.
void CoinGLWidget::resizeGL(int, int)
{
  updateViewport(width(), height());
}

void CoinGLWidget::paintGL()
{
  renderManager_->render(TRUE, TRUE);
}

bool CoinGLWidget::event(QEvent* event)
{
  if (event->type() == QEvent::Resize)
    updateViewport(width(), height());
  const double ratio = devicePixelRatioF();
  const int deviceHeight = static_cast<int>(height() * ratio);
  for (const SoEvent* coinEvent : translator_.translate(event, deviceHeight, ratio))
    eventManager_->processEvent(coinEvent);
  return QGLWidget::event(event);
}

short CoinGLWidget::deviceSize(int length) const
{
  return static_cast<short>(length * devicePixelRatioF());
}

void CoinGLWidget::updateViewport(int width, int height)
{
  const SbVec2s size(deviceSize(width), deviceSize(height));
  renderManager_->setWindowSize(size);
  renderManager_->setSize(size);
  renderManager_->setOrigin(SbVec2s(0, 0));
  eventManager_->setViewportRegion(renderManager_->getViewportRegion());
}

void CoinGLWidget::renderManagerWantsRedraw(void* data, SoRenderManager*)
{
  static_cast<CoinGLWidget*>(data)->update();
}
