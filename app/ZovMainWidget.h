#ifndef ZOV_MAIN_WIDGET_H
#define ZOV_MAIN_WIDGET_H

#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <QDir>
#include <QMainWindow>
#include <QString>
#include <QVector>

#include <Inventor/SbBox3f.h>
#include <Inventor/SbViewportRegion.h>

#include "Scenelet.h"
#include "ZovApplicationInterface.h"
#include "ZovBaseSelectionRecord.h"
#include "ZovCallbacks.h"
#include "ZovPickRecord.h"

class QAction;
class QCheckBox;
class QColor;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QGLContext;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPluginLoader;
class QPushButton;
class QSignalMapper;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class SoCameraKit;
class SoEnvironment;
class SoEventCallback;
class SoNode;
class SoPath;
class SoSeparator;
class ZovDockWidthKeeper;
class ZovExaminerViewer;
class ZovLogWidget;
class ZovPluginInterface;
class ZovSelectionRecord;
class SbVec2s;
class SoPickedPoint;
class QColor;
class QFont;
class SoType;

// The program's one window: the viewer in the centre, the "Plugins" dock on the left,
// and the host that plug-ins reach through ZovApplicationInterface.
class ZovMainWidget : public QMainWindow, public ZovApplicationInterface
{
    Q_OBJECT
    Q_INTERFACES(ZovApplicationInterface)
    // Tests of the managed objects reach the cores behind the colour dialogs.
    friend class ZovObjectsTestAccess;
    // Tests reach the cores behind the slots that ask the user.
    friend class ZovMainWidgetTestAccess;
    // Tests of opening run the command-line step again on a window with handlers.
    friend class ZovCommandLineTestAccess;

public:
    // Shows a warning to the user (title, text); the window passes itself as parent.
    // Tests replace the modal box with a recorder through setWarningHandler.
    typedef std::function<void(QWidget* parent, const QString& title, const QString& text)> WarningHandler;
    static void setWarningHandler(const WarningHandler& handler);
    static void resetWarningHandler();

    ZovMainWidget(int argc, char** argv, QWidget* parent = nullptr);
    ~ZovMainWidget() override;

    // ZovApplicationInterface, in its order.
    QMenuBar* getMenuBar() override;
    QDir* getSaveDir() override;
    QDir* getLoadDir() override;
    QMenu* getViewerContextMenu() override;
    QMenu* getTreeContextMenu() override;
    QWidget* getReservedWidget() override;
    QWidget* getPluginWidget() override;
    QTabWidget* getPluginTabWidget() override;
    QTreeWidget* getTreeWidget() override;
    ZovLogWidget* getLogWidget() override;
    ZovExaminerViewer* getViewer() override;
    QVector<void*>* getPluginVector() override;
    SoSeparator* getSceneRoot() override;
    SoSeparator* getObjectRoot() override;
    SoSeparator* getHUDRoot() override;
    SoCamera* getCamera() override;
    SoCamera* getHUDCamera() override;
    const SbViewportRegion& getViewportRegion() override;
    SbViewVolume getViewVolume() override;
    void writeScreenShot(const QString& fileName) override;
    QMenu* requestMenuBarMenu(const QString& name) override;
    void getObjects(QList<QTreeWidgetItem*>* items, QList<Scenelet*>* objects) override;
    void getSelectedObjects(QList<QTreeWidgetItem*>* items, QList<Scenelet*>* objects) override;
    void getObjectSelection(Scenelet* object, std::list<int>* vertices, std::list<int>* edges,
                            std::list<int>* faces) override;
    void selectNone() override;
    void setObjectSelection(Scenelet* object, int kind, std::string pickStyle,
                            const std::vector<int>& indices) override;
    QTreeWidgetItem* appendObject(Scenelet* object, const QString& name) override;
    QTreeWidgetItem* appendObject(Scenelet* parent, Scenelet* object, const QString& name, bool hud) override;
    QTreeWidgetItem* appendObject(QTreeWidgetItem* parentItem, Scenelet* object, const QString& name,
                                  bool hud) override;
    Scenelet* openFile(QString fileName, QString filter) override;
    void appendObjects(const std::vector<Scenelet*>& objects, const QStringList& names) override;
    void deleteObject(Scenelet* object) override;
    void deleteObject(QTreeWidgetItem* item) override;
    QSettings* getSettings() override;
    void addLogStream(std::ostream& stream, const std::string& name, const char* title) override;
    void removeLogStream(const std::string& name) override;
    bool setCurrentPickStyle(const std::string& name) override;
    std::string getCurrentPickStyle() override;
    void setSceneEventCallback(SceneEventCallback callback, const std::vector<void*>& userData) override;
    void clearSceneEventCallback() override;
    bool registerOpenCallback(OpenCallback callback, QStringList nameFilters,
                              std::vector<void*> userData) override;
    QDialog* getPreferencesDialog() override;

    // The plug-in folder beside the program.
    static QString pluginFolder();
    // Loads every library of folder as a plug-in (the start-up step, folder given).
    void loadPluginsFrom(const QString& folder);
    // Deletes the objects and plug-ins, unloads their libraries and loads folder again.
    void reloadPluginsFrom(const QString& folder);
    // The plug-in objects taken up, in load order.
    const std::vector<ZovPluginInterface*>& loadedPlugins() const;

    // Detaches node from every group that holds it below the scene root.
    bool removeNodeFromScenegraph(SoNode* node);

    // Opening and saving: the cores behind the dialogs, given the user's answers.
    // Opens each file with the handler of filter and adds it; false when filter has none.
    bool openChosenFiles(const QString& filter, const QStringList& fileNames);
    // The formats object names to save in; false, after telling the user, when it names none.
    bool checkSaveFormats(Scenelet* object, std::vector<std::string>& filters,
                          std::vector<Scenelet::saveFormatT>& formats);
    // Saves object; a failure is shown to the user. Returns the object's result.
    bool saveObject(Scenelet* object, const QString& fileName, Scenelet::saveFormatT format);
    // Writes every selected object into folder under a file name made from its tree name.
    void saveSelectedTo(const QString& folder);
    // Remembers the screenshot folder, then writes the screenshot.
    void saveScreenShotTo(const QString& fileName);

    // A pick at a position of the viewer (widget coordinates) with the event's modifiers.
    void pickAt(int x, int y, int modifiers);
    // The newest pick record; null before the first pick.
    const ZovPickRecord* getLastPickRecord() const;

public slots:
    void togglePickStyle(const QString& text);

signals:
    void MouseMove();
    void picked(const ZovPickRecord& record);
    void selectionChanged();
    void objectDeleted(Scenelet* object);
    void object2Delete(Scenelet* object);
    void itemSelectionChanged(Scenelet* object);
    void viewerResized(int w, int h);
    void cancel();
    void prefDialogOpened();
    void draggingFinished(Scenelet* object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void rangePickTriggered();
    void saveAs();
    void saveSelected();
    void open();
    void reloadPlugins();
    void hide();
    void hideAll();
    void showSelected();
    void changeVisibility(QWidget* item);
    void changeCamView();
    void changeBackgroundColor();
    void changeEnvModel();
    void toggleFaces(QWidget* item);
    void toggleEdges(QWidget* item);
    void toggleVerts(QWidget* item);
    void toggleColor(QWidget* item);
    void toggleStyle(QTreeWidgetItem* item, Scenelet::drawStyleT style);
    void togglePickStyleCombo(const QString& name);
    void select(const ZovPickRecord& record);
    void focus();
    void deleteSelectedObj();
    void deleteAllObj();
    void setAntiAliasing();
    void saveScreenShot();
    void about();
    void preferences();
    void scaleObj();
    void grabObj();
    void rotateObj();
    void cancelTrans();
    void modeToggle(bool on);
    void dragToggle(bool on);
    void dragCancel();
    void selectAllSlot();
    void selectInvSlot();
    void selectNoneSlot();
    void changeCamFocusMode();
    void changeSelection();
    void viewSceneGraph();
    void activateTreeWidget();
    void showPropertyDialog();
    void propDialogDone();
    void propDialogPSChanged(double value);
    void propDialogLWChanged(double value);
    void propDialogColorClicked(int style);
    void propDialogNameChanged(const QString& text);
    void prefDialogAccept();
    void prefDialogClose();
    void prefSetConsoleFont();
    void prefConsoleViewToggle(QWidget* box);
    void catchResize(int w, int h);
    void deleteSelectionRecord(Scenelet* object);

private:
    // Building steps of the constructor, in their order.
    void createGui();
    void connectGui();
    void createActions();
    void setupCameras();
    void setupEnvironment();
    void setupManipulatorPath();
    void loadPlugins();
    void readSettings();
    void openCommandLine(int argc, char** argv);

    void writeSettings();
    // "Cancel" is usable only while somebody listens to cancel().
    void updateCancelCommand();
    void warn(const QString& title, const QString& text);
    QAction* addCommand(const QString& text, const QKeySequence& shortcut, const char* slot);

    // View commands (ZovMainWidgetActions.cpp).
    void setCamView(SoType type);
    // Box of the selected or of all top-level objects, wherever they hang; unchanged when none.
    void updateFocusBox();
    // Switches range picking and returns the message that tells the new state.
    QString toggleRangePick();
    void applyBackgroundColor(const QColor& color);
    // Multisampling on or off in the current context; without sample buffers only the message.
    void switchMultisampling(bool sampleBuffers);
    static QString aboutText(int year);

    // Edit mode and vertex dragging (ZovMainWidgetEditing.cpp).
    void installManipulator(int kind, bool keep);
    // Manipulator kind of the checked transform action; -1 when none is checked.
    int checkedManipulatorKind() const;
    // Gives the objects under the edit separator its transform and puts them back.
    void foldEditTransform();
    // Drags the selected vertices of object (the pick style "Drag" was chosen).
    void startVertexDragging(Scenelet* object);

    // Settings and preferences (ZovMainWidgetSettings.cpp).
    void bindingToText(QLineEdit* edit, int buttons, int modifiers);
    void textToBinding(QLineEdit* edit, int* buttons, int* modifiers);
    void applyConsoleFont(const QFont& font);

    // Opening and picking helpers (ZovMainWidgetFiles.cpp, ZovMainWidgetPicking.cpp).
    Scenelet* callOpenHandler(const QString& filter, const QString& fileName, std::string& error);
    bool pickOnPress(QEvent* event);
    void processPick(const SoPickedPoint* pickedPoint, const SbVec2s& position, int modifiers);
    void setLastPickRecord(ZovPickRecord* record);
    // Emits picked with a copy of the last pick record.
    void announceLastPick();
    // The object's selection record, made on first need; null, after a message ending in
    // skipped, when its entry holds none.
    ZovSelectionRecord* selectionRecord(Scenelet* object, const char* skipped);
    // Refills the pick-style combo from the tree selection (first step of changeSelection).
    void rebuildPickStyleCombo();
    // Select All (complement false) or Invert selection (true) on the selected objects.
    void fillSelectionOfSelectedObjects(bool complement);

    // Plug-in host helpers.
    void deletePlugins();
    void dropPluginRegistrations();
    void unloadPluginLibraries();

    // Managed objects.
    // Rows and objects in tree order, all or those the iterator flags choose.
    void collectRows(int iteratorFlags, QList<QTreeWidgetItem*>* items, QList<Scenelet*>* objects);
    QTreeWidgetItem* findItem(Scenelet* object);
    // Visibility box, one box per draw style and the colour button of a new row; the
    // style boxes show the object's visible styles or only its first one.
    void addRowWidgets(QTreeWidgetItem* item, Scenelet* object, bool topLevel, bool showVisibleStyles);
    void resizeTreeColumns();
    QTreeWidgetItem* appendChildObject(QTreeWidgetItem* parentItem, Scenelet* parent, Scenelet* object,
                                       const QString& name, bool hud);
    QCheckBox* rowBox(QTreeWidgetItem* item, int column);
    // The colour of a row's colour button (invalid: cancelled) and of the property dialog.
    void applyRowColor(QTreeWidgetItem* item, const QColor& color);
    void applyPropertyColor(int style, const QColor& color);
    void applySizeToSelected(void (Scenelet::*setSize)(Scenelet::drawStyleT, float), float value);
    void deleteSubtree(QTreeWidgetItem* item);
    void deleteLeaf(QTreeWidgetItem* item);

    static void sceneEventDispatch(void* mainWidget, SoEventCallback* node);

    ZovPickRecord* lastPickRecord;
    ZovExaminerViewer* viewer;
    ZovLogWidget* logWidget;
    std::map<QString, void*> openUserData;
    std::map<QString, OpenCallback> openCallbacks;
    std::map<Scenelet*, ZovBaseSelectionRecord*> selectionRecords;
    QMenuBar* menuBar;
    QWidget* reservedWidget;
    QWidget* pluginWidget;
    QGLContext* glContext;
    QDockWidget* objectsDock;
    QDockWidget* pluginsDock;
    QDockWidget* consoleDock;
    // Gives the "Plugins" dock its width back and saves none too narrow to use.
    ZovDockWidthKeeper* dockWidthKeeper;
    QTreeWidget* treeWidget;
    QTabWidget* pluginTabWidget;
    QComboBox* pickStyleCombo;
    QDialog* propertyDialog;
    QPushButton* propertyColorButtons[3];
    QDialog* preferencesDialog;
    QMenu* viewerContextMenu;
    QMenu* treeContextMenu;

    QAction* saveAsAction;
    QAction* saveSelectedAction;
    QAction* openAction;
    QAction* reloadPluginsAction;
    QAction* exitAction;
    QAction* hideAction;
    QAction* hideAllAction;
    QAction* showAction;
    QAction* deleteAction;
    QAction* deleteAllAction;
    QAction* propertiesAction;
    QAction* scaleAction;
    QAction* translateAction;
    QAction* rotateAction;
    QAction* cancelAction;
    QAction* editModeAction;
    QAction* dragModeAction;
    QAction* focusAction;
    QAction* objectPickingAction;
    QAction* rayPickAction;
    QAction* vertexPickingAction;
    QAction* edgePickingAction;
    QAction* facePickingAction;
    QAction* selectAllAction;
    QAction* selectNoneAction;
    QAction* invertSelectionAction;
    QAction* screenshotAction;
    QAction* backgroundColorAction;
    QAction* orthographicViewAction;
    QAction* depthCueingAction;
    QAction* antiAliasingAction;
    QAction* focusOnSelectionAction;
    QAction* viewSceneGraphAction;
    QAction* aboutAction;
    QAction* preferencesAction;
    QActionGroup* transformActionGroup;

    std::vector<ZovPluginInterface*> plugins;
    std::vector<QPluginLoader*> pluginLoaders;
    QVector<void*>* pluginVector;

    SoSeparator* objectRoot;
    SoSeparator* sceneRoot;
    SoSeparator* hudRoot;
    SoCameraKit* cameraKit;
    SoCameraKit* hudCameraKit;
    SoSeparator* editRoot;
    SoPath* manipulatorPath;
    QSignalMapper* visibilityMapper;
    QSignalMapper* styleMappers[3];
    QSignalMapper* colorMapper;
    QSignalMapper* pickStyleMapper;
    SoEnvironment* environment;
    SoEventCallback* eventCallbackNode;
    SbBox3f focusBox;
    bool focusOnSelection;
    QDir saveDir;
    QDir screenshotDir;
    QDir loadDir;
    int orbitBinding;
    int zoomBinding;
    int panBinding;
    int contextBinding;
    int orbitModifiers;
    int zoomModifiers;
    int panModifiers;
    int contextModifiers;
    QLineEdit* bindingEdits[4];
    QString consoleFontFamily;
    int consoleFontPointSize;
    int consoleFontWeight;
    bool consoleFontItalic;
    bool consoleShowCout;
    bool consoleShowClog;
    bool consoleShowCerr;
    bool consoleLiveUpdate;
    int mouseX;
    int mouseY;

    SceneEventCallback sceneEventCallback;
    std::vector<void*> sceneEventUserData;
    int cancelReceivers; // at least the number of receivers of cancel()

    QAction* rangePickAction;
};

#endif
