#ifndef MORPHLAB_TESTCASECOMMANDS_H
#define MORPHLAB_TESTCASECOMMANDS_H

#include <QString>

#include <functional>

class Facetry;
class PQMeshNeighborhood;
class QTreeWidgetItem;
class Scenelet;
class ZovApplicationInterface;

/// What the panel's loaders do with a scene file, apart from the message box
/// and the panel's labels: open its two meshes through the host, load its
/// neighbourhood for the mesh and, on success, leave the mesh as the only
/// managed object.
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

  /// Works on the host's objects and on \p neighborhood, the plug-in's current
  /// neighbourhood (owned by the caller, may be null).
  TestCaseCommands(ZovApplicationInterface& host, PQMeshNeighborhood*& neighborhood, PanelDisplay display);

  /// Reads scene \p fileName. On success the scene's neighbourhood is current,
  /// the mesh is the only managed object and \p counts holds its sizes.
  /// A scene file or mesh that cannot be read changes nothing; a neighbourhood
  /// file that cannot be read leaves no current neighbourhood and the objects as
  /// they were. \p sceneFolder gets the scene's folder once the file is read.
  /// @return false on any failure (the caller shows loadFailedText)
  bool readSceneFile(const QString& fileName, QString& sceneFolder, MeshCounts& counts);

  /// Opens a mesh file through the host without showing it; null when it does
  /// not open as a polygon mesh.
  Facetry* openMesh(const QString& fileName);
  /// Frees an object that was opened but never shown.
  static void discard(Scenelet* object);

private:
  ZovApplicationInterface& host;
  PQMeshNeighborhood*& neighborhood;
  PanelDisplay display;
};

#endif
