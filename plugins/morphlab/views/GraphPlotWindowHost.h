#ifndef MORPHLAB_GRAPHPLOTWINDOWHOST_H
#define MORPHLAB_GRAPHPLOTWINDOWHOST_H

#include "GraphWindowHost.h"

class Graph2DPlot;

/// GraphPlotWindowHost shows the evolution's series as Graph2DPlot widgets:
/// it makes the plot and hands it to a graph window, which takes it over.
class GraphPlotWindowHost : public GraphWindowHost
{
public:
  void plotSeries(const std::vector<GraphSeries::Point>& series, const QString& name, double r, double g, double b,
                  bool newWindow) final;

  /// Opens a new graph window with \p plot as its first tab.
  virtual void openGraphWindow(Graph2DPlot* plot) = 0;
  /// Adds \p plot as the current tab of the open graph window.
  virtual void addGraphTab(Graph2DPlot* plot) = 0;
};

#endif
