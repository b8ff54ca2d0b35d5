#ifndef MORPHLAB_EXPLORATIONCOMMANDS_H
#define MORPHLAB_EXPLORATIONCOMMANDS_H

#include "Singularity_PQMesh_ShapeSpace_Evolution.h"

#include "ge/Ge3D.h"
#include "ge/GeVector.h"
#include "mtk/GeMeshTemplate.h"

#include <QString>

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class Facetry;
class GraphWindowHost;
class PanelSceneObject;
class PQMeshNeighborhood;
class Polystrand;
class QTreeWidgetItem;
class ZovApplicationInterface;

/// What the exploration step, deformation, sequence and model commands do,
/// apart from reading and setting the panel's controls: the panel's values come
/// in as arguments, and the panel's display choices are applied to each mesh
/// shown through the display callback. Every mesh they show goes in place of
/// the panel's own object (the model's mesh or the last mesh shown for it);
/// an object the user added is never replaced or changed.
class ExplorationCommands
{
public:
  /// Applies the panel's visibility to a new row (may be null) and its colouring to the object.
  typedef std::function<void(QTreeWidgetItem* row, Facetry* object)> PanelDisplay;

  /// The plug-in's exploration state, which the commands read and replace.
  struct State
  {
    PQMeshNeighborhood*& neighborhood;         ///< current; owned by the plug-in
    PQMeshNeighborhood*& initialNeighborhood;  ///< current at the first step; kept
    int& exploredOnce;
    std::vector<int>& exploredVertices;
    GeMeshTemplate*& referenceSampleMesh;
    std::vector<std::pair<double, double>>& fairnessHistory;
    PanelSceneObject& shownMesh;               ///< the model's mesh or what replaced it
    PanelSceneObject& shownCurves;             ///< the last "Parabola" line set
  };

  ExplorationCommands(ZovApplicationInterface& host, State state, GraphWindowHost* plugin, PanelDisplay display);

  /// One exploration step on the panel's mesh with a new neighbourhood;
  /// prints "Step num:  <steps>" to \p out. False when nothing happened. An
  /// evolution that stops early leaves its reason in evolutionWarning().
  bool exploreOneStep(const Singularity_PQMesh_ShapeSpace_Evolution::SettingsBlock& settings, std::ostream& out);

  /// Appends a copy of the one selected mesh as "Ref Mesh".
  void duplicateSelectedMesh();

  /// What localDeformation() returns when it did not run.
  enum LocalDeformationRefusal {
    NotRun = -1,        ///< a condition of the command does not hold
    NothingDragged = -2 ///< the selected vertex is where the start mesh has it
  };

  /// The local deformation around the one selected vertex of the panel's mesh,
  /// starting from sample \p sequenceValue - 1 (0: the base mesh). The mesh
  /// shows the last sample; with \p plainColouring it drops its colours. When
  /// the panel's mesh is gone from the scene, the user has not selected one
  /// vertex of it or set a distance, or the selected vertex has not moved from
  /// where the start mesh has it (a distance set before the vertex was selected
  /// moves nothing), \p whyNot (when given) receives the message that tells
  /// them; for the last the caller sets the distance back to 0, as the message
  /// says.
  /// @return the new neighbourhood's sample count (below ten when the
  ///         evolution stopped early: see evolutionWarning()), or a
  ///         LocalDeformationRefusal when the command did not run
  int localDeformation(double distance, int rings, int sequenceValue, bool plainColouring,
                       QString* whyNot = nullptr);

  /// What the evolution of the last exploration step or local deformation
  /// tells the user: why it stopped before its tenth sample, or that nothing
  /// is dragged; empty when neither.
  const std::string& evolutionWarning() const { return evolutionWarning_; }

  /// Shows sample \p sequenceValue - 1 (0: the base mesh) in place of the panel's mesh.
  bool showDeformationSample(int sequenceValue);

  /// Shows the reduced-tangent (B0 + x B3) or intrinsic-osculant
  /// (B0 + x B1 + x^2 B2) mesh at distance \p x in place of the panel's mesh.
  bool showReducedIntrinsicMesh(double x, bool reducedTangent, const std::vector<GeVector>& bases);

  /// The "Parabola" line set: each deformable vertex along the second-order
  /// model from the plane origin to ten times (\p x, \p y), in place of the
  /// curves shown before.
  bool showLayerCurves(double x, double y, const std::vector<GeVector>& bases);

  /// A line set of the segments p[0]-p[1], p[2]-p[3], ... (an odd last point is
  /// left out) in (\p r, \p g, \p b); null for fewer than two points.
  static Polystrand* buildSegmentLineSet(const std::vector<Ge3D>& points, double r, double g, double b);

  /// Shows \p mesh (taken over) as a new object, which becomes the panel's
  /// mesh: named \p name in place of the panel's mesh, whose row is deleted, or
  /// \p aloneName when the panel has no mesh in the scene; with \p selectRow
  /// the new row is selected.
  Facetry* showInPlaceOfPanelMesh(GeMeshTemplate* mesh, const QString& aloneName, const QString& name,
                                  bool selectRow);
  /// Shows \p mesh (taken over) inside the panel's mesh object, which keeps its
  /// row, or as a new object "Osculant Mesh" (its row in \p addedRow, when
  /// given) that becomes the panel's mesh when the panel has none in the scene.
  Facetry* showInPanelMesh(GeMeshTemplate* mesh, QTreeWidgetItem** addedRow = nullptr);

private:
  /// Makes \p next the current neighbourhood; the previous one goes unless it is the kept initial one.
  void replaceNeighborhood(PQMeshNeighborhood* next);

  ZovApplicationInterface& host;
  State state;
  GraphWindowHost* plugin;
  PanelDisplay display;
  std::string evolutionWarning_;
};

#endif
