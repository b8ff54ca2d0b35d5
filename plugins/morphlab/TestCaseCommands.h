#ifndef MORPHLAB_TESTCASECOMMANDS_H
#define MORPHLAB_TESTCASECOMMANDS_H

#include "SceneFile.h"

#include "mtk/GeMeshTemplate.h"

#include <QString>

#include <functional>
#include <memory>

class Facetry;
class PQMeshNeighborhood;
class QTreeWidgetItem;
class Scenelet;
class ZovApplicationInterface;

/// What the panel's loaders do with a scene file, apart from the message box
/// and the panel's labels: open its two meshes through the host, load its
/// neighbourhood for the mesh and, on success, leave the mesh as the only
/// managed object.
///
/// Loading runs in two steps so that a model is shown only when all of it could
/// be read: prepareScene() reads everything into new objects and changes
/// nothing; showScene() then puts the scene in place of the previous one.
class TestCaseCommands
{
public:
  /// The filter under which the mesh open handler is registered.
  static constexpr const char* meshFilter = "OpenMesh (*.obj *.stl *.stlb *.om *.off)";
  /// What the user is told when a scene cannot be loaded.
  static constexpr const char* loadFailedText = "Load neighborhood from file failed!!";

  /// Applies the panel's visibility to the new row and its colouring to the object.
  typedef std::function<void(QTreeWidgetItem* row, Facetry* object)> PanelDisplay;

  struct MeshCounts
  {
    int faces = 0;
    int edges = 0;
    int vertices = 0;
  };

  /// What the user is told when a load fails: a warning box titled `title`, or a
  /// plain message box when the title is empty; nothing when `text` is empty.
  struct Message
  {
    QString title;
    QString text;
  };

  /// Frees an object that was opened but never shown.
  struct Discard
  {
    void operator()(Scenelet* object) const { discard(object); }
  };
  typedef std::unique_ptr<Facetry, Discard> UnshownMesh;

  /// A scene read but not shown: its names, folder, neighbourhood and mesh object.
  struct PreparedScene
  {
    PreparedScene();
    ~PreparedScene();
    SceneFile names;
    QString folder;
    std::unique_ptr<PQMeshNeighborhood> neighborhood;
    UnshownMesh mesh;
  };

  /// Works on the host's objects and on \p neighborhood, the plug-in's current
  /// neighbourhood (owned by the caller, may be null).
  TestCaseCommands(ZovApplicationInterface& host, PQMeshNeighborhood*& neighborhood, PanelDisplay display);

  /// Reads scene \p fileName, its two meshes and its neighbourhood into \p scene
  /// and changes nothing else. False, with loadFailedText and the failing file's
  /// name and fault in \p error, when any of them cannot be read.
  bool prepareScene(const QString& fileName, PreparedScene& scene, QString& error);
  /// Shows a prepared scene: every managed object goes, its mesh becomes the only
  /// one and its neighbourhood the current one (the previous one is deleted).
  /// \p sceneFolder gets the scene's folder and \p counts the mesh's sizes.
  void showScene(PreparedScene& scene, QString& sceneFolder, MeshCounts& counts);

  /// prepareScene() and, when it succeeds, showScene(). A scene that cannot be
  /// read changes nothing. @return false on any failure, with the message in
  /// \p error when given (the caller shows it)
  bool readSceneFile(const QString& fileName, QString& sceneFolder, MeshCounts& counts, QString* error = nullptr);

  /// Opens a mesh file through the host without showing it; null, with the cause
  /// in \p reason when given, when it is not a regular file or does not open as a
  /// polygon mesh.
  Facetry* openMesh(const QString& fileName, QString* reason = nullptr);
  /// Frees an object that was opened but never shown.
  static void discard(Scenelet* object);

private:
  ZovApplicationInterface& host;
  PQMeshNeighborhood*& neighborhood;
  PanelDisplay display;
};

#endif
