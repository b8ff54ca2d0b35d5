// The plug-in library as the host loads it: metadata, interface, slot table, life
// cycle, preferences page and the projection target.

#include "FacetoolsTestSupport.h"

#include "FakeHost.h"
#include "Polystrand.h"
#include "ZovPluginInterface.h"

#include <QApplication>
#include <QCheckBox>
#include <QMetaMethod>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTabWidget>

#include <fstream>
#include <iostream>

namespace {

// Same environment as the other test files in this program, registered before any test runs.
const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

// Each test loads the built library anew through QPluginLoader and wipes the stored settings
// before and after, so no test sees preferences left by another.
class FacetoolsPlugin : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { startTestApplication(); }

  void SetUp() override
  {
    QSettings("Orvanta", "ZOV").clear();
    // This program does not link the point-cloud library, and the plug-in must not need it.
    std::string error;
    root = loadBuiltPlugin(loader, "Facetools", error);
    ASSERT_TRUE(root) << error;
    // The library's root object must cast to the host interface, or no later call is possible.
    plugin = qobject_cast<ZovPluginInterface*>(root);
    ASSERT_TRUE(plugin);
  }

  void TearDown() override
  {
    // Deleting the root runs the plug-in's own teardown before the loader member is destroyed.
    delete root; // as the host does at reload and shutdown
    QSettings("Orvanta", "ZOV").clear();
  }

  QPluginLoader loader;
  QObject* root = nullptr;
  ZovPluginInterface* plugin = nullptr;
  FakeHost host;
};

TEST_F(FacetoolsPlugin, AnswersItsClassAndInterfaceNames)
{
  EXPECT_STREQ(root->metaObject()->className(), "Facetools");
  EXPECT_EQ(root->qt_metacast("Facetools"), root);
  // Both the interface class name and its IID resolve to the same interface pointer.
  EXPECT_EQ(root->qt_metacast("ZovPluginInterface"), static_cast<void*>(plugin));
  EXPECT_EQ(root->qt_metacast(ZovPluginInterface_iid), static_cast<void*>(plugin));
  EXPECT_EQ(loader.metaData().value("IID").toString(), QString(ZovPluginInterface_iid));
  EXPECT_EQ(loader.instance(), root); // one object per library
}

TEST_F(FacetoolsPlugin, OffersItsCommandsInSlotOrder)
{
  const QStringList expected = {
    "openTexture()", "deleteColor()", "resetColor()", "updateVertColor()", "updateFaceColor()", "updateMeshColor()",
    "deleteTexture()", "prefDialogOpenedSlot()", "prefReadMeshVertexNormalsChangedSlot(bool)",
    "prefWriteMeshVertexNormalsChangedSlot(bool)", "joinMeshes()", "mergeMesh()", "createReferenceTriangleMesh()",
    "computeMinEnclSphere()", "projectLines()", "projectLineVertices()", "projectMesh()", "projectMeshBnd()",
    "projectMeshVertices()", "projectPC()", "projectPCVertices()", "setTarget()", "updateTargetOnDelete(Scenelet*)",
    "scaleMesh()", "subdivideMeshEdges()", "convertToCurves()", "coarsifyMesh()"};
  const QMetaObject* meta = root->metaObject();
  QStringList signatures;
  // Starting at methodOffset skips QObject's methods; every method the class declares must be a
  // slot, listed in declaration order.
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
    EXPECT_EQ(meta->method(i).methodType(), QMetaMethod::Slot);
    signatures << QString::fromLatin1(meta->method(i).methodSignature());
  }
  EXPECT_EQ(signatures, expected);
}

TEST_F(FacetoolsPlugin, InitializeRegistersTheMeshOpenHandler)
{
  EXPECT_TRUE(plugin->initialize(host.asMainWidget()));
  EXPECT_EQ(host.registeredFilters, QStringList({"OpenMesh (*.obj *.stl *.stlb *.om *.off)"}));
  // One filter, registered with null user data, which the callback then receives.
  EXPECT_EQ(host.registeredUserData, std::vector<void*>({nullptr}));
  ASSERT_TRUE(host.registeredCallback);

  std::string error;
  NodePtr<Scenelet> opened = held(host.registeredCallback(testData("grid_planar.obj").c_str(), nullptr, error));
  ASSERT_TRUE(opened) << error;
  Facetry* mesh = dynamic_cast<Facetry*>(opened.get());
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->mesh()->n_faces(), 100u);

  NodePtr<Scenelet> missing = held(host.registeredCallback("no/such/file.OBJ", nullptr, error));
  EXPECT_FALSE(missing);
  // The error gives the refusing check on the first line and its reason on the second.
  EXPECT_EQ(error, "The file check refused the file.\nno such file");
}

TEST_F(FacetoolsPlugin, RefusedRegistrationIsReported)
{
  // The fake host refuses the registration, so initialize must fail and say why on stderr.
  host.acceptRegistration = false;
  StreamCapture err(std::cerr);
  EXPECT_FALSE(plugin->initialize(host.asMainWidget()));
  EXPECT_EQ(err.text(), "Facetools: ERROR -- open callback could not be registered.\n");
}

TEST_F(FacetoolsPlugin, TargetIsForgottenWhenItsObjectIsDeleted)
{
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  Facetry* target = new Facetry();
  host.select(target, "target");
  {
    StreamCapture out(std::cout);
    QMetaObject::invokeMethod(root, "setTarget");
    EXPECT_EQ(out.text(), "Target mesh for projection set.\n");
  }
  StreamCapture out(std::cout);
  NodePtr<Facetry> other = held(new Facetry());
  // Deleting an unrelated object prints nothing; the first deletion of the target prints once, and
  // the second prints nothing more because the target is already forgotten.
  emit host.objectDeleted(other.get());
  emit host.objectDeleted(target);
  emit host.objectDeleted(target);
  EXPECT_EQ(out.text(), "Current target mesh for projection has been deleted.\n");
}

TEST_F(FacetoolsPlugin, DeleteTextureOnlySaysSo)
{
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  StreamCapture out(std::cout);
  QMetaObject::invokeMethod(root, "deleteTexture");
  // The slot only prints and leaves the mesh untouched.
  EXPECT_EQ(out.text(), "This callback is not implemented\n");
}

TEST_F(FacetoolsPlugin, MeshPageShowsAndStoresTheNormalSettings)
{
  QSettings("Orvanta", "ZOV").setValue("write_mesh_vertexnormals", true);
  host.preferences.reset(new QDialog);
  QTabWidget* tabs = new QTabWidget(host.preferences.get());
  tabs->addTab(new QWidget, "Mouse");
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));

  emit host.prefDialogOpened();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), "Mesh");
  QList<QCheckBox*> boxes = tabs->widget(1)->findChildren<QCheckBox*>();
  ASSERT_EQ(boxes.size(), 2);
  // findChildren gives no fixed order, so the boxes are told apart by their text.
  QCheckBox* read = boxes.at(0)->text() == "read vertex normals" ? boxes.at(0) : boxes.at(1);
  QCheckBox* write = read == boxes.at(0) ? boxes.at(1) : boxes.at(0);
  EXPECT_EQ(write->text(), "write vertex normals");
  EXPECT_FALSE(read->isChecked());
  // The write setting stored beforehand shows as checked, while the box itself is disabled.
  EXPECT_TRUE(write->isChecked());
  EXPECT_FALSE(write->isEnabled());
  EXPECT_FALSE(QSettings("Orvanta", "ZOV").contains("read_mesh_vertexnormals")); // building stores nothing

  read->setChecked(true);
  // Toggling a box writes the setting at once, without any dialog confirmation.
  EXPECT_TRUE(QSettings("Orvanta", "ZOV").value("read_mesh_vertexnormals").toBool());

  // finalize takes the Mesh tab out again, leaving only the host's own tab.
  EXPECT_TRUE(plugin->finalize());
  EXPECT_EQ(tabs->count(), 1);
}

TEST_F(FacetoolsPlugin, OutlivesItsPage)
{
  host.preferences.reset(new QDialog);
  new QTabWidget(host.preferences.get());
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  emit host.prefDialogOpened();
  // Destroying the dialog also destroys the page, so finalize must not touch that page afterwards.
  host.preferences.reset(); // the dialog takes the page with it
  EXPECT_TRUE(plugin->finalize());
}

TEST_F(FacetoolsPlugin, OutlivesItsMainWindow)
{
  std::unique_ptr<FakeHost> window(new FakeHost);
  window->preferences.reset(new QDialog);
  QTabWidget* tabs = new QTabWidget(window->preferences.get());
  ASSERT_TRUE(plugin->initialize(window->asMainWidget()));
  emit window->prefDialogOpened();
  // The dialog is kept alive apart from the window, so its tab widget survives while the window is
  // destroyed.
  std::unique_ptr<QDialog> dialog(window->preferences.release());
  window.reset();
  EXPECT_TRUE(plugin->finalize()); // must not ask the destroyed window for its dialog
  EXPECT_EQ(tabs->count(), 1);
}

TEST_F(FacetoolsPlugin, ReadsVertexNormalsWhenTheSettingSaysSo)
{
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  TempDir folder;
  const std::string path = folder.file("tilted.obj");
  // The file normals all point along +x although the triangle lies in the z = 0 plane, so a
  // recomputed normal would point along z.
  std::ofstream(path) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 1 0 0\nvn 1 0 0\nvn 1 0 0\nf 1//1 2//2 3//3\n";
  std::string error;
  // Set after initialize: the setting is read when a file is opened.
  QSettings("Orvanta", "ZOV").setValue("read_mesh_vertexnormals", true);
  NodePtr<Scenelet> kept = held(host.registeredCallback(path.c_str(), nullptr, error));
  ASSERT_TRUE(kept) << error;
  EXPECT_EQ(dynamic_cast<Facetry*>(kept.get())->mesh()->normal(GeMeshTemplate::VertexHandle(0)), Ge3D(1, 0, 0));
}

} // namespace

TEST_F(FacetoolsPlugin, ProjectionTargetLastsUntilItsObjectIsDeleted)
{
  ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  // The stored target is a triangle at z = 5 covering the points later projected.
  NodePtr<Facetry> stored = held(new Facetry(makeMesh({{-5, -5, 5}, {5, -5, 5}, {0, 5, 5}}, {{0, 1, 2}})));
  host.select(stored.get(), "stored");
  QMetaObject::invokeMethod(root, "setTarget");
  host.deselectAll();
  {
    StreamCapture out(std::cout);
    host.select(new Polystrand(), "lines");
    QMetaObject::invokeMethod(root, "setTarget");
    // With no mesh selected, setTarget prints nothing and keeps the stored target.
    EXPECT_EQ(out.text(), "");
  }
  host.deselectAll();
  Facetry* first = new Facetry(makeMesh({{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}}, {{0, 1, 2}}));
  Facetry* second = new Facetry(makeMesh({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {{0, 1, 2}}));
  host.select(first, "first");
  host.select(second, "second");
  QMetaObject::invokeMethod(root, "projectMesh");
  EXPECT_EQ(first->mesh()->point(GeMeshTemplate::VertexHandle(0)).z, 5);
  // Both selected meshes go onto the stored target rather than onto each other.
  EXPECT_EQ(second->mesh()->point(GeMeshTemplate::VertexHandle(0)).z, 5);

  emit host.objectDeleted(stored.get());
  for (auto v : first->mesh()->vertices())
    first->mesh()->point(v).z = 0;
  QMetaObject::invokeMethod(root, "projectMesh");
  // Once the target is deleted, the same slot no longer reaches z = 5: second's vertex, left at 5
  // by the earlier projection, is expected back at 0, the height of first.
  EXPECT_EQ(first->mesh()->point(GeMeshTemplate::VertexHandle(0)).z, 0);
  EXPECT_EQ(second->mesh()->point(GeMeshTemplate::VertexHandle(0)).z, 0);
}
