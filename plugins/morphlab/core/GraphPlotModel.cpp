/*
 * Keeps the series and view state of a graph. addSeries stores a series and widens the data
 * ranges, the mouse handlers turn press, drag and release into a pan, and the wheel sets a zoom
 * factor.
 */
#include "GraphPlotModel.h"

#include <algorithm>

void GraphPlotModel::addSeries(const std::vector<GraphSeries::Point>& points, const char* name, double c1,
                               double c2, double c3)
{
  GraphSeries added;
  added.points = points;
  added.name = name ? name : "";
  added.c1 = c1;
  added.c2 = c2;
  added.c3 = c3;
  for (const GraphSeries::Point& p : points) {
    xMin = std::min(xMin, p.first);
    xMax = std::max(xMax, p.first);
    yMin = std::min(yMin, p.second);
    yMax = std::max(yMax, p.second);
  }
  series.push_back(std::move(added));
}

void GraphPlotModel::press(int x, int y)
{
  pressX = x;
  pressY = y;
}

void GraphPlotModel::dragTo(int x, int y)
{
  dragX = x - pressX;
  // The drag is measured from the press, not accumulated, until release folds it into the pan.
  dragY = y - pressY;
}

void GraphPlotModel::release()
{
  panX += dragX;
  panY += dragY;
  dragX = 0;
  dragY = 0;
}

bool GraphPlotModel::wheel(double delta, int width)
{
  if (width < 1)
    return false;
  // Example: delta 120 on width 600 gives factor 1.2; delta -600 gives 0, which is refused.
  const double factor = 1.0 + delta / width;
  if (!(factor > 0.0))
    return false;
  zoom *= factor;
  return true;
}

void GraphPlotModel::focus()
{
  zoom = 1.0;
  panX = panY = 0;
  dragX = dragY = 0;
}
