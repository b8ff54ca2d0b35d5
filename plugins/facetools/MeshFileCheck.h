#ifndef FACETOOLS_MESHFILECHECK_H
#define FACETOOLS_MESHFILECHECK_H

#include <string>

/// MeshFileCheck is a look at a mesh file before OpenMesh's reader, which trusts what the
/// file says, gets it: a check tells whether the reader may have the file, and why not.
class MeshFileCheck
{
public:
  virtual ~MeshFileCheck() = default;

  /// False with the reason in problem() when OpenMesh must not read the file.
  virtual bool check(const std::string& fileName) = 0;

  /// Why the last check failed, starting with the file name.
  const std::string& problem() const { return problem_; }

protected:
  std::string problem_;
};

#endif
