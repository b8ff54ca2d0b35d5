/*
 * Mesh-tools plug-in object whose commands reach the host only through host(), which returns null
 * once the main window registered in initialize is gone, so every command then does nothing. The
 * window pointer and its guard are file-level, set by initialize and read by every command and by
 * the open callback. The preferences page is built only when the dialog opens, its check boxes
 * persist through the host's settings, and finalize takes the page out again. The projection
 * target is a raw pointer that is cleared by updateTargetOnDelete when its object is deleted.
 */
#include "Facetools.h"

#include "FacetoolsCommands.h"
#include "MeshOpenHandler.h"
#include "ProjectionCommands.h"

#include "Facetry.h"
#include "ZovApplicationInterface.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include <iostream>
#include <limits>
#include <memory>

namespace {

// Settings keys: the read key is consulted on every mesh open, while the write key is only stored
// from here.
const char* const readNormalsKey = "read_mesh_vertexnormals";
const char* const writeNormalsKey = "write_mesh_vertexnormals";

// The main window handed to initialize; the guard turns null when the window is gone.
ZovMainWidget* mainWidget = nullptr;
// mainWidget is a raw pointer and is only passed to ZovHost while this guard is non-null.
QPointer<QObject> mainWindowGuard;

ZovApplicationInterface* host()
{
  return mainWindowGuard ? ZovHost::application(mainWidget) : nullptr;
}

// A missing host, a missing settings object or an absent key all read as false. The settings
// object is deleted here after the single read.
bool boolSetting(const char* key)
{
  ZovApplicationInterface* app = host();
  if (!app)
    return false;
  std::unique_ptr<QSettings> settings(app->getSettings());
  return settings && settings->value(key, false).toBool();
}

// Takes the first QTabWidget among the dialog's children; the result is null when the host, the
// dialog or the tabs are missing.
QTabWidget* preferencesTabs()
{
  ZovApplicationInterface* app = host();
  QDialog* dialog = app ? app->getPreferencesDialog() : nullptr;
  return dialog ? dialog->findChild<QTabWidget*>() : nullptr;
}

Scenelet* meshOpenCallback(const char* fileName, void* /*userData*/, std::string& error)
{
  // The setting is read on each open, so a changed preference applies to the next file without
  // registering the callback again.
  return openMeshFile(fileName, boolSetting(readNormalsKey), error);
}

} // namespace

Facetools::Facetools() : target(nullptr) {}

Facetools::~Facetools()
{
  finalize();
}

bool Facetools::initialize(ZovMainWidget* window)
{
  mainWidget = window;
  mainWindowGuard = ZovHost::object(window);
  // Starts with no projection target until setTarget picks one.
  target = nullptr;

  QStringList filters;
  filters << meshFileNameFilter;
  // A single null user-data entry goes with the single filter; meshOpenCallback ignores it.
  const std::vector<void*> userData(1, nullptr);

  ZovApplicationInterface* app = host();
  if (app) {
    connect(mainWindowGuard, SIGNAL(prefDialogOpened()), this, SLOT(prefDialogOpenedSlot()));
    // The projection target must never outlive its object.
    connect(mainWindowGuard, SIGNAL(objectDeleted(Scenelet*)), this, SLOT(updateTargetOnDelete(Scenelet*)));
    // Only this path returns true; a missing host and a refused registration both end at the error
    // message.
    if (app->registerOpenCallback(meshOpenCallback, filters, userData))
      return true;
  }
  std::cerr << "Facetools: ERROR -- open callback could "
            << "not be registered." << std::endl;
  return false;
}

bool Facetools::finalize()
{
  // prefPage is null when the dialog never opened or has already deleted the page. When the tabs
  // cannot be found, the page is left alone; otherwise deleteLater defers its deletion to the
  // event loop.
  if (prefPage) {
    if (QTabWidget* tabs = preferencesTabs()) {
      const int index = tabs->indexOf(prefPage);
      if (index >= 0)
        tabs->removeTab(index);
      prefPage->deleteLater();
    }
  }
  return true;
}

void Facetools::run(void (*command)(ZovApplicationInterface&)) const
{
  // Without a host the command is skipped silently.
  if (ZovApplicationInterface* app = host())
    command(*app);
}

bool Facetools::askNumber(const char* title, const char* label, double start, int decimals, double& value) const
{
  bool ok = false;
  // The whole finite double range is allowed, so the dialog sets no bound and any check on the
  // value is left to the command.
  const double limit = std::numeric_limits<double>::max();
  // value is written even when the user cancels, so callers must go by the returned flag.
  value = QInputDialog::getDouble(nullptr, title, label, start, -limit, limit, decimals, &ok);
  return ok;
}

void Facetools::storeSetting(const char* key, bool value) const
{
  if (ZovApplicationInterface* app = host()) {
    std::unique_ptr<QSettings> settings(app->getSettings());
    settings->setValue(key, value);
  }
}

void Facetools::openTexture()
{
  ZovApplicationInterface* app = host();
  if (!app)
    return;
  const QDir* loadDir = app->getLoadDir();
  // The dialog starts in the host's load directory, or in a default directory when the host has
  // none.
  const QStringList files = QFileDialog::getOpenFileNames(nullptr, tr("Open image file"),
                                                          loadDir ? loadDir->path() : QString(),
                                                          tr("Images (*.jpeg *.jpg *.png)"));
  if (files.isEmpty())
    return;
  // Several files can be chosen, but only the first is loaded.
  const QImage image(files.first());
  if (image.isNull()) {
    // Nothing is applied: an empty texture would only blank the meshes.
    QMessageBox::information(nullptr, "File operation failed", "The selected image file could not be opened.");
    return;
  }
  facetools::applyTexture(*app, image);
}

void Facetools::deleteColor()
{
  run(facetools::deleteColor);
}

void Facetools::resetColor()
{
  run(facetools::resetColor);
}

void Facetools::updateVertColor()
{
  run([](ZovApplicationInterface& app) { facetools::updateAppearance(app, Scenelet::VERTEX_COLOR); });
}

void Facetools::updateFaceColor()
{
  run([](ZovApplicationInterface& app) { facetools::updateAppearance(app, Scenelet::FACE_COLOR); });
}

void Facetools::updateMeshColor()
{
  run([](ZovApplicationInterface& app) { facetools::updateAppearance(app, Scenelet::MESH_COLOR); });
}

void Facetools::deleteTexture()
{
  std::cout << "This callback is not implemented" << std::endl;
}

void Facetools::prefDialogOpenedSlot()
{
  // The page is created when the dialog opens rather than in initialize, and it is owned by the
  // dialog's tab widget.
  QTabWidget* tabs = preferencesTabs();
  if (!tabs)
    return;
  prefPage = new QWidget;
  QGridLayout* layout = new QGridLayout(prefPage);
  tabs->addTab(prefPage, tr("Mesh"));

  // Checked before connected, so building the page stores nothing.
  readNormalsBox = new QCheckBox(tr("read vertex normals"), prefPage);
  readNormalsBox->setToolTip(tr("if checked try to read vertex normals when opening a file, do not recompute them"));
  readNormalsBox->setChecked(boolSetting(readNormalsKey));
  layout->addWidget(readNormalsBox, 0, 0);
  connect(readNormalsBox, SIGNAL(toggled(bool)), this, SLOT(prefReadMeshVertexNormalsChangedSlot(bool)));

  writeNormalsBox = new QCheckBox(tr("write vertex normals"), prefPage);
  writeNormalsBox->setToolTip(tr("if checked write vertex normals when writing a file"));
  writeNormalsBox->setChecked(boolSetting(writeNormalsKey));
  // The box shows the stored value but stays disabled, so the write setting cannot be changed from
  // this page.
  writeNormalsBox->setEnabled(false);
  layout->addWidget(writeNormalsBox, 0, 1);
  connect(writeNormalsBox, SIGNAL(toggled(bool)), this, SLOT(prefWriteMeshVertexNormalsChangedSlot(bool)));
}

void Facetools::prefReadMeshVertexNormalsChangedSlot(bool checked)
{
  storeSetting(readNormalsKey, checked);
}

void Facetools::prefWriteMeshVertexNormalsChangedSlot(bool checked)
{
  storeSetting(writeNormalsKey, checked);
}

void Facetools::joinMeshes()
{
  run(facetools::joinMeshes);
}

void Facetools::mergeMesh()
{
  ZovApplicationInterface* app = host();
  double tolerance = 0;
  // The tolerance is asked for only when something is selected; cancelling merges nothing.
  if (app && facetools::hasSelection(*app) && askNumber("Merge mesh", "Enter absolute tolerance", 0, 6, tolerance))
    facetools::mergeMeshes(*app, tolerance);
}

void Facetools::createReferenceTriangleMesh()
{
  ZovApplicationInterface* app = host();
  if (!app)
    return;
  QList<QTreeWidgetItem*> items;
  QList<Scenelet*> objects;
  app->getSelectedObjects(&items, &objects);
  // Only Facetry objects in the selection are updated; other kinds are skipped.
  for (Scenelet* object : objects)
    if (Facetry* mesh = dynamic_cast<Facetry*>(object))
      mesh->updateReferenceGeometry();
}

void Facetools::computeMinEnclSphere() {}

void Facetools::projectLines()
{
  ZovApplicationInterface* app = host();
  // No tolerance is asked for unless a projection target resolves from the stored one.
  Facetry* resolved = app ? facetools::projectionTarget(*app, target) : nullptr;
  double tolerance = 0;
  if (resolved && askNumber("Polyline projection", "Enter absolute tolerance", 0, 3, tolerance))
    facetools::projectLines(*app, *resolved, tolerance);
}

void Facetools::projectLineVertices()
{
  if (ZovApplicationInterface* app = host())
    facetools::projectLineVertices(*app, target);
}

void Facetools::projectMesh()
{
  if (ZovApplicationInterface* app = host())
    facetools::projectMeshes(*app, target, facetools::MeshProjection::AllVertices);
}

void Facetools::projectMeshBnd()
{
  if (ZovApplicationInterface* app = host())
    facetools::projectMeshes(*app, target, facetools::MeshProjection::BoundaryToBoundary);
}

void Facetools::projectMeshVertices()
{
  if (ZovApplicationInterface* app = host())
    facetools::projectMeshes(*app, target, facetools::MeshProjection::SelectedVertices);
}

void Facetools::projectPC()
{
  if (ZovApplicationInterface* app = host())
    facetools::projectPointClouds(*app, target, facetools::CloudProjection::AllPoints);
}

void Facetools::projectPCVertices()
{
  if (ZovApplicationInterface* app = host())
    facetools::projectPointClouds(*app, target, facetools::CloudProjection::SelectedPoints);
}

void Facetools::setTarget()
{
  ZovApplicationInterface* app = host();
  if (!app)
    return;
  // Only the first selected mesh becomes the target; with none selected, the previous target
  // stays.
  if (Facetry* mesh = facetools::firstSelectedMesh(*app)) {
    target = mesh;
    std::cout << "Target mesh for projection set." << std::endl;
  }
}

void Facetools::updateTargetOnDelete(Scenelet* object)
{
  // The pointers are compared as Scenelet so the deleted object can match the stored Facetry;
  // clearing target keeps later projections from using a deleted mesh.
  if (target && object == static_cast<Scenelet*>(target)) {
    target = nullptr;
    std::cout << "Current target mesh for projection has been deleted." << std::endl;
  }
}

void Facetools::scaleMesh()
{
  ZovApplicationInterface* app = host();
  double factor = 1;
  // The factor defaults to 1, and nothing runs without a selection or after a cancel.
  if (!app || !facetools::hasSelection(*app) || !askNumber("Scale mesh", "Enter scaling factor", 1, 6, factor))
    return;
  const QString refused = facetools::scaleMeshes(*app, factor);
  // scaleMeshes returns one line per refused mesh, and all of them are shown in a single warning.
  if (!refused.isEmpty())
    QMessageBox::warning(nullptr, tr("Scale mesh"), refused);
}

void Facetools::subdivideMeshEdges()
{
  run(facetools::subdivideMeshEdges);
}

void Facetools::convertToCurves()
{
  run(facetools::convertToCurves);
}

void Facetools::coarsifyMesh()
{
  run(facetools::coarsifyMeshes);
}
