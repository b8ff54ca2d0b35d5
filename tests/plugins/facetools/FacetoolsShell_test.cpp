// The program's main road with the real main window and the built plug-in: a mesh named
// on the command line is opened by the plug-in's handler, listed under its file name and
// drawn; a file that cannot be read is reported and leaves the window as it was.

#include "FacetoolsTestSupport.h"

#include "ZovExaminerViewer.h"
#include "ZovMainWidget.h"

#include "CoinRuntime.h"
#include "Facetry.h"
#include "Scenelet.h"
#include "ZovNames.h"
#include "ZovPickRecord.h"
#include "mtk/DrawableCoordinate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <Inventor/SbMatrix.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::pair<QString, QString> Warning; // title, text

// The first line of a "File Open Error" box names who refused the file.
const char* const fileCheck = "The file check refused the file.";
const char* const omCheck = "The OM file check refused the file.";

QString dataFile(const char* name)
{
  return QString::fromStdString(testData(name));
}

class FacetoolsShell : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    startTestApplication();
    CoinRuntime::init();
    Scenelet::initClass();
  }

  void SetUp() override
  {
    QSettings("Orvanta", "ZOV").clear();
    ZovMainWidget::setWarningHandler(
        [this](QWidget*, const QString& title, const QString& text) { warnings.emplace_back(title, text); });
    ASSERT_TRUE(folder.isValid());
  }

  void TearDown() override
  {
    window.reset();
    ZovMainWidget::resetWarningHandler();
    QSettings("Orvanta", "ZOV").clear();
  }

  // A path below folder (sub-folders made on the way).
  QString path(const QString& relative)
  {
    const QString full = folder.path() + "/" + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    return full;
  }

  // Starts the window as the program does, with these command-line arguments.
  void start(const QStringList& arguments)
  {
    std::vector<QByteArray> texts{"zov"};
    for (const QString& argument : arguments)
      texts.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : texts)
      argv.push_back(text.data());
    argv.push_back(nullptr);
    window.reset(new ZovMainWidget(static_cast<int>(texts.size()), argv.data()));
    QCoreApplication::processEvents();
  }

  QStringList treeRows() const
  {
    QStringList rows;
    QTreeWidget* tree = window->getTreeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      rows << tree->topLevelItem(i)->text(0);
    return rows;
  }

  QTemporaryDir folder;
  std::unique_ptr<ZovMainWidget> window;
  std::vector<Warning> warnings;
};

// Share of the pixels in the middle ninth of image that differ from the background.
double coveredMiddle(const QImage& image, const QColor& backgroundColor)
{
  const QRgb background = backgroundColor.rgb();
  const int w = image.width(), h = image.height();
  int covered = 0, all = 0;
  for (int y = h / 3; y < 2 * h / 3; ++y)
    for (int x = w / 3; x < 2 * w / 3; ++x, ++all)
      covered += image.pixel(x, y) != background;
  return all ? double(covered) / all : 0.0;
}

// Where a point shows in a viewer of w x h pixels through a perspective camera, worked
// out in double precision, apart from Coin's single-precision view volume.
QPoint screenPointOf(const SoCamera& camera, const Ge3D& p, int w, int h)
{
  SbMatrix rotation;
  camera.orientation.getValue().getValue(rotation);
  const SbVec3f eye = camera.position.getValue();
  const double toPoint[3] = {p.x - eye[0], p.y - eye[1], p.z - eye[2]};
  double seen[3]; // in the camera's frame: x right, y up, looking down -z
  for (int a = 0; a < 3; ++a)
    seen[a] = toPoint[0] * rotation[a][0] + toPoint[1] * rotation[a][1] + toPoint[2] * rotation[a][2];
  const double halfHeight = -seen[2] * std::tan(static_cast<const SoPerspectiveCamera&>(camera).heightAngle.getValue() / 2);
  const double x = 0.5 + seen[0] / (halfHeight * w / h) / 2, y = 0.5 + seen[1] / halfHeight / 2;
  return QPoint(static_cast<int>(std::lround(x * w)), static_cast<int>(std::lround(h - y * h)));
}

TEST_F(FacetoolsShell, MeshNamedOnTheCommandLineIsListedAndDrawn)
{
  const QString mesh = path("Some Folder/Sub/Grid.OBJ");
  ASSERT_TRUE(QFile::copy(dataFile("grid_planar.obj"), mesh));
  start({mesh});

  ASSERT_EQ(window->loadedPlugins().size(), 1u) << "the built Facetools plug-in beside the test";
  EXPECT_TRUE(warnings.empty()) << warnings.front().second.toStdString();
  EXPECT_EQ(treeRows(), QStringList{"Grid.OBJ"});
  QList<Scenelet*> objects;
  window->getObjects(nullptr, &objects);
  ASSERT_EQ(objects.size(), 1);
  Facetry* facetry = dynamic_cast<Facetry*>(objects.front());
  ASSERT_TRUE(facetry);
  EXPECT_EQ(facetry->mesh()->n_faces(), 100u);

  // Under a bare X server nothing maximises the window: give the viewer room.
  window->resize(640, 480);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const QString shot = path("shot.png");
  window->writeScreenShot(shot);
  QImage image(shot);
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(coveredMiddle(image, window->getViewer()->backgroundColor()), 0.5) << "the framed mesh fills the middle of the screenshot";
}

// Windows whose command line holds only files the handler cannot read look like a window
// started without arguments.
struct FailingFile
{
  const char* name;
  const char* by;     // who refused it, the box's first line
  const char* reason; // the reader's reason line in the box
  std::string content = std::string(); // written to the file unless empty
};

// A binary STL of two triangles whose count says three.
std::string binaryStlOfAWrongCount()
{
  std::string bytes(80, ' ');
  const std::uint32_t count = 3;
  bytes.append(reinterpret_cast<const char*>(&count), 4); // this machine is little-endian
  return bytes + std::string(2 * 50, '\0');
}

class FacetoolsShellFailure : public FacetoolsShell, public ::testing::WithParamInterface<FailingFile>
{
};

TEST_P(FacetoolsShellFailure, ReportsTheHandlerTextAndChangesNothing)
{
  start({});
  const int baseChildren = window->getObjectRoot()->getNumChildren();
  const SbVec3f basePosition = window->getCamera()->position.getValue();
  window.reset();

  const QString bad = path(GetParam().name);
  if (bad.endsWith("Folder.obj")) {
    ASSERT_TRUE(QDir().mkpath(bad));
  } else if (bad.endsWith("Broken.OM")) {
    std::ofstream(QFile::encodeName(bad).constData(), std::ios::binary) << "not a mesh file at all";
  } else if (bad.endsWith("Short.om")) {
    QFile whole(dataFile("custom_properties.om"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile part(bad);
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(whole.read(whole.size() / 2));
  } else if (bad.endsWith("Empty.off")) {
    std::ofstream(QFile::encodeName(bad).constData());
  } else if (!GetParam().content.empty()) {
    std::ofstream(QFile::encodeName(bad).constData(), std::ios::binary) << GetParam().content;
  }
  start({bad});

  // Who refused the file, the reason, then the file.
  EXPECT_EQ(warnings, (std::vector<Warning>{
                        {"File Open Error", QString(GetParam().by) + "\n" + GetParam().reason + "\n" + bad}}));
  EXPECT_TRUE(treeRows().isEmpty());
  EXPECT_EQ(window->getObjectRoot()->getNumChildren(), baseChildren);
  EXPECT_EQ(window->getCamera()->position.getValue(), basePosition);
}

INSTANTIATE_TEST_SUITE_P(Files, FacetoolsShellFailure,
                         ::testing::Values(FailingFile{"Some Folder/Missing.obj", fileCheck, "no such file"},
                                           FailingFile{"Some Folder/Broken.OM", omCheck, "not an OM file"},
                                           FailingFile{"Some Folder/Sub/Short.om", omCheck,
                                                       "the custom chunk \"Curvature\" runs past the end of the file"},
                                           FailingFile{"Some Folder/Folder.obj", fileCheck, "a folder, not a file"},
                                           FailingFile{"Some Folder/Empty.off", fileCheck, "the file is empty"},
                                           FailingFile{"Some Folder/Wrong count.stl", "The STL reader refused the file.",
                                                       "binary STL of 3 triangles is 234 bytes long, but the file is "
                                                       "184 bytes; nor is it text STL: line 1: a NUL byte, which no "
                                                       "text file holds",
                                                       binaryStlOfAWrongCount()},
                                           FailingFile{"Some Folder/Nul.obj", "The OBJ reader refused the file.",
                                                       "line 2: a NUL byte, which no text file holds",
                                                       std::string("v 0 0 0\nv 1\0", 12)},
                                           FailingFile{"Some Folder/Index.off", "The OFF reader refused the file.",
                                                       "line 6: face: bad vertex index \"7\"",
                                                       "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n"}));

TEST_F(FacetoolsShell, FailedFileLeavesTheOthersOfTheCommandLineOpen)
{
  const QString mesh = path("Some Folder/Curved.Obj");
  ASSERT_TRUE(QFile::copy(dataFile("grid_curved.obj"), mesh));
  start({path("Gone.OFF"), mesh});

  EXPECT_EQ(warnings,
            (std::vector<Warning>{{"File Open Error", QString(fileCheck) + "\nno such file\n" + path("Gone.OFF")}}));
  EXPECT_EQ(treeRows(), QStringList{"Curved.Obj"});
}

// A mesh out to the readers' largest coordinate, far from the origin, opens, is framed,
// drawn and picked vertex by vertex: the bound lies where the viewer still works. (Coin's
// own framing loses the camera beyond 2^24 from the origin; vertex picks fail from about
// 5e14, drawing from about 1e19.)
TEST_F(FacetoolsShell, AMeshOutToTheLargestCoordinateIsDrawnAndPicked)
{
  const double most = Orvanta::mtk::largestCoordinate;
  const int n = 10;
  std::vector<Ge3D> points;
  {
    std::ofstream obj(path("far.obj").toStdString());
    obj.precision(17);
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        points.emplace_back(most * i / n, most * j / n, most * 0.01 * ((i * 7 + j * 3) % 5));
        obj << "v " << points.back().x << " " << points.back().y << " " << points.back().z << "\n";
      }
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const int v = j * (n + 1) + i + 1;
        obj << "f " << v << " " << v + 1 << " " << v + n + 2 << " " << v + n + 1 << "\n";
      }
  }
  start({path("far.obj")});
  ASSERT_TRUE(warnings.empty()) << warnings.front().second.toStdString();
  window->resize(640, 480);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const QString shot = path("shot.png");
  window->writeScreenShot(shot);
  EXPECT_GT(coveredMiddle(QImage(shot), window->getViewer()->backgroundColor()), 0.5) << "the framed mesh fills the middle";

  QTreeWidget* tree = window->getTreeWidget();
  tree->topLevelItem(0)->setSelected(true);
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents();
  ASSERT_EQ(window->getCurrentPickStyle(), PICK_STYLE_VERTEX);
  qRegisterMetaType<Scenelet*>("Scenelet*");
  QSignalSpy picked(window.get(), SIGNAL(picked(const ZovPickRecord&)));
  const QWidget* viewer = window->getViewer();
  for (int k : {12, 27, 60, 93, 108}) {
    const QPoint at = screenPointOf(*window->getCamera(), points[k], viewer->width(), viewer->height());
    window->pickAt(at.x(), at.y(), Qt::NoModifier);
    ASSERT_EQ(picked.count(), 1);
    const ZovPickRecord record = picked.takeFirst().at(0).value<ZovPickRecord>();
    EXPECT_EQ(record.vertexIndex, k) << "a pick at " << at.x() << ", " << at.y();
  }
}

} // namespace
