#ifndef TESTS_MTK_FACECYCLES_H
#define TESTS_MTK_FACECYCLES_H

#include "mtk/GeMeshTemplate.h"

#include <vector>

/// The vertex indices of every face in face order, each face closed by -1: two meshes
/// with the same faces give the same list.
inline std::vector<int> faceCycles(const GeMeshTemplate& mesh)
{
  std::vector<int> cycles;
  for (auto f : mesh.all_faces())
  {
    for (auto v : mesh.fv_range(f))
      cycles.push_back(v.idx());
    cycles.push_back(-1);
  }
  return cycles;
}

#endif
