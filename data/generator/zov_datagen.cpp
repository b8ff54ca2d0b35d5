// Makes the bundled sample meshes of data/:
//   grid_planar.obj        10 x 10 planar quads on a translational surface
//   grid_curved.obj        12 x 8 quads on a wavy sheet (faces not planar)
//   custom_properties.om   3 x 3 quads carrying a vertex "Curvature" (three values),
//                          a face "Color" and the mesh "Names" (three strings)
// Usage: zov_datagen <output folder>

#include "mtk/GeMeshTemplate.h"
#include "mtk/PackedColor.h"
#include "mtk/PropertyNames.h"
#include "mtk/StoredProperties.h"

#include <OpenMesh/Core/IO/MeshIO.hh>

#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Orvanta::mtk::Curvature;
namespace Name = Orvanta::mtk::PropertyName;

// A grid of nu x nv quads whose vertex (i, j) lies at surface(i, j).
GeMeshTemplate makeQuadGrid(int nu, int nv, const std::function<Ge3D(int, int)>& surface)
{
  GeMeshTemplate mesh;
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i)
      mesh.add_vertex(surface(i, j));
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      const int v = j * (nu + 1) + i;
      mesh.add_face({GeMeshTemplate::VertexHandle(v), GeMeshTemplate::VertexHandle(v + 1),
                     GeMeshTemplate::VertexHandle(v + nu + 2), GeMeshTemplate::VertexHandle(v + nu + 1)});
    }
  return mesh;
}

bool write(const GeMeshTemplate& mesh, const std::string& path, OpenMesh::IO::Options options = OpenMesh::IO::Options())
{
  if (OpenMesh::IO::write_mesh(mesh, path, options))
    return true;
  std::cerr << "zov_datagen: cannot write " << path << std::endl;
  return false;
}

// Points a(u) + b(v) of a translational surface: every quad is a parallelogram.
GeMeshTemplate planarGrid()
{
  return makeQuadGrid(10, 10, [](int i, int j) {
    const double u = i * 0.1, v = j * 0.1;
    return Ge3D(u, v, 0.3 * u * u - 0.2 * v * v);
  });
}

GeMeshTemplate curvedGrid()
{
  return makeQuadGrid(12, 8, [](int i, int j) {
    const double u = i / 12.0, v = j / 8.0;
    return Ge3D(1.5 * u, v, 0.15 * std::sin(2 * M_PI * u) * std::cos(M_PI * v));
  });
}

GeMeshTemplate meshWithCustomProperties()
{
  GeMeshTemplate mesh = makeQuadGrid(3, 3, [](int i, int j) { return Ge3D(i, j, 0.1 * i * j); });

  OpenMesh::VPropHandleT<Orvanta::mtk::CurvatureValue> curvature;
  mesh.add_property(curvature, Name::Curvature);
  mesh.property(curvature).set_persistent(true);
  for (size_t v = 0; v < mesh.n_vertices(); ++v) {
    const double k = double(v);
    mesh.property(curvature, GeMeshTemplate::VertexHandle(int(v))) =
      Curvature(Ge3D(k, 0, 1), Ge3D(0, 1, 0), Ge3D(1, 0, 0), {0.5 * k, -0.25 * k, 1.0 + k});
  }

  OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> color;
  mesh.add_property(color, Name::Color);
  mesh.property(color).set_persistent(true);
  for (size_t f = 0; f < mesh.n_faces(); ++f)
    mesh.property(color, GeMeshTemplate::FaceHandle(int(f))) =
      Orvanta::mtk::packColor(static_cast<unsigned char>(28 * f), 90, static_cast<unsigned char>(255 - 28 * f));

  OpenMesh::MPropHandleT<Orvanta::mtk::NamesValue> names;
  mesh.add_property(names, Name::Names);
  mesh.mproperty(names).set_persistent(true);
  mesh.property(names) = {"sample", "quad grid", "custom properties"};

  Orvanta::mtk::updateStoredPropertyDescription(mesh);
  return mesh;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: zov_datagen <output folder>" << std::endl;
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = write(planarGrid(), folder + "/grid_planar.obj");
  ok = write(curvedGrid(), folder + "/grid_curved.obj") && ok;
  ok = write(meshWithCustomProperties(), folder + "/custom_properties.om", OpenMesh::IO::Options::Binary) && ok;
  return ok ? 0 : 1;
}
