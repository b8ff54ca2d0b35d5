#ifndef MORPHLAB_GRAPHPLOTLAYOUT_H
#define MORPHLAB_GRAPHPLOTLAYOUT_H

#include "GraphPlotModel.h"

#include <array>
#include <string>
#include <vector>

struct GraphPixel
{
  int x;
  int y;
};

/// A rectangle in pixels, its text centred in it.
struct GraphRect
{
  double left;
  double top;
  double width;
  double height;
};

struct GraphLine
{
  GraphPixel from;
  GraphPixel to;
};

struct GraphText
{
  GraphRect rect;
  std::string text;
};

/// The pixel shapes of one series: its polyline, a dot per point and its name
/// beside the last point.
struct GraphSeriesShape
{
  std::vector<GraphPixel> path;
  std::vector<GraphRect> dots;
  GraphText name;
};

/// GraphPlotLayout places a GraphPlotModel in a widget of a given size: the
/// unit square of the axes fills the widget less a margin of a sixth of its
/// smaller side, and every frame element, label and series gets its pixels.
/// Pan and zoom are not part of it: the painter applies them on top.
///
/// A data range whose ends are equal maps every value to the middle of its
/// axis instead of dividing by zero.
class GraphPlotLayout
{
public:
  GraphPlotLayout(const GraphPlotModel& model, int width, int height);

  int margin() const { return margin_; }
  /// Width and height of the axes' unit square in pixels.
  int plotWidth() const { return plotWidth_; }
  int plotHeight() const { return plotHeight_; }
  int tickLength() const;
  int labelWidth() const;
  int labelHeight() const;
  int pointRadius() const;

  /// Pixel of the point (u, v) of the unit square, v pointing up.
  GraphPixel unitPixel(double u, double v) const;
  /// Pixel of the data point (x, y).
  GraphPixel dataPixel(double x, double y) const;

  /// \name Frame
  //@{
  GraphLine xAxis() const;
  GraphLine yAxis() const;
  /// Tick lines at the inner marks: downwards from the x axis, leftwards from the y axis.
  std::vector<GraphLine> xTicks() const;
  std::vector<GraphLine> yTicks() const;
  std::array<GraphPixel, 3> xArrow() const;
  std::array<GraphPixel, 3> yArrow() const;
  /// Values at the marks 0 .. marks - 1, none at the arrow ends.
  std::vector<GraphText> xLabels() const;
  std::vector<GraphText> yLabels() const;
  GraphText xAxisName() const;
  GraphText yAxisName() const;
  GraphText title() const;
  //@}

  GraphSeriesShape seriesShape(const GraphSeries& series) const;

  /// \p value printed with the printf \p format.
  static std::string formatNumber(const char* format, double value);

private:
  /// trunc(\p value + 0.5), kept inside a range that pixel types hold.
  static int roundToPixel(double value);
  int scaled(double fraction) const { return roundToPixel(plotWidth_ * fraction); }

  const GraphPlotModel& model_;
  int height_;
  int margin_;
  int plotWidth_;
  int plotHeight_;
};

#endif
