#ifndef MORPHLAB_NEIGHBORHOODCOMMANDS_H
#define MORPHLAB_NEIGHBORHOODCOMMANDS_H

#include <QString>

#include "mtk/GeMeshTemplate.h"

#include <functional>

class Facetry;
class PanelSceneObject;
class PQMeshNeighborhood;
class PQMeshTools;
class ZovApplicationInterface;

/// What the panel's neighbourhood, floor, ring, transform and export commands
/// do, apart from their dialogs: the open dialogs come in as callbacks (so a
/// command that stops early opens none), saved file names as arguments, and
/// user errors go to a message handler (a modal box in the program).
class NeighborhoodCommands
{
public:
  /// The file the user chose; empty when cancelled.
  typedef std::function<QString()> FileChooser;
  typedef std::function<void(const QString& text)> MessageHandler;

  /// Works on the host's tree and selections and on \p neighborhood, the
  /// plug-in's current neighbourhood (owned by the caller, may be null), whose
  /// mesh the panel shows in \p shownMesh (when given).
  NeighborhoodCommands(ZovApplicationInterface& host, PQMeshNeighborhood*& neighborhood, MessageHandler message,
                       PanelSceneObject* shownMesh = nullptr);

  /// Replaces the current neighbourhood by one read for a copy of the selected
  /// mesh and shows its face edges and deformable vertices on that mesh, which
  /// becomes the mesh the panel shows the neighbourhood's model in.
  void loadNeighborhood(const FileChooser& chooseFile);
  /// Writes the current neighbourhood; a file that cannot be written is told, with its cause.
  void saveNeighborhood(const QString& fileName);

  /// \name Floor groups of the current neighbourhood
  //@{
  void saveFloor(const QString& fileName);
  void loadFloor(const FileChooser& chooseFile);
  void clearFloor();
  /// Appends the selected vertices, closed by repeating the first one.
  void endFloor();
  //@}

  /// \name Rings around the first selected vertex
  //@{
  /// Selects the faces within \p rings rings on the selected mesh.
  void selectFacesWithinRings(int rings);
  /// With exactly one vertex selected on the first selected mesh: selects the
  /// edges of the faces within \p rings rings on that mesh.
  void selectRingEdges(int rings);
  //@}

  /// The plain colouring: no face colours, the plug-in's face colour.
  static void showPlainGeometry(Facetry* renderMesh);

  /// \name Copies of the selected mesh
  //@{
  void appendBarycenterAtOrigin();
  void appendNormalizedByBoundingBox();
  void appendAverageLengthOne();
  /// POV-Ray include files of the selected mesh at the fixed names; the files that
  /// could not be written are told, each with its cause.
  void exportSelectedToPovRay();
  //@}

private:
  /// The first selected object when it is a mesh, else null.
  Facetry* firstSelectedMesh() const;
  void appendTransformed(GeMeshTemplate* (PQMeshTools::*transform)() const, const QString& name);

  ZovApplicationInterface& host;
  PQMeshNeighborhood*& neighborhood;
  MessageHandler message;
  PanelSceneObject* shownMesh;
};

#endif
