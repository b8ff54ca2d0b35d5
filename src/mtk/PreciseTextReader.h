#ifndef MTK_PRECISETEXTREADER_H
#define MTK_PRECISETEXTREADER_H

#include "mtk/GeMeshTemplate.h"

#include <OpenMesh/Core/IO/Options.hh>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvanta {
namespace mtk {

/// PreciseTextReader is a reader of OBJ, OFF and PLY files that keeps every digit of the
/// coordinates: OpenMesh's readers narrow them to float, so a mesh written with
/// PreciseTextWriter would not come back as it was. It reads STL too (see parseStl),
/// which OpenMesh reads without looking at what the numbers are.
///
/// It takes what OpenMesh's readers take: OBJ vertices, faces (`f`, or the older `fo`) of
/// `v`, `v/vt`, `v//vn` or `v/vt/vn` corners (negative numbers count back from the last element read so far),
/// normals, texture coordinates and vertex colours (`v x y z r g b`, `vc`); OFF as
/// `[ST][C][N]OFF` text or `OFF BINARY` with normals, colours and texture coordinates;
/// PLY, text or binary, as parsePly reads it.
/// Normals, colours and texture coordinates go into the mesh only when the options ask
/// for them, and the options come back as OpenMesh's readers leave them. Faces go in
/// as OpenMesh's importer puts them (addImportedFace), so a face that the mesh cannot
/// take gets fresh vertices as it would there.
///
/// Anything malformed (a missing or non-numeric value, an index of nothing, counts that
/// the file cannot hold, a coordinate the viewer cannot draw) fails the whole read with
/// a message that names the line; the mesh is then left as it was. A NUL byte in a text
/// file (OBJ, text OFF, STL or PLY) is such a fault too: the reader stops at the block that
/// holds it, and judges the file's first 64 KiB before it allocates room for the rest,
/// so a file of NUL bytes is refused at once whatever its size; so is a PLY file whose
/// header does not end within them or names more than the file holds. A ".stl" file
/// that holds NUL bytes but is not as long as binary STL of its count is refused with
/// both sizes. A file that needs more memory than there is gets that reason. A face
/// that repeats a corner, or an OBJ face of fewer than three corners, is dropped, as
/// OpenMesh drops it, with a warning naming its line (PLY refuses both); a file whose
/// faces are all dropped so is refused. Only regular files are read.
class PreciseTextReader
{
public:
  /// Stl is text or binary STL as the size of the file tells; StlBinary is always binary.
  enum class Format { None, Obj, Off, Stl, StlBinary, Ply };

  /// The format of `fileName` by its extension (".obj", ".off", ".stl", ".stlb", ".ply", any case).
  static Format formatOf(const std::string& fileName);

  /// Reads a file of one of these formats and appends its mesh to `mesh`.
  /// @param[in,out] options  in: what to take besides the geometry; out: what the file had.
  /// @param[out]    error    the reason, when false is returned.
  bool read(const std::string& fileName, GeMeshTemplate& mesh, OpenMesh::IO::Options& options);

  /// The same on the bytes of a file already in memory.
  bool read(std::string_view bytes, Format format, GeMeshTemplate& mesh, OpenMesh::IO::Options& options);

  /// Why the last read failed.
  const std::string& error() const { return error_; }

  /// Whether the last read failed for want of memory.
  bool ranOutOfMemory() const { return outOfMemory_; }

  /// What the last read dropped, one line each ("line 4: face repeats a corner, dropped").
  const std::vector<std::string>& warnings() const { return warnings_; }

private:
  /// Reads the whole file into `bytes` (`size` of them); a file of a text format stops
  /// at its first NUL byte. False with the reason in error_.
  bool load(const std::string& fileName, Format format, std::unique_ptr<char[]>& bytes, std::size_t& size);
  /// False with the reason naming its line when `block`, part of `text`, holds a NUL.
  bool noNulByte(const char* text, const char* block, std::size_t blockSize);
  bool fail(const std::string& why);

  std::string error_;
  bool outOfMemory_ = false;
  std::vector<std::string> warnings_;
};

} // namespace mtk
} // namespace Orvanta

#endif
