/*
 * Implements ZovApplicationInterface with only the parts the tool code under test reaches: a tab
 * widget, a string pick style and an object tree. The other getters return null and the other
 * actions do nothing. Tests call the emit helpers to raise the host's signals, then read
 * pickStyle, tree and the counters. The tree holds one reference per appended object, released by
 * deleteObject(item) or by the destructor, so appends and removals stay balanced.
 */
#ifndef TESTS_TOOLFRAME_HOST_H
#define TESTS_TOOLFRAME_HOST_H

// A stand-in for the main window as tool plug-ins see it: the "Plugins" tab widget, the
// menu bar that does not exist, the current pick style, the objects appended to and
// deleted from the tree, and the signals the drawing modes connect to by name (picks, "Cancel",
// deletions).

#include "Scenelet.h"
#include "ZovApplicationInterface.h"
#include "ZovHost.h"
#include "ZovPickRecord.h"

#include <QObject>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include <memory>
#include <vector>

class ToolframeHost : public QObject, public ZovApplicationInterface
{
  Q_OBJECT
  Q_INTERFACES(ZovApplicationInterface)

public:
  // Releases the reference of every object still in the tree, such as a preview left by an
  // unfinished mode.
  ~ToolframeHost() override
  {
    for (const Entry& entry : tree)
      entry.object->unref();
  }

  // Gives the tool the host's QObject base typed as ZovMainWidget*, the type that initialize and
  // the selector constructor take.
  ZovMainWidget* asMainWidget() { return reinterpret_cast<ZovMainWidget*>(static_cast<QObject*>(this)); }

  // One row of the object tree; the host holds a reference on its object.
  struct Entry {
    Scenelet* object;
    QString name;
    std::unique_ptr<QTreeWidgetItem> item;
  };

  // Owned by the host; tests add their own tabs to it before initialize.
  std::unique_ptr<QTabWidget> tabs{new QTabWidget};
  // Starts as "Object", the style the tests expect whenever no drawing mode is active.
  std::string pickStyle = "Object";
  std::vector<Entry> tree;
  // Count the calls to appendObject(object, name) and the calls to deleteObject(item) that found
  // their item.
  int appendCount = 0;
  int deleteCount = 0;

  void emitPicked(const ZovPickRecord& record) { emit picked(record); }
  void emitCancel() { emit cancel(); }
  void emitObjectDeleted(Scenelet* object) { emit objectDeleted(object); }

signals:
  void picked(const ZovPickRecord& record);
  void cancel();
  void objectDeleted(Scenelet* object);

public:
  QMenuBar* getMenuBar() override { return nullptr; }
  QDir* getSaveDir() override { return nullptr; }
  QDir* getLoadDir() override { return nullptr; }
  QMenu* getViewerContextMenu() override { return nullptr; }
  QMenu* getTreeContextMenu() override { return nullptr; }
  QWidget* getReservedWidget() override { return nullptr; }
  QWidget* getPluginWidget() override { return tabs.get(); }
  QTabWidget* getPluginTabWidget() override { return tabs.get(); }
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
  void getObjects(QList<QTreeWidgetItem*>*, QList<Scenelet*>*) override {}
  void getSelectedObjects(QList<QTreeWidgetItem*>*, QList<Scenelet*>*) override {}
  void getObjectSelection(Scenelet*, std::list<int>*, std::list<int>*, std::list<int>*) override {}
  void selectNone() override {}
  void setObjectSelection(Scenelet*, int, std::string, const std::vector<int>&) override {}
  // Takes a reference before storing, so a caller may drop its own; the returned item is what the
  // caller later passes to deleteObject.
  QTreeWidgetItem* appendObject(Scenelet* object, const QString& name) override
  {
    object->ref();
    ++appendCount;
    tree.push_back(Entry{object, name, std::unique_ptr<QTreeWidgetItem>(new QTreeWidgetItem(QStringList(name)))});
    return tree.back().item.get();
  }
  QTreeWidgetItem* appendObject(Scenelet*, Scenelet*, const QString&, bool) override { return nullptr; }
  QTreeWidgetItem* appendObject(QTreeWidgetItem*, Scenelet*, const QString&, bool) override { return nullptr; }
  Scenelet* openFile(QString, QString) override { return nullptr; }
  void appendObjects(const std::vector<Scenelet*>&, const QStringList&) override {}
  void deleteObject(Scenelet*) override {}
  // Linear search by item; only the first match is removed, and an unknown item is ignored without
  // counting.
  void deleteObject(QTreeWidgetItem* item) override
  {
    for (auto entry = tree.begin(); entry != tree.end(); ++entry)
      if (entry->item.get() == item) {
        ++deleteCount;
        // The reference is released before erase, while entry still points at the row.
        entry->object->unref();
        tree.erase(entry);
        return;
      }
  }
  QSettings* getSettings() override { return nullptr; }
  void addLogStream(std::ostream&, const std::string&, const char*) override {}
  void removeLogStream(const std::string&) override {}
  // Always accepts the name, so tests read pickStyle to learn which mode the tool has set.
  bool setCurrentPickStyle(const std::string& name) override
  {
    pickStyle = name;
    return true;
  }
  std::string getCurrentPickStyle() override { return pickStyle; }
  void setSceneEventCallback(SceneEventCallback, const std::vector<void*>&) override {}
  void clearSceneEventCallback() override {}
  bool registerOpenCallback(OpenCallback, QStringList, std::vector<void*>) override { return false; }
  QDialog* getPreferencesDialog() override { return nullptr; }

private:
  // Kept as a member because getViewportRegion returns a reference.
  SbViewportRegion viewport;
};

#endif
