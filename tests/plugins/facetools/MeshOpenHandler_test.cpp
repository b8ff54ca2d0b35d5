/*
 * Checks that openMeshFile and readMeshFile read OM, OBJ, OFF, STL and PLY meshes, and that every
 * refusal returns null. On refusal the error text's first line names who refused the file and the
 * rest gives the reason. Round trips through Facetry::saveAs check custom OM properties, the
 * stored-property mask, normals and exact coordinates. Parameterized tables feed in missing,
 * empty, corrupt and crafted files. Extra OpenMesh readers are registered at static
 * initialization. StreamCapture on std::cerr keeps reader output off the console while letting
 * tests inspect it. The memory-limit test runs its read in a child process, so the address-space
 * limit binds only that process.
 */
#include "FacetoolsTestSupport.h"

#include "ChildProcess.h"
#include "OmFileBytes.h"

#include "MeshOpenHandler.h"
#include "mtk/DrawableCoordinate.h"
#include "mtk/PackedColor.h"
#include "mtk/PropertyNames.h"

#include <OpenMesh/Core/IO/IOManager.hh>
#include <OpenMesh/Core/IO/reader/BaseReader.hh>
#include <OpenMesh/Core/Utils/BaseProperty.hh>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>

// The curvature layout stored under a type name this build does not register, as
// another program may write it.
struct LegacyCurvature : Orvanta::mtk::Curvature
{
  using Curvature::Curvature;
};

namespace OpenMesh {
namespace IO {
// Inherits Curvature's store and restore byte layout but reports a different type_identifier. A
// file written through it therefore names a type that the reading build has not registered.
template <>
struct binary<LegacyCurvature> : binary<Orvanta::mtk::Curvature>
{
  typedef LegacyCurvature value_type;
  // This name is written into the OM file as the property's type; the reader cannot create a
  // property from it.
  static std::string type_identifier() { return "LegacyCurvature"; }
};
} // namespace IO
} // namespace OpenMesh

namespace {

// gtest runs the Coin environment's set-up once, before the first test of the program.
const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

using Orvanta::mtk::Curvature;
namespace Name = Orvanta::mtk::PropertyName;
typedef GeMeshTemplate::VertexHandle VH;
typedef GeMeshTemplate::FaceHandle FH;

// The first line of a failure's error text names who refused the file; the reason
// follows.
const std::string fileCheck = "The file check refused the file.\n";
// Each prefix ends in a newline. A test compares the whole error as one of these followed by the
// reason, with no trailing newline.
const std::string omCheck = "The OM file check refused the file.\n";
const std::string meshCheck = "The mesh check refused the file.\n";
const std::string handlerRefusal = "The open handler refused the file.\n";
const std::string objReader = "The OBJ reader refused the file.\n";
const std::string offReader = "The OFF reader refused the file.\n";
const std::string stlReader = "The STL reader refused the file.\n";
const std::string plyReader = "The PLY reader refused the file.\n";
// The prefix used only when one of OpenMesh's own readers failed; the reason is what that reader
// printed to omerr().
const std::string openMeshFailed = "OpenMesh failed. See omerr() for details.\n";

// Two triangles with a vertex "Curvature" of three values, a face "Color" and the
// mesh "Names" with three strings, all persistent.
NodePtr<Facetry> meshWithCustomProperties()
{
  // held takes the test's reference, so the object is destroyed when the returned NodePtr goes out
  // of scope.
  NodePtr<Facetry> object = held(new Facetry());
  GeMeshTemplate& mesh = *object->mesh();
  const VH a = mesh.add_vertex(Ge3D(0, 0, 0)), b = mesh.add_vertex(Ge3D(1, 0, 0));
  const VH c = mesh.add_vertex(Ge3D(1, 1, 0)), d = mesh.add_vertex(Ge3D(0, 1, 0));
  mesh.add_face(a, b, c);
  mesh.add_face(a, c, d);

  OpenMesh::VPropHandleT<Curvature> curvature;
  mesh.add_property(curvature, Name::Curvature);
  // OpenMesh's OM writer stores only persistent properties, so each custom property here is marked
  // persistent to reach the file.
  mesh.property(curvature).set_persistent(true);
  for (int v = 0; v < 4; ++v)
    mesh.property(curvature, VH(v)) = Curvature(Ge3D(v, 0, 0), Ge3D(0, v, 0), Ge3D(0, 0, v), {v + 0.5, -1.0, 2.0 * v});

  OpenMesh::FPropHandleT<unsigned> color;
  mesh.add_property(color, Name::Color);
  mesh.property(color).set_persistent(true);
  mesh.property(color, FH(0)) = Orvanta::mtk::packColor(255, 0, 0);
  mesh.property(color, FH(1)) = Orvanta::mtk::packColor(0, 128, 255);

  OpenMesh::MPropHandleT<std::vector<std::string>> names;
  mesh.add_property(names, Name::Names);
  mesh.mproperty(names).set_persistent(true);
  mesh.property(names) = {"first", "second one", "third"};
  return object;
}

NodePtr<Facetry> open(const std::string& path, bool readNormals, std::string& error)
{
  // Takes one reference on the returned object; a null result is held as an empty NodePtr.
  return held(openMeshFile(path.c_str(), readNormals, error));
}

class MeshOpenHandler : public ::testing::Test
{
protected:
  // Uses EXPECT rather than ASSERT, so a failed save still returns the path and the later open
  // reports its own error.
  std::string saved(const Facetry& object, const std::string& name, Scenelet::saveFormatT format = Scenelet::OM_FORMAT)
  {
    const std::string path = folder.file(name);
    std::string error;
    EXPECT_TRUE(object.saveAs(path.c_str(), format, error)) << error;
    return path;
  }
  TempDir folder;
};

TEST_F(MeshOpenHandler, OmRoundTripRestoresCustomProperties)
{
  NodePtr<Facetry> original = meshWithCustomProperties();
  const std::string path = saved(*original, "custom.om");

  std::string error;
  NodePtr<Facetry> back = open(path, false, error);
  ASSERT_TRUE(back) << error;
  GeMeshTemplate& mesh = *back->mesh();
  EXPECT_EQ(mesh.n_vertices(), 4u);
  EXPECT_EQ(mesh.n_faces(), 2u);

  OpenMesh::VPropHandleT<Curvature> curvature;
  ASSERT_TRUE(mesh.get_property_handle(curvature, Name::Curvature));
  EXPECT_TRUE(mesh.property(curvature).persistent());
  // These expectations take Curvature's third constructor vector as vector1 and its second as
  // vector2; SecondReadFillsWhatTheFirstCouldNotAdd relies on the same order.
  const Curvature& k = mesh.property(curvature, VH(3));
  EXPECT_EQ(k.values, (std::vector<double>{3.5, -1.0, 6.0}));
  EXPECT_EQ(k.vector0, Ge3D(3, 0, 0));
  EXPECT_EQ(k.vector1, Ge3D(0, 0, 3));
  EXPECT_EQ(k.vector2, Ge3D(0, 3, 0));

  OpenMesh::FPropHandleT<unsigned> color;
  ASSERT_TRUE(mesh.get_property_handle(color, Name::Color));
  EXPECT_TRUE(mesh.property(color).persistent());
  EXPECT_EQ(mesh.property(color, FH(1)), Orvanta::mtk::packColor(0, 128, 255));

  OpenMesh::MPropHandleT<std::vector<std::string>> names;
  ASSERT_TRUE(mesh.get_property_handle(names, Name::Names));
  EXPECT_TRUE(mesh.mproperty(names).persistent());
  EXPECT_EQ(mesh.property(names), (std::vector<std::string>{"first", "second one", "third"}));

  // The second pass added the mesh "Name" and marked the mask persistent.
  OpenMesh::MPropHandleT<std::string> meshName;
  ASSERT_TRUE(mesh.get_property_handle(meshName, Name::Name));
  EXPECT_TRUE(mesh.mproperty(meshName).persistent());
  OpenMesh::MPropHandleT<std::uint64_t> mask;
  ASSERT_TRUE(mesh.get_property_handle(mask, Name::StoredProp));
  EXPECT_TRUE(mesh.mproperty(mask).persistent());
  // Comparing the whole mask fails on any bit the reader sets beyond the two expected.
  EXPECT_EQ(mesh.property(mask), (std::uint64_t(1) << 15) | (std::uint64_t(1) << 8));
}

TEST_F(MeshOpenHandler, UpperCaseOmGetsItsStoredPropertiesAndObjAnEmptyMask)
{
  NodePtr<Facetry> original = meshWithCustomProperties();
  // OpenMesh writes lower-case extensions only; the reader takes any case.
  const std::string om = folder.file("Folder.Mesh.OM");
  // Saves under a lower-case name first, then renames it, so the reader sees a file with an
  // upper-case ".OM" extension.
  std::filesystem::rename(saved(*original, "lower.om"), om);
  const std::string obj = saved(*original, "plain.obj", Scenelet::OBJ_FORMAT);

  std::string error;
  NodePtr<Facetry> fromOm = open(om, false, error);
  ASSERT_TRUE(fromOm) << error;
  OpenMesh::MPropHandleT<std::string> meshName;
  EXPECT_TRUE(fromOm->mesh()->get_property_handle(meshName, Name::Name));

  NodePtr<Facetry> fromObj = open(obj, false, error);
  ASSERT_TRUE(fromObj) << error;
  const GeMeshTemplate& mesh = *fromObj->mesh();
  EXPECT_EQ(mesh.n_faces(), 2u);
  // The OBJ copy carries no mesh Name and no curvature. It still gets the mask property, with no
  // bit set.
  EXPECT_FALSE(mesh.get_property_handle(meshName, Name::Name));
  OpenMesh::MPropHandleT<std::uint64_t> mask;
  ASSERT_TRUE(mesh.get_property_handle(mask, Name::StoredProp));
  EXPECT_EQ(mesh.property(mask), 0u);
  OpenMesh::VPropHandleT<Curvature> curvature;
  EXPECT_FALSE(mesh.get_property_handle(curvature, Name::Curvature));
}

// The file stores the vertex curvature under the LegacyCurvature type name. It must still open
// with that property readable as Curvature, including a fourth value beyond the usual three.
TEST_F(MeshOpenHandler, SecondReadFillsWhatTheFirstCouldNotAdd)
{
  NodePtr<Facetry> original = held(new Facetry());
  GeMeshTemplate& source = *original->mesh();
  source.add_face(source.add_vertex(Ge3D(0, 0, 0)), source.add_vertex(Ge3D(1, 0, 0)), source.add_vertex(Ge3D(0, 1, 0)));
  OpenMesh::VPropHandleT<LegacyCurvature> legacy;
  source.add_property(legacy, Name::Curvature);
  source.property(legacy).set_persistent(true);
  source.property(legacy, VH(1)) = LegacyCurvature(Ge3D(1, 1, 1), Ge3D(2, 2, 2), Ge3D(3, 3, 3), {4, 5, 6, 7});
  const std::string path = saved(*original, "legacy.om");

  std::string error;
  StreamCapture quiet(std::cerr); // the reader names the type it cannot create
  NodePtr<Facetry> back = open(path, false, error);
  ASSERT_TRUE(back) << error;
  OpenMesh::VPropHandleT<Curvature> curvature;
  ASSERT_TRUE(back->mesh()->get_property_handle(curvature, Name::Curvature));
  const Curvature& k = back->mesh()->property(curvature, VH(1));
  EXPECT_EQ(k.values, (std::vector<double>{4, 5, 6, 7}));
  EXPECT_EQ(k.vector1, Ge3D(3, 3, 3));
}

TEST_F(MeshOpenHandler, MaskBitsRestoreEdgeAndFaceVectorNormals)
{
  NodePtr<Facetry> original = meshWithCustomProperties();
  GeMeshTemplate& source = *original->mesh();
  OpenMesh::EPropHandleT<OpenMesh::Vec3d> edgeNormal;
  source.add_property(edgeNormal, Name::VectorNormal);
  source.property(edgeNormal).set_persistent(true);
  source.property(edgeNormal, GeMeshTemplate::EdgeHandle(2)) = OpenMesh::Vec3d(0, 0, 7);
  OpenMesh::FPropHandleT<OpenMesh::Vec3d> faceNormal;
  // Edges and faces each get a property under the same name; OpenMesh keeps separate property sets
  // per element kind, so the two do not clash.
  source.add_property(faceNormal, Name::VectorNormal);
  source.property(faceNormal).set_persistent(true);
  source.property(faceNormal, FH(1)) = OpenMesh::Vec3d(1, 2, 3);

  std::string error;
  NodePtr<Facetry> back = open(saved(*original, "normals.om"), false, error);
  ASSERT_TRUE(back) << error;
  const GeMeshTemplate& mesh = *back->mesh();
  OpenMesh::MPropHandleT<std::uint64_t> mask;
  ASSERT_TRUE(mesh.get_property_handle(mask, Name::StoredProp));
  EXPECT_TRUE(mesh.property(mask) & (std::uint64_t(1) << 31));
  EXPECT_TRUE(mesh.property(mask) & (std::uint64_t(1) << 33));
  // get_property_handle finds each one by its handle's element kind, so the same name yields the
  // edge normal here and the face normal below.
  ASSERT_TRUE(mesh.get_property_handle(edgeNormal, Name::VectorNormal));
  EXPECT_EQ(mesh.property(edgeNormal, GeMeshTemplate::EdgeHandle(2)), OpenMesh::Vec3d(0, 0, 7));
  ASSERT_TRUE(mesh.get_property_handle(faceNormal, Name::VectorNormal));
  EXPECT_EQ(mesh.property(faceNormal, FH(1)), OpenMesh::Vec3d(1, 2, 3));
}

TEST_F(MeshOpenHandler, NoNamesPropertyWithoutStoredNames)
{
  NodePtr<Facetry> plain = held(new Facetry());
  GeMeshTemplate& mesh = *plain->mesh();
  mesh.add_face(mesh.add_vertex(Ge3D(0, 0, 0)), mesh.add_vertex(Ge3D(1, 0, 0)), mesh.add_vertex(Ge3D(0, 1, 0)));
  std::string error;
  NodePtr<Facetry> back = open(saved(*plain, "plain.om"), false, error);
  ASSERT_TRUE(back) << error;
  OpenMesh::MPropHandleT<std::vector<std::string>> names;
  EXPECT_FALSE(back->mesh()->get_property_handle(names, Name::Names));
}

// The triangle lies in the z = 0 plane, but its OBJ normals say (1, 0, 0). Recomputation gives (0,
// 0, 1), while readNormals true keeps the stored direction.
TEST_F(MeshOpenHandler, NormalsAreRecomputedUnlessReadingThemIsAsked)
{
  const std::string path = folder.file("tilted.obj");
  std::ofstream(path) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 1 0 0\nvn 1 0 0\nvn 1 0 0\nf 1//1 2//2 3//3\n";

  std::string error;
  NodePtr<Facetry> computed = open(path, false, error);
  ASSERT_TRUE(computed) << error;
  EXPECT_EQ(computed->mesh()->normal(VH(0)), Ge3D(0, 0, 1));
  EXPECT_EQ(computed->mesh()->normal(FH(0)), Ge3D(0, 0, 1));

  NodePtr<Facetry> kept = open(path, true, error);
  ASSERT_TRUE(kept) << error;
  EXPECT_EQ(kept->mesh()->normal(VH(0)), Ge3D(1, 0, 0));
}

// Curvature chunks behind chunks of every standard kind the writer may put first, stored
// under this build's type name and under one OpenMesh cannot create (the second read
// restores those through this build's type).
struct ChunkCase
{
  // OpenMesh IO option bits that decide which standard chunks the writer puts before the custom
  // ones.
  unsigned writeOptions;
  // When true, the curvature is written under LegacyCurvature's type name instead of this build's.
  bool foreignTypeName;
};

class CurvatureChunkCheck : public MeshOpenHandler, public ::testing::WithParamInterface<ChunkCase>
{
};

// Writes a valid file, confirms it opens, then finds vertex 0's curvature element by a marker
// value. It overwrites that element's value count and expects each altered file to be refused by
// the OM check, naming the custom chunk.
TEST_P(CurvatureChunkCheck, CountBeyondItsChunkFailsCleanly)
{
  // A value no other field of this mesh holds, so its bytes locate vertex 0's vector0.x, the first
  // bytes of the first curvature element.
  const double marker = 123.25;
  NodePtr<Facetry> original = meshWithCustomProperties();
  GeMeshTemplate& source = *original->mesh();
  source.update_normals();
  source.set_color(VH(1), GeMesh3DTrait::Color(10, 20, 30));
  // The options decide which standard chunks precede the curvature chunk in the file.
  original->IOoptions() = OpenMesh::IO::Options(GetParam().writeOptions);
  OpenMesh::VPropHandleT<Curvature> curvature;
  ASSERT_TRUE(source.get_property_handle(curvature, Name::Curvature));
  source.property(curvature, VH(0)).vector0 = Ge3D(marker, 0, 0);
  // Copies every vertex's curvature into a LegacyCurvature property of the same name, then removes
  // the original, so the file names only the foreign type.
  if (GetParam().foreignTypeName) {
    OpenMesh::VPropHandleT<LegacyCurvature> legacy;
    source.add_property(legacy, Name::Curvature);
    source.property(legacy).set_persistent(true);
    for (int v = 0; v < 4; ++v)
      static_cast<Curvature&>(source.property(legacy, VH(v))) = source.property(curvature, VH(v));
    source.remove_property(curvature);
  }
  const std::string path = saved(*original, "checked.om");

  std::string error;
  {
    StreamCapture quiet(std::cerr); // the reader names a type it cannot create
    // The unaltered file must open, so the failures below come from the changed count alone.
    ASSERT_TRUE(open(path, false, error)) << error;
  }

  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The marker's bytes are searched in native order, which is how the writer stores them without
  // byte swapping.
  const size_t element = bytes.find(std::string(reinterpret_cast<const char*>(&marker), sizeof marker));
  ASSERT_NE(element, std::string::npos);
  for (std::uint32_t count : {4u, 0xfffffff0u, 1u}) { // one more than stored, absurd, too few
    // The count follows the element's nine doubles, 72 bytes in; vertex 0 stores three values.
    std::memcpy(&bytes[element + 72], &count, sizeof count);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    error.clear();
    StreamCapture quiet(std::cerr);
    NodePtr<Facetry> back = open(path, false, error);
    EXPECT_FALSE(back) << "count " << count;
    // rfind with position 0 tests whether the error starts with the OM check prefix followed by
    // "value ".
    EXPECT_EQ(error.rfind(omCheck + "value ", 0), 0u) << error;
    EXPECT_NE(error.find(" of the custom chunk \"Curvature\" does not fit in it as "), std::string::npos) << error;
  }
}

// Every standard chunk kind listed in the comment above ChunkCase, so custom chunks come after all
// of them.
const unsigned allStandardChunks = OpenMesh::IO::Options::Binary | OpenMesh::IO::Options::VertexNormal |
                                   OpenMesh::IO::Options::VertexColor | OpenMesh::IO::Options::FaceNormal |
                                   OpenMesh::IO::Options::FaceColor | OpenMesh::IO::Options::Status;

// Two chunk layouts, each with this build's type name and with the foreign one.
INSTANTIATE_TEST_SUITE_P(WriteOptions, CurvatureChunkCheck,
                         ::testing::Values(ChunkCase{OpenMesh::IO::Options::Binary, false},
                                           ChunkCase{allStandardChunks, false},
                                           ChunkCase{OpenMesh::IO::Options::Binary, true},
                                           ChunkCase{allStandardChunks, true}));

// A reader of OpenMesh's kind for files of an extension of the tests' own, which fails
// after writing its reasons to omerr(), as OpenMesh's readers do.
class TalkativeFailingReader : public OpenMesh::IO::BaseReader
{
public:
  // Prints lines_ numbered reasons, each on its own line, then fails; the extension it takes is
  // the one it was built with.
  TalkativeFailingReader(std::string extension, int lines) : extension_(std::move(extension)), lines_(lines) {}
  std::string get_description() const override { return "a reader that fails"; }
  std::string get_extensions() const override { return extension_; }
  bool read(const std::string&, OpenMesh::IO::BaseImporter&, OpenMesh::IO::Options&) override
  {
    for (int i = 1; i <= lines_; ++i)
      omerr() << "[" << extension_ << "] reason " << i << "\n";
    return false;
  }
  // The stream form fails without printing anything.
  bool read(std::istream&, OpenMesh::IO::BaseImporter&, OpenMesh::IO::Options&) override { return false; }

private:
  std::string extension_;
  int lines_;
};

// Registered at static initialization, before any test runs. The && stops at the first failed
// registration, and the table test asserts the resulting flag.
const bool failingReadersRegistered = OpenMesh::IO::IOManager().register_module(new TalkativeFailingReader("twolines", 2)) &&
                                      OpenMesh::IO::IOManager().register_module(new TalkativeFailingReader("silent", 0)) &&
                                      OpenMesh::IO::IOManager().register_module(new TalkativeFailingReader("many", 12));

struct BadFile
{
  const char* name;
  // Points at one of the prefix strings above; reason is the text expected after it.
  const char* content; // null: the file does not exist
  const std::string* by;
  const char* reason;
};

class MeshOpenFailure : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(MeshOpenFailure, ReturnsNullWithTheReaderText)
{
  ASSERT_TRUE(failingReadersRegistered);
  TempDir folder;
  const std::string path = folder.file(GetParam().name);
  if (GetParam().content)
    std::ofstream(path) << GetParam().content;
  // Seeding the error checks that open replaces it rather than appending to it.
  std::string error = "stale text";
  StreamCapture quietErr(std::cerr);
  NodePtr<Facetry> object = open(path, false, error);
  EXPECT_FALSE(object);
  // The expected text is the prefix and reason exactly, so extra lines or a trailing newline fail
  // the test.
  EXPECT_EQ(error, *GetParam().by + GetParam().reason);
}

// The "many" reader prints 12 reasons, but the expected text keeps only the first ten and then
// "...". The "silent" reader prints none, so a fixed sentence takes their place.
INSTANTIATE_TEST_SUITE_P(Table, MeshOpenFailure,
                         ::testing::Values(BadFile{"missing.obj", nullptr, &fileCheck, "no such file"},
                                           BadFile{"garbage.om", "this is not an OM file", &omCheck, "not an OM file"},
                                           BadFile{"mesh.xyz", "v 0 0 0\n", &handlerRefusal,
                                                   "no reader takes files named \"*.xyz\""},
                                           BadFile{"noExtension", "v 0 0 0\n", &handlerRefusal,
                                                   "no reader takes a file name without an extension"},
                                           BadFile{"empty.obj", "# nothing\n", &meshCheck, "no vertex in the file"},
                                           BadFile{"empty.off", "OFF\n0 0 0\n", &meshCheck, "no vertex in the file"},
                                           BadFile{"nothing.off", "", &fileCheck, "the file is empty"},
                                           BadFile{"nothing.obj", "", &fileCheck, "the file is empty"},
                                           BadFile{"nothing.stl", "", &fileCheck, "the file is empty"},
                                           BadFile{"nothing.ply", "", &fileCheck, "the file is empty"},
                                           BadFile{"nothing.om", "", &fileCheck, "the file is empty"},
                                           BadFile{"blank.off", "\n\n", &offReader, "no OFF header: the file holds no line"},
                                           BadFile{"bad.obj", "v 0 0 0\nf 1 2 3\n", &objReader,
                                                   "line 2: face: vertex index 2 beyond the 1 in the file"},
                                           BadFile{"bad.stl", "solid s\n", &stlReader,
                                                   "line 1: the file ends inside the solid"},
                                           BadFile{"bad.ply", "ply\nformat ascii\n", &plyReader,
                                                   "line 2: the format line names no version"},
                                           // Only where OpenMesh's own reader failed does the box say
                                           // so, with what it printed.
                                           BadFile{"mesh.twolines", "bytes", &openMeshFailed,
                                                   "[twolines] reason 1\n[twolines] reason 2"},
                                           BadFile{"mesh.silent", "bytes", &openMeshFailed,
                                                   "OpenMesh's reader printed nothing"},
                                           BadFile{"mesh.many", "bytes", &openMeshFailed,
                                                   "[many] reason 1\n[many] reason 2\n[many] reason 3\n[many] reason 4\n"
                                                   "[many] reason 5\n[many] reason 6\n[many] reason 7\n[many] reason 8\n"
                                                   "[many] reason 9\n[many] reason 10\n..."},
                                           BadFile{"empty.ply",
                                                   "ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\n"
                                                   "property float y\nproperty float z\nend_header\n",
                                                   &meshCheck, "no vertex in the file"}),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                           // gtest parameter names allow no dot, so the first dot is removed,
                           // turning "missing.obj" into "missingobj". Every name here has at most
                           // one dot.
                           std::string n = info.param.name;
                           if (n.find('.') != std::string::npos)
                             n.erase(n.find('.'), 1);
                           return n;
                         });

// A folder named like a mesh swelled the program ("std::bad_alloc"); a FIFO blocked it.
TEST(MeshOpenHandlerFiles, OnlyRegularFilesAreOpened)
{
  TempDir folder;
  // For each extension a reader handles, a folder and a FIFO with that extension must be refused
  // by kind before any reader sees them.
  for (const char* extension : {"obj", "off", "stl", "stlb", "om", "ply"}) {
    const std::string directory = folder.file(std::string("folder.") + extension);
    const std::string fifo = folder.file(std::string("pipe.") + extension);
    std::filesystem::create_directory(directory);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    StreamCapture reason(std::cerr);
    EXPECT_FALSE(open(directory, false, error)) << extension;
    // The same check must also overwrite whatever error text the previous iteration left.
    EXPECT_EQ(error, fileCheck + "a folder, not a file");
    EXPECT_FALSE(open(fifo, false, error)) << extension;
    EXPECT_EQ(error, fileCheck + "a pipe, not a regular file");
  }
}

// Files that OpenMesh's readers stopped the program on, spun on, swelled on or took for
// an empty mesh: each is an ordinary read error now, within a second.
struct FixtureCase
{
  const char* file;
  bool readNormals; // with stored normals nothing walks the faces while reading
  const char* reason;
  // Defaults to the OM check; only the non-OM fixtures name their reader.
  const std::string* by = &omCheck;
};

class MalformedFixture : public ::testing::TestWithParam<FixtureCase>
{
};

TEST_P(MalformedFixture, IsAReadError)
{
  // FACETOOLS_FIXTURES is the folder holding the prebuilt malformed files.
  const std::string path = std::string(FACETOOLS_FIXTURES) + "/" + GetParam().file;
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  std::string error = "stale text";
  StreamCapture reason(std::cerr);
  NodePtr<Facetry> object = open(path, GetParam().readNormals, error);
  EXPECT_FALSE(object);
  EXPECT_EQ(error, *GetParam().by + GetParam().reason);
  // The reason is also printed to std::cerr, prefixed by the file's path and ": ".
  EXPECT_NE(reason.text().find(path + ": " + GetParam().reason), std::string::npos) << reason.text();
}

INSTANTIATE_TEST_SUITE_P(
  Files, MalformedFixture,
  ::testing::Values(
    FixtureCase{"slash_one.obj", false, "line 1: face: bad vertex index \"\"", &objReader},
    FixtureCase{"program_binary.obj", false, "line 1: a NUL byte, which no text file holds", &objReader},
    FixtureCase{"huge_counts.off", false, "line 2: 200000000 vertices and 200000000 faces do not fit in the file",
                &offReader},
    // Binary STL whose count does not fit its size: no text either.
    FixtureCase{"program_binary.stl", false,
                "binary STL of 64 triangles is 3284 bytes long, but the file is 512 bytes; nor is it text STL: "
                "line 1: a NUL byte, which no text file holds",
                &stlReader},
    FixtureCase{"huge_triangle_count.stlb", false, "triangle 2 of 100000000 is cut short", &stlReader},
    FixtureCase{"face_loop_never_closes.om", false, "two halfedges lead to halfedge 2"},
    FixtureCase{"face_loop_never_closes.om", true, "two halfedges lead to halfedge 2"},
    FixtureCase{"halfedge_vertex_out_of_range.om", false, "halfedge 0 has a handle out of range"},
    FixtureCase{"two_position_chunks.om", false, "two vertex position chunks"},
    FixtureCase{"position_dimension_two.om", false, "a vertex position chunk of a kind OpenMesh does not write"},
    FixtureCase{"overlong_string.om", false, "value 0 of the custom chunk \"Name\" does not fit in it as std::string"},
    FixtureCase{"huge_face_count.om", false, "a face topology chunk of 134217728 elements runs past the end of the file"},
    FixtureCase{"huge_edge_count.om", false, "a halfedge topology chunk of 536870912 elements runs past the end of the file"},
    FixtureCase{"huge_name_count.om", false, "a type name that is empty or holds a NUL"},
    FixtureCase{"halfedge_status_of_eight_dimensions.om", false, "a halfedge status chunk of a kind OpenMesh does not write"},
    FixtureCase{"property_retyped_by_a_later_chunk.om", false, "value 0 of the custom chunk \"foo\" does not fit in it as std::string"},
    FixtureCase{"name_cut_at_a_nul.om", false, "a chunk name that is empty or holds a NUL"}),
  [](const ::testing::TestParamInfo<FixtureCase>& info) {
    // Every character other than a letter or digit becomes '_'. The suffix keeps the two
    // face_loop_never_closes cases apart, since they share a file.
    std::string n = info.param.file;
    for (char& c : n)
      if (!std::isalnum(static_cast<unsigned char>(c)))
        c = '_';
    return n + (info.param.readNormals ? "_storedNormals" : "");
  });

// Under a memory limit, a file whose mesh needs more memory than is left is refused for
// that, naming the file, in the formats OpenMesh reads (OM) and those the program reads
// itself (PLY): not as "OpenMesh threw the following exception: std::bad_alloc".
// AddressSanitizer reserves more address space than any such limit leaves, so the
// limit is set in the build without it.
TEST(MeshOpenHandlerFiles, MeshLargerThanTheMemoryLeftIsRefusedSayingSo)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#else
  TempDir folder;
  // At three doubles, 24 bytes each, the points alone take 144,000,000 bytes in memory. The files
  // store 12 bytes of floats per vertex.
  const std::uint32_t vertices = 6000000; // 144 MB of points alone in the mesh
  const std::string om = folder.file("many.om"), ply = folder.file("many.ply");
  {
    std::ofstream(om, std::ios::binary) << OmFileBytes('P', 2, 2, vertices, 0, 0).chunk(OmFileBytes::Vertex,
                                                                                      OmFileBytes::Position, 2, 0, true)
                                             .bytes();
    // The header declares three float properties, 12 bytes per vertex, matching the bytes added by
    // resize_file below.
    std::ofstream(ply, std::ios::binary) << "ply\nformat binary_little_endian 1.0\nelement vertex " << vertices
                                         << "\nproperty float x\nproperty float y\nproperty float z\nend_header\n";
  }
  // The positions are holes of the file: zeros, which cost no disk.
  std::filesystem::resize_file(om, std::filesystem::file_size(om) + std::uintmax_t(vertices) * 12);
  std::filesystem::resize_file(ply, std::filesystem::file_size(ply) + std::uintmax_t(vertices) * 12);
  for (const std::string& path : {om, ply}) {
    // The limit is set inside the child process, so it never binds the test program. Returning 'S'
    // marks the case where no limit could be set; the parent skips the test when outcome.skipped
    // is non-empty.
    const ChildProcess::Outcome outcome = ChildProcess::detail::run([&]() -> std::pair<char, std::string> {
      std::ifstream status("/proc/self/status");
      std::string line;
      rlim_t used = 0;
      // VmSize is given in kB, so the value is multiplied by 1024 to get bytes.
      while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
          used = rlim_t(std::stoull(line.substr(7))) * 1024;
      // The limit leaves 1 << 27 = 134,217,728 bytes above the current size, fewer than the
      // 144,000,000 the points need.
      const rlimit limit{used + (rlim_t(1) << 27), used + (rlim_t(1) << 27)};
      // used stays 0 if /proc/self/status has no VmSize line; the test then cannot set a
      // meaningful limit.
      if (used == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
        return {'S', "no address-space limit could be set"};
      GeMeshTemplate mesh;
      std::string error;
      StreamCapture quiet(std::cerr);
      // Reads into a plain mesh through readMeshFile. A successful read yields "read", which fails
      // the comparison below.
      if (readMeshFile(mesh, path.c_str(), false, error))
        return {'R', "read"};
      // The error and the captured std::cerr text are joined by '|' so one comparison checks both.
      return {'R', error + "|" + quiet.text()};
    });
    if (!outcome.skipped.empty())
      GTEST_SKIP() << outcome.skipped;
    const std::string reason =
      "reading its " + std::to_string(std::filesystem::file_size(path)) + " bytes needs more memory than there is";
    // The error carries the memory prefix and the reason. The std::cerr text carries the same
    // reason after the path and ends in a newline.
    EXPECT_EQ(outcome.text, "There is not enough memory to open the file.\n" + reason + "|" + path + ": " + reason + "\n");
  }
#endif
}

// What the checks must still let through: OM files of the format before 2.0 (faces by
// their corners) and binary STL.
TEST(MeshOpenHandlerFiles, OlderOmFormatsAndBinaryStlStillOpen)
{
  // Each of these fixtures holds one triangle: three vertices and one face.
  for (const char* file : {"legacy_triangles.om", "legacy_polygons.om", "one_triangle.stlb"}) {
    std::string error;
    NodePtr<Facetry> object = open(std::string(FACETOOLS_FIXTURES) + "/" + file, false, error);
    ASSERT_TRUE(object) << file << ": " << error;
    EXPECT_EQ(object->mesh()->n_vertices(), 3u) << file;
    EXPECT_EQ(object->mesh()->n_faces(), 1u) << file;
  }
}

// What the program writes it opens again, in every format it writes, out to the readers'
// largest coordinate; a mesh beyond it is refused when saved, with the reason.
struct BoundCase
{
  const char* file;
  // Zero demands exact coordinates. For STL, which stores floats, it is a share of each
  // coordinate's magnitude, so a zero coordinate must still come back exactly.
  float tolerance; // of formats that hold floats: a share of the coordinate
};

class MeshFilesAtTheBound : public MeshOpenHandler, public ::testing::WithParamInterface<BoundCase>
{
};

TEST_P(MeshFilesAtTheBound, OpenAgainOrAreRefusedWhenSaved)
{
  const double most = Orvanta::mtk::largestCoordinate;
  NodePtr<Facetry> original = held(new Facetry());
  GeMeshTemplate& source = *original->mesh();
  // Each coordinate axis reaches ±most on some vertex. Values such as 1/3 test that text formats
  // carry every digit.
  const VH a = source.add_vertex(Ge3D(-most, 0.25, 1.0 / 3.0)), b = source.add_vertex(Ge3D(most, -most, 0));
  const VH c = source.add_vertex(Ge3D(0.5, most, -most)), d = source.add_vertex(Ge3D(-0.75, 1, most));
  source.add_face(a, b, c);
  source.add_face(a, c, d);

  std::string error;
  NodePtr<Facetry> back = open(saved(*original, GetParam().file, Scenelet::OBJ_FORMAT), false, error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->mesh()->n_vertices(), 4u);
  EXPECT_EQ(back->mesh()->n_faces(), 2u);
  // The allowed error is tolerance times the coordinate's magnitude; for example 1e-7 at 1e12
  // allows 1e5.
  for (auto v : source.vertices())
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(back->mesh()->point(v)[k], source.point(v)[k], GetParam().tolerance * std::fabs(source.point(v)[k]))
        << GetParam().file << " vertex " << v.idx();

  // Doubling puts vertex b beyond the bound. The expected message below prints it as 2e+12, so
  // saving must now fail.
  source.point(b).x = 2 * most;
  error.clear();
  EXPECT_FALSE(original->saveAs(folder.file(GetParam().file).c_str(), Scenelet::OBJ_FORMAT, error));
  // The error names the path, then vertex 1 (b) with its coordinates, then the shared
  // beyond-the-bound text.
  EXPECT_EQ(error, "Error saving to " + folder.file(GetParam().file) + "\nvertex 1 is (2e+12, -1e+12, 0), " +
                     Orvanta::mtk::beyondLargestCoordinate);
}

INSTANTIATE_TEST_SUITE_P(Formats, MeshFilesAtTheBound,
                         ::testing::Values(BoundCase{"m.obj", 0}, BoundCase{"m.off", 0}, BoundCase{"m.om", 0},
                                           BoundCase{"m.stl", 1e-7f}, BoundCase{"m.stlb", 1e-7f},
                                           BoundCase{"m.ply", 0}),
                         [](const ::testing::TestParamInfo<BoundCase>& info) {
                           // Drops the leading "m.", so "m.stlb" names its case "stlb".
                           return std::string(info.param.file).substr(2);
                         });

// OpenMesh's PLY reader took a word that is no number for 0 and any coordinate: such a
// file is refused with the reason, text and binary alike.
TEST(MeshOpenHandlerFiles, PlyValuesTheOtherReadersRefuseAreRefused)
{
  const std::string header = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                             "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";
  // The body is 72 bytes of doubles plus a 13-byte face. The header is 172 bytes, so vertex 0
  // starts at byte 172. Dropping the last byte leaves 84 bytes after the header.
  const auto binary = [](double corner) {
    std::string bytes = "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty double x\n"
                        "property double y\nproperty double z\nelement face 1\n"
                        "property list uchar int vertex_indices\nend_header\n";
    const double values[9] = {corner, 0, 0, 1, 0, 0, 0, 1, 0};
    bytes.append(reinterpret_cast<const char*>(values), sizeof values); // this machine is little-endian
    // The uchar corner count 3, then the indices 0, 1 and 2 as 4-byte little-endian ints.
    const unsigned char face[13] = {3, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    bytes.append(reinterpret_cast<const char*>(face), sizeof face);
    return bytes;
  };
  const struct
  {
    const char* name;
    std::string content;
    const char* reason; // "" when it opens
  } cases[] = {
    {"fine.ply", header + "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", ""},
    {"nan.ply", header + "nan 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", "line 10: vertex 0: \"nan\" is no finite float"},
    {"comma.ply", header + "0,5 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", "line 10: vertex 0: \"0,5\" is no finite float"},
    {"far.ply", header + "0 0 0\n1e13 0 0\n0 1 0\n3 0 1 2\n", "line 11: vertex 1: x is beyond 1e12 in magnitude"},
    {"short.ply", header + "0 0 0\n1 0 0\n0 1 0\n3 0 1\n", "line 7: element \"face\" of 1 does not fit in the 24 bytes after the header"},
    {"binary.ply", binary(0.5), ""},
    {"binary_nan.ply", binary(std::nan("")), "vertex 0 at byte 172: x is no finite number"},
    {"binary_far.ply", binary(-2e12), "vertex 0 at byte 172: x is beyond 1e12 in magnitude"},
    {"binary_short.ply", binary(0.5).substr(0, binary(0.5).size() - 1),
     "line 7: element \"face\" of 1 does not fit in the 84 bytes after the header"}};
  TempDir folder;
  for (const auto& c : cases) {
    const std::string path = folder.file(c.name);
    std::ofstream(path, std::ios::binary) << c.content;
    std::string error;
    StreamCapture quiet(std::cerr);
    NodePtr<Facetry> object = open(path, false, error);
    // A case opens exactly when its expected reason is empty.
    EXPECT_EQ(object != nullptr, std::string(c.reason).empty()) << c.name;
    EXPECT_EQ(error, *c.reason ? plyReader + c.reason : "") << c.name;
    if (object) {
      EXPECT_EQ(object->mesh()->n_faces(), 1u) << c.name;
      // Only binary.ply puts a non-zero x, 0.5, on vertex 0.
      EXPECT_EQ(object->mesh()->point(VH(0))[0], std::string(c.name) == "binary.ply" ? 0.5 : 0.0) << c.name;
    }
  }
}

// A planar-quad mesh saved as text comes back exactly: OpenMesh's readers rounded every
// coordinate to float, which bent the quads by 1e-7.
TEST_F(MeshOpenHandler, SavedTextMeshesComeBackDigitForDigit)
{
  NodePtr<Facetry> original = held(new Facetry());
  GeMeshTemplate& source = *original->mesh();
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // A 3 by 3 grid on the plane z = 0.3x + 0.7y. Values such as 1000 + 1/3 and 1/7 are not
      // floats, so any rounding to float shows.
      const double x = 1000.0 + i / 3.0, y = j / 7.0;
      source.add_vertex(Ge3D(x, y, 0.3 * x + 0.7 * y));
    }
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i)
      source.add_face(std::vector<VH>{VH(3 * j + i), VH(3 * j + i + 1), VH(3 * j + i + 4), VH(3 * j + i + 3)});

  for (auto [name, format] : {std::pair{"quads.obj", Scenelet::OBJ_FORMAT}, std::pair{"quads.off", Scenelet::OFF_FORMAT},
                              std::pair{"quads.ply", Scenelet::OBJ_FORMAT}}) {
    std::string error;
    NodePtr<Facetry> back = open(saved(*original, name, format), false, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->mesh()->n_vertices(), source.n_vertices());
    for (auto v : source.vertices())
      EXPECT_EQ(back->mesh()->point(v), source.point(v)) << name << " vertex " << v.idx();
  }
}

// Every mesh the program saves as PLY, text or binary in either byte order, opens again
// bit for bit: OpenMesh's PLY writer rounded every coordinate to float, so that 0.1 came
// back as 0.10000000149011612, 1e-300 as 0, and a grid at 9e11 of 1e-3 spacing as one
// point.
struct PlySaveCase
{
  const char* name;
  unsigned options;
};

class PlySave : public MeshOpenHandler, public ::testing::WithParamInterface<PlySaveCase>
{
};

TEST_P(PlySave, OpensAgainBitForBit)
{
  NodePtr<Facetry> original = held(new Facetry());
  GeMeshTemplate& source = *original->mesh();
  // At 9e11 the spacing of floats is 65,536, so 1e-3 steps all round to one float. Only doubles
  // keep the 25 points apart.
  const int n = 4;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      source.add_vertex(Ge3D(9e11 + i * 1e-3, -9e11 + j * 1e-3, 0.1 * i - j / 3.0));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int v = j * (n + 1) + i;
      source.add_face(std::vector<VH>{VH(v), VH(v + 1), VH(v + n + 2), VH(v + n + 1)});
    }
  // 1e-300 and the smallest subnormal double lie below float's range, -0.0 keeps its sign bit, and
  // ±1e12 reaches the coordinate bound.
  const VH a = source.add_vertex(Ge3D(0.1, 1e-300, -0.0)), b = source.add_vertex(Ge3D(4.9406564584124654e-324, 1, 0));
  const VH c = source.add_vertex(Ge3D(-1e12, 2.0 / 3.0, 1e12));
  source.add_face(a, b, c);
  // Normals exist on the source, so the VertexNormal cases have values to write.
  source.update_normals();
  original->IOoptions() = OpenMesh::IO::Options(GetParam().options);

  std::string error;
  // readNormals is true, so normals come from the file rather than being recomputed, and can be
  // compared bit for bit.
  NodePtr<Facetry> back = open(saved(*original, GetParam().name), true, error);
  ASSERT_TRUE(back) << error;
  const GeMeshTemplate& mesh = *back->mesh();
  ASSERT_EQ(mesh.n_vertices(), source.n_vertices());
  ASSERT_EQ(mesh.n_faces(), source.n_faces());
  const bool normals = GetParam().options & OpenMesh::IO::Options::VertexNormal;
  for (auto v : source.vertices()) {
    // memcmp compares the bits, so -0.0 and 0.0, which == treats as equal, are told apart.
    EXPECT_EQ(std::memcmp(&mesh.point(v), &source.point(v), sizeof(Ge3D)), 0) << "vertex " << v.idx();
    if (normals) {
      EXPECT_EQ(std::memcmp(&mesh.normal(v), &source.normal(v), sizeof(Ge3D)), 0) << "normal " << v.idx();
    }
  }
  for (auto f : source.faces()) {
    std::vector<int> theirs, ours;
    for (auto v : source.fv_range(f))
      theirs.push_back(v.idx());
    for (auto v : mesh.fv_range(f))
      ours.push_back(v.idx());
    // Each face must list the same vertex indices in the same order.
    EXPECT_EQ(ours, theirs) << "face " << f.idx();
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, PlySave,
                         ::testing::Values(PlySaveCase{"text.ply", 0},
                                           PlySaveCase{"normals.PLY", OpenMesh::IO::Options::VertexNormal},
                                           PlySaveCase{"little.ply", OpenMesh::IO::Options::Binary},
                                           PlySaveCase{"big.ply", OpenMesh::IO::Options::Binary | OpenMesh::IO::Options::MSB |
                                                                    OpenMesh::IO::Options::VertexNormal}),
                         [](const ::testing::TestParamInfo<PlySaveCase>& info) {
                           // The case name is the file name up to its first dot, so "normals.PLY"
                           // becomes "normals".
                           return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
                         });

TEST(MeshOpenHandlerData, OpensTheBundledSamples)
{
  std::string error;
  // testData resolves names against ZOV_TEST_DATA, or the working folder when it is unset.
  NodePtr<Facetry> planar = open(testData("grid_planar.obj"), false, error);
  ASSERT_TRUE(planar) << error;
  EXPECT_EQ(planar->mesh()->n_faces(), 100u);

  // Every face of the planar-quad sample is a quad whose corners lie in one plane.
  const GeMeshTemplate& grid = *planar->mesh();
  for (size_t f = 0; f < grid.n_faces(); ++f) {
    std::vector<Ge3D> q;
    for (GeMeshTemplate::ConstFaceVertexIter v = grid.cfv_iter(FH(int(f))); v.is_valid(); ++v)
      q.push_back(grid.point(*v));
    ASSERT_EQ(q.size(), 4u);
    // OpenMesh reads OBJ coordinates as floats: allow their rounding.
    EXPECT_NEAR(dot(cross(q[1] - q[0], q[2] - q[0]), q[3] - q[0]), 0.0, 1e-9) << "face " << f;
  }

  NodePtr<Facetry> curved = open(testData("grid_curved.obj"), false, error);
  ASSERT_TRUE(curved) << error;
  EXPECT_EQ(curved->mesh()->n_faces(), 96u);

  NodePtr<Facetry> custom = open(testData("custom_properties.om"), false, error);
  ASSERT_TRUE(custom) << error;
  OpenMesh::VPropHandleT<Curvature> curvature;
  ASSERT_TRUE(custom->mesh()->get_property_handle(curvature, Name::Curvature));
  EXPECT_EQ(custom->mesh()->property(curvature, VH(2)).values, (std::vector<double>{1.0, -0.5, 3.0}));
  OpenMesh::MPropHandleT<std::vector<std::string>> names;
  ASSERT_TRUE(custom->mesh()->get_property_handle(names, Name::Names));
  EXPECT_EQ(custom->mesh()->property(names).size(), 3u);
}

// --- the curvature layout in OM files -------------------------------------------------

TEST(CurvatureLayout, ThreeValuesTakeExactlyOneHundredBytes)
{
  std::stringstream s;
  const Curvature k(Ge3D(1, 2, 3), Ge3D(4, 5, 6), Ge3D(7, 8, 9), {1, 2, 3});
  // Nine doubles take 72 bytes, the count 4, and three values 24, which makes 100.
  EXPECT_EQ(OpenMesh::IO::binary<Curvature>::store(s, k, false), 100u);
  EXPECT_EQ(s.str().size(), 100u);
}

TEST(CurvatureLayout, SwapWritesEveryNumberByteReversed)
{
  std::stringstream plain, swapped;
  const Curvature k(Ge3D(1, 2, 3), Ge3D(4, 5, 6), Ge3D(7, 8, 9), {2.5});
  OpenMesh::IO::binary<Curvature>::store(plain, k, false);
  OpenMesh::IO::binary<Curvature>::store(swapped, k, true);
  const std::string a = plain.str(), b = swapped.str();
  ASSERT_EQ(a.size(), b.size());
  // Nine doubles, the count, then the values: each field reversed on its own.
  size_t offset = 0;
  for (size_t width : {8, 8, 8, 8, 8, 8, 8, 8, 8, 4, 8, 8}) {
    // Walking a's reverse iterators over this span yields bytes offset to offset + width of a in
    // reverse order, which must equal the same span of the swapped copy.
    EXPECT_EQ(std::string(a.rbegin() + (a.size() - offset - width), a.rbegin() + (a.size() - offset)),
              b.substr(offset, width)) << "at byte " << offset;
    offset += width;
  }
  EXPECT_EQ(offset, a.size());
}

TEST(CurvatureLayout, AbsurdCountFailsWithoutReadingOn)
{
  std::stringstream s;
  OpenMesh::IO::binary<Curvature>::store(s, Curvature(), false);
  std::string bytes = s.str();
  const std::uint32_t huge = 0xffffffffu;
  // Byte 72 is the count that follows the nine doubles; 0xffffffff is far beyond what the stream
  // holds.
  std::memcpy(&bytes[72], &huge, 4);
  std::stringstream in(bytes);
  Curvature back;
  EXPECT_EQ(OpenMesh::IO::binary<Curvature>::restore(in, back, false), 0u);
  // restore must report failure with 0, and stop before reading values by the stored count; at
  // most two may be in back.
  EXPECT_LE(back.values.size(), 2u);
}

} // namespace
