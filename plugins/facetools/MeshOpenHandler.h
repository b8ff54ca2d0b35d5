#ifndef FACETOOLS_MESHOPENHANDLER_H
#define FACETOOLS_MESHOPENHANDLER_H

#include "mtk/GeMeshTemplate.h"

#include <string>

class Facetry;

/// The name filter under which the mesh open handler is registered.
extern const char* const meshFileNameFilter;

/// The first line of the error text when OpenMesh's own reader failed; what it printed
/// to omerr() follows.
extern const char* const readFailure;

/// Reads a mesh file (OBJ, OFF, STL, PLY, OM, ... as OpenMesh knows them) into a new
/// Facetry. Only regular files that hold something are read; OBJ, OFF, STL and PLY go
/// through the project's own reader, OM through OpenMesh after OmFileCheck has walked it
/// for the mesh it is read into. A mesh of any format is then refused unless it has a
/// vertex and its connectivity holds (connectivityHolds), so that every mesh tool can
/// take what opened.
///
/// OM files may be read twice: the first read restores the stored-property mask
/// "STOREDPROP" and "Nr Names", then every property the mask names is added and marked
/// persistent, and a second read fills them. OpenMesh's reader adds the properties of
/// files that name their value types by itself, so the second read runs only when the
/// mask named a property the first read could not add.
///
/// @param[in]  fileName           file to read; OM files are recognised by the
///                                extension ".om" in any case.
/// @param[in]  readVertexNormals  when false, face and vertex normals are recomputed
///                                after reading; when true they stay as read.
/// @param[out] error              replaced when reading fails: a line naming who refused the
///                                file ("The PLY reader refused the file.", "The OM file
///                                check refused the file.", readFailure where OpenMesh's
///                                reader failed, or that there is not enough memory), a
///                                line end and the reason: the reader's or check's, or
///                                what OpenMesh printed to omerr(). The reason is also
///                                written to omerr() after the file name.
/// @return the new object (the caller owns it), or null on failure, when nothing is left
///         behind.
Facetry* openMeshFile(const char* fileName, bool readVertexNormals, std::string& error);

/// What openMeshFile does, into a mesh the caller owns (empty, as a new Facetry's is).
/// @return false with `error` set when reading fails; the mesh then holds nothing usable.
bool readMeshFile(GeMeshTemplate& mesh, const char* fileName, bool readVertexNormals, std::string& error);

/// After a first read of an OM file: marks "STOREDPROP" persistent, adds every property
/// its mask names (marked persistent), the mesh "Name", and, when "Nr Names" is above 0,
/// the mesh "Names" sized to it. "STOREDPROP" and "Nr Names" must exist on the mesh.
void requestStoredProperties(GeMeshTemplate& mesh);

#endif
