/*
 * Maps a panel choice of model and case to paths under a found test-case folder. A fixed table of
 * demo cases, searched by model name and case number, gives the 2-D exploration file and the eigen
 * triple; the 3-D exploration and polyhedron paths are built from that triple. find() walks up
 * from a start folder, and controlsAfterLoading() turns the kind of model loaded into the enabled
 * control groups.
 */
#include "TestCaseLayout.h"

#include <QFileInfo>

namespace {

struct DemoCase
{
  const char* model;
  int testCase;
  const char* exploration2D;
  const char* eigenTriple;
};

const DemoCase demoCases[] = {
  {"Six", 1, "exploration56", "eigen0_eigen1_eigen2"},
  {"Six", 2, "exploration34", "eigen3_eigen4_eigen5"},
  {"Yas", 1, "exploration01", "eigen0_eigen1_eigen2"},
  {"Yas", 2, "exploration23", "eigen10_eigen11_eigen12"},
};

// A plain linear search. An unknown model or a case other than the listed ones gives null, which
// every caller turns into an empty path.
const DemoCase* findDemoCase(const QString& modelName, int testCase)
{
  for (const DemoCase& demo : demoCases)
    if (modelName == demo.model && testCase == demo.testCase)
      return &demo;
  return nullptr;
}

} // namespace

bool TestCaseLayout::find(const QString& start, QDir& out)
{
  QDir folder(start);
  if (!folder.exists())
    return false;
  // The walk needs an absolute path, so that each cdUp() moves to a real parent and the loop ends
  // at the filesystem root, where cdUp() fails.
  folder.makeAbsolute();
  for (;;) {
    if (QFileInfo(folder.filePath(folderName)).isDir()) {
      out = QDir(folder.filePath(folderName));
      return true;
    }
    if (!folder.cdUp())
      return false;
  }
}

QString TestCaseLayout::whereLooked(const QString& start)
{
  return QString("Looked for the folder \"%1\" in %2 (the folder zov was started from) and in every folder "
                 "above it.")
    .arg(folderName, QDir::toNativeSeparators(QDir(start).absolutePath()));
}

QString TestCaseLayout::modelFolder(const QString& modelName)
{
  QString folder = modelName;
  // Every space is removed, not only the first.
  return folder.remove(' ');
}

QString TestCaseLayout::sceneFile(const QDir& testCases, const QString& modelName)
{
  return testCases.path() + "/" + modelFolder(modelName) + "/sene.gevs";
}

QString TestCaseLayout::exploration2DFile(const QDir& testCases, const QString& modelName, int testCase)
{
  const DemoCase* demo = findDemoCase(modelName, testCase);
  if (!demo)
    return QString();
  return testCases.path() + "/" + modelFolder(modelName) + "/exploration2D/" + demo->exploration2D + ".exf";
}

QString TestCaseLayout::eigenTriple(const QString& modelName, int testCase)
{
  const DemoCase* demo = findDemoCase(modelName, testCase);
  return demo ? QString(demo->eigenTriple) : QString();
}

QString TestCaseLayout::exploration3DFile(const QDir& testCases, const QString& modelName, int testCase)
{
  const QString triple = eigenTriple(modelName, testCase);
  if (triple.isEmpty())
    return QString();
  // For example, "Six" with case 2 gives
  // <testCases>/Six/exploration3D/six_eigen3_eigen4_eigen5.exf3. The lower-cased name keeps any
  // spaces; only the folder drops them.
  return testCases.path() + "/" + modelFolder(modelName) + "/exploration3D/" + modelName.toLower() + "_" + triple +
         ".exf3";
}

QString TestCaseLayout::polyhedronFile(const QDir& testCases, const QString& modelName, int testCase)
{
  const QString triple = eigenTriple(modelName, testCase);
  if (triple.isEmpty())
    return QString();
  return testCases.path() + "/" + modelFolder(modelName) + "/exploration3D/" + modelName.toLower() +
         "_polyhedron_" + triple + ".obj";
}

QString TestCaseLayout::reducedIntrinsicFile(const QDir& testCases, const QString& modelName)
{
  return testCases.path() + "/" + modelFolder(modelName) + "/ReducedIntrinsic.exf";
}

TestCaseLayout::ControlStates TestCaseLayout::controlsAfterLoading(LoadedModel model)
{
  // Nothing matches none of the three, so every group is disabled.
  return {model == Demo, model == Deformation, model == ReducedIntrinsic};
}
