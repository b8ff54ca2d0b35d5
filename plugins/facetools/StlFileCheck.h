#ifndef FACETOOLS_STLFILECHECK_H
#define FACETOOLS_STLFILECHECK_H

#include <string>

/// StlFileCheck looks at an STL file before OpenMesh reads it. OpenMesh reads a binary
/// STL (".stlb", or ".stl" whose size matches its triangle count) as many triangles as
/// the count in its header says, reading on past the end of the file: a tiny file with a
/// huge count keeps the program busy for minutes. A binary file must hold the 50 bytes
/// of every triangle it counts; text STL has nothing to check here.
class StlFileCheck
{
public:
  /// False with the reason in problem() when OpenMesh must not read the file.
  bool check(const std::string& fileName);

  /// Why the last check failed.
  const std::string& problem() const { return problem_; }

private:
  std::string problem_;
};

#endif
