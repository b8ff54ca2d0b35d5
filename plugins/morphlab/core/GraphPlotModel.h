#ifndef MORPHLAB_GRAPHPLOTMODEL_H
#define MORPHLAB_GRAPHPLOTMODEL_H

#include "GraphSeries.h"

#include <string>
#include <vector>

/// GraphPlotModel holds what a graph plot shows and how it is viewed: the data
/// series, the axis ranges and tick counts, the texts, and the pan and zoom
/// that the mouse changes. It has no widget; Graph2DPlot draws it.
///
/// The ranges start empty (min 1e30, max -1e30) and only widen through
/// addSeries(); the axis setters put any value.
class GraphPlotModel
{
public:
  /// Appends a copy of \p points as a new series and widens the ranges to
  /// include every point. A null \p name gives an empty name.
  void addSeries(const std::vector<GraphSeries::Point>& points, const char* name, double c1, double c2,
                 double c3);

  /// \name Mouse view changes
  //@{
  /// Remembers where the button went down.
  void press(int x, int y);
  /// The running drag becomes the offset from the press position.
  void dragTo(int x, int y);
  /// The running drag is added to the pan.
  void release();
  /// Zoom times 1 + \p delta / \p width. A factor that is not positive (or a
  /// width below 1) would flip or collapse the drawing, so it changes nothing
  /// and the answer is false.
  bool wheel(double delta, int width);
  /// Zoom 1, no pan, no drag.
  void focus();
  /// Translation of the drawing: pan plus the running drag.
  int offsetX() const { return panX + dragX; }
  int offsetY() const { return panY + dragY; }
  //@}

  std::vector<GraphSeries> series;  ///< drawn in list order
  double xMin = 1e30;
  double xMax = -1e30;
  double yMin = 1e30;
  double yMax = -1e30;
  int xMarks = 10;  ///< number of tick intervals
  int yMarks = 10;
  std::string xAxisName = "X";
  std::string yAxisName = "Y";
  std::string title = "Graph";

  /// Sizes as fractions of the plot width.
  double pointRadius = 0.002;
  double labelWidth = 0.15;
  double labelHeight = 0.05;
  double tickLength = 0.01;

  int pressX = 0;
  int pressY = 0;
  int panX = 0;
  int panY = 0;
  int dragX = 0;
  int dragY = 0;
  double zoom = 1.0;
};

#endif
