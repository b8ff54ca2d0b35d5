/*
 * Paints a GraphPlotModel with QPainter and routes mouse, wheel and slot input into that model.
 * Each paint builds a GraphPlotLayout from the model and the widget size, draws the frame, then
 * every series on top, all under the model's pan offset and zoom. Input handlers and setters only
 * change the model and call update(), so the next paintEvent shows the change; the model holds all
 * view state the handlers share.
 */
#include "Graph2DPlot.h"

#include "GraphPlotLayout.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>

namespace {

QPoint toPoint(const GraphPixel& p) { return QPoint(p.x, p.y); }

QRectF toRect(const GraphRect& r) { return QRectF(r.left, r.top, r.width, r.height); }

void drawText(QPainter& painter, const GraphText& text)
{
  painter.drawText(toRect(text.rect), Qt::AlignCenter, QString::fromStdString(text.text));
}

void drawLine(QPainter& painter, const GraphLine& line) { painter.drawLine(toPoint(line.from), toPoint(line.to)); }

void drawTriangle(QPainter& painter, const std::array<GraphPixel, 3>& corners)
{
  const QPoint points[3] = {toPoint(corners[0]), toPoint(corners[1]), toPoint(corners[2])};
  painter.drawPolygon(points, 3);
}

/// A colour component in 0..1 as 0..255; values outside (NaN included) are clamped.
int colourComponent(double c)
{
  // !(c > 0.0) catches NaN as well as negatives and zero, since any comparison with NaN is false.
  // Example: 0.5 gives static_cast<int>(127.5) = 127, truncated.
  if (!(c > 0.0))
    return 0;
  if (c >= 1.0)
    return 255;
  return static_cast<int>(c * 255);
}

void drawFrame(QPainter& painter, const GraphPlotLayout& layout)
{
  painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  drawLine(painter, layout.xAxis());
  for (const GraphLine& tick : layout.xTicks())
    drawLine(painter, tick);
  // A black brush fills the two arrow heads; it is cleared before the text so nothing drawn later
  // is filled.
  painter.setBrush(Qt::black);
  drawTriangle(painter, layout.xArrow());
  drawLine(painter, layout.yAxis());
  for (const GraphLine& tick : layout.yTicks())
    drawLine(painter, tick);
  drawTriangle(painter, layout.yArrow());
  painter.setBrush(Qt::NoBrush);
  for (const GraphText& label : layout.xLabels())
    drawText(painter, label);
  for (const GraphText& label : layout.yLabels())
    drawText(painter, label);
  drawText(painter, layout.xAxisName());
  drawText(painter, layout.yAxisName());
  drawText(painter, layout.title());
}

void drawSeries(QPainter& painter, const GraphPlotLayout& layout, const GraphSeries& series)
{
  const GraphSeriesShape shape = layout.seriesShape(series);
  // A series whose layout yields no points draws nothing, not even its dots or name; moveTo needs
  // a first point.
  if (shape.path.empty())
    return;
  QPainterPath path;
  path.moveTo(toPoint(shape.path.front()));
  for (size_t i = 1; i < shape.path.size(); ++i)
    path.lineTo(toPoint(shape.path[i]));
  const QColor colour(colourComponent(series.c1), colourComponent(series.c2), colourComponent(series.c3));
  painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  // Dots come after the line, with a black pen and fill, so they sit on top of the coloured path.
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(Qt::black);
  for (const GraphRect& dot : shape.dots)
    painter.drawEllipse(toRect(dot));
  painter.setBrush(Qt::NoBrush);
  drawText(painter, shape.name);
}

} // namespace

Graph2DPlot::Graph2DPlot(QWidget* parent)
    : QWidget(parent), contextMenu_(new QMenu(this)), focusAction_(new QAction(tr("focus"), this))
{
  contextMenu_->addAction(focusAction_);
  connect(focusAction_, SIGNAL(triggered()), this, SLOT(focusSlot()));
}

Graph2DPlot::~Graph2DPlot() = default;

void Graph2DPlot::addSeries(const std::vector<GraphSeries::Point>& points, const char* name, double c1, double c2,
                            double c3)
{
  model_.addSeries(points, name, c1, c2, c3);
  update();
}

void Graph2DPlot::setTitle(const QString& title)
{
  model_.title = title.toStdString();
  setWindowTitle(title);
  update();
}

QString Graph2DPlot::title() const { return QString::fromStdString(model_.title); }

void Graph2DPlot::focusSlot()
{
  model_.focus();
  update();
}

void Graph2DPlot::xAxisMinChanged(double value) { setAndRepaint(model_.xMin, value); }

void Graph2DPlot::xAxisMaxChanged(double value) { setAndRepaint(model_.xMax, value); }

void Graph2DPlot::yAxisMinChanged(double value) { setAndRepaint(model_.yMin, value); }

void Graph2DPlot::yAxisMaxChanged(double value) { setAndRepaint(model_.yMax, value); }

void Graph2DPlot::xMarkChanged(int marks) { setAndRepaint(model_.xMarks, marks); }

void Graph2DPlot::yMarkChanged(int marks) { setAndRepaint(model_.yMarks, marks); }

void Graph2DPlot::mousePressEvent(QMouseEvent* event)
{
  // The press position goes to the model for every button, before the right button opens the
  // context menu.
  model_.press(event->pos().x(), event->pos().y());
  if (event->button() == Qt::RightButton)
    contextMenu_->popup(mapToGlobal(event->pos()));
}

void Graph2DPlot::mouseReleaseEvent(QMouseEvent*)
{
  model_.release();
  update();
}

void Graph2DPlot::mouseMoveEvent(QMouseEvent* event)
{
  // Only left-button drags pan; moves with other buttons or none leave the model unchanged.
  if (!(event->buttons() & Qt::LeftButton))
    return;
  model_.dragTo(event->pos().x(), event->pos().y());
  update();
}

void Graph2DPlot::wheelEvent(QWheelEvent* event)
{
  // The model gets the vertical wheel delta and the widget width, and a repaint is asked for only
  // when it returns true.
  if (model_.wheel(event->angleDelta().y(), width()))
    update();
}

void Graph2DPlot::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Translation comes before scale, so the offset is in widget pixels and is not multiplied by the
  // zoom, while the layout's coordinates are scaled.
  painter.translate(model_.offsetX(), model_.offsetY());
  painter.scale(model_.zoom, model_.zoom);
  const GraphPlotLayout layout(model_, width(), height());
  drawFrame(painter, layout);
  for (const GraphSeries& series : model_.series)
    drawSeries(painter, layout, series);
}
