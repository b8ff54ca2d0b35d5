#ifndef MORPHLAB_GRAPHWINDOWHOST_H
#define MORPHLAB_GRAPHWINDOWHOST_H

#include "GraphSeries.h"

#include <QString>

#include <vector>

/// GraphWindowHost is what the evolution's plotting needs of the plug-in
/// object: somewhere to show a series as a plot. The core knows no widget;
/// GraphPlotWindowHost (views) turns the series into a Graph2DPlot.
class GraphWindowHost
{
public:
  virtual ~GraphWindowHost() = default;
  /// Shows \p series in a new plot titled \p name, drawn in (\p r, \p g, \p b):
  /// in a new graph window when \p newWindow is set, else as one more tab of
  /// the open one.
  virtual void plotSeries(const std::vector<GraphSeries::Point>& series, const QString& name, double r, double g,
                          double b, bool newWindow) = 0;
};

#endif
