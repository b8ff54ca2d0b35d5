#ifndef DATAGEN_TESTCASEWRITER_H
#define DATAGEN_TESTCASEWRITER_H

#include "mtk/GeMeshTemplate.h"

#include <string>

class PQMeshNeighborhood;

/// TestCaseWriter writes the text files of a test case below one model folder:
/// meshes as OBJ with every digit of their coordinates, the neighbourhood file
/// and the scene file. Each operation reports a failure on stderr and returns false.
class TestCaseWriter
{
public:
  /// Writes into \p modelFolder, which must exist.
  explicit TestCaseWriter(const std::string& modelFolder) : folder_(modelFolder) {}

  /// The mesh under \p name (relative to the model folder).
  bool writeMesh(const GeMeshTemplate& mesh, const std::string& name) const;
  /// The neighbourhood's ".gnbh" file under \p name.
  bool writeNeighborhood(const PQMeshNeighborhood& nb, const std::string& name) const;
  /// The scene file "sene.gevs": its three lines, each ended by CR LF, name the
  /// mesh, the reference mesh and the neighbourhood file.
  bool writeScene(const std::string& mesh, const std::string& referenceMesh, const std::string& neighborhood) const;

  /// The full name of \p name in the model folder.
  std::string path(const std::string& name) const { return folder_ + "/" + name; }

private:
  std::string folder_;
};

/// One line on stderr naming a file that could not be written; false.
bool reportUnwritable(const std::string& fileName);

#endif
