#include "MeshOpenHandler.h"

#include "CurvatureRegistration.h"
#include "OmFileCheck.h"
#include "OmerrCapture.h"

#include "Facetry.h"
#include "mtk/FileExtension.h"
#include "mtk/KeptEarlierCopy.h"
#include "mtk/MeshConnectivity.h"
#include "mtk/PreciseTextReader.h"
#include "mtk/PropertyNames.h"
#include "mtk/RegularFile.h"
#include "mtk/StoredProperties.h"

#include <OpenMesh/Core/IO/IOManager.hh>
#include <OpenMesh/Core/IO/OMFormat.hh>
#include <OpenMesh/Core/IO/importer/ImporterT.hh>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <vector>

const char* const meshFileNameFilter = "OpenMesh (*.obj *.stl *.stlb *.om *.off)";
const char* const readFailure = "OpenMesh failed. See omerr() for details.";

namespace {

namespace Name = Orvanta::mtk::PropertyName;

using Orvanta::mtk::PreciseTextReader;

// The reason a reader gives, without the file name it starts with: the box that shows it
// names the file on a line of its own.
std::string withoutFileName(const std::string& reason, const std::string& fileName)
{
  const std::string prefix = fileName + ": ";
  return reason.compare(0, prefix.size(), prefix) == 0 ? reason.substr(prefix.size()) : reason;
}

// The first lines of the error text: who refused the file.
const char* const fileCheckRefused = "The file check refused the file.";
const char* const omCheckRefused = "The OM file check refused the file.";
const char* const meshCheckRefused = "The mesh check refused the file.";
const char* const connectivityCheckRefused = "The connectivity check refused the file.";
const char* const handlerRefused = "The open handler refused the file.";
const char* const outOfMemory = "There is not enough memory to open the file.";

// Why a read failed: who refused the file, and the reason.
struct Refusal
{
  std::string by;
  std::string reason;

  bool operator()(const std::string& who, const std::string& why)
  {
    by = who;
    reason = why;
    return false;
  }
};

std::string readerRefused(PreciseTextReader::Format format)
{
  using Format = PreciseTextReader::Format;
  const char* name = format == Format::Obj ? "OBJ" : format == Format::Off ? "OFF" : format == Format::Ply ? "PLY" : "STL";
  return std::string("The ") + name + " reader refused the file.";
}

// Whether one of OpenMesh's readers takes files of the (lower-case) extension: its file
// dialog filters name them ("... ( *.om );;"). (IOManager::can_read asks the OM reader,
// which looks into the file.)
bool openMeshReads(const std::string& extension)
{
  const std::string& filters = OpenMesh::IO::IOManager().qt_read_filters();
  const std::string pattern = "*." + extension;
  for (std::size_t at = filters.find(pattern); at != std::string::npos; at = filters.find(pattern, at + 1)) {
    const std::size_t end = at + pattern.size();
    if (!extension.empty() && end < filters.size() && (filters[end] == ' ' || filters[end] == ')'))
      return true;
  }
  return false;
}

// OBJ, OFF, STL and PLY through our own reader, which keeps the coordinates' digits and
// looks at every number; OM (and whatever else OpenMesh knows) through OpenMesh, once the
// OM check has found the file safe to read into this mesh. False with who refused it.
bool readInto(GeMeshTemplate& mesh, const std::string& fileName, OpenMesh::IO::Options& options, Refusal& refuse)
{
  mesh.clear();
  const PreciseTextReader::Format format = PreciseTextReader::formatOf(fileName);
  if (format != PreciseTextReader::Format::None) {
    PreciseTextReader reader;
    const bool read = reader.read(fileName, mesh, options);
    for (const std::string& warning : reader.warnings())
      omerr() << fileName << ": " << warning << std::endl;
    if (!read)
      return refuse(reader.ranOutOfMemory() ? outOfMemory : readerRefused(format),
                    withoutFileName(reader.error(), fileName));
    return true;
  }
  const std::string extension = Orvanta::mtk::lowerExtension(fileName);
  if (!openMeshReads(extension))
    return refuse(handlerRefused, extension.empty() ? "no reader takes a file name without an extension"
                                                    : "no reader takes files named \"*." + extension + "\"");
  if (extension == "om") {
    OmFileCheck check(mesh);
    if (!check.check(fileName))
      return refuse(omCheckRefused, withoutFileName(check.problem(), fileName));
  }
  OmerrCapture printed;
  OpenMesh::IO::ImporterT<GeMeshTemplate> importer(mesh);
  if (OpenMesh::IO::IOManager().read(fileName, importer, options))
    return true;
  const std::string text = printed.text(10);
  return refuse(readFailure, text.empty() ? "OpenMesh's reader printed nothing" : text);
}

bool hasVertices(const GeMeshTemplate& mesh, Refusal& refuse)
{
  return mesh.n_vertices() > 0 || refuse(meshCheckRefused, "no vertex in the file");
}

template <typename T>
OpenMesh::MPropHandleT<T> meshProperty(GeMeshTemplate& mesh, const char* name)
{
  OpenMesh::MPropHandleT<T> handle;
  if (!mesh.get_property_handle(handle, name))
    mesh.add_property(handle, name);
  return handle;
}

// Whether an OM file names the value type of every stored property (format 2.2 on).
// OpenMesh's reader then adds each property of a registered type by itself, and the
// first read has restored all that such a file holds.
bool recordsTypeNames(const std::string& fileName)
{
  std::ifstream in(fileName, std::ios::binary);
  unsigned char header[4] = {0, 0, 0, 0};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  return in && header[0] == 'O' && header[1] == 'M' && header[3] > OpenMesh::IO::OMFormat::mk_version(2, 1);
}

template <class It>
size_t countLive(It begin, It end)
{
  size_t n = 0;
  for (; begin != end; ++begin)
    n += *begin != nullptr;
  return n;
}

size_t liveProperties(const GeMeshTemplate& mesh)
{
  return countLive(mesh.vprops_begin(), mesh.vprops_end()) + countLive(mesh.hprops_begin(), mesh.hprops_end()) +
         countLive(mesh.eprops_begin(), mesh.eprops_end()) + countLive(mesh.fprops_begin(), mesh.fprops_end()) +
         countLive(mesh.mprops_begin(), mesh.mprops_end());
}

// After the first read of an OM file: adds what the stored-property mask names and
// reads the file again when that added anything the first read could not restore.
bool restoreStoredProperties(GeMeshTemplate& mesh, const std::string& fileName, OpenMesh::IO::Options& options,
                             Refusal& refuse)
{
  // "Names" is sized to "Nr Names" before the second read; every name takes two bytes
  // of the file at least, so a larger count is no count of names in it.
  OpenMesh::MPropHandleT<Orvanta::mtk::NrNamesValue> nrNames;
  std::error_code noSize;
  const std::uintmax_t fileSize = std::filesystem::file_size(fileName, noSize);
  if (mesh.get_property_handle(nrNames, Name::NrNames) && mesh.property(nrNames) > (noSize ? 0 : fileSize / 2))
    return refuse(omCheckRefused, "\"" + std::string(Name::NrNames) + "\" of " +
                                    std::to_string(mesh.property(nrNames)) + " names beyond the file");
  const size_t before = liveProperties(mesh);
  const bool hadMeshName = mesh._get_mprop(Name::Name) != nullptr;
  requestStoredProperties(mesh);
  const size_t added = liveProperties(mesh) - before - (hadMeshName ? 0 : 1);
  // A file naming its types would have brought a mesh "Name" along on the first read.
  if (added == 0 && (hadMeshName || recordsTypeNames(fileName)))
    return true;
  return readInto(mesh, fileName, options, refuse);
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

bool readMeshFile(GeMeshTemplate& mesh, const char* fileName, bool readVertexNormals, std::string& error)
{
  registerCurvaturePropertyType();

  OpenMesh::IO::Options options;
  if (readVertexNormals)
    options += OpenMesh::IO::Options::VertexNormal;

  mesh.property(meshProperty<Orvanta::mtk::StoredPropValue>(mesh, Name::StoredProp)) = 0;
  mesh.property(meshProperty<Orvanta::mtk::NrNamesValue>(mesh, Name::NrNames)) = 0;

  const std::string path = fileName;
  Refusal refuse;
  try {
    const std::string notRegular = Orvanta::mtk::notARegularFile(path);
    const std::string cutOff = notRegular.empty() ? Orvanta::mtk::interruptedSaveNotice(path) : "";
    std::error_code noSize;
    bool ok = notRegular.empty() || refuse(fileCheckRefused, notRegular);
    ok = ok && (cutOff.empty() || refuse(fileCheckRefused, cutOff));
    ok = ok && (std::filesystem::file_size(path, noSize) > 0 || noSize || refuse(fileCheckRefused, "the file is empty"));
    ok = ok && readInto(mesh, path, options, refuse);
    if (ok && Orvanta::mtk::lowerExtension(path) == "om")
      ok = restoreStoredProperties(mesh, path, options, refuse);
    // A file that yields no vertex holds no mesh, whatever the reader made of it.
    ok = ok && hasVertices(mesh, refuse);
    // Whatever the format, no tool gets a mesh whose links it cannot follow.
    std::vector<std::string> mended;
    std::string broken;
    ok = ok && (Orvanta::mtk::connectivityHolds(mesh, broken, mended) || refuse(connectivityCheckRefused, broken));
    for (const std::string& line : mended)
      omerr() << path << ": " << line << std::endl;
  } catch (const std::bad_alloc&) {
    std::error_code noSize;
    refuse(outOfMemory, "reading its " + std::to_string(std::filesystem::file_size(path, noSize)) +
                          " bytes needs more memory than there is");
  } catch (const std::exception& e) {
    error = std::string("Warning: OpenMesh threw the following exception: ") + e.what();
    return false;
  }
  if (!refuse.by.empty()) {
    omerr() << path << ": " << refuse.reason << std::endl;
    error = refuse.by + "\n" + refuse.reason;
    return false;
  }

  if (!readVertexNormals) {
    if (options.check(OpenMesh::IO::Options::VertexNormal))
      std::cout << __FILE__ << ":" << __LINE__ << ": Warning: overriding vertex normals" << std::endl;
    mesh.update_face_normals();
    mesh.update_vertex_normals();
  }
  return true;
}

Facetry* openMeshFile(const char* fileName, bool readVertexNormals, std::string& error)
{
  Facetry* object = new Facetry();
  if (readMeshFile(*object->mesh(), fileName, readVertexNormals, error))
    return object;
  discard(object);
  return nullptr;
}
