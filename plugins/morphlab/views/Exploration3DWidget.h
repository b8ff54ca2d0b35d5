#ifndef MORPHLAB_EXPLORATION3DWIDGET_H
#define MORPHLAB_EXPLORATION3DWIDGET_H

#include "ExplorationCamera.h"
#include "ge/Ge3D.h"
#include "ge/GeVector.h"
#include "mtk/GeMeshTemplate.h"

#include <QGLWidget>
#include <GL/glu.h>

#include <iosfwd>
#include <set>
#include <vector>

class ExplorationViewHost;


/// Exploration3DWidget explores a 3-D part of the shape space: a closed polyhedron
/// of exploration coordinates (a, b, c) with samples on it and a movable current
/// point, each of which can be turned into a mesh shown in the main window. It
/// draws with OpenGL directly and picks by drawing ids as colours.
class Exploration3DWidget : public QGLWidget
{
public:
  /// 0: no picking; 1: pick samples; 2: pick and drag the current point.
  enum PickMode { NoPick = 0, PickSamples = 1, PickCurrentPoint = 2 };

  explicit Exploration3DWidget(QWidget* parent = nullptr);
  ~Exploration3DWidget() override;

  void setPlugin(ExplorationViewHost* plugin) { plugin_ = plugin; }
  /// Takes ownership of \p mesh (deleting the previous polyhedron) and frames it.
  void setPolyhedron(GeMeshTemplate* mesh);
  void viewAll();
  /// Farthest-point samples on the polyhedron; the navigation order, the
  /// neighbour marks and the current sample start anew with them.
  void generateSamples(int count);
  /// One spacing step on all samples; progress and errors go to \p out. False,
  /// and nothing done, without bases, a polyhedron or samples.
  bool optimizeSamples(std::ostream& out);
  bool optimizeSamples();
  /// One step on the next sample (wrapping to the first), adding a moved point.
  void optimizeSingleSample();
  void navigateToSample(int index);
  void showMeshAt(double a, double b, double c);
  void sampleVector(double a, double b, double c, GeVector& out) const;

  /// \name State the panel and tests read
  //@{
  int pickMode() const { return pickMode_; }
  void setPickMode(int mode) { pickMode_ = mode; }
  const ExplorationCamera& camera() const { return camera_; }
  const std::vector<Ge3D>& samples() const { return samples_; }
  const std::vector<Ge3D>& movedPoints() const { return movedPoints_; }
  const std::set<int>& neighbourMarks() const { return neighbourMarks_; }
  const std::vector<int>& navigationOrder() const { return navigationOrder_; }
  int currentSample() const { return currentSample_; }
  const Ge3D& currentPoint() const { return currentPoint_; }
  bool isPressed() const { return pressed_; }
  double sphereRadius() const { return sphereRadius_; }
  //@}

  /// Ids under (x, y) when the pick scene is drawn (public for the tests).
  std::vector<int> pickAt(int x, int y);

protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  void setCamera();
  void setLights();
  void drawPolyhedronFaces();
  void drawPolyhedronEdges();
  void drawSphere(const Ge3D& centre, double radius);
  void drawCylinder(const Ge3D& p, const Ge3D& q, double r1, double r2);
  void drawAxes();
  void drawPickScene();
  bool hasBases() const;
  double boxDiagonal() const { return norm(boxMax_ - boxMin_); }
  /// Moves \p point onto the polyhedron.
  Ge3D projected(const Ge3D& point) const;

  Ge3D currentPoint_{0, 0, 0};
  GLUquadric* quadric_;
  ExplorationCamera camera_;
  int lastX_ = 0;
  int lastY_ = 0;
  int pickMode_ = PickCurrentPoint;
  GeMeshTemplate* polyhedron_ = nullptr;
  Ge3D boxMin_{0, 0, 0};
  Ge3D boxMax_{0, 0, 0};
  std::vector<Ge3D> samples_;
  std::set<int> neighbourMarks_;
  std::vector<Ge3D> movedPoints_;
  bool pressed_ = false;
  std::vector<int> navigationOrder_;
  double sphereRadius_ = 0;
  double axisRadius_ = 0;
  int currentSample_ = -1;
  ExplorationViewHost* plugin_ = nullptr;
};

#endif
