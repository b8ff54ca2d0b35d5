/*
 * Carries out the projection commands by asking the host for the selected objects and their
 * selected vertex indices, resolving the target mesh and passing each suitable object's points to
 * the point or polyline projection routines. The point commands share one path: targetReference
 * resolves the target and its closest-point search, nothing happens when that is null, and then
 * each selected object of the right kind, in the host's order, is projected and has its shape
 * refreshed. The polyline command instead gets the target from its caller and works on its raw
 * mesh.
 */
#include "ProjectionCommands.h"

#include "PointProjection.h"
#include "PolylineProjection.h"
#include "SceneletKinds.h"

#include "Facetry.h"
#include "Polystrand.h"
#include "ZovApplicationInterface.h"

#include <QList>

#include <list>

namespace facetools {

namespace {

QList<Scenelet*> selectedObjects(ZovApplicationInterface& host)
{
  QList<Scenelet*> objects;
  // Only the object list is asked for; the first output is passed as null.
  host.getSelectedObjects(nullptr, &objects);
  return objects;
}

std::list<int> selectedVertices(ZovApplicationInterface& host, Scenelet* object)
{
  std::list<int> vertices;
  // Only the vertex indices are asked for, so the list stays empty when the host adds none.
  host.getObjectSelection(object, &vertices, nullptr, nullptr);
  return vertices;
}

// The target's closest-point search, built on first use; null without a target mesh.
ReferenceMesh* targetReference(ZovApplicationInterface& host, Facetry* storedTarget, Facetry*& target)
{
  target = projectionTarget(host, storedTarget);
  return target ? target->getReferenceGeometry() : nullptr;
}

} // namespace

Facetry* firstSelectedMesh(ZovApplicationInterface& host)
{
  for (Scenelet* object : selectedObjects(host))
    if (Facetry* mesh = dynamic_cast<Facetry*>(object))
      return mesh;
  return nullptr;
}

Facetry* projectionTarget(ZovApplicationInterface& host, Facetry* stored)
{
  // A stored target always wins over the selection.
  return stored ? stored : firstSelectedMesh(host);
}

void projectMeshes(ZovApplicationInterface& host, Facetry* storedTarget, MeshProjection what)
{
  Facetry* target = nullptr;
  ReferenceMesh* reference = targetReference(host, storedTarget, target);
  if (!reference)
    return;
  for (Scenelet* object : selectedObjects(host)) {
    Facetry* source = dynamic_cast<Facetry*>(object);
    // Non-meshes, the target itself and objects without a mesh are skipped.
    if (!source || source == target || !source->mesh())
      continue;
    GeMeshTemplate& mesh = *source->mesh();
    switch (what) {
    case MeshProjection::AllVertices:
      projectAllVertices(mesh, *reference);
      break;
    case MeshProjection::BoundaryToBoundary:
      projectVerticesBoundaryToBoundary(mesh, *reference);
      break;
    case MeshProjection::SelectedVertices:
      projectListedVertices(mesh, selectedVertices(host, source), *reference);
      break;
    }
    source->updateSoShape();
  }
}

void projectLineVertices(ZovApplicationInterface& host, Facetry* storedTarget)
{
  Facetry* target = nullptr;
  ReferenceMesh* reference = targetReference(host, storedTarget, target);
  if (!reference)
    return;
  for (Scenelet* object : selectedObjects(host))
    if (Polystrand* lineSet = dynamic_cast<Polystrand*>(object)) {
      // The selected indices address the line set's shared vertex array, across all of its
      // polylines.
      projectListedPoints(lineSet->polylines()->vertices, selectedVertices(host, lineSet), *reference);
      lineSet->updateSoShape();
    }
}

void projectPointClouds(ZovApplicationInterface& host, Facetry* storedTarget, CloudProjection what)
{
  Facetry* target = nullptr;
  ReferenceMesh* reference = targetReference(host, storedTarget, target);
  if (!reference)
    return;
  for (Scenelet* object : selectedObjects(host))
    if (std::vector<Ge3D>* points = pointCloudPoints(object)) {
      if (what == CloudProjection::AllPoints)
        projectAllPoints(*points, *reference);
      else
        projectListedPoints(*points, selectedVertices(host, object), *reference);
      object->updateSoShape();
    }
}

void projectLines(ZovApplicationInterface& host, Facetry& target, double tolerance)
{
  GeMeshTemplate* mesh = target.mesh();
  if (!mesh)
    return;
  for (Scenelet* object : selectedObjects(host))
    if (Polystrand* lineSet = dynamic_cast<Polystrand*>(object)) {
      // The failure count is not used; polylines that failed stay at the front of the container.
      projectPolylines(*mesh, *lineSet->polylines(), tolerance);
      lineSet->updateSoShape();
    }
}

} // namespace facetools
