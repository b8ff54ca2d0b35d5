/*
 * Exercises the main window's plug-in loading with test plug-ins that record what they do as
 * strings in a shared probe event list, which each test reads back, often filtered by suffix.
 * makePluginFolder builds a folder of library files, and loadPluginsFrom or reloadPluginsFrom
 * takes them up. The tests then check the order of events, the warnings the window raised, the
 * number of plug-in tabs and whether the plugins dock is enabled. Reloads and closes are checked
 * to delete each plug-in once and to tear down objects, pages and helpers before new libraries
 * start. A last test runs the real built mesh plug-in when it exists.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QPluginLoader>
#include <QTabWidget>
#include <QTreeWidget>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>

#include "MainWidgetFixture.h"
#include "ZovPluginInterface.h"
#include "ZovTestProbe.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Smallest scene object the tests need: its shape is a single cube and it reports only the FILLED
// draw style. It gives the tree an object, so a reload has something to tell the plug-ins about.
class Box : public Scenelet
{
public:
    bool hasStyle(drawStyleT style) override { return style == FILLED; }

protected:
    SoSeparator* createShapeSubgraph() override
    {
        SoSeparator* shape = new SoSeparator;
        shape->addChild(new SoCube);
        return shape;
    }
};

// Keeps, in recorded order, the probe events that end in suffix and are strictly longer than it.
// For example, " initialize" keeps "A initialize" but drops "b finalize" and a bare " initialize".
std::vector<std::string> eventsNamed(const std::string& suffix)
{
    std::vector<std::string> found;
    for (const std::string& event : zovTestProbeEvents())
        if (event.size() > suffix.size() && event.compare(event.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(event);
    return found;
}
}

class PluginHostTest : public MainWidgetFixture
{
protected:
    QDockWidget* pluginsDock() const { return child<QDockWidget>("plugins"); }
};

// The folder lists b.so before A.so, yet the initialize events must come in name order, not in the
// order the files were made.
TEST_F(PluginHostTest, LoadsLibrariesInNameOrderIgnoringCase)
{
    window->loadPluginsFrom(makePluginFolder({{"b.so", "b.so"}, {"A.so", "A.so"}}));

    EXPECT_THAT(warnings, IsEmpty());
    EXPECT_THAT(eventsNamed(" initialize"), ElementsAre("A initialize", "b initialize"));
    ASSERT_EQ(window->loadedPlugins().size(), 2u);
    EXPECT_TRUE(pluginsDock()->isEnabled());
    EXPECT_EQ(window->getPluginTabWidget()->count(), 2);
    // Loading alone never finalizes a plug-in.
    EXPECT_THAT(eventsNamed(" finalize"), IsEmpty());
}

// One folder that yields no usable plug-in. The case labelled "text file" pairs an empty first
// entry with the name the file gets inside the folder.
struct UnusableFolderCase
{
    const char* label;
    std::vector<std::pair<QString, QString>> files; // empty: no folder at all
    bool expectLoaderText;                         // the warning carries the loader's error
};

class PluginHostUnusableTest : public PluginHostTest, public ::testing::WithParamInterface<UnusableFolderCase>
{
};

TEST_P(PluginHostUnusableTest, WarnsAndDisablesTheDock)
{
    const UnusableFolderCase& c = GetParam();
    // With no files, the path names a subfolder of the temporary directory that is never created.
    const QString folder = c.files.empty() ? tempDir.path() + "/absent" : makePluginFolder(c.files);
    window->loadPluginsFrom(folder);

    // Expected warnings in order: the missing-folder one first, then the loader's own error text.
    std::vector<Warning> expected;
    if (c.files.empty())
        expected.emplace_back("Add Plugins", "Plugins directory not found");
    if (c.expectLoaderText)
    {
        // The same file is loaded again directly, so the expected text is exactly the error string
        // Qt gives for it rather than a copied literal.
        QPluginLoader loader(folder + "/" + c.files.front().second);
        EXPECT_EQ(loader.instance(), nullptr);
        expected.emplace_back("Add Plugins", loader.errorString());
    }
    // For "other plug-in kind" the expected list stays empty: no warning is raised, yet no plug-in
    // is taken and the dock is disabled.
    EXPECT_EQ(warnings, expected);
    EXPECT_TRUE(window->loadedPlugins().empty());
    EXPECT_FALSE(pluginsDock()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PluginHostUnusableTest,
    ::testing::Values(UnusableFolderCase{"missing", {}, false},
                      UnusableFolderCase{"text file", {{"", "notes.so"}}, true},
                      UnusableFolderCase{"other plug-in kind", {{"foreign.so", "foreign.so"}}, false}),
    [](const ::testing::TestParamInfo<UnusableFolderCase>& info) { return std::to_string(info.index); });

TEST_F(PluginHostTest, AFolderLoadedTwiceTakesEachPluginUpOnce)
{
    // Loading the same folder a second time must add nothing: one initialize, one plug-in and one
    // tab.
    const QString folder = makePluginFolder({{"A.so", "A.so"}});
    window->loadPluginsFrom(folder);
    window->loadPluginsFrom(folder);

    EXPECT_THAT(eventsNamed(" initialize"), ElementsAre("A initialize"));
    EXPECT_EQ(window->loadedPlugins().size(), 1u);
    EXPECT_EQ(window->getPluginTabWidget()->count(), 1);
    window->close(); // deletes the plug-in once
}

TEST_F(PluginHostTest, ATextFileBesideAPluginDoesNotStopLoading)
{
    // The file without a first entry fails to load. It gives one "Add Plugins" warning, and
    // loading carries on with b.so, so the dock stays enabled.
    window->loadPluginsFrom(makePluginFolder({{"", "a.so"}, {"b.so", "b.so"}}));

    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].first, "Add Plugins");
    EXPECT_THAT(eventsNamed(" initialize"), ElementsAre("b initialize"));
    EXPECT_TRUE(pluginsDock()->isEnabled());
}

TEST_F(PluginHostTest, ReloadDeletesObjectsFirstAndLeavesNothingOfTheOldLibraries)
{
    const QString folder = makePluginFolder({{"A.so", "A.so"}, {"b.so", "b.so"}});
    window->loadPluginsFrom(folder);
    // An object in the tree makes each plug-in receive an objectDeleted notice during the reload.
    window->appendObject(new Box, "box");
    // Drops the events of the first load, so only the reload's events are compared.
    zovTestProbeEvents().clear();

    window->reloadPluginsFrom(folder);

    EXPECT_EQ(window->getTreeWidget()->topLevelItemCount(), 0);
    // Expected order: every plug-in is told of the object deletion, then each is destroyed, its
    // page and helper are removed, and only then is each new plug-in constructed and initialized,
    // in name order.
    EXPECT_THAT(zovTestProbeEvents(),
                ElementsAre("A objectDeleted", "b objectDeleted", "A destroy", "b destroy", "A page gone",
                            "b page gone", "A helper gone", "b helper gone", "A construct", "A initialize",
                            "b construct", "b initialize"));
    EXPECT_THAT(warnings, IsEmpty());
    EXPECT_EQ(window->getPluginTabWidget()->count(), 2);
    EXPECT_TRUE(child<QDockWidget>("plugins")->isEnabled());

    // The handlers and the scene hook in use are those of the new libraries.
    zovTestProbeEvents().clear();
    // The new A handler declines the file. The window returns null and warns with the handler's
    // message followed by the file name.
    EXPECT_EQ(window->openFile("x.probe", "A (*.probe)"), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], Warning("File Open Error", "A opens nothing\nx.probe"));
    // A mouse move applied to the scene root must reach the scene hook that the reloaded b plug-in
    // installed.
    SoLocation2Event move;
    move.setPosition(SbVec2s(1, 1));
    SoHandleEventAction handle(SbViewportRegion(10, 10));
    handle.setEvent(&move);
    handle.apply(window->getSceneRoot());
    EXPECT_THAT(zovTestProbeEvents(), ElementsAre("A open x.probe", "b scene event"));

    // Destroying the window after the reload touches only loaded code.
    window.reset();
}

TEST_F(PluginHostTest, SecondCloseEventDeletesNoPluginTwice)
{
    window->loadPluginsFrom(makePluginFolder({{"A.so", "A.so"}, {"b.so", "b.so"}}));

    // Two close events in a row: both are accepted, and the second finds no plug-ins left to
    // delete.
    for (int i = 0; i < 2; ++i)
    {
        QCloseEvent close;
        QApplication::sendEvent(window.get(), &close);
        EXPECT_TRUE(close.isAccepted());
    }

    EXPECT_THAT(eventsNamed(" destroy"), ElementsAre("A destroy", "b destroy"));
    EXPECT_TRUE(window->loadedPlugins().empty());
    EXPECT_THAT(eventsNamed(" finalize"), IsEmpty());
}

// The host with the real mesh-tools plug-in, when it is built: it opens the sample mesh
// through the handler it registers, and survives a reload and the window's close.
TEST_F(PluginHostTest, TheMeshToolsPluginOpensMeshesAcrossAReload)
{
    // ZOV_BIN_DIR must point at the build's bin directory. When the library is missing there, the
    // test is skipped rather than failed.
    const QString binDir = qEnvironmentVariable("ZOV_BIN_DIR");
    const QString built = binDir + "/plugins/libFacetools.so";
    if (!QFile::exists(built))
        GTEST_SKIP() << "the mesh-tools plug-in is not built";
    // Its render-object libraries, found as neighbours when it sits in bin/plugins.
    for (const char* library : {"libScenelet.so", "libFacetry.so", "libPolystrand.so"})
    {
        QLibrary neighbour(binDir + "/" + library);
        // ExportExternalSymbolsHint makes these libraries' symbols global, so the plug-in copied
        // into the temporary folder can resolve against them.
        neighbour.setLoadHints(QLibrary::ExportExternalSymbolsHint);
        ASSERT_TRUE(neighbour.load()) << neighbour.errorString().toStdString();
    }
    const QString folder = tempDir.path() + "/plugins";
    QDir().mkpath(folder);
    // The plug-in is loaded from a copy, so the build folder is only read.
    ASSERT_TRUE(QFile::copy(built, folder + "/libFacetools.so"));
    const QString mesh = qEnvironmentVariable("ZOV_TEST_DATA") + "/grid_planar.obj";
    const QString filter = "OpenMesh (*.obj *.stl *.stlb *.om *.off)";

    window->loadPluginsFrom(folder);
    ASSERT_EQ(window->loadedPlugins().size(), 1u);
    EXPECT_THAT(warnings, IsEmpty());
    Scenelet* opened = window->openFile(mesh, filter);
    ASSERT_NE(opened, nullptr);
    // Putting the opened mesh in the tree means the reload has to delete an object made by the old
    // library.
    window->appendObject(opened, "grid_planar.obj");

    window->reloadPluginsFrom(folder);
    // The reload empties the object tree before the new library is taken up.
    EXPECT_EQ(window->getTreeWidget()->topLevelItemCount(), 0);
    ASSERT_EQ(window->loadedPlugins().size(), 1u);
    Scenelet* reopened = window->openFile(mesh, filter);
    ASSERT_NE(reopened, nullptr);
    window->appendObject(reopened, "grid_planar.obj");
    EXPECT_THAT(warnings, IsEmpty());

    // Close first, so the plug-ins are released while the window still exists; the window is
    // destroyed only after that.
    QCloseEvent close;
    QApplication::sendEvent(window.get(), &close);
    EXPECT_TRUE(window->loadedPlugins().empty());
    window.reset();
}
