#ifndef TESTS_MORPHLAB_LOADEDPANEL_H
#define TESTS_MORPHLAB_LOADEDPANEL_H

// The built exploration plug-in loaded as the host loads it and initialised on
// a stand-in host (a PanelHost) whose plug-in tab area `tabs` takes the panel.

#include "FacetoolsTestSupport.h"
#include "ZovPluginInterface.h"

#include <QPluginLoader>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>

template <class Host>
class LoadedPanel : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { startTestApplication(); }

  void SetUp() override
  {
    std::string error;
    root = loadBuiltPlugin(loader, "Morphlab", error);
    ASSERT_TRUE(root) << error;
    ZovPluginInterface* plugin = qobject_cast<ZovPluginInterface*>(root);
    ASSERT_TRUE(plugin && plugin->initialize(host.asMainWidget()));
  }

  void TearDown() override { delete root; }

  /// The panel's control of that object name.
  template <typename T>
  T* control(const char* name) const
  {
    T* found = host.tabs.count() ? host.tabs.widget(0)->template findChild<T*>(name) : nullptr;
    EXPECT_TRUE(found) << name;
    return found;
  }

  QPluginLoader loader;
  QObject* root = nullptr;
  Host host;
};

#endif
