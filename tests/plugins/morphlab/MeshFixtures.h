#ifndef ZOV_TESTS_MORPHLAB_MESHFIXTURES_H
#define ZOV_TESTS_MORPHLAB_MESHFIXTURES_H

#include "StreamCapture.h"
#include "mtk/GeMeshTemplate.h"

#include <functional>
#include <string>
#include <vector>

/// A quad grid of nx by ny faces: vertex (i, j) has index j * (nx + 1) + i and
/// face (i, j) index j * nx + i, corners (i, j), (i + 1, j), (i + 1, j + 1),
/// (i, j + 1), so a flat grid faces +z. Normals are computed.
GeMeshTemplate* makeGrid(int nx, int ny, const std::function<Ge3D(int i, int j)>& position);

/// The flat grid with unit spacing in the xy plane.
GeMeshTemplate* makeUnitGrid(int nx, int ny);

/// A mesh from points and faces (vertex index lists); normals are computed.
GeMeshTemplate* makeMesh(const std::vector<Ge3D>& points, const std::vector<std::vector<int>>& faces);

/// Quads around a centre vertex 0: \p quads quads between spokes; closed into a
/// full star or left open as a fan whose centre is a boundary vertex.
GeMeshTemplate* makeStar(int quads, bool closed);

/// The packed colours of the face property "Color" in face order; empty when the
/// mesh has no such property.
std::vector<unsigned> faceColors(const GeMeshTemplate& mesh);

/// Tags \p mesh with a mesh property of the tests' own, so that a test tells whether an
/// object still shows that mesh without comparing addresses: a freed mesh's address may
/// be the next one's.
void tagMesh(GeMeshTemplate& mesh);
bool isTagged(const GeMeshTemplate& mesh);

/// Makes a folder of its own the current folder for its lifetime.
class TemporaryWorkingFolder
{
public:
  TemporaryWorkingFolder();
  ~TemporaryWorkingFolder();
  const std::string& path() const { return path_; }

private:
  std::string path_;
  std::string previous_;
};

/// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::string& name);
void writeFile(const std::string& name, const std::string& content);

#endif
