// A GUI monkey for the exploration panel: random clicks, keys, drags and values over
// the panel, the exploration views and the main view of zov, in the program's own main
// window with both plug-ins, with a second mesh opened beside the model in every run.
// It looks for what a user must never meet:
//   - a crash (the sanitizers of the build abort the process with their report);
//   - a command that neither changes anything nor says why (a push button of the panel
//     after which the scene, the views, the sequence and the output are as before and no
//     box was shown);
//   - an object the user opened that the exploration deleted or whose mesh it changed,
//     and two exploration meshes shown at once;
//   - an action that keeps the window from the user for more than three seconds (listed
//     apart: under the sanitizers the evolution of a wide patch takes that long);
//   - a saved file named with two extensions.
// Message boxes go to recorders, so that nothing waits for a click; the open and save
// dialogs are never opened (the second mesh is opened as the open dialog hands its
// files on). Run it by hand through scripts/monkey, never in CI.
//
// Usage: zov_gui_monkey <seconds> <seed>
// Environment: ZOV_BIN_DIR (the program's folder, with its "plugins"), ZOV_TESTCASE_DIR
// (the generated test cases), ZOV_TEST_DATA (the bundled meshes).

#include "ShellTestRuntime.h"

#include "Exploration2DPlot.h"
#include "Exploration3DWidget.h"
#include "Facetry.h"
#include "PanelMessageSink.h"
#include "ZovExaminerViewer.h"
#include "ZovMainWidget.h"
#include "ZovPluginInterface.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Counts and drops what the program writes to its output stream: the evolution's
// progress would drown the monkey's report, and a command that prints did something.
class CountingBuffer : public std::streambuf
{
public:
  std::size_t count = 0;

protected:
  int_type overflow(int_type c) override
  {
    ++count;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override
  {
    count += static_cast<std::size_t>(n);
    return n;
  }
};

// The deformable vertices of the test cases' neighbourhoods: vertices worth marking.
std::vector<int> patchVertices(const QString& testCases)
{
  std::vector<int> vertices;
  for (const char* file : {"Six/six.gnbh", "Yas/yas.gnbh", "TrainStation/trainstation.gnbh"}) {
    std::ifstream in((testCases + "/" + file).toStdString());
    int count = 0, faces = 0;
    in >> count >> faces;
    for (int i = 0, vertex = 0, type = 0; i < count && in >> vertex >> type; ++i)
      if (type == 1)
        vertices.push_back(vertex);
  }
  return vertices;
}

class Monkey
{
public:
  Monkey(double seconds, unsigned seed) : seconds_(seconds), random_(seed)
  {
    binFolder_ = qEnvironmentVariable("ZOV_BIN_DIR");
    testCases_ = qEnvironmentVariable("ZOV_TESTCASE_DIR");
    secondMesh_ = qEnvironmentVariable("ZOV_TEST_DATA") + "/grid_curved.obj";
    patch_ = patchVertices(testCases_);
  }

  int run()
  {
    if (!QFileInfo(testCases_).isDir() || !QFileInfo(secondMesh_).isFile()) {
      std::cerr << "zov_gui_monkey: ZOV_TESTCASE_DIR and ZOV_TEST_DATA must name the test cases and meshes\n";
      return 2;
    }
    // The panel finds the test cases from the folder the program runs in.
    QDir::setCurrent(QFileInfo(testCases_).absolutePath());
    // The shell's boxes ("File Open Error", "Error saving file") are boxes the user sees too.
    ZovMainWidget::setWarningHandler([this](QWidget*, const QString& title, const QString& text) { box(title, text); });
    CountingBuffer counting;
    std::streambuf* const console = std::cout.rdbuf(&counting);
    output_ = &counting;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds_ * 1000) {
      openWindow();
      // A run: a model, a mesh of the user's beside it, then random actions.
      for (int i = 0; i < 400 && clock.elapsed() < seconds_ * 1000; ++i)
        step();
      closeWindow();
      ++runs_;
    }
    std::cout.rdbuf(console);
    return report();
  }

private:
  struct Action
  {
    const char* name;
    int weight;
    std::function<bool()> act; ///< false: nothing to act on now
  };

  // What a push button of the panel may change: when none of it changed and no box
  // was shown, the command was silent.
  struct Fingerprint
  {
    std::vector<const void*> objects;
    std::vector<const void*> meshes;
    double points = 0.0;
    double samples = 0.0;
    std::size_t sampleCount = 0;
    std::vector<int> values;
    std::size_t output = 0;
    int boxes = 0;
    const void* view = nullptr;
    bool operator==(const Fingerprint& o) const
    {
      return objects == o.objects && meshes == o.meshes && points == o.points && samples == o.samples &&
             sampleCount == o.sampleCount && values == o.values && output == o.output && boxes == o.boxes &&
             view == o.view;
    }
  };

  // An object the user opened, held so that its address names no other object.
  struct UserObject
  {
    Scenelet* object;
    const void* mesh;
  };

  void openWindow()
  {
    static char program[] = "zov";
    char* argv[] = {program, nullptr};
    window_.reset(new ZovMainWidget(1, argv));
    window_->loadPluginsFrom(binFolder_ + "/plugins");
    morphlab_ = nullptr;
    for (ZovPluginInterface* plugin : window_->loadedPlugins())
      if (auto* sink = dynamic_cast<PanelMessageSink*>(plugin)) {
        morphlab_ = dynamic_cast<QObject*>(plugin);
        sink->setMessageSink([this](const QString& title, const QString& text) { box(title, text); });
      }
    if (!morphlab_)
      finding("the exploration plug-in did not load");
    window_->resize(1200, 1000);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get()))
      finding("the main window was never shown");
    settle();
    currentAction_ = "Load (run start)";
    clickButton(pick<const char*>({"pushButton_LoadTestCase", "pushButton_LoadDeformationMesh",
                                   "pushButton_Reduced_Intrinsic_LoadModel"}));
    openSecondMesh();
  }

  void closeWindow()
  {
    releaseUserObjects();
    window_.reset();
    settle();
  }

  void releaseUserObjects()
  {
    for (UserObject& user : userObjects_)
      user.object->unref();
    userObjects_.clear();
  }

  void box(const QString& title, const QString& text)
  {
    ++boxes_;
    const std::string firstLine = (title + ": " + text.section('\n', 0, 0)).toStdString();
    ++messages_[firstLine.substr(0, 160)];
  }

  void finding(const std::string& what)
  {
    const std::string text = what + " [after " + currentAction_ + "]";
    if (++findings_[text] == 1)
      std::cerr << "zov_gui_monkey: FINDING (run " << runs_ << ", action " << actions_ << "): " << text << std::endl;
  }

  template <class T>
  T pick(const std::vector<T>& from)
  {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)];
  }
  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

  static void settle()
  {
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
  }

  template <class T = QWidget>
  T* control(const char* name) const
  {
    return window_->findChild<T*>(name);
  }

  // The visible, enabled widgets of a kind on the panel's page in front.
  template <class T>
  std::vector<T*> panelWidgets() const
  {
    std::vector<T*> found;
    if (auto* area = qobject_cast<QScrollArea*>(window_->getPluginTabWidget()->currentWidget()))
      if (area->widget())
        for (T* widget : area->widget()->findChildren<T*>())
          if (widget->isVisible() && widget->isEnabled())
            found.push_back(widget);
    return found;
  }

  QList<Scenelet*> objects() const
  {
    QList<Scenelet*> list;
    window_->getObjects(nullptr, &list);
    return list;
  }

  QWidget* demoView() const
  {
    auto* area = control<QScrollArea>("scrollArea_demo_explorationwindow_");
    return area ? area->widget() : nullptr;
  }

  bool isUserObject(const Scenelet* object) const
  {
    return std::any_of(userObjects_.begin(), userObjects_.end(),
                       [object](const UserObject& user) { return user.object == object; });
  }

  void openSecondMesh()
  {
    const QList<Scenelet*> before = objects();
    window_->openChosenFiles("OpenMesh (*.obj *.stl *.stlb *.om *.off)", {secondMesh_});
    settle();
    for (Scenelet* object : objects())
      if (!before.contains(object)) {
        auto* mesh = dynamic_cast<Facetry*>(object);
        object->ref();
        userObjects_.push_back({object, mesh ? mesh->mesh() : nullptr});
      }
  }

  Fingerprint fingerprint() const
  {
    Fingerprint print;
    for (Scenelet* object : objects()) {
      print.objects.push_back(object);
      if (auto* mesh = dynamic_cast<Facetry*>(object)) {
        print.meshes.push_back(mesh->mesh());
        if (mesh->mesh())
          for (auto v : mesh->mesh()->vertices())
            print.points += mesh->mesh()->point(v)[0] + 2 * mesh->mesh()->point(v)[1] + 3 * mesh->mesh()->point(v)[2];
      }
    }
    QWidget* view = demoView();
    print.view = view;
    if (auto* plot = dynamic_cast<Exploration2DPlot*>(view)) {
      print.sampleCount = plot->samples().size();
      for (const auto& sample : plot->samples())
        print.samples += sample.first + 2 * sample.second;
    } else if (auto* view3D = dynamic_cast<Exploration3DWidget*>(view)) {
      print.sampleCount = view3D->samples().size() + 1000 * view3D->movedPoints().size();
      for (const Ge3D& sample : view3D->samples())
        print.samples += sample.x + 2 * sample.y + 3 * sample.z;
    }
    for (const char* name : {"spinBox_MeshSequence", "spinBox_demo_navigateSample_"})
      if (auto* box = control<QSpinBox>(name))
        print.values.push_back(box->value() * 1000 + box->maximum());
    if (auto* distance = control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance"))
      print.values.push_back(static_cast<int>(std::lround(distance->value() * 1000)));
    print.output = output_->count;
    print.boxes = boxes_;
    return print;
  }

  // The checks after every action.
  void check(bool command, const Fingerprint& before, const std::string& what)
  {
    const QList<Scenelet*> now = objects();
    for (auto user = userObjects_.begin(); user != userObjects_.end();) {
      if (!now.contains(user->object)) {
        if (!deletesObjects_)
          finding("the mesh the user opened was deleted");
        user->object->unref();
        user = userObjects_.erase(user);
        continue;
      }
      auto* mesh = dynamic_cast<Facetry*>(user->object);
      if (mesh && mesh->mesh() != user->mesh)
        finding("the mesh the user opened shows another mesh");
      ++user;
    }
    int exploration = 0;
    for (Scenelet* object : now)
      exploration += !isUserObject(object);
    if (exploration > 1)
      finding(std::to_string(exploration) + " meshes besides the user's: exploration meshes over each other");
    // Gen. Sample draws from a generator seeded with the clock's second: twice within
    // a second it places the same samples again, which is no silence.
    if (command && fingerprint() == before && !(what.find("Gen. Sample") != std::string::npos && before.sampleCount > 0))
      finding("silent command: " + what);
  }

  void clickButton(const char* name)
  {
    if (auto* button = control<QAbstractButton>(name))
      if (button->isEnabled())
        QTest::mouseClick(button, Qt::LeftButton);
    settle();
  }

  // One random action, timed and checked.
  void step()
  {
    struct Weighted
    {
      const char* kind;
      int weight;
      bool (Monkey::*act)();
    };
    static const Weighted kinds[] = {
      {"push a panel button", 12, &Monkey::pushButton},   {"tick a panel box", 6, &Monkey::tickBox},
      {"set a panel value", 10, &Monkey::setValue},       {"choose a model", 3, &Monkey::chooseModel},
      {"switch the panel tab", 6, &Monkey::switchTab},    {"mark a vertex", 8, &Monkey::markVertex},
      {"use the 2-D view", 8, &Monkey::use2DView},        {"use the 3-D view", 8, &Monkey::use3DView},
      {"use the main view", 6, &Monkey::useMainView},     {"press a key", 5, &Monkey::pressKey},
      {"select an object", 5, &Monkey::selectObject},     {"open a second mesh", 3, &Monkey::openAnotherMesh},
      {"save all", 1, &Monkey::saveAll},             {"drag a vertex and explore", 4, &Monkey::dragAndExplore},
      {"load a demo", 2, &Monkey::loadDemo},
    };
    int total = 0;
    for (const Weighted& kind : kinds)
      total += kind.weight;
    int at = uniform(0, total - 1);
    const Weighted* chosen = &kinds[0];
    for (const Weighted& kind : kinds)
      if ((at -= kind.weight) < 0) {
        chosen = &kind;
        break;
      }
    command_ = false;
    deletesObjects_ = false;
    commandBefore_.reset();
    currentAction_ = chosen->kind;
    const Fingerprint before = fingerprint();
    QElapsedTimer timer;
    timer.start();
    const bool acted = (this->*chosen->act)();
    settle();
    const double took = timer.elapsed() / 1000.0;
    if (!acted)
      return;
    ++actions_;
    ++kindCounts_[currentAction_];
    longest_ = std::max(longest_, took);
    // Under the sanitizers the evolution of a wide patch alone may take seconds: slow
    // actions are listed apart, with what they were.
    if (took > 3.0)
      ++slow_[currentAction_ + ": " + std::to_string(static_cast<int>(took)) + " s"];
    // A compound action judges its last command against the state just before it.
    check(command_, commandBefore_ ? *commandBefore_ : before, currentAction_);
    // Every run keeps a mesh of the user's beside the model.
    if (userObjects_.empty() && chance(0.7)) {
      currentAction_ = "open a second mesh (after a Load)";
      openSecondMesh();
    }
  }

  bool pushButton()
  {
    const std::vector<QPushButton*> buttons = panelWidgets<QPushButton>();
    if (buttons.empty())
      return false;
    QPushButton* button = pick(buttons);
    command_ = true;
    deletesObjects_ = button->objectName().startsWith("pushButton_Load") ||
                      button->objectName() == "pushButton_Reduced_Intrinsic_LoadModel";
    currentAction_ = "click \"" + button->text().toStdString() + "\" (" + button->objectName().toStdString() + ")";
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
  }

  bool tickBox()
  {
    std::vector<QAbstractButton*> boxes;
    for (QRadioButton* radio : panelWidgets<QRadioButton>())
      boxes.push_back(radio);
    for (QCheckBox* check : panelWidgets<QCheckBox>())
      boxes.push_back(check);
    if (boxes.empty())
      return false;
    QAbstractButton* box = pick(boxes);
    currentAction_ = "tick \"" + box->text().toStdString() + "\"";
    QTest::mouseClick(box, Qt::LeftButton);
    return true;
  }

  bool setValue()
  {
    std::vector<QWidget*> controls;
    for (QSlider* slider : panelWidgets<QSlider>())
      controls.push_back(slider);
    for (QAbstractSpinBox* box : panelWidgets<QAbstractSpinBox>())
      controls.push_back(box);
    if (controls.empty())
      return false;
    QWidget* control = pick(controls);
    currentAction_ = "set " + control->objectName().toStdString();
    if (auto* slider = qobject_cast<QSlider*>(control)) {
      // Small moves as a drag makes them, or a jump.
      const int value = chance(0.5) ? slider->value() + uniform(-20, 20) : uniform(slider->minimum(), slider->maximum());
      slider->setValue(std::clamp(value, slider->minimum(), slider->maximum()));
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
      typeInto(spin, QString::number(uniform(spin->minimum(), spin->maximum())));
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(control)) {
      // Distances as users type them: small, long, the same again.
      const double value = pick<double>({0.004, 0.05, 0.4, 2.0, 4.0, -1.5, 0.0, real->value()});
      typeInto(real, QString::number(std::clamp(value, real->minimum(), real->maximum())));
    }
    return true;
  }

  // Typed as a user types it; mostly confirmed with Enter.
  void typeInto(QAbstractSpinBox* box, const QString& text)
  {
    if (!box)
      return;
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    if (chance(0.85))
      QTest::keyClick(box, Qt::Key_Return);
  }

  bool chooseModel()
  {
    const std::vector<QComboBox*> boxes = panelWidgets<QComboBox>();
    if (boxes.empty())
      return false;
    QComboBox* box = pick(boxes);
    box->setCurrentIndex(uniform(0, box->count() - 1));
    currentAction_ = "choose " + box->currentText().toStdString();
    return true;
  }

  bool switchTab()
  {
    auto* tabs = control<QTabWidget>("tabWidget");
    if (!tabs)
      return false;
    tabs->setCurrentIndex(uniform(0, tabs->count() - 1));
    return true;
  }

  // Selects a mesh's row as object picking does and marks one of its vertices, most
  // often one of a model's patch, as a Shift+click in vertex picking does.
  bool markVertex()
  {
    const QList<Scenelet*> list = objects();
    if (list.isEmpty())
      return false;
    const int index = uniform(0, list.size() - 1);
    auto* mesh = dynamic_cast<Facetry*>(list[index]);
    if (!mesh || !mesh->mesh() || mesh->mesh()->n_vertices() == 0)
      return false;
    QTreeWidget* tree = window_->getTreeWidget();
    tree->clearSelection();
    tree->topLevelItem(index)->setSelected(true);
    settle();
    const int vertices = static_cast<int>(mesh->mesh()->n_vertices());
    int vertex = chance(0.8) && !patch_.empty() ? pick(patch_) : uniform(0, vertices - 1);
    if (vertex >= vertices)
      vertex = uniform(0, vertices - 1);
    window_->setObjectSelection(mesh, 0, "Vertex", {vertex});
    currentAction_ = std::string("mark a vertex of ") + (isUserObject(mesh) ? "the user's mesh" : "the model's mesh");
    return true;
  }

  QPoint randomPixel(const QWidget* widget)
  {
    return QPoint(uniform(0, std::max(0, widget->width() - 1)), uniform(0, std::max(0, widget->height() - 1)));
  }

  void drag(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int moves)
  {
    QPoint at = randomPixel(widget);
    QTest::mousePress(widget, button, modifiers, at);
    for (int i = 0; i < moves; ++i) {
      at += QPoint(uniform(-15, 15), uniform(-15, 15));
      QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, button, modifiers);
      QApplication::sendEvent(widget, &move);
      settle();
    }
    QTest::mouseRelease(widget, button, modifiers, at);
  }

  void wheel(QWidget* widget)
  {
    const QPoint at = randomPixel(widget);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, chance(0.5) ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
  }

  bool use2DView()
  {
    QWidget* view = demoView();
    if (!view || !view->isVisible() || !dynamic_cast<Exploration2DPlot*>(view))
      return false;
    if (chance(0.6))
      QTest::mouseClick(view, chance(0.9) ? Qt::LeftButton : Qt::RightButton, Qt::NoModifier, randomPixel(view));
    else
      drag(view, Qt::LeftButton, Qt::NoModifier, uniform(1, 6));
    return true;
  }

  bool use3DView()
  {
    QWidget* view = demoView();
    // The 3-D view has no meta-object of its own: its class is told by its type.
    if (!view || !view->isVisible() || !dynamic_cast<Exploration3DWidget*>(view))
      return false;
    switch (uniform(0, 4)) {
    case 0:
      QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, randomPixel(view));
      break;
    case 1:
      drag(view, Qt::LeftButton, Qt::AltModifier, uniform(1, 6));
      break;
    case 2:
      drag(view, Qt::LeftButton, Qt::NoModifier, uniform(1, 4));
      break;
    case 3:
      drag(view, Qt::RightButton, Qt::NoModifier, uniform(1, 4));
      break;
    default:
      wheel(view);
    }
    return true;
  }

  bool useMainView()
  {
    QWidget* view = window_->getViewer();
    if (!view)
      return false;
    switch (uniform(0, 3)) {
    case 0:
      QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, randomPixel(view));
      break;
    case 1:
      QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, randomPixel(view));
      break;
    case 2:
      drag(view, Qt::LeftButton, chance(0.5) ? Qt::ShiftModifier : Qt::NoModifier, uniform(1, 4));
      break;
    default:
      wheel(view);
    }
    return true;
  }

  // The shortcuts a user presses over the main view; the dialogs' and Quit's are left out.
  bool pressKey()
  {
    static const char* const keys[] = {"O", "V", "N", "X", "Ctrl+V", "Ctrl+P"};
    const QKeySequence key(pick(std::vector<const char*>(std::begin(keys), std::end(keys))));
    for (QAction* action : window_->findChildren<QAction*>())
      if (action->shortcut() == key && action->isEnabled()) {
        currentAction_ = "press " + key.toString().toStdString();
        // X deletes what the user selected, as the user asked.
        deletesObjects_ = key == QKeySequence("X");
        action->trigger();
        return true;
      }
    return false;
  }

  bool selectObject()
  {
    QTreeWidget* tree = window_->getTreeWidget();
    if (tree->topLevelItemCount() == 0)
      return false;
    tree->clearSelection();
    if (chance(0.85))
      tree->topLevelItem(uniform(0, tree->topLevelItemCount() - 1))->setSelected(true);
    return true;
  }

  bool openAnotherMesh()
  {
    if (userObjects_.size() >= 2)
      return false;
    openSecondMesh();
    return true;
  }

  // Clicks a panel button as the last step of a compound action.
  void clickAsCommand(const char* name)
  {
    auto* button = control<QAbstractButton>(name);
    if (!button || !button->isEnabled())
      return;
    settle();
    commandBefore_.reset(new Fingerprint(fingerprint()));
    command_ = true;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // What the README's Deformation steps do: a vertex of the model's patch marked, a
  // distance typed, Explore.
  bool dragAndExplore()
  {
    auto* tabs = control<QTabWidget>("tabWidget");
    if (!tabs || !control<QWidget>("pushButton_LocalDeformation")->isEnabled())
      return false;
    tabs->setCurrentIndex(1);
    const QList<Scenelet*> list = objects();
    int model = -1;
    for (int i = 0; i < list.size() && model < 0; ++i)
      if (!isUserObject(list[i]) && dynamic_cast<Facetry*>(list[i]))
        model = i;
    if (model < 0 || patch_.empty())
      return false;
    auto* mesh = static_cast<Facetry*>(list[model]);
    const int vertex = pick(patch_);
    if (!mesh->mesh() || vertex >= static_cast<int>(mesh->mesh()->n_vertices()))
      return false;
    QTreeWidget* tree = window_->getTreeWidget();
    tree->clearSelection();
    tree->topLevelItem(model)->setSelected(true);
    settle();
    window_->setObjectSelection(mesh, 0, "Vertex", {vertex});
    auto* rings = control<QSpinBox>("spinBox_DeformationRings");
    rings->setValue(uniform(rings->minimum(), rings->maximum()));
    const double distance = pick<double>({0.004, 0.05, 0.4, 2.0, 4.0, -1.0});
    typeInto(control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance"), QString::number(distance));
    clickAsCommand("pushButton_LocalDeformation");
    currentAction_ = "drag a vertex and explore (rings " + std::to_string(rings->value()) + ")";
    return true;
  }

  bool loadDemo()
  {
    auto* tabs = control<QTabWidget>("tabWidget");
    if (!tabs)
      return false;
    tabs->setCurrentIndex(0);
    control<QComboBox>("comboBox_DemoMeshes_")->setCurrentIndex(uniform(0, 1));
    QTest::mouseClick(control<QAbstractButton>(chance(0.5) ? "radioButton_dimension_2D_" : "radioButton_dimension_3D_"),
                      Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(chance(0.5) ? "radioButton_case1" : "radioButton_case2"),
                      Qt::LeftButton);
    deletesObjects_ = true;
    clickAsCommand("pushButton_LoadTestCase");
    currentAction_ = "load a demo";
    return true;
  }

  bool saveAll()
  {
    QList<Scenelet*> selected;
    window_->getSelectedObjects(nullptr, &selected);
    if (selected.isEmpty())
      return false;
    QTemporaryDir folder;
    window_->saveSelectedTo(folder.path());
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
      if (name.count('.') > 1 && name.endsWith(".obj") && name.section('.', -2, -2).toLower() == "obj")
        finding("\"Save Selected\" wrote " + name.toStdString());
    return true;
  }

  int report() const
  {
    std::cout << "zov_gui_monkey: " << runs_ << " runs, " << actions_ << " actions, longest action " << longest_
              << " s\n";
    for (const auto& kind : kindCounts_)
      std::cout << "  " << kind.second << " x " << kind.first << "\n";
    std::cout << "boxes shown (first line, count):\n";
    for (const auto& message : messages_)
      std::cout << "  " << message.second << " x " << message.first << "\n";
    std::cout << "actions that kept the window busy for more than 3 s:\n";
    for (const auto& slow : slow_)
      std::cout << "  " << slow.second << " x " << slow.first << "\n";
    std::cout << "findings: " << findings_.size() << "\n";
    for (const auto& found : findings_)
      std::cout << "  " << found.second << " x " << found.first << "\n";
    return findings_.empty() ? 0 : 1;
  }

  double seconds_;
  std::mt19937 random_;
  QString binFolder_;
  QString testCases_;
  QString secondMesh_;
  std::vector<int> patch_;
  std::unique_ptr<ZovMainWidget> window_;
  QObject* morphlab_ = nullptr;
  CountingBuffer* output_ = nullptr;
  std::vector<UserObject> userObjects_;
  int boxes_ = 0;
  bool command_ = false;
  bool deletesObjects_ = false;
  std::unique_ptr<Fingerprint> commandBefore_;
  std::string currentAction_;
  int runs_ = 0;
  long actions_ = 0;
  double longest_ = 0.0;
  std::map<std::string, long> kindCounts_;
  std::map<std::string, int> messages_;
  std::map<std::string, int> findings_;
  std::map<std::string, int> slow_;
};

} // namespace

int main(int argc, char** argv)
{
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
  startShellTestRuntime("zov_gui_monkey");
  std::cerr << "zov_gui_monkey: " << seconds << " s, seed " << seed << std::endl;
  const int status = Monkey(seconds, seed).run();
  ZovMainWidget::resetWarningHandler();
  return status;
}
