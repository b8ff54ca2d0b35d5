/*
 * Tests the pixel geometry that GraphPlotLayout derives from a GraphPlotModel and a widget size,
 * and the model's own range, pan and zoom state. A layout is built from the model and a size, then
 * queried for sizes, point mappings, axes, ticks, arrow heads, label boxes, names and series
 * shapes. Each result is checked against hand-worked pixels. The model tests cover range widening,
 * empty and single-point ranges, the mark count, mouse drags and wheel zoom.
 */
#include "GraphPlotLayout.h"
#include "GraphPlotModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compares exact integer pixels, so any change to the layout's rounding shows up here.
void expectPixel(const GraphPixel& actual, int x, int y)
{
  EXPECT_EQ(actual.x, x);
  EXPECT_EQ(actual.y, y);
}

// EXPECT_DOUBLE_EQ allows four ulps, so box edges computed from scaled widths still compare equal.
void expectRect(const GraphRect& actual, double left, double top, double width, double height)
{
  EXPECT_DOUBLE_EQ(actual.left, left);
  EXPECT_DOUBLE_EQ(actual.top, top);
  EXPECT_DOUBLE_EQ(actual.width, width);
  EXPECT_DOUBLE_EQ(actual.height, height);
}

// The plot of the points (0, 0) and (1, 2) in a 640 by 480 widget: margin 80,
// unit square 480 by 320, ticks 5, labels 72 by 24, dots of radius 1.
class GraphLayoutTest : public ::testing::Test
{
protected:
  // The series spans x 0 to 1 and y 0 to 2, so data and unit coordinates differ only in y, by a
  // factor of two.
  GraphLayoutTest() { model.addSeries({{0.0, 0.0}, {1.0, 2.0}}, "Fairness", 1, 0, 0); }

  GraphPlotModel model;
  // Declared after model, so model is constructed first and already holds the series when the
  // layout reads it.
  GraphPlotLayout layout{model, 640, 480};
};

TEST_F(GraphLayoutTest, SizesFollowTheSmallerSideAndThePlotWidth)
{
  EXPECT_EQ(layout.margin(), 80);
  // Plot width and height are the widget less a margin on each side: 640 − 160 = 480 and 480 − 160
  // = 320.
  EXPECT_EQ(layout.plotWidth(), 480);
  EXPECT_EQ(layout.plotHeight(), 320);
  EXPECT_EQ(layout.tickLength(), 5);
  // Label width is 0.15 of the plot width: 0.15 × 480 = 72.
  EXPECT_EQ(layout.labelWidth(), 72);
  EXPECT_EQ(layout.labelHeight(), 24);
  EXPECT_EQ(layout.pointRadius(), 1);
}

TEST_F(GraphLayoutTest, UnitAndDataPointsMapToPixels)
{
  const struct {
    double u, v;
    int x, y;
  } unitCases[] = {
      {0, 0, 80, 400}, {1, 1, 560, 80}, {0.5, 0.5, 320, 240}, {0.1, 0.3, 128, 304},
      // Slightly outside: the labels' offset, truncated towards zero after adding a half.
      {-0.01, -0.01, 76, 402},
  };
  for (const auto& c : unitCases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.u << ", " << c.v);
    // Unit (0.1, 0.3) maps to x = 80 + 0.1 × 480 = 128 and y = 400 − 0.3 × 320 = 304; y grows
    // downwards from the bottom margin.
    expectPixel(layout.unitPixel(c.u, c.v), c.x, c.y);
  }
  const struct {
    double x, y;
    int px, py;
  } dataCases[] = {{0, 0, 80, 400}, {1, 2, 560, 80}, {0.5, 1, 320, 240}, {0.25, 1.5, 200, 160}};
  for (const auto& c : dataCases) {
    SCOPED_TRACE(testing::Message() << "data " << c.x << ", " << c.y);
    // Data points first map into the unit square through the model's range: (0.25, 1.5) becomes
    // (0.25, 0.75), hence x 200 and y 400 − 240 = 160.
    expectPixel(layout.dataPixel(c.x, c.y), c.px, c.py);
  }
}

TEST_F(GraphLayoutTest, AxesTicksAndArrowHeads)
{
  expectPixel(layout.xAxis().from, 80, 400);
  expectPixel(layout.xAxis().to, 560, 400);
  expectPixel(layout.yAxis().to, 80, 80);

  const std::vector<GraphLine> xTicks = layout.xTicks();
  // Nine ticks sit at the tenths 0.1 to 0.9, with none at the origin or at the arrow end; the
  // first x tick, at 128, hangs 5 pixels below the axis.
  ASSERT_EQ(xTicks.size(), 9u);
  expectPixel(xTicks.front().from, 128, 400);
  expectPixel(xTicks.front().to, 128, 405);
  expectPixel(xTicks.back().from, 512, 400);
  const std::vector<GraphLine> yTicks = layout.yTicks();
  ASSERT_EQ(yTicks.size(), 9u);
  expectPixel(yTicks.front().from, 80, 368);
  // y ticks point left by the tick length: the first, at 400 − 32 = 368, runs from x 80 to 75.
  expectPixel(yTicks.front().to, 75, 368);

  const auto xArrow = layout.xArrow();
  expectPixel(xArrow[0], 560, 405);
  // Arrow tips lie three tick lengths past the axis ends (560 + 15 and 80 − 15), with their base
  // corners one tick length either side of the axis.
  expectPixel(xArrow[1], 575, 400);
  expectPixel(xArrow[2], 560, 395);
  const auto yArrow = layout.yArrow();
  expectPixel(yArrow[0], 85, 80);
  expectPixel(yArrow[1], 80, 65);
  expectPixel(yArrow[2], 75, 80);
}

TEST_F(GraphLayoutTest, LabelsAtTheMarksButNotAtTheArrowEnds)
{
  const std::vector<GraphText> x = layout.xLabels();
  const std::vector<GraphText> y = layout.yLabels();
  const std::vector<std::string> xTexts = {"0.00", "0.10", "0.20", "0.30", "0.40",
                                           "0.50", "0.60", "0.70", "0.80", "0.90"};
  const std::vector<std::string> yTexts = {"0.0000", "0.2000", "0.4000", "0.6000", "0.8000",
                                           "1.0000", "1.2000", "1.4000", "1.6000", "1.8000"};
  ASSERT_EQ(x.size(), xTexts.size());
  ASSERT_EQ(y.size(), yTexts.size());
  // x labels show two decimals and y labels four; the y labels step by 0.2 because the data y
  // range is 0 to 2.
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(x[i].text, xTexts[i]);
    EXPECT_EQ(y[i].text, yTexts[i]);
  }
  // Centred below the mark, top edge just under the axis.
  expectRect(x[0].rect, 44, 402, 72, 24);
  // The tenth mark, 0.9, is at x 512, so its box starts half a label width, 36 pixels, to the
  // left: 476.
  expectRect(x[9].rect, 476, 402, 72, 24);
  // Right edge just left of the axis, bottom edge at the mark.
  expectRect(y[0].rect, 4, 376, 72, 24);
  // The last y mark is at 400 − 0.9 × 320 = 112, and the box ends there: 112 − 24 = 88.
  expectRect(y[9].rect, 4, 88, 72, 24);
}

TEST_F(GraphLayoutTest, NamesTitleAndSeriesShapes)
{
  expectRect(layout.xAxisName().rect, 560, 400, 72, 24);
  EXPECT_EQ(layout.xAxisName().text, "X");
  expectRect(layout.yAxisName().rect, 8, 56, 72, 24);
  EXPECT_EQ(layout.yAxisName().text, "Y");
  // The title box spans the plot width, starting at the left margin.
  expectRect(layout.title().rect, 80, 32, 480, 24);
  EXPECT_EQ(layout.title().text, "Graph");

  const GraphSeriesShape shape = layout.seriesShape(model.series[0]);
  ASSERT_EQ(shape.path.size(), 2u);
  expectPixel(shape.path[0], 80, 400);
  expectPixel(shape.path[1], 560, 80);
  ASSERT_EQ(shape.dots.size(), 2u);
  // Each dot box is centred on its point, with a side of twice the radius: 560 − 1, 80 − 1, 2 by
  // 2.
  expectRect(shape.dots[1], 559, 79, 2, 2);
  // Eight characters take 8 * 0.15 / 9 of the plot width beside the last point.
  expectRect(shape.name.rect, 560, 56, 64, 24);
  EXPECT_EQ(shape.name.text, "Fairness");
}

TEST(GraphPlotModel, SeriesWidenTheRangesOnly)
{
  GraphPlotModel model;
  // The empty ranges start inverted, so the first point of any series sets both ends.
  EXPECT_EQ(model.xMin, 1e30);
  EXPECT_EQ(model.xMax, -1e30);
  model.addSeries({{0.0, 0.0}, {1.0, 2.0}}, "a", 1, 0, 0);
  model.addSeries({{0.5, -1.0}}, nullptr, 0, 1, 0);
  EXPECT_EQ(model.xMin, 0.0);
  EXPECT_EQ(model.xMax, 1.0);
  EXPECT_EQ(model.yMin, -1.0);
  EXPECT_EQ(model.yMax, 2.0);
  ASSERT_EQ(model.series.size(), 2u);
  // A null name is stored as an empty string.
  EXPECT_EQ(model.series[1].name, "");
  // The middle of the three numbers passed after the name becomes c2.
  EXPECT_EQ(model.series[1].c2, 1.0);
}

TEST(GraphPlotModel, EmptyPlotLabelsShowTheEmptyRangeInFull)
{
  GraphPlotModel model;
  const GraphPlotLayout layout(model, 600, 600);
  const std::vector<GraphText> labels = layout.xLabels();
  ASSERT_EQ(labels.size(), 10u);
  // With no series, xMin stays at 1e30 and is printed in full fixed notation as the exact double
  // nearest 1e30, still with two decimals.
  EXPECT_EQ(labels[0].text, "1000000000000000019884624838656.00");
  EXPECT_EQ(layout.yLabels()[0].text, "1000000000000000019884624838656.0000");
}

TEST(GraphPlotModel, EqualRangeEndsMapToTheMiddle)
{
  GraphPlotModel model;
  model.addSeries({{2.0, 3.0}}, "one point", 1, 0, 0);
  const GraphPlotLayout layout(model, 640, 480);
  // A zero-width range on both axes puts the point at the widget centre, 320 by 240.
  expectPixel(layout.dataPixel(2.0, 3.0), 320, 240);
}

TEST(GraphPlotModel, MarksSetTicksAndLabels)
{
  GraphPlotModel model;
  model.addSeries({{0.0, 0.0}, {1.0, 1.0}}, "s", 1, 0, 0);
  // There is one tick fewer than marks and one label per mark, so one mark gives a label but no
  // tick; negative counts give neither.
  const struct {
    int marks;
    size_t ticks, labels;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {4, 3, 4}, {-2, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marks);
    model.xMarks = model.yMarks = c.marks;
    const GraphPlotLayout layout(model, 300, 300);
    EXPECT_EQ(layout.xTicks().size(), c.ticks);
    EXPECT_EQ(layout.yTicks().size(), c.ticks);
    EXPECT_EQ(layout.xLabels().size(), c.labels);
    EXPECT_EQ(layout.yLabels().size(), c.labels);
  }
}

TEST(GraphPlotModel, DragPansAndFocusResets)
{
  GraphPlotModel model;
  model.press(10, 20);
  model.dragTo(40, 20);
  // The offset is the committed pan plus the drag in progress: 40 − 10 = 30.
  EXPECT_EQ(model.offsetX(), 30);
  EXPECT_EQ(model.offsetY(), 0);
  model.release();
  // Release moves the drag into the pan and clears it, leaving the offset unchanged.
  EXPECT_EQ(model.panX, 30);
  EXPECT_EQ(model.dragX, 0);
  EXPECT_EQ(model.offsetX(), 30);
  model.press(0, 0);
  model.dragTo(-5, 7);
  // The new drag is measured from the new press: 30 + (−5 − 0) = 25.
  EXPECT_EQ(model.offsetX(), 25);
  EXPECT_EQ(model.offsetY(), 7);
  model.focus();
  // focus clears pan and zoom together.
  EXPECT_EQ(model.offsetX(), 0);
  EXPECT_EQ(model.offsetY(), 0);
  EXPECT_EQ(model.zoom, 1.0);
}

TEST(GraphPlotModel, WheelZoomsByTheDeltaOverTheWidth)
{
  const struct {
    double delta;
    int width;
    bool changed;
    double zoom;
  } cases[] = {
      {120, 600, true, 1.2}, {-120, 600, true, 0.8}, {0, 600, true, 1.0},
      // Factors of 0 or below would flip or collapse the drawing.
      {-600, 600, false, 1.0}, {-900, 600, false, 1.0}, {120, 0, false, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delta << " on " << c.width);
    GraphPlotModel model;
    // The factor is 1 + delta / width, so 120 / 600 gives 1.2. A zero delta still reports a
    // change, while a factor at or below zero, or a zero width, is refused and leaves zoom at 1.
    EXPECT_EQ(model.wheel(c.delta, c.width), c.changed);
    EXPECT_DOUBLE_EQ(model.zoom, c.zoom);
  }
}

} // namespace
