#ifndef TESTS_MORPHLAB_FACESELECTIONHOST_H
#define TESTS_MORPHLAB_FACESELECTIONHOST_H

// The stand-in host with the plug-in tab area of the main window, managed
// objects that the test lists and face selections per object.

#include "PanelHost.h"

#include <list>
#include <map>
#include <vector>

class FaceSelectionHost : public PanelHost
{
public:
  void getObjects(QList<QTreeWidgetItem*>*, QList<Scenelet*>* objects) override
  {
    if (objects)
      for (Scenelet* object : managed)
        objects->append(object);
  }
  void getObjectSelection(Scenelet* object, std::list<int>* vertices, std::list<int>* edges,
                          std::list<int>* faces) override
  {
    FakeHost::getObjectSelection(object, vertices, edges, faces);
    const auto found = faceSelection.find(object);
    if (faces && found != faceSelection.end())
      faces->insert(faces->end(), found->second.begin(), found->second.end());
  }

  /// The managed objects in tree order; the test holds them.
  std::vector<Scenelet*> managed;
  std::map<Scenelet*, std::list<int>> faceSelection;
};

#endif
