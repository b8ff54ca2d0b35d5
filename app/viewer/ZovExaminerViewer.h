#ifndef ZOVEXAMINERVIEWER_H
#define ZOVEXAMINERVIEWER_H

#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>

#include "CoinGLWidget.h"

class QMouseEvent;
class QWheelEvent;
class SbSphere;
class SoCamera;
class SoCameraKit;

/// ZovExaminerViewer is the 3-D view of the main window: it shows a scene
/// graph and moves the camera of the scene's first SoCameraKit.
///
/// Orbit and pan follow mouse bindings (buttons plus modifiers, both in Qt's
/// flags); the wheel zooms. While a drag runs only the kit's "transform" part
/// moves, at release the motion is folded into the camera. Without a camera
/// kit in the scene nothing moves.
class ZovExaminerViewer : public CoinGLWidget
{
  Q_OBJECT

public:
  /// What a drag currently does.
  enum NavigationMode { IDLE = 0, ORBITING = 1, PANNING = 2 };

  ZovExaminerViewer(QGLContext* context, QWidget* parent = nullptr,
                    const QGLWidget* shareWidget = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());

  /// \name Mouse bindings
  /// A binding without buttons never starts a drag. The zoom binding is kept
  /// but not used: the wheel zooms.
  //@{
  void setOrbitBinding(int buttons, int modifiers);
  void setPanBinding(int buttons, int modifiers);
  void setZoomBinding(int buttons, int modifiers);
  /// The bindings as set.
  void getOrbitBinding(int& buttons, int& modifiers) const;
  void getPanBinding(int& buttons, int& modifiers) const;
  void getZoomBinding(int& buttons, int& modifiers) const;
  //@}

  /// \name Range picking
  /// While on, drags leave the camera alone (the main window picks with them);
  /// the wheel still zooms.
  //@{
  void setRangePick(bool on);
  bool isRangePick() const;
  //@}

  /// The point orbits turn about; framing, focusing and panning move it.
  const SbVec3f& getOrbitCenter() const;
  int getNavigationMode() const;

signals:
  /// Width and height after every resize.
  void resized(int width, int height);

public slots:
  /// Frames node (the whole scene graph when null) and puts the orbit centre
  /// in the middle of the new view volume.
  void viewAll(SoNode* node);
  void viewAll();
  /// Frames the sphere and orbits about its centre.
  void focusOn(SbSphere& sphere);
  /// Turns the camera to look at poi without moving it, then frames the whole
  /// scene when refit is true; poi becomes the orbit centre.
  void focusOn(SbVec3f& poi, bool refit);
  void focusOn(SbVec3f& poi);

protected:
  bool event(QEvent* event) override;

private:
  void handleMouse(QMouseEvent* event);
  void zoom(const QWheelEvent* event);
  SbVec2f normalizedPosition(const QPoint& position) const;
  float aspectRatio() const;
  SbViewportRegion widgetViewport() const;

  SoCameraKit* findCameraKit() const;
  static SoCamera* cameraOf(SoCameraKit* kit);
  static void resetHeight(SoCamera* camera);

  void orbitStep(const SbVec2f& position);
  void panStep(const SbVec2f& position);
  void endDrag();

  int navigationMode;
  SbVec3f orbitCenter;
  SbVec2f dragStart;
  int orbitButtons, zoomButtons, panButtons;
  int orbitModifiers, zoomModifiers, panModifiers;
  bool rangePick;
};

#endif
