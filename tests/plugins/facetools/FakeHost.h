/*
 * Implements the application interface for tests. Most getters return null and most actions do
 * nothing, while the calls the plug-in's commands depend on are answered from, or recorded into,
 * public fields that a test sets and reads. select and deselectAll build the selection that
 * getSelectedObjects and getObjectSelection report. appendObject and registerOpenCallback keep
 * what the plug-in hands over. The host holds one reference on each selected and each appended
 * object; deselectAll releases the selected ones and the destructor releases both kinds.
 */
#ifndef TESTS_FACETOOLS_FAKEHOST_H
#define TESTS_FACETOOLS_FAKEHOST_H

// A stand-in for the main window: the selection the commands read, the objects they
// append, the settings store, the preferences dialog, the open handler registered, and
// the two signals the plug-in connects to by name.

#include "Scenelet.h"
#include "ZovApplicationInterface.h"
#include "ZovHost.h"

#include <QDialog>
#include <QObject>
#include <QSettings>
#include <QTreeWidgetItem>

#include <list>
#include <map>
#include <memory>
#include <vector>

class FakeHost : public QObject, public ZovApplicationInterface
{
  Q_OBJECT
  Q_INTERFACES(ZovApplicationInterface)

public:
  // Releases the appended objects first, then the selection through deselectAll. Any object whose
  // last reference was the host's is destroyed here.
  ~FakeHost() override
  {
    for (Scenelet* object : appended)
      object->unref();
    deselectAll();
  }

  /// Selects `object` under the tree text `name`; the host holds a reference.
  void select(Scenelet* object, const QString& name)
  {
    // The reference keeps the object alive while it is selected, even after the test drops its own
    // NodePtr.
    object->ref();
    selected.push_back(object);
    // items runs parallel to selected by index. Each item is allocated here and deleted in
    // deselectAll, so item pointers handed out by getSelectedObjects are valid only until then.
    items.push_back(new QTreeWidgetItem(QStringList(name)));
  }

  /// Selects nothing; the host drops its references and the selection records,
  /// which are keyed by address and so must not outlive their objects.
  void deselectAll()
  {
    vertexSelection.clear();
    faceSelection.clear();
    for (Scenelet* object : selected)
      object->unref();
    selected.clear();
    // Deletes the tree items; any QList a plug-in copied from getSelectedObjects now holds
    // dangling pointers.
    qDeleteAll(items);
    items.clear();
  }

  /// The address the plug-in receives as its main window.
  ZovMainWidget* asMainWidget() { return reinterpret_cast<ZovMainWidget*>(static_cast<QObject*>(this)); }

  // Objects passed to the two-argument appendObject, each holding one host reference;
  // appendedNames holds their names in the same order.
  std::vector<Scenelet*> appended;
  QStringList appendedNames;
  std::vector<Scenelet*> selected;
  /// Selected vertices (or points) and faces per object, as the host's selection records hold them.
  std::map<Scenelet*, std::list<int>> vertexSelection;
  std::map<Scenelet*, std::list<int>> faceSelection;
  QList<QTreeWidgetItem*> items;
  // The value registerOpenCallback returns; a test sets it false to see how the plug-in handles a
  // refused registration.
  bool acceptRegistration = true;
  // Only the latest registration is kept: each call to registerOpenCallback overwrites these three
  // fields.
  OpenCallback registeredCallback = nullptr;
  QStringList registeredFilters;
  std::vector<void*> registeredUserData;
  // Owned here and returned by getPreferencesDialog; it stays null unless a test creates a dialog.
  std::unique_ptr<QDialog> preferences;

signals:
  // FakeHost never emits these itself; a test emits them to play the host's events to the plug-in.
  void prefDialogOpened();
  void objectDeleted(Scenelet* object);

public:
  QMenuBar* getMenuBar() override { return nullptr; }
  QDir* getSaveDir() override { return nullptr; }
  QDir* getLoadDir() override { return nullptr; }
  QMenu* getViewerContextMenu() override { return nullptr; }
  QMenu* getTreeContextMenu() override { return nullptr; }
  QWidget* getReservedWidget() override { return nullptr; }
  QWidget* getPluginWidget() override { return nullptr; }
  QTabWidget* getPluginTabWidget() override { return nullptr; }
  QTreeWidget* getTreeWidget() override { return nullptr; }
  ZovLogWidget* getLogWidget() override { return nullptr; }
  ZovExaminerViewer* getViewer() override { return nullptr; }
  QVector<void*>* getPluginVector() override { return nullptr; }
  SoSeparator* getSceneRoot() override { return nullptr; }
  SoSeparator* getObjectRoot() override { return nullptr; }
  SoSeparator* getHUDRoot() override { return nullptr; }
  SoCamera* getCamera() override { return nullptr; }
  SoCamera* getHUDCamera() override { return nullptr; }
  const SbViewportRegion& getViewportRegion() override { return viewport; }
  SbViewVolume getViewVolume() override { return SbViewVolume(); }
  void writeScreenShot(const QString&) override {}
  QMenu* requestMenuBarMenu(const QString&) override { return nullptr; }
  // Reports the selection as the whole object list, so commands that walk all objects see only
  // what the test selected.
  void getObjects(QList<QTreeWidgetItem*>* i, QList<Scenelet*>* o) override { getSelectedObjects(i, o); }
  void getSelectedObjects(QList<QTreeWidgetItem*>* i, QList<Scenelet*>* o) override
  {
    // The item list is replaced, while the objects are appended to whatever the caller's list
    // already holds.
    if (i)
      *i = items;
    if (o)
      for (Scenelet* object : selected)
        o->append(object);
  }
  // The unnamed third list is left untouched. The vertex and face records are appended to the
  // caller's lists, not replacing them.
  void getObjectSelection(Scenelet* object, std::list<int>* vertices, std::list<int>*, std::list<int>* faces) override
  {
    appendSelection(vertexSelection, object, vertices);
    appendSelection(faceSelection, object, faces);
  }
  void selectNone() override {}
  void setObjectSelection(Scenelet*, int, std::string, const std::vector<int>&) override {}
  // Takes a reference that is released only when the host is destroyed. The returned tree item is
  // always null.
  QTreeWidgetItem* appendObject(Scenelet* object, const QString& name) override
  {
    object->ref();
    appended.push_back(object);
    appendedNames << name;
    return nullptr;
  }
  QTreeWidgetItem* appendObject(Scenelet*, Scenelet*, const QString&, bool) override { return nullptr; }
  QTreeWidgetItem* appendObject(QTreeWidgetItem*, Scenelet*, const QString&, bool) override { return nullptr; }
  Scenelet* openFile(QString, QString) override { return nullptr; }
  void appendObjects(const std::vector<Scenelet*>&, const QStringList&) override {}
  void deleteObject(Scenelet*) override {}
  void deleteObject(QTreeWidgetItem*) override {}
  // Each call allocates a new QSettings parented to the host, so it lives until the host is
  // destroyed. startTestApplication points the user-scope path at a temporary folder.
  QSettings* getSettings() override { return new QSettings("Orvanta", "ZOV", this); }
  void addLogStream(std::ostream&, const std::string&, const char*) override {}
  void removeLogStream(const std::string&) override {}
  bool setCurrentPickStyle(const std::string&) override { return false; }
  std::string getCurrentPickStyle() override { return std::string(); }
  void setSceneEventCallback(SceneEventCallback, const std::vector<void*>&) override {}
  void clearSceneEventCallback() override {}
  bool registerOpenCallback(OpenCallback callback, QStringList filters, std::vector<void*> userData) override
  {
    registeredCallback = callback;
    registeredFilters = filters;
    registeredUserData = userData;
    return acceptRegistration;
  }
  QDialog* getPreferencesDialog() override { return preferences.get(); }

private:
  // Does nothing when indices is null or when the object has no record.
  static void appendSelection(const std::map<Scenelet*, std::list<int>>& records, Scenelet* object,
                              std::list<int>* indices)
  {
    const auto found = records.find(object);
    if (indices && found != records.end())
      indices->insert(indices->end(), found->second.begin(), found->second.end());
  }

  // Default-constructed and returned by reference from getViewportRegion, so it must outlive the
  // host's callers.
  SbViewportRegion viewport;
};

#endif
