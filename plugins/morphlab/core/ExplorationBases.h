#ifndef MORPHLAB_EXPLORATIONBASES_H
#define MORPHLAB_EXPLORATIONBASES_H

#include "ge/GeVector.h"

#include <string>
#include <utility>
#include <vector>

/// ExplorationBases holds what the exploration files give the views: the bases of
/// the polynomial that maps exploration coordinates to a variable vector of the
/// neighbourhood, and for the 2-D file its points and fairness values.
///
/// The files are raw little-endian binary: 32-bit integers and IEEE doubles; a
/// vector record is a length L followed by L doubles.
///  - ".exf": two skipped integers, m and m (x, y) pairs, k and k fairness
///    values, n and n basis records, then two direction records.
///  - ".exf3": three skipped integers, n and n basis records, then three
///    direction records.
///  - reduced-intrinsic file: exactly four vector records (base point,
///    first-order direction, second-order coefficient, reduced tangent direction).
///
/// A reader checks the whole file before it changes anything: a file that is not
/// a regular file or cannot be read, ends early, holds a negative count, a value
/// that is not a finite number or beyond 1e12 in magnitude, an empty vector or
/// records of differing lengths (or not of \p expectedLength when that is not
/// negative), or bytes after its last record, is refused with false and its
/// message, which names the file and the fault, in `error` and on the C
/// runtime's stderr. The 2-D and 3-D readers then keep every member as it was;
/// the reduced-intrinsic reader empties the bases first, so a refused file
/// leaves none.
class ExplorationBases
{
public:
  /// Reads an ".exf" file; on success prints the fairness values to std::cout.
  bool readExploration2DFile(const char* fileName, int expectedLength = -1);
  /// Reads an ".exf3" file.
  bool readExploration3DFile(const char* fileName, int expectedLength = -1);
  /// Reads a reduced-intrinsic file into the bases.
  bool readReducedIntrinsicFile(const char* fileName, int expectedLength = -1);

  /// \name Whether what was read from \p fileName can make a view's meshes
  /// False, with the message in `error` and on stderr, when it cannot.
  //@{
  /// An outline that encloses an area without crossing itself and at least six bases.
  bool fits2DView(const char* fileName);
  /// Exactly ten bases.
  bool fits3DView(const char* fileName);
  /// Four bases that move the model's mesh.
  bool fitsReducedIntrinsicModel(const char* fileName);
  //@}

  std::vector<std::pair<double, double>> explorationPoints;
  std::vector<double> fairnessValues;
  std::vector<GeVector> explorationBases;
  /// The direction records that close a file (".exf" fills the first two); kept only.
  GeVector explorationDirections[3];
  /// Why the last read refused its file; empty after a file was read.
  std::string error;

private:
  bool readWholeFile(const char* fileName, std::string& bytes);
  bool refuse(const std::string& message);
  bool refuseMalformed(const char* fileName, const std::string& fault);
  bool refuseUnfit(const char* fileName, const std::string& fault);
};

#endif
