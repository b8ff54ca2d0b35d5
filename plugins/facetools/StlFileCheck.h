#ifndef FACETOOLS_STLFILECHECK_H
#define FACETOOLS_STLFILECHECK_H

#include "MeshFileCheck.h"

/// StlFileCheck looks at an STL file before OpenMesh reads it. OpenMesh reads a binary
/// STL (".stlb", or ".stl" whose size matches its triangle count) as many triangles as
/// the count in its header says, reading on past the end of the file: a tiny file with a
/// huge count keeps the program busy for minutes. A binary file must hold the 50 bytes
/// of every triangle it counts; text STL has nothing to check here.
class StlFileCheck : public MeshFileCheck
{
public:
  bool check(const std::string& fileName) override;
};

#endif
