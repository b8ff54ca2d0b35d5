#ifndef TESTS_MORPHLAB_PANELHOST_H
#define TESTS_MORPHLAB_PANELHOST_H

// The stand-in host with the plug-in tab area of the main window, where the
// exploration plug-in places its panel.

#include "FakeHost.h"

#include <QTabWidget>

class PanelHost : public FakeHost
{
public:
  QTabWidget* getPluginTabWidget() override { return &tabs; }
  QTabWidget tabs;
};

#endif
