#ifndef MORPHLAB_PQMESHNEIGHBORHOOD_H
#define MORPHLAB_PQMESHNEIGHBORHOOD_H

#include "ge/Ge3D.h"
#include "ge/GeVector.h"
#include "mtk/GeMeshTemplate.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

/// PQMeshNeighborhood is the region of a planar-quad mesh that the exploration
/// deforms: a list of faces, their vertices typed fixed (0), deformable (1) or
/// irrelevant (2), the deformable ones numbered as variables, the samples of
/// the shape space found so far and the user's floor groups.
///
/// A variable vector holds three entries per deformable vertex: variable k at
/// 3k, 3k + 1, 3k + 2. The neighbourhood owns `baseMesh` and `referenceMesh`;
/// whoever hands it a mesh hands over that mesh.
///
/// \code
/// PQMeshNeighborhood nb;
/// nb.buildFromFaces(mesh, faces);   // nb now owns mesh
/// std::vector<int> deformable;
/// nb.classifyVertices(deformable);  // types and variables follow the faces
/// \endcode
class PQMeshNeighborhood
{
public:
  enum VertexType { Fixed = 0, Deformable = 1, Irrelevant = 2 };

  PQMeshNeighborhood();
  ~PQMeshNeighborhood();
  PQMeshNeighborhood(const PQMeshNeighborhood&) = delete;
  PQMeshNeighborhood& operator=(const PQMeshNeighborhood&) = delete;

  /// \name Sizes and lookups
  //@{
  GeMeshTemplate* mesh() const { return baseMesh; }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int faceCount() const { return static_cast<int>(faces.size()); }
  int sampleCount() const { return static_cast<int>(samples.size()); }
  int fixedCount() const;
  /// The number of variables.
  int deformableCount() const;
  int irrelevantCount() const;
  /// Type code of a local index.
  int vertexType(int local) const { return vertexTypes[local]; }
  /// Variable index of a local index, -1 when that vertex is not deformable.
  int variableIndex(int local) const { return variableIndices[local]; }
  /// True and the local index when mesh vertex \p vertex is in the neighbourhood;
  /// otherwise false and \p local untouched.
  bool findVertex(int vertex, int& local) const;
  /// Variable index of mesh vertex \p vertex, -1 when it is not a deformable vertex here.
  int variableOfVertex(int vertex) const;
  /// Mesh vertex index of variable \p variable, -1 when there is no such variable.
  int variableVertex(int variable) const;
  /// 0 when all corners of faces[i] are fixed, else 2 when one is irrelevant
  /// (or outside the neighbourhood), else 1; 0 for an index out of range.
  int faceType(int i) const;
  //@}

  /// \name Positions and samples
  //@{
  /// The sample's point list; \p index must be valid.
  const std::vector<Ge3D>& sample(int index) const { return samples[index]; }
  /// Position of mesh vertex \p vertex in sample \p sampleIndex; the base mesh
  /// position unless the vertex is deformable and the sample holds its point.
  Ge3D vertexPosition(int vertex, int sampleIndex) const;
  /// Variable vector of a sample; any index that is not a sample (-1) reads the base mesh.
  void getVariables(int sampleIndex, GeVector& out) const;
  /// Variable vector read from the reference mesh; empty without a usable reference mesh.
  void getReferenceVariables(GeVector& out) const;
  /// A variable whose base and reference positions are further apart than
  /// this, squared, is dragged.
  static constexpr double movedSquaredDistance = 1e-5;
  /// Appends every variable that moved by more than movedSquaredDistance
  /// between the base and the reference mesh; nothing without a usable reference mesh.
  void getMovedVariables(std::vector<int>& out) const;
  /// The length of variable \p variable's three entries in \p v: its move when
  /// \p v holds moves of the variables.
  static double variableLength(const GeVector& v, int variable);
  /// The largest variableLength() in \p v: the longest move of a vertex.
  static double largestVariableLength(const GeVector& v);
  /// Appends a sample when \p x has 3 * deformableCount() entries; ignores it otherwise.
  void addSample(const GeVector& x);
  void removeSample(int index);
  void clearSamples() { samples.clear(); }
  /// A new copy of the base mesh (-1) or of it moved to a sample; null for any
  /// other index. The caller owns the result.
  GeMeshTemplate* sampleMesh(int index) const;
  /// A new copy of the base mesh moved to the variable vector \p x, as sampleMesh()
  /// gives it for a sample of \p x; the samples stay as they are. Null when \p x
  /// is no variable vector of this neighbourhood (addSample() would ignore it).
  GeMeshTemplate* meshOf(const GeVector& x);
  //@}

  /// \name Building and typing
  //@{
  void getFaces(std::vector<int>& out) const { out = faces; }
  void getDeformableVertices(std::vector<int>& out) const;
  /// Takes over \p mesh (freeing a previous base mesh), keeps the valid faces
  /// given, in ascending order without repeats, with their corners; every vertex
  /// becomes fixed. Follow with classifyVertices().
  void buildFromFaces(GeMeshTemplate* mesh, const std::vector<int>& faceIndices);
  /// Makes deformable exactly the vertices whose whole star lies in `faces`
  /// (their mesh indices go to \p out), the others fixed; renumbers the variables.
  void classifyVertices(std::vector<int>& out);
  /// Listed vertices of the neighbourhood become fixed; renumbers the variables.
  void setFixedVertices(const std::vector<int>& meshVertices);
  /// Every vertex fixed and the vertex lookup rebuilt; the variables are not renumbered.
  void resetVertexTypes();
  /// Every vertex deformable; call rebuildVariables() before using the variables.
  void setAllDeformable();
  void rebuildVariables();
  //@}

  /// \name Files
  /// The readers read only regular files (a folder or FIFO is refused before it
  /// is opened for reading) and validate the whole file against the mesh before
  /// they change anything: on any fault, text after the last list included, they
  /// return false with the cause in \p reason (when given) and the neighbourhood
  /// stays as it was.
  //@{
  /// Writes the ".gnbh" file, replacing it as every save does; false, with the
  /// cause in \p reason when given, when it cannot be written.
  bool save(const std::string& fileName, std::string* reason = nullptr) const;
  /// Reads a ".gnbh" file for \p mesh, which it takes over: on success it becomes
  /// the base mesh, on failure it is deleted (unless it already is the base mesh).
  /// Samples and floor groups are kept. Prints dump() to standard output.
  bool load(GeMeshTemplate* mesh, const std::string& fileName, std::string* reason = nullptr);
  /// Writes the ".flo" file of the floor groups, as save() does.
  bool saveFloor(const std::string& fileName, std::string* reason = nullptr) const;
  /// Reads the floor groups from a ".flo" file; every index must be a base mesh vertex.
  bool loadFloor(const std::string& fileName, std::string* reason = nullptr);
  //@}

  /// Counts and index lists, as shown after loading.
  void dump(std::ostream& os) const;

  std::vector<std::vector<Ge3D>> samples;  ///< one point per variable, in variable order
  std::vector<std::vector<int>> floorGroups;
  std::vector<int> faces;                  ///< mesh face indices
  std::vector<int> vertices;               ///< mesh vertex indices; position = local index
  std::vector<int> vertexTypes;            ///< one type code per local index
  std::vector<int> variableIndices;        ///< per local index, -1 if not deformable
  std::map<int, int> variableMap;          ///< variable index -> local index
  GeMeshTemplate* baseMesh;                ///< owned
  GeMeshTemplate* referenceMesh;           ///< owned; same vertex numbering as baseMesh
  std::string neighborhoodFileName;        ///< ".gnbh" file name without folder
  std::string meshName;                    ///< tree name of the mesh object
  std::string referenceMeshName;           ///< reference mesh file of a scene

private:
  int countType(int type) const;
  void replaceBaseMesh(GeMeshTemplate* mesh);
  void rebuildVertexMap();

  /// Local index by mesh vertex index, -1 where a vertex is not here: a table,
  /// since the evolution's terms look vertices up millions of times a run.
  std::vector<int> localOfVertex_;
};

#endif
