#ifndef MORPHLAB_MESHEDITCOMMANDS_H
#define MORPHLAB_MESHEDITCOMMANDS_H

#include "mtk/GeMeshTemplate.h"

#include <vector>

class Facetry;
class PQMeshNeighborhood;
class ZovApplicationInterface;

/// What the panel's mesh editing commands do, apart from the panel: copying the
/// selected faces of the first managed mesh into a new one, moving the one
/// selected vertex along its normal in a sample, and cutting the fixed patch of
/// sixteen vertices out of a sample.
class MeshEditCommands
{
public:
  /// Mesh vertices of the fixed patch, four rows of four.
  static const int PatchVertices[16];

  /// Works on the host's tree and selections.
  explicit MeshEditCommands(ZovApplicationInterface& host);

  /// Appends "New Mesh": a copy of the selected faces of the first managed mesh in
  /// their selection order, corners shared as in the source, each source vertex
  /// once in order of first use. Faces that are not in the mesh and repeats are
  /// left out. Nothing without a managed object or when the first is no mesh.
  void copySelectedFaces();

  /// With \p modelMesh, the mesh that shows the neighbourhood's model, the one
  /// selected object and exactly one of its vertices selected: moves that vertex
  /// to its position in sample \p sample of \p neighborhood (-1: the
  /// neighbourhood's own mesh) plus \p distance times its vertex normal there,
  /// and redraws the mesh. False, and nothing moved, otherwise (another mesh is
  /// no model of the neighbourhood) or when there is no such sample or vertex.
  bool moveSelectedVertexAlongNormal(const PQMeshNeighborhood* neighborhood, const Facetry* modelMesh, int sample,
                                     double distance);

  /// Appends "submesh": the patch's sixteen vertices at their positions in
  /// sample \p sample (-1: the neighbourhood's own mesh), joined by its nine
  /// quads; the positions are also appended to \p path. False, and nothing
  /// added, without a neighbourhood, for a sample that does not exist or a mesh
  /// that lacks a patch vertex.
  bool appendPatch(const PQMeshNeighborhood* neighborhood, std::vector<OpenMesh::Vec3d>& path, int sample);

private:
  ZovApplicationInterface& host;
};

#endif
