#include "MeshOpenHandler.h"

#include "CurvatureRegistration.h"

#include "Facetry.h"
#include "mtk/PropertyNames.h"
#include "mtk/StoredProperties.h"

#include <OpenMesh/Core/IO/IOManager.hh>
#include <OpenMesh/Core/IO/importer/ImporterT.hh>

#include <QObject>
#include <QString>

#include <exception>
#include <iostream>

const char* const meshFileNameFilter = "OpenMesh (*.obj *.stl *.stlb *.om *.off)";

namespace {

namespace Name = Orvanta::mtk::PropertyName;

bool readInto(GeMeshTemplate& mesh, const std::string& fileName, OpenMesh::IO::Options& options)
{
  mesh.clear();
  OpenMesh::IO::ImporterT<GeMeshTemplate> importer(mesh);
  return OpenMesh::IO::IOManager().read(fileName, importer, options);
}

template <typename T>
OpenMesh::MPropHandleT<T> meshProperty(GeMeshTemplate& mesh, const char* name)
{
  OpenMesh::MPropHandleT<T> handle;
  if (!mesh.get_property_handle(handle, name))
    mesh.add_property(handle, name);
  return handle;
}

// A render object that was never shown is destroyed through Coin's reference count.
void discard(Facetry* object)
{
  object->ref();
  object->unref();
}

} // namespace

void requestStoredProperties(GeMeshTemplate& mesh)
{
  OpenMesh::MPropHandleT<Orvanta::mtk::StoredPropValue> storedProp = meshProperty<Orvanta::mtk::StoredPropValue>(mesh, Name::StoredProp);
  mesh.mproperty(storedProp).set_persistent(true);
  Orvanta::mtk::requestStoredProperties(mesh, mesh.property(storedProp));

  OpenMesh::MPropHandleT<Orvanta::mtk::NameValue> name = meshProperty<Orvanta::mtk::NameValue>(mesh, Name::Name);
  mesh.mproperty(name).set_persistent(true);

  OpenMesh::MPropHandleT<Orvanta::mtk::NrNamesValue> nrNames = meshProperty<Orvanta::mtk::NrNamesValue>(mesh, Name::NrNames);
  const Orvanta::mtk::NrNamesValue count = mesh.property(nrNames);
  if (count > 0) {
    OpenMesh::MPropHandleT<Orvanta::mtk::NamesValue> names = meshProperty<Orvanta::mtk::NamesValue>(mesh, Name::Names);
    mesh.property(names).resize(count);
    mesh.mproperty(names).set_persistent(true);
  }
}

Facetry* openMeshFile(const char* fileName, bool readVertexNormals, std::string& error)
{
  registerCurvaturePropertyType();

  OpenMesh::IO::Options options;
  if (readVertexNormals)
    options += OpenMesh::IO::Options::VertexNormal;

  Facetry* object = new Facetry();
  GeMeshTemplate& mesh = *object->mesh();
  mesh.property(meshProperty<Orvanta::mtk::StoredPropValue>(mesh, Name::StoredProp)) = 0;
  mesh.property(meshProperty<Orvanta::mtk::NrNamesValue>(mesh, Name::NrNames)) = 0;

  const QString name = QString::fromLatin1(fileName);
  const std::string path = fileName;
  try {
    bool ok = readInto(mesh, path, options);
    if (ok && name.endsWith(QObject::tr(".om"), Qt::CaseInsensitive)) {
      mesh.clear();
      requestStoredProperties(mesh);
      ok = readInto(mesh, path, options);
    }
    if (!ok) {
      error = "OpenMesh failed. See omerr() for details.";
      discard(object);
      return nullptr;
    }
  } catch (const std::exception& e) {
    error = std::string("Warning: OpenMesh threw the following exception: ") + e.what();
    discard(object);
    return nullptr;
  }

  if (!readVertexNormals) {
    if (options.check(OpenMesh::IO::Options::VertexNormal))
      std::cout << __FILE__ << ":" << __LINE__ << ": Warning: overriding vertex normals" << std::endl;
    mesh.update_face_normals();
    mesh.update_vertex_normals();
  }
  return object;
}
