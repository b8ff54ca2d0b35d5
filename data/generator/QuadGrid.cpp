// Adding vertices instantiates OpenMesh's property push_back, which copies a
// default-constructed colour vector that is uninitialised by design; GCC's
// optimiser flags that copy in the system header.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "QuadGrid.h"

QuadGrid::QuadGrid(int columns, int rows, bool closed, const Surface& surface, const FaceFilter& keep)
    : columns_(columns), rows_(rows), closed_(closed), faces_(columns * rows, -1), mesh_(new GeMeshTemplate)
{
  const int vertexColumns = closed ? columns : columns + 1;
  auto vertexSlot = [&](int i, int j) { return j * vertexColumns + (closed ? i % columns : i); };
  auto kept = [&](int i, int j) { return !keep || keep(i, j); };

  // Vertices in grid order, only those that a kept face uses.
  std::vector<int> vertices(vertexColumns * (rows + 1), -1);
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i < vertexColumns; ++i) {
      bool used = false;
      for (int dj = -1; dj <= 0 && !used; ++dj)
        for (int di = -1; di <= 0 && !used; ++di) {
          int fi = i + di;
          const int fj = j + dj;
          // On a closed grid, vertex column i = 0 has face column columns - 1 on its left. It is
          // the only case that goes below zero, because i stays below columns. So fi wraps to
          // columns - 1 there.
          if (closed && fi < 0)
            fi += columns;
          // A vertex is a corner of faces (i - 1 or i, j - 1 or j). It is created only when one of
          // those faces lies inside the grid and is kept, so left-out faces leave no isolated
          // vertex.
          used = fi >= 0 && fi < columns && fj >= 0 && fj < rows && kept(fi, fj);
        }
      if (used)
        vertices[vertexSlot(i, j)] = mesh_->add_vertex(surface(i, j)).idx();
    }

  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      if (!kept(i, j))
        continue;
      // Every corner slot holds a created vertex at this point, because the loop above created
      // each corner of every kept face.
      const GeMeshTemplate::VertexHandle corners[4] = {
          GeMeshTemplate::VertexHandle(vertices[vertexSlot(i, j)]),
          GeMeshTemplate::VertexHandle(vertices[vertexSlot(i + 1, j)]),
          GeMeshTemplate::VertexHandle(vertices[vertexSlot(i + 1, j + 1)]),
          GeMeshTemplate::VertexHandle(vertices[vertexSlot(i, j + 1)])};
      faces_[j * columns + i] = mesh_->add_face(corners, 4).idx();
    }
  mesh_->update_face_normals();
  mesh_->update_vertex_normals();
}

int QuadGrid::face(int i, int j) const
{
  // Only i wraps, into [0, columns) even when negative: with 8 columns, i = -1 gives 7. Rows never
  // wrap.
  if (closed_)
    i = ((i % columns_) + columns_) % columns_;
  if (i < 0 || i >= columns_ || j < 0 || j >= rows_)
    return -1;
  return faces_[j * columns_ + i];
}

std::vector<int> QuadGrid::block(int ci, int cj, int width, int height) const
{
  std::vector<int> result;
  // The block starts at ci - width / 2. For an even width it reaches one face farther left than
  // right: with ci 5 and width 4, i runs from 3 to 6.
  for (int j = cj - height / 2; j < cj - height / 2 + height; ++j)
    for (int i = ci - width / 2; i < ci - width / 2 + width; ++i)
      if (face(i, j) >= 0)
        result.push_back(face(i, j));
  return result;
}
