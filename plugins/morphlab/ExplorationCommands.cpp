/*
 * Drives the shape-space exploration of a panel mesh: it builds PQMeshNeighborhood patches, runs
 * the evolution on them and puts the resulting sample meshes into the scene through the host. All
 * commands share the State it holds: the current neighbourhood, the first neighbourhood kept after
 * the first exploration step, the reference sample mesh, the explored vertices, the fairness
 * history and handles to the mesh and curves shown. Shown meshes are swapped rather than piled up:
 * either a new object takes the old one's place, or the existing object gets a new mesh.
 * exploreOneStep needs a current neighbourhood and a shown mesh; localDeformation needs a
 * neighbourhood and one selected vertex.
 */
#include "ExplorationCommands.h"

#include "NeighborhoodCommands.h"
#include "PanelSceneObject.h"
#include "PanelSelection.h"
#include "PQMeshNeighborhood.h"
#include "PQMeshTools.h"
#include "ShapeSpaceApproximations.h"
#include "Singularity_ImplicitFuncAbsFairness.h"
#include "Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution.h"

#include "Facetry.h"
#include "Polystrand.h"
#include "ZovApplicationInterface.h"
#include "ZovNames.h"

#include <Inventor/nodes/SoMaterial.h>

#include <QCheckBox>
#include <QTreeWidget>

#include <cmath>
#include <memory>
#include <ostream>

namespace {

typedef Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution Evolution;

// The tree columns of a row's visibility, faces and edges boxes.
const int rowSwitchColumns[] = {1, 2, 3};

QCheckBox* rowSwitch(QTreeWidget* tree, QTreeWidgetItem* row, int column)
{
  // Null when the tree or row is missing or no check box sits in that cell; callers then keep the
  // values they already hold.
  return tree && row ? qobject_cast<QCheckBox*>(tree->itemWidget(row, column)) : nullptr;
}

// Whether every vertex of the neighbourhood is a vertex of \p mesh.
bool coversVertices(const PQMeshNeighborhood& nb, const GeMeshTemplate& mesh)
{
  for (int vertex : nb.vertices)
    if (vertex < 0 || vertex >= static_cast<int>(mesh.n_vertices()))
      return false;
  return true;
}

// What the user is told when the selected vertex is not dragged by \p move.
QString nothingDraggedText(double move)
{
  const QString how = QObject::tr(
    " Set Distance after selecting the vertex: the vertex moves that far along its normal, and Explore lets the "
    "patch around it follow. Distance is back at 0.");
  // A move of exactly zero gets its own message; otherwise the move and the threshold's square
  // root are printed to three significant digits, so a move of 0.0012345 shows as 0.00123.
  if (move == 0.0)
    return QObject::tr("Nothing is dragged: the selected vertex has not moved.") + how;
  return QObject::tr("Nothing is dragged: the selected vertex has moved %1, less than the %2 a drag needs.")
           .arg(move, 0, 'g', 3)
           .arg(std::sqrt(PQMeshNeighborhood::movedSquaredDistance), 0, 'g', 3) +
         how;
}

} // namespace

ExplorationCommands::ExplorationCommands(ZovApplicationInterface& host, State state, GraphWindowHost* plugin,
                                         PanelDisplay display)
  : host(host), state(state), plugin(plugin), display(std::move(display))
{
}

void ExplorationCommands::replaceNeighborhood(PQMeshNeighborhood* next)
{
  // The kept first neighbourhood is never deleted here, and passing the current pointer again
  // deletes nothing.
  if (state.neighborhood != next && state.neighborhood != state.initialNeighborhood)
    delete state.neighborhood;
  state.neighborhood = next;
}

Facetry* ExplorationCommands::showInPlaceOfPanelMesh(GeMeshTemplate* mesh, const QString& aloneName,
                                                     const QString& name, bool selectRow)
{
  // Looked up before the new object is added, so the name chosen reflects whether a mesh was
  // already shown.
  Scenelet* previous = state.shownMesh.inScene(host);
  auto* object = new Facetry(mesh);
  QTreeWidgetItem* row = host.appendObject(object, previous ? name : aloneName);
  // Only when an older mesh existed is the new row selected and the old object removed; the first
  // mesh shown gets aloneName.
  if (previous) {
    if (row && selectRow)
      row->setSelected(true);
    host.deleteObject(previous);
  }
  state.shownMesh.keep(object);
  if (display)
    display(row, object);
  return object;
}

Facetry* ExplorationCommands::showInPanelMesh(GeMeshTemplate* mesh, QTreeWidgetItem** addedRow)
{
  if (addedRow)
    *addedRow = nullptr;
  // A shown mesh still in the scene keeps its object and row: its old mesh is deleted and the new
  // one set, and addedRow stays null.
  if (Facetry* object = state.shownMesh.meshInScene(host)) {
    delete object->mesh();
    object->SetMesh(mesh);
    object->updateSoShape();
    return object;
  }
  auto* object = new Facetry(mesh);
  QTreeWidgetItem* row = host.appendObject(object, "Osculant Mesh");
  state.shownMesh.keep(object);
  if (addedRow)
    *addedRow = row;
  return object;
}

bool ExplorationCommands::exploreOneStep(const Singularity_PQMesh_ShapeSpace_Evolution::SettingsBlock& settings,
                                         std::ostream& out)
{
  PQMeshNeighborhood* const old = state.neighborhood;
  QString lastName;
  Facetry* last = state.shownMesh.meshInScene(host, &lastName);
  if (!old || !last)
    return false;

  // The reference is taken once, at the first step; a later step reads the one kept.
  std::unique_ptr<GeMeshTemplate> firstReference(state.exploredOnce ? nullptr : old->sampleMesh(-1));
  // firstReference stays owned here until a vertex is chosen, so every early return frees it and
  // leaves the kept reference untouched.
  const GeMeshTemplate* reference = firstReference ? firstReference.get() : state.referenceSampleMesh;
  if (!reference)
    return false;

  std::unique_ptr<PQMeshNeighborhood> next(new PQMeshNeighborhood);
  std::vector<int> faces;
  old->getFaces(faces);
  // The new patch covers the old patch's faces, but on a copy of the shown mesh, so the evolution
  // starts from the last result.
  next->buildFromFaces(new GeMeshTemplate(*last->mesh()), faces);
  next->setAllDeformable();

  // Fixed stay fixed; the vertices the last step moved are held where they are.
  std::vector<int> fixedVertices;
  for (int local = 0; local < old->vertexCount(); ++local)
    if (old->vertexType(local) == PQMeshNeighborhood::Fixed)
      fixedVertices.push_back(old->vertices[local]);
  std::vector<int> moved;
  old->getMovedVariables(moved);
  for (int variable : moved)
    fixedVertices.push_back(old->variableVertex(variable));
  next->setFixedVertices(fixedVertices);

  // The deformable vertex that the last sample left closest to the reference is explored next.
  const int lastSample = old->sampleCount() - 1;
  const int referenceVertices = static_cast<int>(reference->n_vertices());
  int chosen = -1;
  // Any smaller distance wins, and the comparison is strict, so on a tie the earlier vertex stays
  // chosen.
  double bound = 1e10;
  for (int vertex : old->vertices) {
    int local = 0;
    // Vertices beyond the reference mesh, or not deformable in the new patch, are skipped; when
    // none is left the step ends before the scene is touched.
    if (vertex >= referenceVertices || !next->findVertex(vertex, local) ||
        next->vertexType(local) != PQMeshNeighborhood::Deformable)
      continue;
    const double distance = (old->vertexPosition(vertex, lastSample) -
                             reference->point(GeMeshTemplate::VertexHandle(vertex))).norm();
    if (distance < bound) {
      bound = distance;
      chosen = vertex;
    }
  }
  if (chosen < 0)
    return false;

  // Only now does a fresh reference replace the one held in state.
  if (firstReference) {
    delete state.referenceSampleMesh;
    state.referenceSampleMesh = firstReference.release();
  }
  const Ge3D target = state.referenceSampleMesh->point(GeMeshTemplate::VertexHandle(chosen));
  state.exploredVertices.push_back(chosen);
  auto* nextReference = new GeMeshTemplate(*next->mesh());
  // The new reference differs from the patch mesh only at the chosen vertex, which sits where the
  // reference sample has it.
  nextReference->point(GeMeshTemplate::VertexHandle(chosen)) = target;
  delete next->referenceMesh;
  next->referenceMesh = nextReference;

  // The evolved mesh takes the place of the mesh it replaces, with that row's switches.
  QTreeWidget* tree = host.getTreeWidget();
  QTreeWidgetItem* lastRow = nullptr;
  {
    QList<QTreeWidgetItem*> rows;
    QList<Scenelet*> objects;
    host.getObjects(&rows, &objects);
    // indexOf gives -1 when the object is not listed, and value then gives a null row.
    lastRow = rows.value(objects.indexOf(last));
  }
  // A box that cannot be found leaves its switch at true.
  bool switches[3] = {true, true, true};
  for (int i = 0; i < 3; ++i)
    if (QCheckBox* box = rowSwitch(tree, lastRow, rowSwitchColumns[i]))
      switches[i] = box->isChecked();
  // last is not used after this; its name was already copied into lastName.
  host.deleteObject(last);

  {
    // The evolution lives only in this block; its warning is copied out so it outlasts it.
    Evolution evolution;
    evolution.setup(next.get(), settings, plugin);
    evolution.evolve();
    evolutionWarning_ = evolution.warning();
  }

  // The last sample becomes the shown mesh, under the old name, or a default when there was none.
  auto* shown = new Facetry(next->sampleMesh(next->sampleCount() - 1));
  QTreeWidgetItem* shownRow = host.appendObject(shown, lastName.isEmpty() ? QString("Explored Mesh") : lastName);
  state.shownMesh.keep(shown);
  for (int i = 0; i < 3; ++i)
    if (QCheckBox* box = rowSwitch(tree, shownRow, rowSwitchColumns[i]))
      box->setChecked(switches[i]);
  if (shown->mesh()) {
    // The chosen vertex is pinned to its target on the shown mesh, and every vertex explored so
    // far is selected on it.
    shown->mesh()->point(GeMeshTemplate::VertexHandle(chosen)) = target;
    shown->updateSoShape();
    host.setObjectSelection(shown, 0, PICK_STYLE_VERTEX, state.exploredVertices);
    // A new object: the row keeps the old one's switches, the colouring is the panel's.
    if (display)
      display(nullptr, shown);
  }

  // The neighbourhood of the first step lives on and follows the shown result.
  auto* followed = new GeMeshTemplate(shown->mesh() ? *shown->mesh() : *next->mesh());
  // From the second step on, the old patch is freed unless it is the kept one; on the first step
  // it becomes the kept one instead.
  if (state.exploredOnce) {
    if (old != state.initialNeighborhood)
      delete old;
  } else {
    state.exploredOnce = 1;
    state.initialNeighborhood = old;
  }
  // The kept patch follows the shown mesh only when all its vertex indices exist there; otherwise
  // the copy is dropped.
  if (coversVertices(*state.initialNeighborhood, *followed)) {
    delete state.initialNeighborhood->baseMesh;
    state.initialNeighborhood->baseMesh = followed;
  } else {
    delete followed;
  }

  double fairness = 0.0;
  // Fairness is measured on the kept first patch and recorded with the step index as x, so the
  // third step records (2, value).
  Singularity_ImplicitFuncAbsFairness().value(*state.initialNeighborhood, -1, &fairness);
  state.fairnessHistory.emplace_back(static_cast<double>(state.fairnessHistory.size()), fairness);
  // The new patch becomes current only at the very end, when the unique_ptr gives it up.
  state.neighborhood = next.release();
  out << "Step num:  " << state.fairnessHistory.size() << std::endl;
  return true;
}

void ExplorationCommands::duplicateSelectedMesh()
{
  Facetry* source = PanelSelection::onlySelectedMesh(host);
  if (!source)
    return;
  host.appendObject(new Facetry(new GeMeshTemplate(*source->mesh())), "Ref Mesh");
}

int ExplorationCommands::localDeformation(double distance, int rings, int sequenceValue, bool plainColouring,
                                          QString* whyNot)
{
  // Without a neighbourhood, NotRun is returned and whyNot is left as it was.
  if (!state.neighborhood)
    return NotRun;
  // Each refusal writes its reason when whyNot is given and returns NotRun.
  const auto refuse = [whyNot](const QString& text) {
    if (whyNot)
      *whyNot = text;
    return NotRun;
  };
  QString modelName;
  Facetry* object = state.shownMesh.meshInScene(host, &modelName);
  if (!object)
    return refuse(QObject::tr("The model's mesh is no longer in the scene: press Load to show the model again."));
  // The vertex is marked on the selected mesh: another one than the model's is not explored.
  QString selectedName;
  Scenelet* selectedObject = PanelSelection::firstSelected(host, &selectedName);
  // A selection on another object is refused; no selection at all passes on to the vertex check.
  if (selectedObject && selectedObject != object)
    return refuse(QObject::tr("Explore deforms the model's mesh \"%1\", not \"%2\": select a vertex of \"%1\" "
                              "first: press O and click it, press V, then Shift+click the vertex.")
                    .arg(modelName, selectedName));
  std::vector<int> selected;
  const bool oneVertex = PanelSelection::selectedVertices(host, selected) && selected.size() == 1;
  if (!oneVertex)
    return refuse(QObject::tr("Select one vertex of the mesh first: press V, then Shift+click the vertex."));
  // Distances below 1e-8 in size count as zero.
  if (std::abs(distance) < 1e-8)
    return refuse(QObject::tr("Set a distance other than 0 first."));
  // A sequence value past the samples names no mesh to start from.
  std::unique_ptr<GeMeshTemplate> start(state.neighborhood->sampleMesh(sequenceValue - 1));
  if (!start)
    return NotRun;
  // The evolution drags the vertices that the shown mesh moved away from the
  // start mesh; with the selected one unmoved it would only fair the patch.
  const GeMeshTemplate& shown = *object->mesh();
  const GeMeshTemplate::VertexHandle marked(selected.front());
  // The move is checked only when the index exists in both meshes; otherwise the deformation runs
  // without it.
  if (marked.idx() < static_cast<int>(shown.n_vertices()) && marked.idx() < static_cast<int>(start->n_vertices())) {
    const double move = (shown.point(marked) - start->point(marked)).norm();
    // Compared in squares, so no root is taken; a move exactly at the threshold counts as not
    // dragged.
    if (move * move <= PQMeshNeighborhood::movedSquaredDistance) {
      if (whyNot)
        *whyNot = nothingDraggedText(move);
      return NothingDragged;
    }
  }

  std::vector<int> faces;
  // The patch is the faces within rings of the selected vertex on the start mesh, whose ownership
  // then passes to the neighbourhood.
  PQMeshTools(start.get()).facesWithinRings(selected.front(), rings, faces);
  auto* deformed = new PQMeshNeighborhood;
  deformed->buildFromFaces(start.release(), faces);
  std::vector<int> deformable;
  deformed->classifyVertices(deformable);
  delete deformed->referenceMesh;
  // The reference is the shown mesh, which carries the user's move, while the patch starts from
  // the sample; replaceNeighborhood then frees the previous current patch unless it is the kept
  // one.
  deformed->referenceMesh = new GeMeshTemplate(*object->mesh());
  replaceNeighborhood(deformed);

  {
    // These settings are fixed here and do not come from the caller.
    EvolutionParameters parameters;
    parameters.firstReal = 0.5;
    parameters.firstCount = 10;
    parameters.secondCount = 10;
    parameters.projectionMode = "No Projection";
    parameters.secondReal = 0.5;
    Evolution evolution;
    evolution.setup(deformed, parameters, plugin);
    evolution.evolve();
    evolutionWarning_ = evolution.warning();
  }

  delete object->mesh();
  // The shown object gets the last sample in place of its old mesh and keeps its row.
  object->SetMesh(deformed->sampleMesh(deformed->sampleCount() - 1));
  // The object already has a shape: it is refreshed, not rebuilt.
  object->updateSoShape();
  if (plainColouring)
    NeighborhoodCommands::showPlainGeometry(object);
  // On success the sample count is returned; sequenceValue counts samples from 1, since sample
  // sequenceValue - 1 is read.
  return deformed->sampleCount();
}

bool ExplorationCommands::showDeformationSample(int sequenceValue)
{
  if (!state.neighborhood)
    return false;
  // Value 1 shows sample 0; a value past the samples shows nothing.
  GeMeshTemplate* sample = state.neighborhood->sampleMesh(sequenceValue - 1);
  if (!sample)
    return false;
  showInPlaceOfPanelMesh(sample, "Deformation Mesh", "new mesh", true);
  return true;
}

bool ExplorationCommands::showReducedIntrinsicMesh(double x, bool reducedTangent, const std::vector<GeVector>& bases)
{
  PQMeshNeighborhood* nb = state.neighborhood;
  // The tangent form uses bases 0 and 3; the quadratic form uses bases 0 to 2.
  if (!nb || bases.size() < (reducedTangent ? 4u : 3u))
    return false;
  // With x = 2 the quadratic form gives bases[0] + 2 bases[1] + 4 bases[2], and the tangent form
  // gives bases[0] + 2 bases[3].
  const GeVector v = reducedTangent ? bases[0] + bases[3].scaled(x)
                                    : bases[0] + bases[1].scaled(x) + bases[2].scaled(x * x);
  GeMeshTemplate* mesh = nb->meshOf(v);
  if (!mesh)
    return false;
  showInPlaceOfPanelMesh(mesh, "Mesh", "mesh", false);
  return true;
}

bool ExplorationCommands::showLayerCurves(double x, double y, const std::vector<GeVector>& bases)
{
  PQMeshNeighborhood* nb = state.neighborhood;
  if (!nb || bases.size() < 6)
    return false;
  const ShapeSpaceApproximations model(bases);
  const int steps = 10;
  std::vector<std::vector<Ge3D>> curves(nb->deformableCount());
  // Eleven points, at i times (x, y) for i from 0 to 10, are each added as a temporary sample,
  // read for vertex positions, then removed again.
  for (int i = 0; i <= steps; ++i) {
    const GeVector v = model.point(ShapeSpaceApproximations::Osculant, i * x, i * y);
    const int samples = nb->sampleCount();
    nb->addSample(v);
    // When adding did not give exactly one more sample, the curves are dropped and the scene stays
    // unchanged.
    if (nb->sampleCount() != samples + 1)
      return false;
    // One curve per deformable vertex, taken from the first entries of vertices and bounded by
    // both counts.
    for (int j = 0; j < nb->deformableCount() && j < nb->vertexCount(); ++j)
      curves[j].push_back(nb->vertexPosition(nb->vertices[j], samples));
    nb->removeSample(samples);
  }
  std::vector<Ge3D> points;
  // Each curve becomes pairs of consecutive points: 11 points give 10 segments, 20 points in the
  // list.
  for (const std::vector<Ge3D>& curve : curves)
    for (std::size_t i = 1; i < curve.size(); ++i) {
      points.push_back(curve[i - 1]);
      points.push_back(curve[i]);
    }

  // The curves of the previous point go before the new ones come.
  if (Scenelet* previous = state.shownCurves.inScene(host))
    host.deleteObject(previous);
  // Cleared first, so a failed build below leaves no handle to the deleted curves.
  state.shownCurves.keep(nullptr);
  Polystrand* curvesObject = buildSegmentLineSet(points, 1.0, 0.0, 0.0);
  if (!curvesObject)
    return false;
  host.appendObject(curvesObject, "Parabola");
  state.shownCurves.keep(curvesObject);
  return true;
}

Polystrand* ExplorationCommands::buildSegmentLineSet(const std::vector<Ge3D>& points, double r, double g, double b)
{
  // At least one pair is needed; an odd last point is ignored.
  if (points.size() < 2)
    return nullptr;
  auto* lines = new Polystrand;
  for (std::size_t i = 1; i < points.size(); i += 2)
    lines->addSegment(points[i - 1].x, points[i - 1].y, points[i - 1].z, points[i].x, points[i].y, points[i].z);
  SoMaterial* material = lines->getMaterial(Scenelet::LINES);
  // Ambient and diffuse colours get the same r, g, b.
  material->ambientColor.setValue(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
  material->diffuseColor.setValue(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
  return lines;
}
