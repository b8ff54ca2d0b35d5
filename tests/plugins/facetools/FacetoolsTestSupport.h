#ifndef TESTS_FACETOOLS_TESTSUPPORT_H
#define TESTS_FACETOOLS_TESTSUPPORT_H

// The render-object tests' helpers (Coin set-up, stream capture, temporary folders),
// plus what the plug-in tests need beyond them.
#include "FacetryTestSupport.h"

#include <QApplication>
#include <QPluginLoader>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

// Holds one reference to a render object of any kind for the test.
struct UnrefScenelet
{
  void operator()(Scenelet* s) const
  {
    if (s)
      s->unref();
  }
};
template <class T>
using NodePtr = std::unique_ptr<T, UnrefScenelet>;

template <class T>
NodePtr<T> held(T* node)
{
  if (node)
    node->ref();
  return NodePtr<T>(node);
}

inline std::string testData(const std::string& name)
{
  const char* folder = std::getenv("ZOV_TEST_DATA");
  return std::string(folder ? folder : ".") + "/" + name;
}

// The test program's QApplication, with a settings store of its own: other test
// programs run beside this one.
inline void startTestApplication()
{
  static int argc = 1;
  static char name[] = "facetools_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance())
    new QApplication(argc, argv);
  static QTemporaryDir settingsFolder;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
}

// Loads lib<name>.so from the build's plug-in folder as the host does, but with every
// symbol resolved at load, so an undefined one fails here rather than in the program.
// Returns the plug-in's root object, or null with the loader's error in error.
inline QObject* loadBuiltPlugin(QPluginLoader& loader, const char* name, std::string& error)
{
  const char* bin = std::getenv("ZOV_BIN_DIR");
  loader.setLoadHints(QLibrary::ResolveAllSymbolsHint);
  loader.setFileName(QString::fromLocal8Bit(bin ? bin : ".") + "/plugins/lib" + name + ".so");
  QObject* root = loader.instance();
  if (!root)
    error = loader.errorString().toStdString();
  return root;
}

#endif
