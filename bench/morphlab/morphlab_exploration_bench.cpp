// Times the exploration demo in the program's main window with both built
// plug-ins, on each demo case of the test-case folder (Six and Yas, case 1 and
// 2): one click inside the outline of the 2-D view and one mesh of the 3-D
// view's current point (each: mesh built, coloured by planarity and shown), and
// "10 Steps" on 40 samples in each view; and Deformation's Explore on Six
// around vertex 1188, by the middle of its region, with 8 rings and distance 4.
// Prints the best of three runs and its ratio to the goal (click: 50 ms, ten
// steps: 2 s, Explore: 0.5 s); exits 1 when a case fails.
// Needs a display (xvfb-run) for the views.
//
// Usage: morphlab_exploration_bench [folder that holds Tessaly_TestCases]
//        (default: the build folder, one above this program's)

#include "BenchClock.h"
#include "Exploration2DPlot.h"
#include "Exploration3DWidget.h"
#include "Facetry.h"
#include "ZovMainWidget.h"

#include "CoinRuntime.h"
#include "Scenelet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>

namespace {

void settle()
{
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents();
}

// The best of three runs, each until the events it posted are handled.
double bestSeconds(const std::function<void()>& run)
{
  return bestSecondsOf(3, [&] {
    run();
    settle();
  });
}

// False for a run that could not be timed.
bool report(const QString& label, const char* what, double seconds, double goal)
{
  if (seconds < 0) {
    std::printf("%-16s %-22s failed\n", label.toLocal8Bit().constData(), what);
    return false;
  }
  std::printf("%-16s %-22s %9.1f ms  goal %6.0f ms  ratio %.2f%s\n", label.toLocal8Bit().constData(), what,
              seconds * 1e3, goal * 1e3, seconds / goal, seconds > goal ? "  OVER" : "");
  return true;
}

class Bench
{
public:
  explicit Bench(ZovMainWidget& window) : window(window) {}

  template <class T = QWidget>
  T* control(const char* name) const
  {
    return window.findChild<T*>(name);
  }
  void click(const char* name)
  {
    if (auto* button = control<QAbstractButton>(name))
      button->click();
    settle();
  }
  QWidget* view() const { return control<QScrollArea>("scrollArea_demo_explorationwindow_")->widget(); }

  /// Loads a demo case; its view, or null (with a line saying so) when it did not load.
  template <class View>
  View* loadDemo(const char* model, bool twoD, int testCase, const QString& label)
  {
    control<QComboBox>("comboBox_DemoMeshes_")->setCurrentText(model);
    click(twoD ? "radioButton_dimension_2D_" : "radioButton_dimension_3D_");
    click(testCase == 1 ? "radioButton_case1" : "radioButton_case2");
    // Loading lists the neighbourhood and the fairness values: not of interest here.
    std::ostringstream quiet;
    std::streambuf* previous = std::cout.rdbuf(quiet.rdbuf());
    click("pushButton_LoadTestCase");
    std::cout.rdbuf(previous);
    QList<Scenelet*> objects;
    window.getObjects(nullptr, &objects);
    View* demo = objects.size() == 1 ? dynamic_cast<View*>(view()) : nullptr;
    if (!demo)
      std::printf("%-16s %s demo did not load\n", label.toLocal8Bit().constData(), twoD ? "2-D" : "3-D");
    return demo;
  }

  /// The best time of "10 Steps" on 40 new samples; negative when the view has not 40 samples.
  double tenSteps()
  {
    control<QSpinBox>("spinBox_demo_sampleNum_")->setValue(40);
    click("pushButton_demo_generateSample_");
    const auto* plot = dynamic_cast<const Exploration2DPlot*>(view());
    const auto* widget = dynamic_cast<const Exploration3DWidget*>(view());
    const std::size_t samples = plot ? plot->samples().size() : widget ? widget->samples().size() : 0;
    if (samples != 40)
      return -1.0;
    // The steps print their spacing; only the time is of interest here.
    std::ostringstream quiet;
    std::streambuf* previous = std::cout.rdbuf(quiet.rdbuf());
    const double seconds = bestSeconds([this] { click("pushButton_demo_optimizeSampleSteps_"); });
    std::cout.rdbuf(previous);
    return seconds;
  }

  /// The best time of Explore on the Deformation tab's \p model around \p vertex,
  /// each run from the model loaded anew, and in \p first that of the first run,
  /// which analyses the system's pattern; negative when a run gives no ten samples.
  double deformationExplore(const char* model, int vertex, int rings, double distance, double& first)
  {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
      control<QComboBox>("comboBox_DeformationMeshes_")->setCurrentText(model);
      std::ostringstream quiet;
      std::streambuf* previous = std::cout.rdbuf(quiet.rdbuf());
      click("pushButton_LoadDeformationMesh");
      QList<Scenelet*> objects;
      window.getObjects(nullptr, &objects);
      auto* mesh = objects.size() == 1 ? dynamic_cast<Facetry*>(objects.front()) : nullptr;
      if (!mesh) {
        std::cout.rdbuf(previous);
        return -1.0;
      }
      window.getTreeWidget()->topLevelItem(0)->setSelected(true);
      settle();
      window.setObjectSelection(mesh, 0, "Vertex", {vertex});
      control<QSpinBox>("spinBox_DeformationRings")->setValue(rings);
      control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance")->setValue(distance);
      settle();
      const double seconds = secondsOf([this] {
        click("pushButton_LocalDeformation");
        settle();
      });
      if (run == 0)
        first = seconds;
      best = std::min(best, seconds);
      std::cout.rdbuf(previous);
      if (control<QSpinBox>("spinBox_MeshSequence")->value() != 10)
        return -1.0;
    }
    return best;
  }

  ZovMainWidget& window;
};

} // namespace

int main(int argc, char** argv)
{
  QApplication application(argc, argv);
  CoinRuntime::init();
  Scenelet::initClass();
  const QString binDir = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
  const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : binDir + "/..";
  if (!QFileInfo(base + "/Tessaly_TestCases").isDir()) {
    std::fprintf(stderr, "morphlab_exploration_bench: no Tessaly_TestCases in %s (build zov_testcases)\n",
                 base.toLocal8Bit().constData());
    return 1;
  }
  QDir::setCurrent(base);

  static char program[] = "zov";
  char* windowArgv[] = {program, nullptr};
  // The program's plug-in folder is beside this one: the window loads both plug-ins from it.
  ZovMainWidget window(1, windowArgv);
  if (window.loadedPlugins().size() != 2) {
    std::fprintf(stderr, "morphlab_exploration_bench: the two plug-ins are not in %s/plugins\n",
                 binDir.toLocal8Bit().constData());
    return 1;
  }
  window.resize(1200, 1000);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window))
    return 1;
  Bench bench(window);
  bench.click("radioButton_showPlanarity");

  bool ok = true;
  for (const char* model : {"Six", "Yas"})
    for (int testCase : {1, 2}) {
      const QString label = QString("%1 case %2").arg(model).arg(testCase);
      if (auto* plot = bench.loadDemo<Exploration2DPlot>(model, true, testCase, label)) {
        // The loader centres the view on the plane's origin, where the exploration starts.
        const QPoint origin = plot->currentPixel();
        std::ostringstream quiet;
        std::streambuf* previous = std::cout.rdbuf(quiet.rdbuf());
        const double click = bestSeconds([&] { QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, origin); });
        std::cout.rdbuf(previous);
        report(label, "2-D click", click, 0.05);
        ok = report(label, "2-D ten steps of 40", bench.tenSteps(), 2.0) && ok;
      } else {
        ok = false;
      }
      if (auto* widget = bench.loadDemo<Exploration3DWidget>(model, false, testCase, label)) {
        const Ge3D point = widget->currentPoint();
        report(label, "3-D point mesh", bestSeconds([&] { widget->showMeshAt(point.x, point.y, point.z); }), 0.05);
        ok = report(label, "3-D ten steps of 40", bench.tenSteps(), 2.0) && ok;
      } else {
        ok = false;
      }
    }
  double first = -1.0;
  const double explore = bench.deformationExplore("Six", 1188, 8, 4.0, first);
  ok = report("Six deformation", "Explore, 8 rings, 4", explore, 0.5) && ok;
  report("Six deformation", "first Explore", first, 0.5);
  return ok ? 0 : 1;
}
