#ifndef MORPHLAB_GRAPH2DWIDGET_H
#define MORPHLAB_GRAPH2DWIDGET_H

#include "Graph2DPlot.h"

#include <QWidget>

namespace Ui {
class Tessaly2DPlotNewFormClass;
}

/// Graph2DWidget is the graph window: it holds Graph2DPlot pages in the tab
/// widget of its form and ties the form's axis spin boxes to the plot of the
/// current tab. The plug-in builds the form on it, hands it over with
/// setForm() and connects the form's signals to the slots below.
class Graph2DWidget : public QWidget
{
  Q_OBJECT

public:
  explicit Graph2DWidget(QWidget* parent = nullptr);

  /// The form whose widgets this window drives; not owned.
  void setForm(Ui::Tessaly2DPlotNewFormClass* form) { form_ = form; }
  Ui::Tessaly2DPlotNewFormClass* form() const { return form_; }

  /// The plot on tab \p index, null when there is none.
  Graph2DPlot* plotAt(int index) const;
  Graph2DPlot* currentPlot() const;

public slots:
  /// Refreshes the six spin boxes from the plot on tab \p index.
  void tabGraphChanged(int index);
  void xAxisMinChanged(double value);
  void xAxisMaxChanged(double value);
  void yAxisMinChanged(double value);
  void yAxisMaxChanged(double value);
  void xMarkChanged(int marks);
  void yMarkChanged(int marks);

private:
  /// Calls \p slot of the plot on the current tab, when there is one.
  template <typename T>
  void forward(void (Graph2DPlot::*slot)(T), T value) const
  {
    if (Graph2DPlot* plot = currentPlot())
      (plot->*slot)(value);
  }

  Ui::Tessaly2DPlotNewFormClass* form_ = nullptr;
};

#endif
