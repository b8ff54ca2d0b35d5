/*
 * Keeps one record per watched object, each owning a Coin node sensor attached to that object. A
 * notification schedules the sensor, and its callback compares the mesh with the snapshot taken at
 * mark time, reporting only a real change. Stopped records, whether forgotten or dead, are deleted
 * lazily by dropUnwatched.
 */
#include "MeshPointWatch.h"

#include "Facetry.h"

#include <Inventor/sensors/SoNodeSensor.h>

#include <algorithm>

struct MeshPointWatch::Watched
{
  Watched(MeshPointWatch* watch, Facetry* object) : watch(watch), object(object)
  {
    sensor.setFunction(&MeshPointWatch::sceneChanged);
    // The record is the data of both callbacks, which reach the watch through it.
    sensor.setData(this);
    sensor.setDeleteCallback(&MeshPointWatch::objectDying, this);
    sensor.attach(object);
  }

  MeshPointWatch* watch;
  Facetry* object; ///< null once forgotten or dead
  SoNodeSensor sensor;
  // What the object showed when it was marked.
  const GeMeshTemplate* mesh = nullptr;
  std::size_t faces = 0;
  std::vector<Ge3D> points;

  void remember()
  {
    mesh = object->mesh();
    faces = mesh ? mesh->n_faces() : 0;
    points.clear();
    if (mesh)
      for (const auto vertex : mesh->vertices())
        points.push_back(mesh->point(vertex));
  }

  bool changed() const
  {
    const GeMeshTemplate* now = object->mesh();
    // A new mesh pointer or a changed count is a change at once; equal counts also keep
    // points[i++] inside the snapshot.
    if (now != mesh || (now && (now->n_faces() != faces || now->n_vertices() != points.size())))
      return true;
    if (!now)
      return false;
    std::size_t i = 0;
    for (const auto vertex : now->vertices())
      if (now->point(vertex) != points[i++])
        return true;
    return false;
  }

  /// Ends the watch; the sensor stays attached to a dying object, which Coin detaches.
  void stop(bool dying)
  {
    object = nullptr;
    // A check already queued must not run for a stopped record.
    sensor.unschedule();
    if (!dying)
      sensor.detach();
  }
};

MeshPointWatch::MeshPointWatch(Changed changed) : changed_(std::move(changed))
{
}

MeshPointWatch::~MeshPointWatch() = default;

MeshPointWatch::Watched* MeshPointWatch::find(const Facetry* object) const
{
  for (const auto& watched : watched_)
    if (watched->object && watched->object == object)
      return watched.get();
  return nullptr;
}

void MeshPointWatch::mark(Facetry* object)
{
  if (!object)
    return;
  dropUnwatched();
  Watched* watched = find(object);
  if (!watched) {
    watched_.emplace_back(new Watched(this, object));
    watched = watched_.back().get();
  }
  watched->remember();
  // A check queued by the marker's own edit would report what the marker has already seen.
  watched->sensor.unschedule();
}

void MeshPointWatch::forget(Facetry* object)
{
  if (Watched* watched = find(object))
    watched->stop(false);
  dropUnwatched();
}

bool MeshPointWatch::watches(const Facetry* object) const
{
  return object && find(object);
}

void MeshPointWatch::dropUnwatched()
{
  watched_.erase(std::remove_if(watched_.begin(), watched_.end(),
                                [this](const std::unique_ptr<Watched>& watched) {
                                  // The running record survives even when its callback forgot it,
                                  // e.g. when changed_ calls forget on that object.
                                  return !watched->object && watched.get() != running_;
                                }),
                 watched_.end());
}

void MeshPointWatch::sceneChanged(void* data, SoSensor*)
{
  auto* watched = static_cast<Watched*>(data);
  MeshPointWatch* watch = watched->watch;
  if (!watched->object || !watched->changed())
    return;
  watch->running_ = watched;
  // Remembered first, so that each change is reported once.
  Facetry* object = watched->object;
  watched->remember();
  // Passed the copy taken before remember(): the callback may forget the object, which nulls the
  // record's pointer.
  watch->changed_(object);
  watch->running_ = nullptr;
}

void MeshPointWatch::objectDying(void* data, SoSensor*)
{
  // The record goes at the next mark or forget.
  static_cast<Watched*>(data)->stop(true);
}
