/*
 * Checks the 2-D graph window: the designer form's default controls, Graph2DWidget keeping the
 * form's spin boxes in step with the plot of the current tab, and a Graph2DPlot's mouse panning,
 * wheel zoom, focus reset, context menu and painting. GraphWindow wires form and widget together
 * as the plug-in does. Adding a tab makes its plot current, and the boxes then read and write that
 * plot's model only. The last test passes series through the evolution class's addPlot to a
 * recording host, which takes ownership of each plot it receives.
 */
#include "Graph2DPlot.h"
#include "Graph2DWidget.h"
#include "GraphPlotWindowHost.h"
#include "Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution.h"
#include "ui_Tessaly2DPlotNewForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class GraphWidgetTest : public ::testing::Test
{
protected:
  // Qt needs argc and argv to outlive the application, hence the statics; the instance check
  // avoids a second QApplication when another suite already made one.
  static void SetUpTestSuite()
  {
    static int argc = 1;
    static char name[] = "morphlab_graph_widget_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
      new QApplication(argc, argv);
  }
};

// The graph window as the plug-in builds it: the form on the widget, the
// form's signals tied to the widget's slots.
struct GraphWindow
{
  // setupUi has to run before setForm so the form's widgets exist. The string-based SIGNAL and
  // SLOT connections are checked only at run time, so a misspelled name gives a warning, not a
  // compile error.
  GraphWindow()
  {
    form.setupUi(&widget);
    widget.setForm(&form);
    QObject::connect(form.tabWidget_graph_, SIGNAL(currentChanged(int)), &widget, SLOT(tabGraphChanged(int)));
    QObject::connect(form.doubleSpinBox_XAxis_min_, SIGNAL(valueChanged(double)), &widget,
                     SLOT(xAxisMinChanged(double)));
    QObject::connect(form.doubleSpinBox_XAxis_max_, SIGNAL(valueChanged(double)), &widget,
                     SLOT(xAxisMaxChanged(double)));
    QObject::connect(form.doubleSpinBox_YAxis_min_, SIGNAL(valueChanged(double)), &widget,
                     SLOT(yAxisMinChanged(double)));
    QObject::connect(form.doubleSpinBox_YAxis_max_, SIGNAL(valueChanged(double)), &widget,
                     SLOT(yAxisMaxChanged(double)));
    QObject::connect(form.spinBox_XAxis_mark_, SIGNAL(valueChanged(int)), &widget, SLOT(xMarkChanged(int)));
    QObject::connect(form.spinBox_YAxis_mark_, SIGNAL(valueChanged(int)), &widget, SLOT(yMarkChanged(int)));
  }

  // Making the new tab current emits currentChanged, so tabGraphChanged refreshes the boxes from
  // this plot; addTab also reparents the plot to the tab widget, which then deletes it.
  Graph2DPlot* addPlot(const std::vector<GraphSeries::Point>& points, const QString& name)
  {
    auto* plot = new Graph2DPlot;
    plot->addSeries(points, name.toUtf8().constData(), 1, 0, 0);
    plot->setTitle(name);
    form.tabWidget_graph_->setCurrentIndex(form.tabWidget_graph_->addTab(plot, name));
    return plot;
  }

  Graph2DWidget widget;
  Ui::Tessaly2DPlotNewFormClass form;
};

// Straight from setupUi, with no widget attached, no tab is current and the boxes keep the form's
// own limits: 0 to 99.99 at six decimals, and 0 to 99 for marks.
TEST_F(GraphWidgetTest, FormBuildsItsControls)
{
  QWidget host;
  Ui::Tessaly2DPlotNewFormClass form;
  form.setupUi(&host);
  EXPECT_EQ(host.objectName(), "Tessaly2DPlotNewFormClass");
  EXPECT_EQ(host.windowTitle(), "2D plot");
  EXPECT_EQ(host.size(), QSize(600, 767));
  EXPECT_EQ(form.tabWidget_graph_->currentIndex(), -1);
  EXPECT_EQ(form.groupBox->title(), "2D plot properties");
  EXPECT_EQ(form.groupBox->font().family(), QString::fromUtf8("微软雅黑"));
  EXPECT_EQ(form.groupBox_2->title(), "X axis");
  EXPECT_EQ(form.groupBox_3->title(), "Y axis");

  const struct {
    QLabel* label;
    const char* text;
  } labels[] = {{form.label, "min:"},   {form.label_2, "max:"}, {form.label_5, "mark:"},
                {form.label_3, "min:"}, {form.label_4, "max:"}, {form.label_12, "mark:"}};
  for (const auto& l : labels)
    EXPECT_EQ(l.label->text(), l.text) << l.label->objectName().toStdString();
  for (QDoubleSpinBox* box : {form.doubleSpinBox_XAxis_min_, form.doubleSpinBox_XAxis_max_,
                              form.doubleSpinBox_YAxis_min_, form.doubleSpinBox_YAxis_max_}) {
    EXPECT_EQ(box->decimals(), 6);
    EXPECT_EQ(box->minimum(), 0.0);
    EXPECT_EQ(box->maximum(), 99.99);
  }
  for (QSpinBox* box : {form.spinBox_XAxis_mark_, form.spinBox_YAxis_mark_}) {
    EXPECT_EQ(box->minimum(), 0);
    EXPECT_EQ(box->maximum(), 99);
  }
  // Each group lists its controls in order.
  const QHBoxLayout* x = form.horizontalLayout;
  // The X row has six items; position 1 holds the min box and position 5 the mark box.
  ASSERT_EQ(x->count(), 6);
  EXPECT_EQ(x->itemAt(1)->widget(), form.doubleSpinBox_XAxis_min_);
  EXPECT_EQ(x->itemAt(5)->widget(), form.spinBox_XAxis_mark_);
}

TEST_F(GraphWidgetTest, ChangingTheTabRefreshesTheSpinBoxes)
{
  GraphWindow window;
  Graph2DPlot* first = window.addPlot({{0.0, 0.0}, {1.0, 2.0}}, "first");
  Graph2DPlot* second = window.addPlot({{-5.0, 1e-7}, {5.0, 3e-7}}, "second");
  const Ui::Tessaly2DPlotNewFormClass& f = window.form;

  // Once a plot is current the boxes open to plus or minus one million, so negative ranges fit.
  EXPECT_EQ(f.doubleSpinBox_XAxis_min_->minimum(), -1000000.0);
  EXPECT_EQ(f.doubleSpinBox_YAxis_max_->maximum(), 1000000.0);
  EXPECT_EQ(f.doubleSpinBox_XAxis_min_->value(), -5.0);
  EXPECT_EQ(f.doubleSpinBox_XAxis_max_->value(), 5.0);
  // The step is a tenth of the axis range: a span of 10, from -5 to 5, gives 1.0, and the first
  // plot's 0 to 1 and 0 to 2 give 0.1 and 0.2 below.
  EXPECT_EQ(f.doubleSpinBox_XAxis_min_->singleStep(), 1.0);
  EXPECT_EQ(f.spinBox_XAxis_mark_->value(), 10);
  // The boxes show six decimals; the plot keeps its own range.
  EXPECT_EQ(f.doubleSpinBox_YAxis_max_->value(), 0.0);
  // The refresh only reads the model, so the rounded 0.0 shown in the box is not written back to
  // the plot.
  EXPECT_EQ(second->model().yMin, 1e-7);
  EXPECT_EQ(second->model().yMax, 3e-7);

  // Switching back to tab 0 rereads the first plot's ranges into the boxes.
  f.tabWidget_graph_->setCurrentIndex(0);
  const struct {
    QDoubleSpinBox* box;
    double value, step;
  } boxes[] = {{f.doubleSpinBox_XAxis_min_, 0.0, 0.1},
               {f.doubleSpinBox_XAxis_max_, 1.0, 0.1},
               {f.doubleSpinBox_YAxis_min_, 0.0, 0.2},
               {f.doubleSpinBox_YAxis_max_, 2.0, 0.2}};
  for (const auto& b : boxes) {
    EXPECT_EQ(b.box->value(), b.value) << b.box->objectName().toStdString();
    EXPECT_DOUBLE_EQ(b.box->singleStep(), b.step) << b.box->objectName().toStdString();
  }
  EXPECT_EQ(first->model().xMax, 1.0);
}

TEST_F(GraphWidgetTest, SpinBoxesDriveThePlotOfTheCurrentTab)
{
  GraphWindow window;
  Graph2DPlot* first = window.addPlot({{0.0, 0.0}, {1.0, 2.0}}, "first");
  Graph2DPlot* second = window.addPlot({{0.0, 0.0}, {4.0, 4.0}}, "second");
  // Each box change reaches only the second plot, the current tab; the first keeps its range and
  // its default of 10 marks.
  window.form.doubleSpinBox_XAxis_min_->setValue(0.5);
  window.form.doubleSpinBox_YAxis_max_->setValue(8.25);
  window.form.spinBox_XAxis_mark_->setValue(4);
  window.form.spinBox_YAxis_mark_->setValue(7);
  EXPECT_EQ(second->model().xMin, 0.5);
  EXPECT_EQ(second->model().yMax, 8.25);
  EXPECT_EQ(second->model().xMarks, 4);
  EXPECT_EQ(second->model().yMarks, 7);
  EXPECT_EQ(first->model().xMin, 0.0);
  EXPECT_EQ(first->model().xMarks, 10);

  // Indices without a tab, and a window without its form, change nothing.
  window.widget.tabGraphChanged(7);
  window.widget.tabGraphChanged(-1);
  EXPECT_EQ(window.form.spinBox_XAxis_mark_->value(), 4);
  // A widget that never got a form can have its slots called and still has no current plot.
  Graph2DWidget bare;
  bare.tabGraphChanged(0);
  bare.xAxisMinChanged(1.0);
  EXPECT_EQ(bare.currentPlot(), nullptr);
}

class PlotMouseTest : public GraphWidgetTest
{
protected:
  PlotMouseTest()
  {
    plot.resize(600, 400);
    plot.addSeries({{0.0, 0.0}, {1.0, 2.0}}, "Fairness", 1, 0, 0);
  }

  void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
  {
    // Passing the global position lets the plot place its context menu in screen coordinates.
    QMouseEvent event(type, pos, plot.mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(&plot, &event);
  }

  Graph2DPlot plot;
};

TEST_F(PlotMouseTest, LeftDragPansAndFocusResets)
{
  // A 30-pixel left drag sets offsetX to 30 while dragging. A move without the button is ignored,
  // and the release stores the 30 in panX with the offset unchanged.
  send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {130, 100}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(plot.model().offsetX(), 30);
  // Moves without the left button do not drag.
  send(QEvent::MouseMove, {160, 100}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(plot.model().offsetX(), 30);
  send(QEvent::MouseButtonRelease, {130, 100}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(plot.model().panX, 30);
  EXPECT_EQ(plot.model().offsetX(), 30);

  QWheelEvent wheel(QPointF(50, 50), QPointF(plot.mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&plot, &wheel);
  // One wheel notch, 120 units of angle delta, gives a zoom of 1.2.
  EXPECT_DOUBLE_EQ(plot.model().zoom, 1.2);

  ASSERT_EQ(plot.contextMenu()->actions().size(), 1);
  EXPECT_EQ(plot.contextMenu()->actions()[0], plot.focusAction());
  EXPECT_EQ(plot.focusAction()->text(), "focus");
  // The menu's only action, focus, clears the pan and returns zoom to 1.
  plot.focusAction()->trigger();
  EXPECT_EQ(plot.model().offsetX(), 0);
  EXPECT_EQ(plot.model().zoom, 1.0);
}

TEST_F(PlotMouseTest, RightPressOpensTheMenuThere)
{
  plot.show();
  // The menu opens at the global position of the press.
  send(QEvent::MouseButtonPress, {40, 50}, Qt::RightButton, Qt::RightButton);
  EXPECT_TRUE(plot.contextMenu()->isVisible());
  EXPECT_EQ(plot.contextMenu()->pos(), plot.mapToGlobal(QPoint(40, 50)));
  plot.contextMenu()->hide();
}

// Colour of the drawing at a pixel of the plot's widget coordinates.
QColor pixelAt(Graph2DPlot& plot, QPoint p) { return plot.grab().toImage().pixelColor(p); }

TEST_F(PlotMouseTest, PaintsTheSeriesWhereTheLayoutPutsItAndPansIt)
{
  // 600 by 400: margin 66, the series runs from (66, 334) to (534, 66).
  const QColor middle = pixelAt(plot, {300, 200});
  // The series is drawn in pure red (colour 1, 0, 0), so its midpoint at (300, 200) reads strongly
  // red; the x axis is black along row 334.
  EXPECT_GT(middle.red(), 200);
  EXPECT_LT(middle.green(), 100);
  EXPECT_EQ(pixelAt(plot, {200, 334}), QColor(Qt::black));  // x axis

  send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {130, 100}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {130, 100}, Qt::LeftButton, Qt::NoButton);
  // After the 30-pixel pan, both the series and the axis are found 30 pixels further right.
  EXPECT_GT(pixelAt(plot, {330, 200}).red(), 200);
  EXPECT_EQ(pixelAt(plot, {230, 334}), QColor(Qt::black));
}

TEST_F(GraphWidgetTest, ColoursOutsideTheUnitRangeAreClamped)
{
  Graph2DPlot plot;
  plot.resize(600, 400);
  // Red NaN, green 2 and blue -1 come out as low red, full green and low blue: out-of-range
  // components are clamped, and NaN is drawn low.
  plot.addSeries({{0.0, 0.0}, {1.0, 2.0}}, "odd", std::nan(""), 2.0, -1.0);
  const QColor middle = pixelAt(plot, {300, 200});
  EXPECT_LT(middle.red(), 100);
  EXPECT_GT(middle.green(), 200);
  EXPECT_LT(middle.blue(), 100);
}

// Holding the plots in unique_ptrs frees each plot handed over when the host is destroyed.
class RecordingHost : public GraphPlotWindowHost
{
public:
  void openGraphWindow(Graph2DPlot* plot) override { opened.emplace_back(plot); }
  void addGraphTab(Graph2DPlot* plot) override { added.emplace_back(plot); }
  std::vector<std::unique_ptr<Graph2DPlot>> opened, added;
};

TEST_F(GraphWidgetTest, AddPlotHandsANewPlotToThePlugin)
{
  RecordingHost host;
  Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution evolution;
  evolution.setup(nullptr, EvolutionParameters{}, &host);
  // The last argument picks the destination: 1 here opens a new window, and 0 on the next call
  // adds a tab.
  evolution.addPlot({{0.0, 1.5}, {1.0, 1.25}}, "Fairness", 1, 0, 0, 1);
  evolution.addPlot({}, "Empty", 0, 0, 1, 0);
  ASSERT_EQ(host.opened.size(), 1u);
  ASSERT_EQ(host.added.size(), 1u);

  const GraphPlotModel& model = host.opened[0]->model();
  EXPECT_EQ(host.opened[0]->title(), "Fairness");
  ASSERT_EQ(model.series.size(), 1u);
  EXPECT_EQ(model.series[0].name, "Fairness");
  EXPECT_EQ(model.series[0].points.size(), 2u);
  EXPECT_EQ(model.series[0].c1, 1.0);
  // The y range comes from the points, 1.25 to 1.5.
  EXPECT_EQ(model.yMin, 1.25);
  EXPECT_EQ(model.yMax, 1.5);
  EXPECT_EQ(host.added[0]->title(), "Empty");
  // With no points, xMin keeps 1e30, since no point has lowered it.
  EXPECT_EQ(host.added[0]->model().xMin, 1e30);

  // Without a plug-in there is nowhere to show it.
  Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution lone;
  // This evolution was never set up with a host, so the call only needs to return without showing
  // the plot anywhere.
  lone.addPlot({{0.0, 0.0}}, "Fairness", 1, 0, 0, 1);
}

} // namespace
