// Opening through registered handlers, saving selected objects and screenshots.

#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "FileDialogAnswers.h"
#include "ShellWindowFixture.h"
#include "ZovExaminerViewer.h"
#include "ZovFileFilter.h"
#include "ZovSaveNames.h"

namespace
{
// The text shown when an open handler returns null without filling its error string; the expected
// warning is this text, a newline, then the file name exactly as it was passed in.
const char* const FIXED_OPEN_ERROR = "Opening that file failed. Unfortunately, the registered open handler did "
                                     "not return any further error message.";
// The exact stderr output of a registration that repeats an already registered filter, trailing
// newline included, so it is compared against the whole captured stream.
const char* const DUPLICATE_FILTER = "ZovMainWidget: ERROR -- passed filter already exists. Skipping current "
                                     "filter and corresponding callback.\n";

// One record per call of a test open handler, so a test can check which handler ran, on which name
// and with which user data pointer.
struct HandlerCall
{
    std::string handler;
    std::string fileName;
    void* userData;
};

// A function-local static shared by every handler and every test; SetUp clears it so records from
// an earlier test never leak in, and some tests clear it again midway.
std::vector<HandlerCall>& handlerCalls()
{
    static std::vector<HandlerCall> calls;
    return calls;
}

// Logs itself as "square" and always succeeds with a fresh UnitSquare, leaving the error string
// untouched.
Scenelet* openSquare(const char* fileName, void* userData, std::string&)
{
    handlerCalls().push_back({"square", fileName, userData});
    return new UnitSquare;
}

// Behaves like openSquare but logs "other", so a test can tell which of two registrations handled
// a file.
Scenelet* openOther(const char* fileName, void* userData, std::string&)
{
    handlerCalls().push_back({"other", fileName, userData});
    return new UnitSquare;
}

// Fails without a word on names containing "bad".
Scenelet* openUnlessBad(const char* fileName, void* userData, std::string&)
{
    handlerCalls().push_back({"unlessBad", fileName, userData});
    // The search is case-sensitive and covers the whole path, folders included: "/data/bad.sq"
    // fails, and so would "/bad/a.sq".
    return std::string(fileName).find("bad") == std::string::npos ? new UnitSquare : nullptr;
}

// Always fails, but fills the error string, which the window puts before the file name in its
// warning.
Scenelet* failWithText(const char* fileName, void* userData, std::string& error)
{
    handlerCalls().push_back({"failWithText", fileName, userData});
    error = "broken file";
    return nullptr;
}

// An object openFile returned and nobody added.
void discard(Scenelet* object)
{
    // The returned object has no owner yet; one ref followed by one unref lets its own reference
    // counting release it instead of the test deleting it directly.
    object->ref();
    object->unref();
}

// Reads column 0 of each top-level row in tree order; the tests expect one row per successful
// open, named by the file name without its folders.
QStringList rowNames(QTreeWidget* tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

// The open result is not checked, so an unreadable file yields an empty array and the failure
// shows up in the caller's comparison instead.
QByteArray fileContents(const QString& fileName)
{
    QFile file(fileName);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
}

class OpenSaveTest : public ShellWindowFixture
{
protected:
    void SetUp() override
    {
        // The base fixture runs first; then the static handler log is emptied, because it outlives
        // every test.
        ShellWindowFixture::SetUp();
        handlerCalls().clear();
    }

    // Only the addresses matter: they are passed as user data and compared as pointers, never
    // read.
    int first = 1, second = 2, third = 3;
};

TEST_F(OpenSaveTest, RegistrationNeedsOneUserDataEntryPerFilterAndAHandler)
{
    // Two filters with a single user data entry are refused: each filter needs its own entry,
    // taken in the same position.
    EXPECT_FALSE(window->registerOpenCallback(openSquare, {"A (*.a)", "B (*.b)"}, {&first}));
    // A null handler is refused as well, even with matching counts.
    EXPECT_FALSE(window->registerOpenCallback(nullptr, {"C (*.c)"}, {&first}));
    {
        StreamCapture cerr(std::cerr);
        // After both refusals nothing is registered, so openFile returns null and reports on
        // stderr instead of showing a warning box.
        EXPECT_EQ(window->openFile("f.a", "A (*.a)"), nullptr);
        EXPECT_EQ(window->openFile("f.c", "C (*.c)"), nullptr);
        EXPECT_EQ(cerr.text(), "Found no handler to load f.a\nFound no handler to load f.c\n");
    }
    // Nothing was kept: registering the same filters again draws no duplicate message.
    StreamCapture cerr(std::cerr);
    // Now the counts match: "A (*.a)" pairs with &first and "B (*.b)" with &second.
    EXPECT_TRUE(window->registerOpenCallback(openSquare, {"A (*.a)", "B (*.b)"}, {&first, &second}));
    EXPECT_TRUE(window->registerOpenCallback(openSquare, {"C (*.c)"}, {&third}));
    EXPECT_EQ(cerr.text(), "");
    // The fixture's recorded warning boxes stay empty throughout; handler lookups fail only on
    // stderr.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(OpenSaveTest, ADuplicateFilterIsSkippedWithItsMessageAndTheFirstRegistrationStays)
{
    // The first registration of "A (*.a)" stays in force for the rest of the test.
    ASSERT_TRUE(window->registerOpenCallback(openSquare, {"A (*.a)"}, {&first}));
    {
        StreamCapture cerr(std::cerr);
        // The call still returns true: only the repeated filter is skipped, with one stderr
        // message, while "B (*.b)" is registered to openOther.
        EXPECT_TRUE(window->registerOpenCallback(openOther, {"A (*.a)", "B (*.b)"}, {&second, &third}));
        EXPECT_EQ(cerr.text(), DUPLICATE_FILTER);
    }
    discard(window->openFile("x.a", "A (*.a)"));
    discard(window->openFile("x.b", "B (*.b)"));
    // User data stays paired by position even when a filter is skipped: "B (*.b)" is second in its
    // list, so it gets &third, not &second.
    ASSERT_EQ(handlerCalls().size(), 2u);
    EXPECT_EQ(handlerCalls()[0].handler, "square");
    EXPECT_EQ(handlerCalls()[0].userData, &first);
    EXPECT_EQ(handlerCalls()[1].handler, "other");
    EXPECT_EQ(handlerCalls()[1].userData, &third);
}

TEST_F(OpenSaveTest, CommandLineOpensEachArgumentWithTheFirstSortingFilterThatMatchesItWhole)
{
    // The open handlers are found by matching the file name against filters taken in sorted order
    // of their text, not in registration order.
    ASSERT_TRUE(window->registerOpenCallback(openOther, {"OpenMesh (*.obj *.stl *.stlb *.om *.off)"}, {&first}));
    // Sorts before "OpenMesh ..." and matches the same .obj files.
    ASSERT_TRUE(window->registerOpenCallback(openSquare, {"Alias (*.obj)"}, {&second}));
    // Without parentheses the whole text is the pattern.
    ASSERT_TRUE(window->registerOpenCallback(openSquare, {"*.xyz"}, {&third}));

    StreamCapture cerr(std::cerr);
    // The arguments are opened as if given on the command line; matching ignores case and covers
    // the whole name, so "Model.OBJ", "part.Off" and "p.XYZ" match while "notes.txt" matches
    // nothing.
    ZovCommandLineTestAccess::open(*window, {"C:/data/Model.OBJ", "/tmp/sub/part.Off", "notes.txt", "dir/p.XYZ"});

    // A name without a handler is reported on stderr only, and no warning box appears.
    EXPECT_EQ(cerr.text(), "Found no handler to load notes.txt\n");
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(handlerCalls().size(), 3u);
    // "Alias (*.obj)" sorts before "OpenMesh ...", so the .obj file goes to openSquare with
    // &second, while the .off file, which only OpenMesh covers, goes to openOther with &first.
    EXPECT_EQ(handlerCalls()[0].handler, "square");
    EXPECT_EQ(handlerCalls()[0].fileName, "C:/data/Model.OBJ");
    EXPECT_EQ(handlerCalls()[0].userData, &second);
    EXPECT_EQ(handlerCalls()[1].handler, "other");
    EXPECT_EQ(handlerCalls()[1].fileName, "/tmp/sub/part.Off");
    EXPECT_EQ(handlerCalls()[1].userData, &first);
    EXPECT_EQ(handlerCalls()[2].fileName, "dir/p.XYZ");
    EXPECT_EQ(handlerCalls()[2].userData, &third);
    // Rows appear in argument order, named by the part after the last folder separator.
    EXPECT_EQ(rowNames(window->getTreeWidget()), QStringList({"Model.OBJ", "part.Off", "p.XYZ"}));
}

TEST_F(OpenSaveTest, CommandLineShowsTheHandlersErrorTextAsItIs)
{
    // openUnlessBad fails on "one.bad" without any text, while failWithText fails on "two.broken"
    // with its own text.
    ASSERT_TRUE(window->registerOpenCallback(openUnlessBad, {"Silent (*.bad)"}, {&first}));
    ASSERT_TRUE(window->registerOpenCallback(failWithText, {"Talking (*.broken)"}, {&second}));

    // On the command line, a silent failure shows only the file name, without the fixed text that
    // openFile and the open dialog use.
    ZovCommandLineTestAccess::open(*window, {"one.bad", "two.broken"});

    // Each box names the file after the handler's text.
    EXPECT_EQ(warnings, std::vector<Warning>({{"File Open Error", "one.bad"}, {"File Open Error", "broken file\ntwo.broken"}}));
    // A failed open adds no row.
    EXPECT_EQ(window->getTreeWidget()->topLevelItemCount(), 0);
}

TEST_F(OpenSaveTest, OpenDialogAddsEveryChosenFileInOrderAndExplainsASilentFailure)
{
    const QString filter = "Squares (*.sq)";
    // The handler receives &first for every file chosen under this filter.
    ASSERT_TRUE(window->registerOpenCallback(openUnlessBad, {filter}, {&first}));

    // The call returns true even though one file fails: each chosen file is opened in the given
    // order, failures are skipped with one warning each, and the rest are still added.
    EXPECT_TRUE(window->openChosenFiles(filter, {"/data/a.sq", "/data/bad.sq", "/data/c.sq"}));

    EXPECT_EQ(rowNames(window->getTreeWidget()), QStringList({"a.sq", "c.sq"}));
    EXPECT_EQ(warnings, std::vector<Warning>({{"File Open Error", QString(FIXED_OPEN_ERROR) + "\n/data/bad.sq"}}));
    // The chosen filter is stored under filedialog_name_filter, which the open dialog later
    // preselects.
    EXPECT_EQ(QSettings("Orvanta", "ZOV").value("filedialog_name_filter").toString(), filter);

    // A filter without a handler does nothing at all.
    handlerCalls().clear();
    // An unregistered filter returns false before any handler runs and leaves the stored filter as
    // it was.
    EXPECT_FALSE(window->openChosenFiles("Other (*.sq)", {"/data/d.sq"}));
    EXPECT_TRUE(handlerCalls().empty());
    EXPECT_EQ(QSettings("Orvanta", "ZOV").value("filedialog_name_filter").toString(), filter);
}

TEST_F(OpenSaveTest, OpenFileReturnsTheObjectWithoutAddingIt)
{
    ASSERT_TRUE(window->registerOpenCallback(openUnlessBad, {"Squares (*.sq)"}, {&first}));

    // openFile hands the object to the caller and adds no row; the caller must add it or release
    // it.
    Scenelet* object = window->openFile("good.sq", "Squares (*.sq)");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(window->getTreeWidget()->topLevelItemCount(), 0);
    discard(object);

    EXPECT_EQ(window->openFile("bad.sq", "Squares (*.sq)"), nullptr);
    // A silent failure here shows FIXED_OPEN_ERROR, a newline and the name exactly as passed, with
    // no folder added.
    EXPECT_EQ(warnings, std::vector<Warning>({{"File Open Error", QString(FIXED_OPEN_ERROR) + "\nbad.sq"}}));
}

TEST_F(OpenSaveTest, OpenFileWithAnUnknownFilterRegistersNothing)
{
    {
        StreamCapture cerr(std::cerr);
        // An unknown filter only produces the stderr line; it must not create an empty entry for
        // that filter.
        EXPECT_EQ(window->openFile("m.obj", "Nothing (*.obj)"), nullptr);
        EXPECT_EQ(cerr.text(), "Found no handler to load m.obj\n");
    }
    // The command line finds no entry for it either.
    {
        StreamCapture cerr(std::cerr);
        // Had openFile left an entry behind, the command line would find it here and stay silent.
        ZovCommandLineTestAccess::open(*window, {"m.obj"});
        EXPECT_EQ(cerr.text(), "Found no handler to load m.obj\n");
    }
    StreamCapture cerr(std::cerr);
    // Registering the same filter now draws no duplicate message, which again shows nothing was
    // kept.
    EXPECT_TRUE(window->registerOpenCallback(openSquare, {"Nothing (*.obj)"}, {&first}));
    EXPECT_EQ(cerr.text(), "");
    EXPECT_TRUE(warnings.empty());
}

TEST(ZovFileFilterTest, PatternsMatchTheWholeNameWithFoldersIgnoringCase)
{
    const struct
    {
        const char* filter;
        const char* fileName;
        bool matches;
    } cases[] = {
        {"OpenMesh (*.obj *.stl *.stlb *.om *.off)", "C:/data/Model.OBJ", true},
        {"OpenMesh (*.obj *.stl *.stlb *.om *.off)", "/home/u/mesh.stlb", true},
        {"OpenMesh (*.obj *.stl *.stlb *.om *.off)", "mesh.objx", false},
        {"OpenMesh (*.obj *.stl *.stlb *.om *.off)", "obj", false},
        {"Texts (*.txt;*.md)", "a/b/README.MD", true},
        {"Images (*.png)", "shot.png.bak", false},
        {"*.xyz", "dir/p.XYZ", true},
        {"Grid (grid_?.obj)", "data/grid_a.obj", false}, // the pattern has no folder part
        {"Grid (*grid_?.obj)", "data/grid_a.obj", true},
    };
    // Each pattern in the parentheses, split on spaces or semicolons, must match the entire name
    // including folders, ignoring case; "mesh.objx" and "shot.png.bak" fail because a match must
    // reach the end, and "grid_?.obj" needs a leading "*" to cover "data/".
    for (const auto& c : cases)
        EXPECT_EQ(ZovFileFilter::matches(c.filter, c.fileName), c.matches) << c.filter << " / " << c.fileName;
    // With parentheses the patterns are the text inside them; without any, the whole filter text
    // is the pattern.
    EXPECT_EQ(ZovFileFilter::patterns("OpenMesh (*.obj *.off)"), "*.obj *.off");
    EXPECT_EQ(ZovFileFilter::patterns("*.xyz"), "*.xyz");
}

TEST(ZovFileFilterTest, SaveFormatIsPairedWithTheLastEqualFilter)
{
    // Filters and formats pair by position; the fourth filter has no format at all, since there
    // are only three formats.
    const std::vector<std::string> filters = {"OBJ (*.obj)", "OFF (*.off)", "OBJ (*.obj)", "Unpaired (*.u)"};
    const std::vector<Scenelet::saveFormatT> formats = {Scenelet::OBJ_FORMAT, Scenelet::OFF_FORMAT,
                                                        Scenelet::STL_FORMAT};
    // "OBJ (*.obj)" appears at positions 0 and 2, and the last one, position 2, pairs with
    // STL_FORMAT.
    EXPECT_EQ(ZovFileFilter::saveFormatFor(filters, formats, "OBJ (*.obj)"), Scenelet::STL_FORMAT);
    EXPECT_EQ(ZovFileFilter::saveFormatFor(filters, formats, "OFF (*.off)"), Scenelet::OFF_FORMAT);
    // An unpaired filter gets DEFAULT_FORMAT, just like a filter that is not in the list.
    EXPECT_EQ(ZovFileFilter::saveFormatFor(filters, formats, "Unpaired (*.u)"), Scenelet::DEFAULT_FORMAT);
    EXPECT_EQ(ZovFileFilter::saveFormatFor(filters, formats, "Other (*.o)"), Scenelet::DEFAULT_FORMAT);
}

// A save dialog appends the extension of the chosen filter to a name typed without one.
TEST(ZovFileFilterTest, ANameWithoutAnExtensionTakesTheFiltersFirst)
{
    // The extension comes from the first pattern, after its "*."; "*", "*.*" and a pattern without
    // "*." all give an empty extension.
    EXPECT_EQ(ZovFileFilter::firstExtension("Wavefront OBJ (*.obj)"), "obj");
    EXPECT_EQ(ZovFileFilter::firstExtension("STL (*.stl *.stlb)"), "stl");
    EXPECT_EQ(ZovFileFilter::firstExtension("Everything (*)"), "");
    EXPECT_EQ(ZovFileFilter::firstExtension("Some (*.*)"), "");
    EXPECT_EQ(ZovFileFilter::firstExtension("Named (Makefile)"), "");
    // The extension is appended only when the last path component has no dot: the dot in
    // "/data.v2" does not count, and ".ply" is kept under the OBJ filter.
    const struct
    {
        const char* fileName;
        const char* filter;
        const char* saved;
    } cases[] = {
        {"/data/deformed", "Object file format (*.off)", "/data/deformed.off"},
        {"/data/deformed", "Wavefront OBJ (*.obj)", "/data/deformed.obj"},
        {"/data/deformed.obj", "Object file format (*.off)", "/data/deformed.obj"},
        {"/data/deformed.ply", "Wavefront OBJ (*.obj)", "/data/deformed.ply"},
        {"/data.v2/deformed", "Wavefront OBJ (*.obj)", "/data.v2/deformed.obj"},
        {"/data/deformed", "Everything (*)", "/data/deformed"},
        {"/data/", "Wavefront OBJ (*.obj)", "/data/"},
        {"", "Wavefront OBJ (*.obj)", ""},
    };
    // An empty extension, a name ending in a slash and an empty name all come back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(ZovFileFilter::withExtensionOf(c.fileName, c.filter), c.saved) << c.fileName << " " << c.filter;
}

TEST(ZovSaveNamesTest, TreeNamesBecomePlainFileNamesInsideTheFolder)
{
    // Only the last path component is kept, so "../../etc/passwd" becomes "passwd"; ".", "..", an
    // empty name, a trailing slash and "a/.." all become "unnamed", while "..hidden" is kept
    // because it is not exactly "..".
    const std::pair<const char*, const char*> cases[] = {
        {"mesh", "mesh"},       {"my mesh.v2", "my mesh.v2"}, {"a/b", "b"},         {"../../etc/passwd", "passwd"},
        {"/abs/name", "name"},  {"..", "unnamed"},            {".", "unnamed"},     {"", "unnamed"},
        {"dir/", "unnamed"},    {"a/..", "unnamed"},          {"..hidden", "..hidden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZovSaveNames::safeFileName(c.first), c.second) << c.first;
}

TEST(ZovSaveNamesTest, RepeatedNamesGetANumberSoNoObjectReplacesAnother)
{
    // Names are first made safe, then repeats are numbered: the second "mesh" becomes "mesh_2",
    // and "x/mesh" becomes "mesh" again and so "mesh_3". Since "mesh_2" is already taken, the
    // literal "mesh_2" becomes "mesh_2_2".
    EXPECT_EQ(ZovSaveNames::distinctFileNames({"mesh", "mesh", "x/mesh", "mesh_2", "other"}),
              QStringList({"mesh", "mesh_2", "mesh_3", "mesh_2_2", "other"}));
    // ".." and "" both turn into "unnamed", so the second one is numbered.
    EXPECT_EQ(ZovSaveNames::distinctFileNames({"..", ""}), QStringList({"unnamed", "unnamed_2"}));
}

// A tree name that ends in the extension of one of its object's formats is saved as it
// is, in that format; any other is left to the object's default format and extension.
TEST(ZovSaveNamesTest, ANameEndingInAFormatsExtensionGetsNoSecondOne)
{
    // Filters and formats pair by position, as saveFormatFor expects.
    const std::vector<std::string> meshFilters = {"Wavefront OBJ (*.obj)", "Object file format (*.off)",
                                                  "STL-format (*.stl)", "OpenMesh format (*.om)"};
    const std::vector<Scenelet::saveFormatT> meshFormats = {Scenelet::OBJ_FORMAT, Scenelet::OFF_FORMAT,
                                                            Scenelet::STL_FORMAT, Scenelet::OM_FORMAT};
    // Builds a source that offers all four mesh formats under the given tree name.
    const auto mesh = [&](const char* name) { return ZovSaveNames::SaveSource{name, meshFilters, meshFormats}; };
    // "lines.obj" offers no formats, so its ".obj" cannot name one; "curves.lin" offers only
    // LIN_FORMAT.
    const std::vector<ZovSaveNames::SaveSource> sources = {
        mesh("six.obj"),     mesh("Osculant Mesh"),      mesh("scan.OFF"), mesh("v1.2 mesh"),
        mesh("six"),         mesh("folder/six.obj"),     mesh(".obj"),     mesh("scan.ply"),
        {"lines.obj", {}, {}}, {"curves.lin", {"Polyline file format (*.lin)"}, {Scenelet::LIN_FORMAT}},
    };
    // "scan.OFF" matches ".off" ignoring case and keeps its own spelling; "v1.2 mesh" and
    // "scan.ply" name no offered extension and fall back to the default. A bare "six" after
    // "six.obj" counts as a repeat and becomes "six_2", and "folder/six.obj" becomes "six_3.obj",
    // with the number placed before the kept extension.
    const std::vector<std::pair<const char*, Scenelet::saveFormatT>> expected = {
        {"six.obj", Scenelet::OBJ_FORMAT},       {"Osculant Mesh", Scenelet::DEFAULT_FORMAT},
        {"scan.OFF", Scenelet::OFF_FORMAT},      {"v1.2 mesh", Scenelet::DEFAULT_FORMAT},
        {"six_2", Scenelet::DEFAULT_FORMAT},     {"six_3.obj", Scenelet::OBJ_FORMAT},
        {".obj", Scenelet::DEFAULT_FORMAT},      {"scan.ply", Scenelet::DEFAULT_FORMAT},
        {"lines.obj", Scenelet::DEFAULT_FORMAT}, {"curves.lin", Scenelet::LIN_FORMAT},
    };
    // There is one target per source, in source order, which is why the loop can index both lists
    // alike.
    const std::vector<ZovSaveNames::SaveTarget> targets = ZovSaveNames::saveTargets(sources);
    ASSERT_EQ(targets.size(), expected.size());
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        EXPECT_EQ(targets[i].fileName, expected[i].first) << sources[i].treeName.toStdString();
        EXPECT_EQ(targets[i].format, expected[i].second) << sources[i].treeName.toStdString();
    }
}

TEST_F(OpenSaveTest, SaveSelectedWritesEveryObjectIntoTheFolderUnderADistinctName)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(folder));

    // "../escape" must not leave the folder, ".." has no usable name, and the two "mesh" objects
    // collide.
    UnitSquare* escaping = addSquare("../escape");
    UnitSquare* mesh = addSquare("mesh");
    UnitSquare* twin = addSquare("mesh");
    UnitSquare* dots = addSquare("..");
    UnitSquare* unselected = addSquare("left");
    // Each selected object writes its contents field, so every file can be traced back to the
    // object that wrote it.
    escaping->contents = "escaping";
    mesh->contents = "first";
    twin->contents = "twin";
    dots->contents = "dots";
    selectOnly({escaping, mesh, twin, dots});

    StreamCapture cerr(std::cerr);
    // The folder is given directly, with no dialog.
    window->saveSelectedTo(folder);

    // The sorted listing shows only the four selected objects, each under a distinct name, with
    // "left" absent.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              QStringList({"escape", "mesh", "mesh_2", "unnamed"}));
    // The root holds only "out", so nothing was written beside the target folder.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"out"}));
    EXPECT_EQ(fileContents(folder + "/escape"), "escaping");
    EXPECT_EQ(fileContents(folder + "/mesh"), "first");
    EXPECT_EQ(fileContents(folder + "/mesh_2"), "twin");
    EXPECT_EQ(fileContents(folder + "/unnamed"), "dots");
    ASSERT_EQ(mesh->saveCalls.size(), 1u);
    // A tree name without an extension is saved in the object's default format.
    EXPECT_EQ(mesh->saveCalls[0].second, Scenelet::DEFAULT_FORMAT);
    EXPECT_TRUE(unselected->saveCalls.empty());
    // Each renamed object gets one stderr warning; the first "mesh" keeps its name and gets none.
    EXPECT_EQ(cerr.text(),
              "ZovMainWidget::saveSelected: WARNING -- the object named \"../escape\" is saved under the name "
              "\"escape\".\n"
              "ZovMainWidget::saveSelected: WARNING -- the object named \"mesh\" is saved under the name "
              "\"mesh_2\".\n"
              "ZovMainWidget::saveSelected: WARNING -- the object named \"..\" is saved under the name "
              "\"unnamed\".\n");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(OpenSaveTest, SaveFailuresAndMissingFormatsAreShownToTheUser)
{
    UnitSquare* square = addSquare("square");
    std::vector<std::string> filters;
    std::vector<Scenelet::saveFormatT> formats;
    // An object with no save formats makes the check fail and show a box.
    EXPECT_FALSE(window->checkSaveFormats(square, filters, formats));
    EXPECT_EQ(warnings,
              std::vector<Warning>({{"No Save Formats Specified",
                                     "This Scenelet did not specify any save formats, so we can not save it. "
                                     "Implement getSaveFormats to get it saved."}}));

    warnings.clear();
    // Two filters but only one format: the counts differ on purpose.
    square->saveFilters = {"OBJ (*.obj)", "OFF (*.off)"};
    square->saveFormats = {Scenelet::OBJ_FORMAT};
    {
        StreamCapture cerr(std::cerr);
        filters.clear();
        formats.clear();
        // The mismatch is only reported on stderr; the check still passes, and the object's
        // filters are copied out.
        EXPECT_TRUE(window->checkSaveFormats(square, filters, formats));
        EXPECT_EQ(cerr.text(), "ZovMainWidget::saveAs: getSaveFormats |filters| != |types|.\n");
    }
    EXPECT_EQ(filters, square->saveFilters);

    square->saveError = "Error saving to /nowhere/square.obj";
    // A failed save returns false and shows the object's own error text in a box, after exactly
    // one save call with the given path and format.
    EXPECT_FALSE(window->saveObject(square, "/nowhere/square.obj", Scenelet::OBJ_FORMAT));
    EXPECT_EQ(warnings, std::vector<Warning>({{"Error saving file", "Error saving to /nowhere/square.obj"}}));
    ASSERT_EQ(square->saveCalls.size(), 1u);
    EXPECT_EQ(square->saveCalls[0], std::make_pair(std::string("/nowhere/square.obj"), Scenelet::OBJ_FORMAT));
}

TEST_F(OpenSaveTest, ScreenshotHoldsPngDataWhateverTheSuffixAndReportsOnlyWhatWasWritten)
{
    QTemporaryDir folder;
    // The viewer gets a small non-empty size before the grab.
    window->getViewer()->resize(64, 48);
    const QString shot = folder.path() + "/shot.jpg";
    window->saveScreenShotTo(shot);
    // The file starts with the PNG signature even though its name ends in ".jpg".
    EXPECT_EQ(fileContents(shot).left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(window->statusBar()->currentMessage(), "Image saved");

    StreamCapture cerr(std::cerr);
    // The folder "missing" is never created, so the write must fail.
    const QString unwritable = folder.path() + "/missing/shot.png";
    window->writeScreenShot(unwritable);
    EXPECT_FALSE(QFile::exists(unwritable));
    const std::string cause = "cannot create a file in " + folder.path().toStdString() + "/missing: No such file or directory";
    // The status bar and stderr carry the same cause text, which names the folder that could not
    // take the file and the system's reason.
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(), "Image not saved: " + cause);
    EXPECT_EQ(cerr.text(), "ZovMainWidget::writeScreenShot: ERROR -- could not write the image file " +
                              unwritable.toStdString() + ": " + cause + "\n");
}

TEST_F(OpenSaveTest, TheOpenDialogOffersTheFiltersInOrderWithTheLastOneChosen)
{
    {
        StreamCapture cerr(std::cerr);
        // With no filters registered, opening still shows its dialog after a stderr warning; seen
        // records what each dialog offered.
        const auto seen = answerFileDialogs([this] { QMetaObject::invokeMethod(window.get(), "open"); });
        EXPECT_EQ(cerr.text(), "ZovMainWidget: WARNING -- No file open filters registered.\n");
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, "zov - Open");
        EXPECT_EQ(seen[0].acceptText, "Open");
        EXPECT_EQ(seen[0].fileMode, QFileDialog::ExistingFiles);
        EXPECT_EQ(seen[0].acceptMode, QFileDialog::AcceptOpen);
        // The dialog starts in the window's load directory.
        EXPECT_EQ(seen[0].folder, window->getLoadDir()->absolutePath());
    }

    QTemporaryDir folder;
    const QString file = folder.path() + "/one.b";
    // An empty file is enough here; an ExistingFiles dialog accepts only files that exist.
    QFile(file).open(QIODevice::WriteOnly);
    // Registered as B then A: the dialog must list them in sorted order anyway.
    ASSERT_TRUE(window->registerOpenCallback(openSquare, {"B (*.b)", "A (*.a)"}, {&first, &second}));
    // The stored filter decides which entry is preselected.
    QSettings("Orvanta", "ZOV").setValue("filedialog_name_filter", "B (*.b)");
    const auto seen = answerFileDialogs([this] { QMetaObject::invokeMethod(window.get(), "open"); },
                                        [&](QFileDialog* dialog) {
                                            dialog->setDirectory(folder.path());
                                            choose(dialog, file);
                                        });

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].nameFilters, QStringList({"A (*.a)", "B (*.b)"}));
    EXPECT_EQ(seen[0].preselected, "B (*.b)");
    ASSERT_EQ(handlerCalls().size(), 1u);
    EXPECT_EQ(handlerCalls()[0].fileName, file.toStdString());
    // The chosen file goes to the handler of "B (*.b)", which carries &first.
    EXPECT_EQ(handlerCalls()[0].userData, &first);
    EXPECT_EQ(rowNames(window->getTreeWidget()), QStringList({"one.b"}));
    // The load directory moves to the folder of the opened file.
    EXPECT_EQ(window->getLoadDir()->absolutePath(), QDir(folder.path()).absolutePath());
}

TEST_F(OpenSaveTest, SaveAsAsksOncePerSelectedObjectThatNamesFormats)
{
    QTemporaryDir folder;
    // Both squares that offer formats offer the same two filters.
    const std::vector<std::string> filters = {"OBJ (*.obj)", "OFF (*.off)"};
    UnitSquare* first = addSquare("first");
    first->saveFilters = filters;
    first->saveFormats = {Scenelet::OBJ_FORMAT, Scenelet::OFF_FORMAT};
    // "mute" offers no formats, so it gets a warning box instead of a dialog.
    UnitSquare* mute = addSquare("mute");
    UnitSquare* last = addSquare("last");
    last->saveFilters = filters;
    last->saveFormats = first->saveFormats;
    selectOnly({first, mute, last});

    const QString target = folder.path() + "/first.off";
    int answered = 0;
    const auto seen = answerFileDialogs([this] { QMetaObject::invokeMethod(window.get(), "saveAs"); },
                                        [&](QFileDialog* dialog) {
                                            // The first is saved as OFF, the last cancelled.
                                            if (answered++ == 0)
                                                choose(dialog, target, "OFF (*.off)");
                                        });

    // Two dialogs: one for "first" and one for "last"; "mute" is skipped.
    ASSERT_EQ(seen.size(), 2u);
    for (const DialogSeen& dialog : seen)
    {
        EXPECT_EQ(dialog.title, "zov - Save As");
        EXPECT_EQ(dialog.acceptText, "Save");
        EXPECT_EQ(dialog.fileMode, QFileDialog::AnyFile);
        EXPECT_EQ(dialog.acceptMode, QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters, QStringList({"OBJ (*.obj)", "OFF (*.off)"}));
    }
    // The filter chosen for the first is offered first for the next.
    EXPECT_EQ(seen[1].preselected, "OFF (*.off)");
    // The second dialog opens in the folder of the first answer, because the save directory
    // follows each answered save.
    EXPECT_EQ(seen[1].folder, QDir(folder.path()).absolutePath());
    EXPECT_EQ(warnings, std::vector<Warning>({{"No Save Formats Specified",
                                               "This Scenelet did not specify any save formats, so we can not "
                                               "save it. Implement getSaveFormats to get it saved."}}));
    ASSERT_EQ(first->saveCalls.size(), 1u);
    EXPECT_EQ(first->saveCalls[0], std::make_pair(target.toStdString(), Scenelet::OFF_FORMAT));
    EXPECT_TRUE(mute->saveCalls.empty());
    EXPECT_TRUE(last->saveCalls.empty());
    EXPECT_EQ(window->getSaveDir()->absolutePath(), QDir(folder.path()).absolutePath());
}

// "Save Selected ..." hands a name that already ends in a format's extension to the
// object as it is, with that format; "&Save As ..." gives a name typed without an
// extension the one of the file type chosen in the dialog.
TEST_F(OpenSaveTest, SavedNamesCarryOneExtension)
{
    QTemporaryDir folder;
    const std::vector<std::string> filters = {"OBJ (*.obj)", "OFF (*.off)"};
    // "six.obj" already ends in an offered extension; "new mesh" has none.
    UnitSquare* named = addSquare("six.obj");
    UnitSquare* bare = addSquare("new mesh");
    for (UnitSquare* square : {named, bare})
    {
        square->saveFilters = filters;
        square->saveFormats = {Scenelet::OBJ_FORMAT, Scenelet::OFF_FORMAT};
    }
    selectOnly({named, bare});
    // saveSelectedTo asks no dialog: the named object is saved under its name in OBJ format, the
    // bare one without an extension in the default format.
    window->saveSelectedTo(folder.path());
    ASSERT_EQ(named->saveCalls.size(), 1u);
    EXPECT_EQ(named->saveCalls[0], std::make_pair((folder.path() + "/six.obj").toStdString(), Scenelet::OBJ_FORMAT));
    ASSERT_EQ(bare->saveCalls.size(), 1u);
    EXPECT_EQ(bare->saveCalls[0],
              std::make_pair((folder.path() + "/new mesh").toStdString(), Scenelet::DEFAULT_FORMAT));

    selectOnly({bare});
    for (const char* filter : {"OFF (*.off)", "OBJ (*.obj)"})
    {
        SCOPED_TRACE(filter);
        bare->saveCalls.clear();
        // A name of its own each time: the dialog would ask before replacing a file.
        const QString extension = QString(filter).section('.', 1).remove(')');
        // The name is typed without an extension, e.g. ".../deformed-off", so the chosen filter
        // has to supply it.
        const QString name = folder.path() + "/deformed-" + extension;
        QString dialogChose;
        answerFileDialogs([this] { QMetaObject::invokeMethod(window.get(), "saveAs"); },
                          [&](QFileDialog* dialog) {
                              choose(dialog, name, filter);
                              dialogChose = dialog->selectedFiles().value(0);
                          });
        // The dialog itself names the file with the extension, so that it asks before
        // replacing that file, not one without the extension.
        EXPECT_EQ(dialogChose.toStdString(), (name + "." + extension).toStdString());
        // Exactly one save per round, under the name with the extension added.
        ASSERT_EQ(bare->saveCalls.size(), 1u);
        EXPECT_EQ(bare->saveCalls[0].first, (name + "." + extension).toStdString());
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(OpenSaveTest, SaveSelectedAndScreenshotAskForTheirPlace)
{
    QTemporaryDir folder;
    UnitSquare* square = addSquare("square");
    selectOnly({square});
    // Saving selected objects must leave this directory unchanged.
    const QString saveDirBefore = window->getSaveDir()->absolutePath();

    // saveSelected asks for a folder only; each file name comes from the tree name.
    const auto folderAsked = answerFileDialogs(
        [this] { QMetaObject::invokeMethod(window.get(), "saveSelected"); },
        [&](QFileDialog* dialog) { choose(dialog, folder.path()); });
    ASSERT_EQ(folderAsked.size(), 1u);
    EXPECT_EQ(folderAsked[0].title, "Select directory");
    EXPECT_EQ(folderAsked[0].folder, saveDirBefore);
    // The contents were never set; what was written equals the square's tree name.
    EXPECT_EQ(fileContents(folder.path() + "/square"), "square");
    // The folder answer does not move the save directory, unlike Save As.
    EXPECT_EQ(window->getSaveDir()->absolutePath(), saveDirBefore);

    window->getViewer()->resize(64, 48);
    const QString shot = folder.path() + "/shot.png";
    const auto shotAsked =
        answerFileDialogs([this] { QMetaObject::invokeMethod(window.get(), "saveScreenShot"); },
                          [&](QFileDialog* dialog) { choose(dialog, shot); });
    ASSERT_EQ(shotAsked.size(), 1u);
    EXPECT_EQ(shotAsked[0].title, "Save File");
    EXPECT_EQ(shotAsked[0].nameFilters, QStringList({"Images (*.png)"}));
    EXPECT_EQ(shotAsked[0].acceptMode, QFileDialog::AcceptSave);
    EXPECT_TRUE(QFile::exists(shot));
    // The next screenshot starts where the last one went.
    const auto nextAsked =
        answerFileDialogs([this] { QMetaObject::invokeMethod(window.get(), "saveScreenShot"); });
    ASSERT_EQ(nextAsked.size(), 1u);
    // The second screenshot dialog opens in the folder the first one chose.
    EXPECT_EQ(nextAsked[0].folder, QDir(folder.path()).absolutePath());
}
