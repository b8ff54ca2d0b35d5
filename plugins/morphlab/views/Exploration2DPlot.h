#ifndef MORPHLAB_EXPLORATION2DPLOT_H
#define MORPHLAB_EXPLORATION2DPLOT_H

#include "Exploration2DMapping.h"
#include "ExplorationOutline.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Exploration2DPlotHost;
class GeVector;

/// Exploration2DPlot shows a 2-D exploration region of the shape space: the
/// energy image, the region's outline, the axes, the samples and the current
/// point. Pressing or dragging with the left button makes the point under the
/// mouse the current one and shows its mesh through the mesh shower.
///
/// The plug-in object (setPlugin) gives it the exploration bases, for the
/// shape-space vectors of plane points, and builds and shows the mesh of a point.
class Exploration2DPlot : public QWidget
{
  Q_OBJECT

public:
  typedef std::pair<double, double> Point;
  typedef std::function<void(double x, double y)> MeshShower;

  explicit Exploration2DPlot(QWidget* parent = nullptr);

  /// Replaces the outline; the extent grows to hold its vertices, never shrinks.
  void setOutline(const std::vector<Point>& outline);
  void setEnergyCoefficients(const std::vector<double>& coefficients);
  /// Takes the plug-in's bases and mesh display (null: none). A plug-in that is
  /// a QObject may go first: the view then shows no more meshes.
  void setPlugin(Exploration2DPlotHost* plugin);
  /// The bases b0 .. b5 of the plane's shape-space polynomial; kept by reference.
  void setBases(const std::vector<GeVector>* bases) { explorationBases = bases; }
  void setMeshShower(MeshShower shower) { meshShower = std::move(shower); }

  /// The current pixel point becomes the pixel of the plane origin.
  void centerCurrentPoint();
  /// Builds and shows the mesh of (x, y); nothing without a mesh shower.
  void showMeshAt(double x, double y);
  /// Makes sample \p index the current point and shows its mesh; ignores an
  /// index out of range.
  void navigateToSample(int index);
  /// \p count new random samples on the outline; nothing for a negative count.
  void generateSamples(int count);
  /// One spacing step on the samples; prints the deviation of their spacing.
  /// False, and nothing done, with fewer than two samples.
  bool optimizeSamples();
  /// Writes the samples to a ".spls" file; false, with the cause in \p reason
  /// when given, when it cannot be written.
  bool saveSamples(const std::string& fileName, std::string* reason = nullptr) const;
  /// Replaces the samples by those of a ".spls" file; false, with the cause in
  /// \p reason when given, and the samples kept when the file is refused.
  bool loadSamples(const std::string& fileName, std::string* reason = nullptr);
  /// b5 + x b3 + y b4 + x^2 b0 + x y b1 + y^2 b2; empty without six bases of one size.
  GeVector sampleVector(double x, double y) const;

  void worldToPixel(const QPointF& world, QPoint& pixel) const;
  void pixelToWorld(const QPoint& pixel, QPointF& world) const;
  bool isInsideOutline(double x, double y) const { return outline.contains(x, y); }

  const std::vector<Point>& samples() const { return sampleList; }
  QPointF currentPoint() const { return currentWorld; }
  QPoint currentPixel() const { return currentPixelPoint; }
  bool hasEnergyImage() const { return imageBuilt; }
  const Exploration2DMapping& mapping() const { return viewMapping; }

public slots:
  void focusSlot();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  /// The mapping for the widget's current size.
  Exploration2DMapping sizedMapping() const;
  /// False once a plug-in that is a QObject has gone.
  bool pluginAlive() const { return !pluginGuarded || pluginObject; }

  QPoint currentPixelPoint;
  QPointF currentWorld;
  ExplorationOutline outline;
  std::vector<double> energyCoefficients;
  const std::vector<GeVector>* explorationBases;
  MeshShower meshShower;
  QPointer<QObject> pluginObject;
  bool pluginGuarded = false;
  bool imageBuilt;
  QImage energyImage;
  std::vector<Point> sampleList;
  Exploration2DMapping viewMapping;
};

#endif
