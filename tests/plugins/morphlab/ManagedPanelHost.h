#ifndef TESTS_MORPHLAB_MANAGEDPANELHOST_H
#define TESTS_MORPHLAB_MANAGEDPANELHOST_H

// The stand-in host with the plug-in tab area of the main window and managed
// objects that the test lists.

#include "PanelHost.h"

#include <vector>

class ManagedPanelHost : public PanelHost
{
public:
  void getObjects(QList<QTreeWidgetItem*>*, QList<Scenelet*>* objects) override
  {
    if (objects)
      for (Scenelet* object : managed)
        objects->append(object);
  }
  /// The managed objects in tree order; the test holds them.
  std::vector<Scenelet*> managed;
};

#endif
