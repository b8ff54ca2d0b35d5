#ifndef MORPHLAB_PANELSCENEOBJECT_H
#define MORPHLAB_PANELSCENEOBJECT_H

#include <QString>

class Facetry;
class Scenelet;
class ZovApplicationInterface;

/// PanelSceneObject is an object that the exploration panel has put in the
/// scene and may replace or change later: the mesh that shows the loaded model
/// and the meshes explored from it, or the curves of the second-order model.
/// The panel's commands and views change only this object, never one the user
/// added beside it; once the user has deleted it, the panel shows its next
/// mesh as a new object.
///
/// The panel holds a reference to the object, so that after the user has
/// deleted it its address can name no other object.
///
/// \code
///   Scenelet* previous = shown.inScene(host); // null when the user deleted it
///   host.appendObject(next, name);
///   if (previous)
///     host.deleteObject(previous);
///   shown.keep(next);
/// \endcode
class PanelSceneObject
{
public:
  PanelSceneObject() = default;
  ~PanelSceneObject();
  PanelSceneObject(const PanelSceneObject&) = delete;
  PanelSceneObject& operator=(const PanelSceneObject&) = delete;

  /// The object while the host manages it, with the text of its tree row in
  /// \p name when given; null once it is gone from the scene (it is then let go).
  Scenelet* inScene(ZovApplicationInterface& host, QString* name = nullptr);
  /// inScene() when the object is a mesh object holding a mesh; null otherwise.
  Facetry* meshInScene(ZovApplicationInterface& host, QString* name = nullptr);
  /// Makes \p object the panel's (none for null) and lets the previous one go.
  void keep(Scenelet* object);

private:
  Scenelet* object_ = nullptr;
};

#endif
