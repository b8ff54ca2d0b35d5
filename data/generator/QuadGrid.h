#ifndef DATAGEN_QUADGRID_H
#define DATAGEN_QUADGRID_H

#include "ge/Ge3D.h"
#include "mtk/GeMeshTemplate.h"

#include <functional>
#include <memory>
#include <vector>

/// QuadGrid is a mesh of quads laid on a grid of parameters (i, j): vertex (i, j)
/// sits at a given surface point, face (i, j) joins (i, j), (i + 1, j),
/// (i + 1, j + 1), (i, j + 1). The grid may close up in i (a ring of columns)
/// and may leave faces out; vertices of left-out faces only are not created, so
/// the mesh holds no isolated vertex.
class QuadGrid
{
public:
  using Surface = std::function<Ge3D(int i, int j)>;
  using FaceFilter = std::function<bool(int i, int j)>;

  /// @param[in] columns  faces along i; with \p closed, column columns - 1 joins back to 0
  /// @param[in] rows     faces along j
  /// @param[in] keep     which faces exist; null keeps them all
  QuadGrid(int columns, int rows, bool closed, const Surface& surface, const FaceFilter& keep = nullptr);

  const GeMeshTemplate& mesh() const { return *mesh_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  /// Mesh index of face (i, j), -1 when it was left out or is outside the grid.
  int face(int i, int j) const;
  /// The faces of the block of \p width by \p height faces centred on face
  /// (\p ci, \p cj); left-out faces are skipped, columns wrap on a closed grid.
  std::vector<int> block(int ci, int cj, int width, int height) const;

private:
  int columns_;
  int rows_;
  bool closed_;
  std::vector<int> faces_; ///< per grid face, its mesh index or -1
  std::unique_ptr<GeMeshTemplate> mesh_;
};

#endif
