/*
 * Holds the part of a quad mesh that the exploration deforms, and keeps several parallel tables in
 * step. `vertices` gives each neighbourhood vertex a local index. `vertexTypes` runs parallel to
 * it. `localOfVertex_` maps mesh index back to local index and is rebuilt by resetVertexTypes().
 * `variableIndices` and `variableMap` number the deformable vertices and are rebuilt by
 * rebuildVariables(). So after changing `vertices`, call resetVertexTypes(); after changing types,
 * call rebuildVariables(). Samples, variable vectors and sample meshes are all read through that
 * numbering, and the readers fill temporaries before they touch any member.
 */
#include "PQMeshNeighborhood.h"

#include "FileContent.h"
#include "FileSaving.h"
#include "VertexStar.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <sstream>

namespace {

// A null mesh gives false here, so callers need no separate null check.
bool isVertexOf(const GeMeshTemplate* mesh, int vertex)
{
  return mesh && vertex >= 0 && vertex < static_cast<int>(mesh->n_vertices());
}

bool isFaceOf(const GeMeshTemplate* mesh, int face)
{
  return mesh && face >= 0 && face < static_cast<int>(mesh->n_faces());
}

// Reads one whitespace-separated integer; false at the end of the file or on a non-number.
bool readInt(std::istream& in, int& value)
{
  // A non-number sets only the fail bit, while running out of text also sets eof;
  // readDistinctIndices() and load() tell the two apart that way.
  return static_cast<bool>(in >> value);
}

// Whether nothing but blank space follows: the files end with their last list.
bool onlyBlankLeft(std::istream& in)
{
  in >> std::ws;
  // Skipping blank space at the very end sets eof, so this is true for an empty remainder as well.
  return in.eof();
}

// What a file that ends after \p read of the \p total lines its first line announces is told.
std::string endsEarly(int read, int total, const char* lines)
{
  // For example, endsEarly(2, 5, "vertex lines") gives "the file is short: it ends after 2 of the
  // 5 vertex lines its first line announces".
  return "the file is short: it ends after " + std::to_string(read) + " of the " + std::to_string(total) + " " +
         lines + " its first line announces";
}

// Reads \p count distinct indices, each accepted by \p isValid, into \p out;
// false with the fault otherwise.
template <class Valid>
bool readDistinctIndices(std::istream& in, int count, Valid isValid, std::vector<int>& out, std::string& fault)
{
  // Repeats are caught by the set insert failing. `out` is appended to, not cleared, so the caller
  // passes an empty vector.
  std::set<int> seen;
  for (int i = 0; i < count; ++i) {
    int index = 0;
    if (!readInt(in, index)) {
      fault = in.eof() ? endsEarly(i, count, "faces") : "the faces are not distinct faces of the mesh";
      return false;
    }
    if (!isValid(index) || !seen.insert(index).second) {
      fault = "the faces are not distinct faces of the mesh";
      return false;
    }
    out.push_back(index);
  }
  return true;
}

} // namespace

PQMeshNeighborhood::PQMeshNeighborhood() : baseMesh(nullptr), referenceMesh(nullptr) {}

PQMeshNeighborhood::~PQMeshNeighborhood()
{
  // The reference mesh may be the same object as the base mesh; deleting it only when distinct
  // keeps that object from being freed twice.
  if (referenceMesh != baseMesh)
    delete referenceMesh;
  delete baseMesh;
}

int PQMeshNeighborhood::countType(int type) const
{
  // A linear count over all local indices, so each of the three counts costs one pass.
  return static_cast<int>(std::count(vertexTypes.begin(), vertexTypes.end(), type));
}

int PQMeshNeighborhood::fixedCount() const { return countType(Fixed); }
int PQMeshNeighborhood::deformableCount() const { return countType(Deformable); }
int PQMeshNeighborhood::irrelevantCount() const { return countType(Irrelevant); }

bool PQMeshNeighborhood::findVertex(int vertex, int& local) const
{
  // Mesh indices beyond the table, or marked -1 in it, are not in the neighbourhood. The table
  // only matches `vertices` as of the last resetVertexTypes().
  if (vertex < 0 || vertex >= static_cast<int>(localOfVertex_.size()) || localOfVertex_[vertex] < 0)
    return false;
  local = localOfVertex_[vertex];
  return true;
}

int PQMeshNeighborhood::variableOfVertex(int vertex) const
{
  int local = -1;
  // The type decides: variableIndices may predate setAllDeformable().
  if (!findVertex(vertex, local) || vertexTypes[local] != Deformable ||
      local >= static_cast<int>(variableIndices.size()))
    return -1;
  // This is still -1 or an old number when the types changed after the last rebuildVariables().
  return variableIndices[local];
}

int PQMeshNeighborhood::variableVertex(int variable) const
{
  const auto it = variableMap.find(variable);
  // Goes from variable to local index through variableMap, then from local to mesh index through
  // `vertices`.
  return it == variableMap.end() ? -1 : vertices[it->second];
}

int PQMeshNeighborhood::faceType(int i) const
{
  // A face index out of range, or a face no longer in the base mesh, counts as all-fixed.
  if (i < 0 || i >= faceCount() || !isFaceOf(baseMesh, faces[i]))
    return 0;
  bool allFixed = true;
  bool anyIrrelevant = false;
  for (int corner : faceCorners(*baseMesh, OpenMesh::FaceHandle(faces[i]))) {
    int local = -1;
    // A corner outside the neighbourhood takes no part, like an irrelevant one.
    const int type = findVertex(corner, local) ? vertexTypes[local] : Irrelevant;
    allFixed = allFixed && type == Fixed;
    anyIrrelevant = anyIrrelevant || type == Irrelevant;
  }
  // For example, a quad whose corners are Fixed, Fixed, Deformable and Irrelevant is not all fixed
  // and has an irrelevant corner, so it gives 2.
  if (allFixed)
    return 0;
  return anyIrrelevant ? 2 : 1;
}

Ge3D PQMeshNeighborhood::vertexPosition(int vertex, int sampleIndex) const
{
  // Index -1, like any other non-sample index, skips the sample and reads the base mesh.
  if (sampleIndex >= 0 && sampleIndex < sampleCount()) {
    const int variable = variableOfVertex(vertex);
    // A sample taken before the variables were renumbered may be shorter than they are.
    if (variable >= 0 && variable < static_cast<int>(samples[sampleIndex].size()))
      return samples[sampleIndex][variable];
  }
  if (!isVertexOf(baseMesh, vertex))
    return Ge3D();
  return baseMesh->point(OpenMesh::VertexHandle(vertex));
}

void PQMeshNeighborhood::getVariables(int sampleIndex, GeVector& out) const
{
  const int n = deformableCount();
  // Example: if locals 1 and 3 are the deformable ones, they are variables 0 and 1, so entries
  // 0..2 take local 1's position and entries 3..5 take local 3's.
  out = GeVector(3 * n);
  for (int local = 0; local < vertexCount(); ++local) {
    const int k = variableOfVertex(vertices[local]);
    // Skips non-deformable vertices, and also numbers left over from before the types changed,
    // which would write past the 3n entries.
    if (k < 0 || k >= n)
      continue;
    const Ge3D p = vertexPosition(vertices[local], sampleIndex);
    out.data[3 * k] = p.x;
    out.data[3 * k + 1] = p.y;
    out.data[3 * k + 2] = p.z;
  }
}

void PQMeshNeighborhood::getReferenceVariables(GeVector& out) const
{
  const int n = deformableCount();
  // Built in a local vector, so `out` is only replaced once every variable was found in the
  // reference mesh.
  GeVector reference(3 * n);
  for (int local = 0; local < vertexCount(); ++local) {
    const int k = variableOfVertex(vertices[local]);
    if (k < 0 || k >= n)
      continue;
    if (!isVertexOf(referenceMesh, vertices[local])) {
      out = GeVector();
      return;
    }
    const Ge3D p = referenceMesh->point(OpenMesh::VertexHandle(vertices[local]));
    reference.data[3 * k] = p.x;
    reference.data[3 * k + 1] = p.y;
    reference.data[3 * k + 2] = p.z;
  }
  out = reference;
}

void PQMeshNeighborhood::getMovedVariables(std::vector<int>& out) const
{
  GeVector reference;
  GeVector current;
  getReferenceVariables(reference);
  // Index -1 reads the current positions from the base mesh.
  getVariables(-1, current);
  // Without a reference, `reference` is empty and the sizes differ, unless there are no variables
  // at all. Nothing is cleared from `out`.
  if (!referenceMesh || reference.size != current.size)
    return;
  for (int k = 0; 3 * k < current.size; ++k) {
    double squaredDistance = 0.0;
    for (int c = 0; c < 3; ++c) {
      const double d = current.data[3 * k + c] - reference.data[3 * k + c];
      squaredDistance += d * d;
    }
    // Example: a move of (0.003, 0, 0) squares to 9e-6 and is not counted, while (0.004, 0, 0)
    // squares to 1.6e-5 and is.
    if (squaredDistance > movedSquaredDistance)
      out.push_back(k);
  }
}

double PQMeshNeighborhood::variableLength(const GeVector& v, int variable)
{
  // No bounds check: `variable` must be below v.size / 3.
  const double* p = v.data + 3 * variable;
  return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
}

double PQMeshNeighborhood::largestVariableLength(const GeVector& v)
{
  double largest = 0.0;
  // For a vector of 3n entries this visits variables 0..n-1; an empty vector gives 0.
  for (int variable = 0; 3 * variable < v.size; ++variable)
    largest = std::max(largest, variableLength(v, variable));
  return largest;
}

void PQMeshNeighborhood::addSample(const GeVector& x)
{
  const int n = deformableCount();
  // A vector of the wrong size is dropped without a message; meshOf() detects this from the
  // unchanged sample count.
  if (x.size != 3 * n)
    return;
  std::vector<Ge3D> points(n);
  for (int k = 0; k < n; ++k)
    points[k] = Ge3D(x.data[3 * k], x.data[3 * k + 1], x.data[3 * k + 2]);
  samples.push_back(points);
}

void PQMeshNeighborhood::removeSample(int index)
{
  if (index >= 0 && index < sampleCount())
    samples.erase(samples.begin() + index);
}

GeMeshTemplate* PQMeshNeighborhood::sampleMesh(int index) const
{
  if (!baseMesh || index < -1 || index >= sampleCount())
    return nullptr;
  // The whole base mesh is copied first, so faces and vertices outside the neighbourhood keep
  // their base positions.
  GeMeshTemplate* copy = new GeMeshTemplate;
  *copy = *baseMesh;
  if (index >= 0) {
    for (int vertex : vertices)
      if (isVertexOf(copy, vertex))
        copy->set_point(OpenMesh::VertexHandle(vertex), vertexPosition(vertex, index));
  }
  return copy;
}

GeMeshTemplate* PQMeshNeighborhood::meshOf(const GeVector& x)
{
  // Appends `x` as a temporary sample, which lands at index `sample` (the old count), builds its
  // mesh and removes it again. An unchanged count means addSample() refused `x`.
  const int sample = sampleCount();
  addSample(x);
  if (sampleCount() == sample)
    return nullptr;
  GeMeshTemplate* mesh = sampleMesh(sample);
  removeSample(sample);
  return mesh;
}

void PQMeshNeighborhood::getDeformableVertices(std::vector<int>& out) const
{
  // Follows the types, not the variable numbering, so it is right even before rebuildVariables().
  // The order is by local index.
  out.clear();
  for (int local = 0; local < vertexCount(); ++local)
    if (vertexTypes[local] == Deformable)
      out.push_back(vertices[local]);
}

void PQMeshNeighborhood::replaceBaseMesh(GeMeshTemplate* mesh)
{
  // Handing over the mesh already held must not delete it while it is still in use.
  if (mesh == baseMesh)
    return;
  // When the old base mesh is also the reference mesh, the reference keeps it and it is not
  // deleted here.
  if (baseMesh != referenceMesh)
    delete baseMesh;
  baseMesh = mesh;
}

void PQMeshNeighborhood::buildFromFaces(GeMeshTemplate* mesh, const std::vector<int>& faceIndices)
{
  // The faces are checked against the new mesh before it is taken over. The set sorts them and
  // drops repeats, so {5, 2, 5, -1} becomes {2, 5}.
  std::set<int> faceSet;
  for (int f : faceIndices)
    if (isFaceOf(mesh, f))
      faceSet.insert(f);
  replaceBaseMesh(mesh);

  std::set<int> vertexSet;
  faces.clear();
  for (int f : faceSet) {
    faces.push_back(f);
    for (int corner : faceCorners(*mesh, OpenMesh::FaceHandle(f)))
      vertexSet.insert(corner);
  }
  // Taken from a set, so the local indices follow ascending mesh vertex indices.
  vertices.assign(vertexSet.begin(), vertexSet.end());
  // Rebuilds the vertex lookup for the new list and makes every vertex fixed; the variables are
  // renumbered by classifyVertices().
  resetVertexTypes();
}

void PQMeshNeighborhood::classifyVertices(std::vector<int>& out)
{
  out.clear();
  const std::set<int> faceSet(faces.begin(), faces.end());
  for (int local = 0; local < vertexCount(); ++local) {
    const int vertex = vertices[local];
    // Example: in a 2x2 block of quads, the middle vertex has all four of its faces in the list
    // and becomes deformable, while every vertex on the block's rim has a face outside it and
    // stays fixed.
    bool starInside = isVertexOf(baseMesh, vertex);
    if (starInside)
      for (int f : facesAroundVertex(*baseMesh, OpenMesh::VertexHandle(vertex)))
        starInside = starInside && faceSet.count(f) > 0;
    // Earlier Irrelevant types are overwritten here.
    vertexTypes[local] = starInside ? Deformable : Fixed;
    if (starInside)
      out.push_back(vertex);
  }
  rebuildVariables();
}

void PQMeshNeighborhood::setFixedVertices(const std::vector<int>& meshVertices)
{
  for (int vertex : meshVertices) {
    int local = -1;
    // Mesh vertices that are not in the neighbourhood are ignored.
    if (findVertex(vertex, local))
      vertexTypes[local] = Fixed;
  }
  rebuildVariables();
}

void PQMeshNeighborhood::resetVertexTypes()
{
  // Must follow any change to `vertices`, because findVertex() reads the table rebuilt here.
  vertexTypes.assign(vertices.size(), Fixed);
  rebuildVertexMap();
}

void PQMeshNeighborhood::setAllDeformable()
{
  // variableIndices and variableMap keep the old numbering until rebuildVariables().
  vertexTypes.assign(vertices.size(), Deformable);
}

void PQMeshNeighborhood::rebuildVertexMap()
{
  // Example: vertices {3, 7} give a table of 8 entries, with [3] = 0, [7] = 1 and -1 everywhere
  // else; the table is as long as the largest mesh index plus one.
  localOfVertex_.clear();
  for (int local = 0; local < vertexCount(); ++local) {
    const int vertex = vertices[local];
    if (vertex < 0)
      continue;
    if (vertex >= static_cast<int>(localOfVertex_.size()))
      localOfVertex_.resize(vertex + 1, -1);
    localOfVertex_[vertex] = local;
  }
}

void PQMeshNeighborhood::rebuildVariables()
{
  variableIndices.clear();
  variableMap.clear();
  int counter = 0;
  // Numbers in local order. For example, types {Fixed, Deformable, Irrelevant, Deformable} give
  // variableIndices {-1, 0, -1, 1} and variableMap {0→1, 1→3}.
  for (int local = 0; local < vertexCount(); ++local) {
    if (vertexTypes[local] == Deformable) {
      variableIndices.push_back(counter);
      variableMap[counter] = local;
      ++counter;
    } else {
      variableIndices.push_back(-1);
    }
  }
}

bool PQMeshNeighborhood::save(const std::string& fileName, std::string* reason) const
{
  return saveFileContent(
    fileName,
    [this](std::ostream& file) {
      // The layout load() reads: a count line, one "vertex type" line per local index, then one
      // face per line.
      file << vertexCount() << " " << faceCount() << "\n";
      for (int local = 0; local < vertexCount(); ++local)
        file << vertices[local] << " " << vertexTypes[local] << "\n";
      for (int f : faces)
        file << f << "\n";
    },
    reason);
}

bool PQMeshNeighborhood::load(GeMeshTemplate* mesh, const std::string& fileName, std::string* reason)
{
  std::string fault;
  std::vector<int> readVertices;
  std::vector<int> readTypes;
  std::vector<int> readFaces;
  std::string text;
  if (!mesh)
    fault = "no mesh";
  else if (readFileContent(fileName.c_str(), text, &fault)) {
    std::istringstream file(text);
    int vertexTotal = 0;
    int faceTotal = 0;
    std::set<int> seen;
    // Negative counts are refused along with non-numbers.
    if (!readInt(file, vertexTotal) || !readInt(file, faceTotal) || vertexTotal < 0 || faceTotal < 0)
      fault = "the first line is not a vertex and a face count";
    else if (vertexTotal > static_cast<int>(mesh->n_vertices()) || faceTotal > static_cast<int>(mesh->n_faces()))
      fault = "more vertices or faces than the mesh has";
    // Reading stops at the first fault, because the loop condition checks `fault`.
    for (int i = 0; fault.empty() && i < vertexTotal; ++i) {
      int vertex = 0;
      int type = 0;
      const bool read = readInt(file, vertex) && readInt(file, type);
      // Running out of text is told apart from a bad token or an unknown, out-of-range or repeated
      // vertex.
      if (!read && file.eof())
        fault = endsEarly(i, vertexTotal, "vertex lines");
      else if (!read || !isVertexOf(mesh, vertex) || !seen.insert(vertex).second)
        fault = "vertex line " + std::to_string(i + 1) + " is not a vertex of the mesh and its type";
      readVertices.push_back(vertex);
      readTypes.push_back(type);
    }
    if (fault.empty())
      readDistinctIndices(file, faceTotal, [mesh](int f) { return isFaceOf(mesh, f); }, readFaces, fault);
    if (fault.empty() && !onlyBlankLeft(file))
      fault = "text after the last face";
  }
  if (!fault.empty()) {
    // The mesh was handed over; keep nothing of a file that does not fit it.
    if (mesh != baseMesh && mesh != referenceMesh)
      delete mesh;
    if (reason)
      *reason = fault;
    return false;
  }

  // This order matters: take the mesh, set the lists, rebuild the lookup with every vertex fixed,
  // copy the types, then number the variables.
  replaceBaseMesh(mesh);
  vertices = readVertices;
  faces = readFaces;
  resetVertexTypes();
  // Type codes other than 1 and 2 leave the vertex fixed.
  for (int local = 0; local < vertexCount(); ++local)
    if (readTypes[local] == Deformable || readTypes[local] == Irrelevant)
      vertexTypes[local] = readTypes[local];
  rebuildVariables();
  dump(std::cout);
  return true;
}

bool PQMeshNeighborhood::saveFloor(const std::string& fileName, std::string* reason) const
{
  return saveFileContent(
    fileName,
    [this](std::ostream& file) {
      // Group count, then each group as a size line followed by a line of its vertices, as
      // loadFloor() reads it.
      file << floorGroups.size() << "\n";
      for (const std::vector<int>& group : floorGroups) {
        file << group.size() << "\n";
        for (int vertex : group)
          file << vertex << " ";
        file << "\n";
      }
    },
    reason);
}

bool PQMeshNeighborhood::loadFloor(const std::string& fileName, std::string* reason)
{
  std::string text;
  if (!readFileContent(fileName.c_str(), text, reason))
    return false;
  std::istringstream file(text);
  const auto refuse = [reason](const char* fault) {
    if (reason)
      *reason = fault;
    return false;
  };
  int groupTotal = 0;
  // `reason` is left to readFileContent() for a file that cannot be read, and is only set here for
  // content faults.
  if (!readInt(file, groupTotal) || groupTotal < 0)
    return refuse("the first line is not a group count");
  std::vector<std::vector<int>> groups;
  // With no base mesh every vertex is refused, so only empty groups would pass.
  const GeMeshTemplate* mesh = baseMesh;
  for (int g = 0; g < groupTotal; ++g) {
    int size = 0;
    if (!readInt(file, size) || size < 0)
      return refuse("a group has no size");
    std::vector<int> group;
    for (int i = 0; i < size; ++i) {
      int vertex = 0;
      // Floor groups are closed by repeating their first vertex, so repeats are fine here.
      if (!readInt(file, vertex) || !isVertexOf(mesh, vertex))
        return refuse("a group holds what is not a vertex of the mesh");
      group.push_back(vertex);
    }
    groups.push_back(group);
  }
  if (!onlyBlankLeft(file))
    return refuse("text after the last group");
  // Groups are collected in a local list, so a refused file leaves the old groups in place.
  floorGroups = groups;
  return true;
}

void PQMeshNeighborhood::dump(std::ostream& os) const
{
  os << "------Vertices " << vertexCount() << " -----" << std::endl;
  for (int vertex : vertices)
    os << " " << vertex;
  os << std::endl;
  os << "-------Faces " << faceCount() << " -----" << std::endl;
  for (int f : faces)
    os << " " << f;
  os << std::endl;
  // Each count is a fresh pass over vertexTypes.
  os << "Fixed vertices num: " << fixedCount() << std::endl;
  os << "Deformable vertices num: " << deformableCount() << std::endl;
  os << "Irrelevant vertices num: " << irrelevantCount() << std::endl;
}
