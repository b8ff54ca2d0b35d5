#ifndef MORPHLAB_MESHPOINTWATCH_H
#define MORPHLAB_MESHPOINTWATCH_H

#include "ge/Ge3D.h"
#include "mtk/GeMeshTemplate.h"

#include <functional>
#include <memory>
#include <vector>

class Facetry;
class SoSensor;

/// MeshPointWatch tells when the points of a watched mesh object are no longer
/// those it was marked with, whatever moved them: a panel command, an
/// exploration view, the shell's vertex drag or another plug-in. Each of them
/// rebuilds the object's shape, which notifies its scene graph; the watch then
/// compares the points in the next pass of Coin's delay queue, which runs
/// before the viewer's redraw.
///
/// \code
///   MeshPointWatch watch([](Facetry* object) { recolour(object); });
///   watch.mark(object);             // coloured for these points
///   object->mesh()->point(v) = p;
///   object->updateSoShape();        // recolour(object) follows
/// \endcode
class MeshPointWatch
{
public:
  using Changed = std::function<void(Facetry* object)>;

  explicit MeshPointWatch(Changed changed);
  ~MeshPointWatch();
  MeshPointWatch(const MeshPointWatch&) = delete;
  MeshPointWatch& operator=(const MeshPointWatch&) = delete;

  /// Watches \p object from its points as they are now (null is ignored); a
  /// change still pending for it is dropped, as the marker has seen it.
  void mark(Facetry* object);
  /// Stops watching \p object; nothing for one not watched.
  void forget(Facetry* object);
  /// Whether \p object is watched; an object that died is not.
  bool watches(const Facetry* object) const;

private:
  struct Watched;
  static void sceneChanged(void* data, SoSensor* sensor);
  static void objectDying(void* data, SoSensor* sensor);
  Watched* find(const Facetry* object) const;
  /// Deletes the records of objects forgotten or dead, except the one whose
  /// callback is running: a sensor must outlive its own callback.
  void dropUnwatched();

  Changed changed_;
  std::vector<std::unique_ptr<Watched>> watched_;
  Watched* running_ = nullptr;
};

#endif
