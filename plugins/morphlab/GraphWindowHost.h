#ifndef MORPHLAB_GRAPHWINDOWHOST_H
#define MORPHLAB_GRAPHWINDOWHOST_H

class Graph2DPlot;

/// GraphWindowHost is what the evolution's plotting needs of the plug-in
/// object: a graph window to show a new plot in, opened afresh or as one more
/// tab. The window takes over the plot.
class GraphWindowHost
{
public:
  virtual ~GraphWindowHost() = default;
  /// Opens a new graph window with \p plot as its first tab.
  virtual void openGraphWindow(Graph2DPlot* plot) = 0;
  /// Adds \p plot as the current tab of the open graph window.
  virtual void addGraphTab(Graph2DPlot* plot) = 0;
};

#endif
