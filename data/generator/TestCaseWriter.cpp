/*
 * Writes a model folder's mesh, neighbourhood and scene files, each at path(name) below the folder
 * given at construction. Every writer returns its own success, or on failure the false that
 * reportUnwritable returns after naming the file on stderr.
 */
#include "TestCaseWriter.h"

#include "PQMeshNeighborhood.h"
#include "mtk/PreciseTextWriter.h"

#include <fstream>
#include <iostream>

bool reportUnwritable(const std::string& fileName)
{
  std::cerr << "zov_testcasegen: cannot write " << fileName << std::endl;
  return false;
}

bool TestCaseWriter::writeMesh(const GeMeshTemplate& mesh, const std::string& name) const
{
  const std::string file = path(name);
  return Orvanta::mtk::writePreciseText(mesh, Orvanta::mtk::PreciseTextFormat::Obj, OpenMesh::IO::Options(), file) ||
         reportUnwritable(file);
}

bool TestCaseWriter::writeNeighborhood(const PQMeshNeighborhood& nb, const std::string& name) const
{
  const std::string file = path(name);
  return nb.save(file) || reportUnwritable(file);
}

bool TestCaseWriter::writeScene(const std::string& mesh, const std::string& referenceMesh,
                                const std::string& neighborhood) const
{
  const std::string file = path("sene.gevs");
  // Binary mode keeps the CR LF ends exactly as written; closing before the test makes a failed
  // final flush count as a failure too.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "Mesh: " << mesh << "\r\n"
      << "Ref Mesh: " << referenceMesh << "\r\n"
      << "Neighborhood: " << neighborhood << "\r\n";
  out.close();
  return out || reportUnwritable(file);
}
