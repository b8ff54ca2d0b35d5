#ifndef COINGLWIDGET_H
#define COINGLWIDGET_H

#include <QColor>
#include <QGLWidget>
#include <QImage>

#include <Inventor/SbViewportRegion.h>

#include "CoinEventTranslator.h"

class SoDirectionalLight;
class SoEventManager;
class SoNode;
class SoRenderManager;
class SoSeparator;

/// CoinGLWidget is an OpenGL widget that renders a Coin scene graph with an
/// SoRenderManager and passes the widget's mouse, wheel and key input to the
/// scene through an SoEventManager.
///
/// The scene graph is expected to hold its own camera. The widget puts a
/// headlight in front of it that shines along the view direction.
class CoinGLWidget : public QGLWidget
{
  Q_OBJECT

public:
  explicit CoinGLWidget(QWidget* parent = nullptr, const QGLWidget* shareWidget = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags());
  CoinGLWidget(QGLContext* context, QWidget* parent = nullptr,
               const QGLWidget* shareWidget = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~CoinGLWidget() override;

  /// \name Scene graph
  //@{
  /// Shows node (referenced while shown); null shows nothing.
  void setSceneGraph(SoNode* node);
  SoNode* getSceneGraph() const;
  //@}

  /// \name Coin managers
  //@{
  SoRenderManager* getSoRenderManager() const;
  SoEventManager* getSoEventManager() const;
  /// Replaces the event manager; the widget takes ownership and gives it the
  /// scene graph and viewport. Null is ignored.
  void setSoEventManager(SoEventManager* manager);
  //@}

  /// The render manager's viewport region (the widget's size in device pixels).
  const SbViewportRegion& getViewportRegion() const;

  /// \name Appearance
  //@{
  void setBackgroundColor(const QColor& color);
  QColor backgroundColor() const;
  void setHeadlightEnabled(bool on);
  bool headlightEnabled() const;
  //@}

  /// Schedules a repaint through the event loop.
  void redraw();

  /// Renders the scene into the back buffer and reads it back. Hides
  /// QGLWidget::grabFrameBuffer, which reads a buffer whose contents are
  /// undefined after a swap.
  QImage grabFrameBuffer(bool withAlpha = false);

protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;

  /// Passes input events to the scene graph, then to QGLWidget.
  bool event(QEvent* event) override;

private:
  void setUp();
  void updateViewport(int width, int height);
  short deviceSize(int length) const;
  static void renderManagerWantsRedraw(void* data, SoRenderManager* manager);

  SoRenderManager* renderManager_;
  SoEventManager* eventManager_;
  SoSeparator* superScene_;       ///< headlight, polygon offset, then the user's scene
  SoDirectionalLight* headlight_;
  SoNode* userScene_;
  CoinEventTranslator translator_;
  uint32_t cacheContext_;
};

#endif
