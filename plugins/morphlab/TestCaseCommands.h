#ifndef MORPHLAB_TESTCASECOMMANDS_H
#define MORPHLAB_TESTCASECOMMANDS_H

#include "SceneFile.h"

#include "mtk/GeMeshTemplate.h"

#include <QString>

#include <functional>
#include <memory>

class Facetry;
class PanelSceneObject;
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
  /// neighbourhood (owned by the caller, may be null), whose mesh the panel
  /// shows in \p shownMesh.
  TestCaseCommands(ZovApplicationInterface& host, PQMeshNeighborhood*& neighborhood, PanelSceneObject& shownMesh,
                   PanelDisplay display);

  /// Reads scene \p fileName, its two meshes and its neighbourhood into \p scene
  /// and changes nothing else. False when any of them cannot be read, with what
  /// the user is to be told in \p message: for a mesh that does not open, a
  /// warning titled \p title that names the file and its fault, or no text when
  /// the host's open handler refused the file (the host has shown the reader's
  /// reason in a box of its own); for the scene file, the reference's numbering
  /// and the neighbourhood, loadFailedText with the file's name and fault in a
  /// plain box.
  bool prepareScene(const QString& fileName, const QString& title, PreparedScene& scene, Message& message);
  /// Shows a prepared scene: every managed object goes, its mesh becomes the only
  /// one (and the panel's mesh) and its neighbourhood the current one (the
  /// previous one is deleted).
  /// \p sceneFolder gets the scene's folder and \p counts the mesh's sizes.
  void showScene(PreparedScene& scene, QString& sceneFolder, MeshCounts& counts);

  /// prepareScene() and, when it succeeds, showScene(). A scene that cannot be
  /// read changes nothing. @return false on any failure, with the message's text
  /// in \p error when given (the caller shows it)
  bool readSceneFile(const QString& fileName, QString& sceneFolder, MeshCounts& counts, QString* error = nullptr);

  /// Opens a mesh file through the host without showing it; null when it is not
  /// a regular file or does not open as a polygon mesh. \p reason, when given,
  /// then holds the cause, or nothing when the host's open handler refused the
  /// file: the host has then told the user the reader's reason.
  Facetry* openMesh(const QString& fileName, QString* reason = nullptr);
  /// What the user is told when openMesh() refused \p fileName for \p reason:
  /// the file and its fault, or nothing when the reason is empty (the host told).
  static QString openFailureText(const QString& fileName, const QString& reason);
  /// Frees an object that was opened but never shown.
  static void discard(Scenelet* object);

private:
  ZovApplicationInterface& host;
  PQMeshNeighborhood*& neighborhood;
  PanelSceneObject& shownMesh;
  PanelDisplay display;
};

#endif
