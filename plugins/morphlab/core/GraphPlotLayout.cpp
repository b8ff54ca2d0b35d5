/*
 * Turns a GraphPlotModel into pixel positions for a widget. The constructor fixes the margin and
 * the plot square from the widget size. unitPixel maps the unit square to pixels with y pointing
 * up, dataPixel first maps data through the model's ranges, and every frame element, label and
 * series shape is built from these two. Sizes such as tick length and label size are fractions of
 * the plot width, rounded by roundToPixel.
 */
#include "GraphPlotLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

/// Position of \p value in the range [lo, hi] as a fraction; 0.5 for an empty range.
double rangeFraction(double value, double lo, double hi)
{
  if (hi == lo)
    return 0.5;
  return (value - lo) / (hi - lo);
}

/// Number of characters of a UTF-8 text.
int characterCount(const std::string& text)
{
  int count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80)
      ++count;
  return count;
}

} // namespace

GraphPlotLayout::GraphPlotLayout(const GraphPlotModel& model, int width, int height)
    : model_(model), height_(height), margin_(std::min(width, height) / 6), plotWidth_(width - 2 * margin_),
      plotHeight_(height - 2 * margin_)
{
}

int GraphPlotLayout::roundToPixel(double value)
{
  // Far-off values (huge zoomed ranges) stay drawable instead of overflowing int.
  const double limit = 1e7;
  const double shifted = value + 0.5;
  if (std::isnan(shifted))
    return 0;
  if (shifted > limit)
    return static_cast<int>(limit);
  if (shifted < -limit)
    return static_cast<int>(-limit);
  // The cast truncates toward zero, so -1.2 becomes -0.7 and then 0, not -1.
  return static_cast<int>(shifted);
}

int GraphPlotLayout::tickLength() const { return scaled(model_.tickLength); }
int GraphPlotLayout::labelWidth() const { return scaled(model_.labelWidth); }
int GraphPlotLayout::labelHeight() const { return scaled(model_.labelHeight); }
int GraphPlotLayout::pointRadius() const { return scaled(model_.pointRadius); }

GraphPixel GraphPlotLayout::unitPixel(double u, double v) const
{
  // The y pixel counts down from the widget top: with the sizes above, v = 0 gives 400 - 0 - 66 =
  // 334 and v = 1 gives 66.
  return {margin_ + roundToPixel(u * plotWidth_), height_ - roundToPixel(plotHeight_ * v) - margin_};
}

GraphPixel GraphPlotLayout::dataPixel(double x, double y) const
{
  return unitPixel(rangeFraction(x, model_.xMin, model_.xMax), rangeFraction(y, model_.yMin, model_.yMax));
}

GraphLine GraphPlotLayout::xAxis() const { return {unitPixel(0, 0), unitPixel(1, 0)}; }

GraphLine GraphPlotLayout::yAxis() const { return {unitPixel(0, 0), unitPixel(0, 1)}; }

std::vector<GraphLine> GraphPlotLayout::xTicks() const
{
  std::vector<GraphLine> ticks;
  // Starting at 1 and stopping before xMarks skips the origin and the arrow end.
  for (int i = 1; i < model_.xMarks; ++i) {
    const GraphPixel p = unitPixel(static_cast<double>(i) / model_.xMarks, 0);
    ticks.push_back({p, {p.x, p.y + tickLength()}});
  }
  return ticks;
}

std::vector<GraphLine> GraphPlotLayout::yTicks() const
{
  std::vector<GraphLine> ticks;
  for (int j = 1; j < model_.yMarks; ++j) {
    const GraphPixel p = unitPixel(0, static_cast<double>(j) / model_.yMarks);
    ticks.push_back({p, {p.x - tickLength(), p.y}});
  }
  return ticks;
}

std::array<GraphPixel, 3> GraphPlotLayout::xArrow() const
{
  const GraphPixel end = unitPixel(1, 0);
  const int t = tickLength();
  // The tip lies three tick lengths beyond the axis end, and the base a tick length either side of
  // the axis.
  return {{{end.x, end.y + t}, {end.x + 3 * t, end.y}, {end.x, end.y - t}}};
}

std::array<GraphPixel, 3> GraphPlotLayout::yArrow() const
{
  const GraphPixel end = unitPixel(0, 1);
  const int t = tickLength();
  return {{{end.x + t, end.y}, {end.x, end.y - 3 * t}, {end.x - t, end.y}}};
}

std::vector<GraphText> GraphPlotLayout::xLabels() const
{
  std::vector<GraphText> labels;
  const double lw = labelWidth();
  // v = -0.01 sets the labels just below the x axis, each rect centred on its mark.
  const double top = unitPixel(0, -0.01).y;
  for (int i = 0; i < model_.xMarks; ++i) {
    const double fraction = static_cast<double>(i) / model_.xMarks;
    const double centre = unitPixel(fraction, 0).x;
    labels.push_back({{centre - lw / 2, top, lw, static_cast<double>(labelHeight())},
                      formatNumber("%.2f", model_.xMin + fraction * (model_.xMax - model_.xMin))});
  }
  return labels;
}

std::vector<GraphText> GraphPlotLayout::yLabels() const
{
  std::vector<GraphText> labels;
  const double lw = labelWidth();
  const double lh = labelHeight();
  // The y labels end just left of the y axis, each resting on its mark.
  const double right = unitPixel(-0.01, 0).x;
  for (int j = 0; j < model_.yMarks; ++j) {
    const double fraction = static_cast<double>(j) / model_.yMarks;
    const double bottom = unitPixel(0, fraction).y;
    labels.push_back({{right - lw, bottom - lh, lw, lh},
                      formatNumber("%.4f", model_.yMin + fraction * (model_.yMax - model_.yMin))});
  }
  return labels;
}

GraphText GraphPlotLayout::xAxisName() const
{
  const GraphPixel end = unitPixel(1, 0);
  return {{double(end.x), double(end.y), double(labelWidth()), double(labelHeight())}, model_.xAxisName};
}

GraphText GraphPlotLayout::yAxisName() const
{
  const GraphPixel end = unitPixel(0, 1);
  const double lw = labelWidth();
  const double lh = labelHeight();
  return {{end.x - lw, end.y - lh, lw, lh}, model_.yAxisName};
}

GraphText GraphPlotLayout::title() const
{
  const double centre = unitPixel(0.5, 0).x;
  const double top = unitPixel(0, 1).y;
  const double lh = labelHeight();
  // The title spans the plot width, centred on it, two label heights above the top of the plot.
  return {{centre - plotWidth_ / 2.0, top - 2 * lh, double(plotWidth_), lh}, model_.title};
}

GraphSeriesShape GraphPlotLayout::seriesShape(const GraphSeries& series) const
{
  GraphSeriesShape shape;
  const int r = pointRadius();
  for (const GraphSeries::Point& point : series.points) {
    const GraphPixel p = dataPixel(point.first, point.second);
    shape.path.push_back(p);
    shape.dots.push_back({double(p.x - r), double(p.y - r), 2.0 * r, 2.0 * r});
  }
  if (!shape.path.empty()) {
    const GraphPixel last = shape.path.back();
    const double lh = labelHeight();
    // Nine characters take 0.15 of the plot width, the default label width; the name starts at the
    // last point and sits above it.
    const int width = roundToPixel(characterCount(series.name) * 0.15 / 9 * plotWidth_);
    shape.name = {{double(last.x), last.y - lh, double(width), lh}, series.name};
  }
  return shape;
}

std::string GraphPlotLayout::formatNumber(const char* format, double value)
{
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, format, value);
  // snprintf returns the full length even when it truncated, so a longer text is printed again
  // into a buffer of that length plus the terminator.
  if (length < static_cast<int>(sizeof buffer))
    return buffer;
  std::string text(length + 1, '\0');
  std::snprintf(&text[0], text.size(), format, value);
  text.resize(length);
  return text;
}
