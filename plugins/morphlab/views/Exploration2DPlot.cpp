/*
 * Draws and drives the 2-D exploration plane. Every conversion between world and pixel goes
 * through a copy of viewMapping sized to the widget at that moment. Mouse presses and left-button
 * drags set the current point in both world and pixel form and call the mesh shower. The samples
 * are made, spaced, saved and loaded here, and a guard on the plug-in's QObject stops meshes and
 * sample vectors once a plug-in that is a QObject has gone. paintEvent layers the energy image,
 * outline, axes, samples and current point in that order.
 */
#include "Exploration2DPlot.h"

#include "Exploration2DPlotHost.h"
#include "ExplorationEnergyImage.h"
#include "ExplorationSampleFile.h"
#include "NumericHelpers.h"
#include "ShapeSpaceApproximations.h"
#include "ge/GeVector.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <iostream>

Exploration2DPlot::Exploration2DPlot(QWidget* parent)
  : QWidget(parent), currentPixelPoint(0, 0), currentWorld(0, 0), explorationBases(nullptr), imageBuilt(false)
{
}

void Exploration2DPlot::setOutline(const std::vector<Point>& vertices)
{
  outline.vertices = vertices;
  viewMapping.include(vertices);
}

void Exploration2DPlot::setEnergyCoefficients(const std::vector<double>& coefficients)
{
  energyCoefficients = coefficients;
}

void Exploration2DPlot::setPlugin(Exploration2DPlotHost* plugin)
{
  // A view without parent can outlive the plug-in object: it then shows and measures nothing.
  pluginObject = dynamic_cast<QObject*>(plugin);
  pluginGuarded = !pluginObject.isNull();
  setBases(plugin ? &plugin->exploration2DBases() : nullptr);
  if (!plugin) {
    setMeshShower(nullptr);
    return;
  }
  // The lambda holds the raw host pointer; the pluginAlive() check is what keeps it from calling a
  // deleted QObject host.
  setMeshShower([this, plugin](double x, double y) {
    if (pluginAlive())
      plugin->showExploration2DMesh(x, y);
  });
}

Exploration2DMapping Exploration2DPlot::sizedMapping() const
{
  // viewMapping keeps only the extent. The view size is applied to a copy on each call, so
  // conversions follow the widget's current size after a resize.
  Exploration2DMapping sized = viewMapping;
  sized.setViewSize(width(), height());
  return sized;
}

void Exploration2DPlot::worldToPixel(const QPointF& world, QPoint& pixel) const
{
  int x = 0, y = 0;
  sizedMapping().worldToPixel(world.x(), world.y(), x, y);
  pixel = QPoint(x, y);
}

void Exploration2DPlot::pixelToWorld(const QPoint& pixel, QPointF& world) const
{
  double x = 0, y = 0;
  sizedMapping().pixelToWorld(pixel.x(), pixel.y(), x, y);
  world = QPointF(x, y);
}

void Exploration2DPlot::centerCurrentPoint()
{
  // Only the pixel point moves; currentWorld keeps its previous value.
  worldToPixel(QPointF(0, 0), currentPixelPoint);
}

void Exploration2DPlot::showMeshAt(double x, double y)
{
  if (meshShower)
    meshShower(x, y);
}

void Exploration2DPlot::navigateToSample(int index)
{
  if (index < 0 || index >= static_cast<int>(sampleList.size()))
    return;
  // The index addresses sampleList directly, in the order the samples were made or loaded.
  currentWorld = QPointF(sampleList[index].first, sampleList[index].second);
  worldToPixel(currentWorld, currentPixelPoint);
  showMeshAt(currentWorld.x(), currentWorld.y());
}

void Exploration2DPlot::generateSamples(int count)
{
  if (count < 0)
    return;
  seedRandom();
  std::vector<double> values;
  for (int i = 0; i < count; ++i)
    values.push_back(randomUnit());
  // Each random fraction is turned by the outline into one point, and the list replaces the old
  // samples.
  sampleList = outline.pointsAtFractions(values);
}

GeVector Exploration2DPlot::sampleVector(double x, double y) const
{
  if (!explorationBases || !pluginAlive())
    return GeVector();
  // The plane point's vector comes from the osculant approximation over the bases.
  return ShapeSpaceApproximations(*explorationBases).point(ShapeSpaceApproximations::Osculant, x, y);
}

bool Exploration2DPlot::optimizeSamples()
{
  if (sampleList.size() < 2)
    return false;
  const double deviation =
    outline.spaceSamples(sampleList, [this](double x, double y) { return sampleVector(x, y); });
  std::cout << "-------- deviation: " << deviation << " ------------" << std::endl;
  return true;
}

bool Exploration2DPlot::saveSamples(const std::string& fileName, std::string* reason) const
{
  return ExplorationSampleFile::write(fileName.c_str(), sampleList, reason);
}

bool Exploration2DPlot::loadSamples(const std::string& fileName, std::string* reason)
{
  return ExplorationSampleFile::read(fileName.c_str(), sampleList, reason);
}

void Exploration2DPlot::focusSlot()
{
  update();
}

void Exploration2DPlot::mousePressEvent(QMouseEvent* event)
{
  if (event->button() == Qt::RightButton)
    return;
  QPointF world;
  pixelToWorld(event->pos(), world);
  if (outline.vertices.empty())
    return;
  // The in/out test is only printed. A press outside the outline still becomes the current point.
  std::cout << (isInsideOutline(world.x(), world.y()) ? "In Polygon!! x: " : "Out of Polygon!! x: ") << world.x()
            << "y: " << world.y() << std::endl;
  currentWorld = world;
  showMeshAt(world.x(), world.y());
  currentPixelPoint = event->pos();
  update();
}

void Exploration2DPlot::mouseReleaseEvent(QMouseEvent*) {}

void Exploration2DPlot::mouseMoveEvent(QMouseEvent* event)
{
  const QPoint pos = event->pos();
  // Moves count only while the left button is held and the pointer lies within the widget's
  // bounds.
  if (event->button() == Qt::RightButton || pos.x() < 0 || pos.y() < 0 || pos.x() > width() || pos.y() > height() ||
      !(event->buttons() & Qt::LeftButton))
    return;
  currentPixelPoint = pos;
  pixelToWorld(pos, currentWorld);
  std::cout << "x: " << currentWorld.x() << "y: " << currentWorld.y() << std::endl;
  update();
  showMeshAt(currentWorld.x(), currentWorld.y());
}

void Exploration2DPlot::wheelEvent(QWheelEvent* event)
{
  // Taken here: the toolkit would pass an ignored wheel on to the scroll area
  // around the panel, which would scroll the view away under the pointer.
  event->accept();
  update();
}

void Exploration2DPlot::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);

  // The image is drawn only with exactly six energy coefficients; with any other count the plane
  // stays unfilled.
  if (energyCoefficients.size() == 6) {
    // Computed once: the image stays as it was first drawn.
    if (!imageBuilt) {
      const std::vector<unsigned int> colors =
        ExplorationEnergyImage::colors(energyCoefficients, sizedMapping(), width(), height());
      QImage image(width(), height(), QImage::Format_RGB32);
      for (int j = 0; j < height(); ++j)
        for (int i = 0; i < width(); ++i)
          image.setPixel(i, j, colors[static_cast<size_t>(j) * width() + i]);
      energyImage = image;
      imageBuilt = true;
    }
    painter.drawImage(0, 0, energyImage);
  }

  const QPen pen = painter.pen();
  const QBrush brush = painter.brush();
  const std::vector<Point>& vertices = outline.vertices;
  if (!vertices.empty()) {
    QPainterPath path;
    QPoint p;
    worldToPixel(QPointF(vertices[0].first, vertices[0].second), p);
    path.moveTo(p);
    // Running i up to size() inclusive wraps to vertex 0 and closes the outline.
    for (size_t i = 1; i <= vertices.size(); ++i) {
      worldToPixel(QPointF(vertices[i % vertices.size()].first, vertices[i % vertices.size()].second), p);
      path.lineTo(p);
    }
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(path);
    painter.setPen(pen);
  }

  {
    // The axes reach 1.2 times the extent, so they stick out past the outline's farthest vertex.
    const double ax = 1.2 * viewMapping.maxX, ay = 1.2 * viewMapping.maxY;
    QPainterPath axes;
    QPoint a, b;
    worldToPixel(QPointF(-ax, 0), a);
    worldToPixel(QPointF(ax, 0), b);
    axes.moveTo(a);
    axes.lineTo(b);
    worldToPixel(QPointF(0, -ay), a);
    worldToPixel(QPointF(0, ay), b);
    axes.moveTo(a);
    axes.lineTo(b);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(axes);
    painter.setPen(pen);
  }

  // The green sample dots have radius 4. The red current point, drawn last and so on top, has
  // radius 8, and each brush change is undone after use.
  painter.setBrush(QColor(0, 255, 0));
  for (const Point& s : sampleList) {
    QPoint p;
    worldToPixel(QPointF(s.first, s.second), p);
    painter.drawEllipse(QRect(QPoint(p.x() - 4, p.y() - 4), QPoint(p.x() + 4, p.y() + 4)));
  }
  painter.setBrush(brush);

  painter.setBrush(QColor(255, 0, 0));
  const QPoint& c = currentPixelPoint;
  painter.drawEllipse(QRect(QPoint(c.x() - 8, c.y() - 8), QPoint(c.x() + 8, c.y() + 8)));
  painter.setBrush(brush);
}
