/*
 * Keeps the form's axis spin boxes and the plot on the current tab in step: a tab change loads the
 * boxes from that plot's model, and each box slot is forwarded to the plot shown now. Every lookup
 * goes through plotAt, which yields null without a form or when the tab holds no Graph2DPlot, so
 * the slots then do nothing.
 */
#include "Graph2DWidget.h"

#include "Graph2DPlot.h"
#include "ui_Tessaly2DPlotNewForm.h"

#include <QSignalBlocker>

Graph2DWidget::Graph2DWidget(QWidget* parent) : QWidget(parent) {}

Graph2DPlot* Graph2DWidget::plotAt(int index) const
{
  if (!form_)
    return nullptr;
  // qobject_cast gives null both for a page that is not a Graph2DPlot and for an out-of-range
  // index, where widget() returns null.
  return qobject_cast<Graph2DPlot*>(form_->tabWidget_graph_->widget(index));
}

Graph2DPlot* Graph2DWidget::currentPlot() const
{
  return form_ ? plotAt(form_->tabWidget_graph_->currentIndex()) : nullptr;
}

void Graph2DWidget::tabGraphChanged(int index)
{
  Graph2DPlot* plot = plotAt(index);
  if (!plot)
    return;
  const GraphPlotModel& model = plot->model();
  // The boxes are connected back to the plot; showing the range must not round
  // it to the boxes' decimals or clip it to their limits.
  const QSignalBlocker blockers[] = {
      QSignalBlocker(form_->doubleSpinBox_XAxis_min_), QSignalBlocker(form_->doubleSpinBox_XAxis_max_),
      QSignalBlocker(form_->doubleSpinBox_YAxis_min_), QSignalBlocker(form_->doubleSpinBox_YAxis_max_),
      QSignalBlocker(form_->spinBox_XAxis_mark_),      QSignalBlocker(form_->spinBox_YAxis_mark_)};
  // Each single step is a tenth of the axis span, e.g. xMin 0 and xMax 50 give steps of 5; an
  // empty span gives a step of 0.
  const struct {
    QDoubleSpinBox* box;
    double value;
    double step;
  } boxes[] = {{form_->doubleSpinBox_XAxis_min_, model.xMin, (model.xMax - model.xMin) / 10},
               {form_->doubleSpinBox_XAxis_max_, model.xMax, (model.xMax - model.xMin) / 10},
               {form_->doubleSpinBox_YAxis_min_, model.yMin, (model.yMax - model.yMin) / 10},
               {form_->doubleSpinBox_YAxis_max_, model.yMax, (model.yMax - model.yMin) / 10}};
  for (const auto& b : boxes) {
    // The wide range is set before setValue so a model value outside the form's own limits is not
    // clamped.
    b.box->setRange(-1000000, 1000000);
    b.box->setValue(b.value);
    b.box->setSingleStep(b.step);
  }
  form_->spinBox_XAxis_mark_->setValue(model.xMarks);
  form_->spinBox_YAxis_mark_->setValue(model.yMarks);
}

void Graph2DWidget::xAxisMinChanged(double value) { forward(&Graph2DPlot::xAxisMinChanged, value); }

void Graph2DWidget::xAxisMaxChanged(double value) { forward(&Graph2DPlot::xAxisMaxChanged, value); }

void Graph2DWidget::yAxisMinChanged(double value) { forward(&Graph2DPlot::yAxisMinChanged, value); }

void Graph2DWidget::yAxisMaxChanged(double value) { forward(&Graph2DPlot::yAxisMaxChanged, value); }

void Graph2DWidget::xMarkChanged(int marks) { forward(&Graph2DPlot::xMarkChanged, marks); }

void Graph2DWidget::yMarkChanged(int marks) { forward(&Graph2DPlot::yMarkChanged, marks); }
