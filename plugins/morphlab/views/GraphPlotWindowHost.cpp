/*
 * Builds a one-series plot titled with the series name, then gives it to a new graph window or a
 * tab of the open one, as newWindow says.
 */
#include "GraphPlotWindowHost.h"

#include "Graph2DPlot.h"

void GraphPlotWindowHost::plotSeries(const std::vector<GraphSeries::Point>& series, const QString& name, double r,
                                     double g, double b, bool newWindow)
{
  Graph2DPlot* plot = new Graph2DPlot;
  plot->addSeries(series, name.toUtf8().constData(), r, g, b);
  plot->setTitle(name);
  if (newWindow)
    openGraphWindow(plot);
  else
    addGraphTab(plot);
}
