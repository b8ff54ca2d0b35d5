#ifndef MORPHLAB_GRAPH2DPLOT_H
#define MORPHLAB_GRAPH2DPLOT_H

#include "GraphPlotModel.h"

#include <QWidget>

class QAction;
class QMenu;

/// Graph2DPlot draws the named data series of a GraphPlotModel in a frame of
/// two axes with arrow heads, ticks, labels, axis names and a title.
///
/// Dragging with the left button pans the drawing, the wheel zooms it and the
/// context menu's "focus" resets both. The slots set the axis ranges and the
/// number of tick intervals.
class Graph2DPlot : public QWidget
{
  Q_OBJECT

public:
  explicit Graph2DPlot(QWidget* parent = nullptr);
  ~Graph2DPlot() override;

  /// Appends a series of a copy of \p points in the colour (\p c1, \p c2, \p c3)
  /// and widens the ranges to include them.
  void addSeries(const std::vector<GraphSeries::Point>& points, const char* name, double c1, double c2,
                 double c3);
  /// The title drawn above the plot, also the plot's window title.
  void setTitle(const QString& title);
  QString title() const;

  const GraphPlotModel& model() const { return model_; }
  QMenu* contextMenu() const { return contextMenu_; }
  QAction* focusAction() const { return focusAction_; }

public slots:
  void focusSlot();
  void xAxisMinChanged(double value);
  void xAxisMaxChanged(double value);
  void yAxisMinChanged(double value);
  void yAxisMaxChanged(double value);
  void xMarkChanged(int marks);
  void yMarkChanged(int marks);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  template <typename T>
  void setAndRepaint(T& field, T value)
  {
    field = value;
    update();
  }

  QMenu* contextMenu_;
  QAction* focusAction_;
  GraphPlotModel model_;
};

#endif
