#ifndef ZOV_APPLICATION_INTERFACE_H
#define ZOV_APPLICATION_INTERFACE_H

#include <list>
#include <ostream>
#include <string>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtPlugin>

#include <Inventor/SbViewVolume.h>
#include <Inventor/SbViewportRegion.h>

#include "ZovCallbacks.h"

class QDialog;
class QDir;
class QMenu;
class QMenuBar;
class QSettings;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class SoCamera;
class SoSeparator;
class Scenelet;
class ZovExaminerViewer;
class ZovLogWidget;

// Everything a plug-in may ask of the program. The main window implements it; plug-ins
// are compiled against this declaration order, so new operations go at the end only.
class ZovApplicationInterface
{
public:
    // Deleting through this pointer destroys the whole main window.
    virtual ~ZovApplicationInterface() {}

    // Always null: the program builds no menu bar.
    virtual QMenuBar* getMenuBar() = 0;
    // Folders of the save and open dialogs; callers may change them.
    virtual QDir* getSaveDir() = 0;
    virtual QDir* getLoadDir() = 0;
    // Always null: the program builds no context menus.
    virtual QMenu* getViewerContextMenu() = 0;
    virtual QMenu* getTreeContextMenu() = 0;
    // Always null.
    virtual QWidget* getReservedWidget() = 0;
    virtual QWidget* getPluginWidget() = 0;
    // Where plug-ins add their pages.
    virtual QTabWidget* getPluginTabWidget() = 0;
    virtual QTreeWidget* getTreeWidget() = 0;
    virtual ZovLogWidget* getLogWidget() = 0;
    virtual ZovExaminerViewer* getViewer() = 0;
    virtual QVector<void*>* getPluginVector() = 0;
    virtual SoSeparator* getSceneRoot() = 0;
    virtual SoSeparator* getObjectRoot() = 0;
    virtual SoSeparator* getHUDRoot() = 0;
    // The "camera" parts of the main and head-up-display camera kits; null when none.
    virtual SoCamera* getCamera() = 0;
    virtual SoCamera* getHUDCamera() = 0;
    virtual const SbViewportRegion& getViewportRegion() = 0;
    virtual SbViewVolume getViewVolume() = 0;
    // PNG image of the viewer, whatever the file name's suffix.
    virtual void writeScreenShot(const QString& fileName) = 0;
    // A menu of the main window by object name; null when there is none.
    virtual QMenu* requestMenuBarMenu(const QString& name) = 0;
    // Tree rows and their objects in tree order (all, or only the selected ones).
    virtual void getObjects(QList<QTreeWidgetItem*>* items, QList<Scenelet*>* objects) = 0;
    virtual void getSelectedObjects(QList<QTreeWidgetItem*>* items, QList<Scenelet*>* objects) = 0;
    // Appends the object's selected indices to each non-null list.
    virtual void getObjectSelection(Scenelet* object, std::list<int>* vertices, std::list<int>* edges,
                                    std::list<int>* faces) = 0;
    virtual void selectNone() = 0;
    // kind: 0 vertices, 1 edges, 2 faces.
    virtual void setObjectSelection(Scenelet* object, int kind, std::string pickStyle,
                                    const std::vector<int>& indices) = 0;
    virtual QTreeWidgetItem* appendObject(Scenelet* object, const QString& name) = 0;
    virtual QTreeWidgetItem* appendObject(Scenelet* parent, Scenelet* object, const QString& name, bool hud) = 0;
    virtual QTreeWidgetItem* appendObject(QTreeWidgetItem* parentItem, Scenelet* object, const QString& name,
                                          bool hud) = 0;
    // Opens a file with the handler of one name filter; the caller adds the object.
    virtual Scenelet* openFile(QString fileName, QString filter) = 0;
    virtual void appendObjects(const std::vector<Scenelet*>& objects, const QStringList& names) = 0;
    virtual void deleteObject(Scenelet* object) = 0;
    virtual void deleteObject(QTreeWidgetItem* item) = 0;
    // A new settings object of the program's store, a child of the main window; the caller may delete it.
    virtual QSettings* getSettings() = 0;
    // A console tab mirroring the stream; a null title uses the name.
    virtual void addLogStream(std::ostream& stream, const std::string& name, const char* title) = 0;
    virtual void removeLogStream(const std::string& name) = 0;
    // False when the current object offers no pick style of that name.
    virtual bool setCurrentPickStyle(const std::string& name) = 0;
    virtual std::string getCurrentPickStyle() = 0;
    virtual void setSceneEventCallback(SceneEventCallback callback, const std::vector<void*>& userData) = 0;
    virtual void clearSceneEventCallback() = 0;
    // One user-data pointer per name filter; false when the two lists differ in length.
    virtual bool registerOpenCallback(OpenCallback callback, QStringList nameFilters,
                                      std::vector<void*> userData) = 0;
    // Null until the preferences dialog was first opened.
    virtual QDialog* getPreferencesDialog() = 0;
};

#define ZovApplicationInterface_iid "org.orvanta.zov.ZovApplicationInterface/1.0"
Q_DECLARE_INTERFACE(ZovApplicationInterface, ZovApplicationInterface_iid)

#endif
