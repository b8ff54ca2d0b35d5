#ifndef MORPHLAB_EXPLORATIONBASES_H
#define MORPHLAB_EXPLORATIONBASES_H

#include "ge/GeVector.h"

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
/// A reader checks the whole file before it changes anything: a file that cannot
/// be opened, ends early, holds a negative count, a value that is not a finite
/// number or records of differing lengths (or not of \p expectedLength when that
/// is not negative), and an ".exf3" or reduced-intrinsic file with bytes after its
/// last record, is refused with one line on the C runtime's stderr and false.
/// The 2-D and 3-D readers then keep every member as it was; the reduced-intrinsic
/// reader empties the bases first, so a refused file leaves none.
class ExplorationBases
{
public:
  /// Reads an ".exf" file; on success prints the fairness values to std::cout.
  bool readExploration2DFile(const char* fileName, int expectedLength = -1);
  /// Reads an ".exf3" file.
  bool readExploration3DFile(const char* fileName, int expectedLength = -1);
  /// Reads a reduced-intrinsic file into the bases.
  bool readReducedIntrinsicFile(const char* fileName, int expectedLength = -1);

  std::vector<std::pair<double, double>> explorationPoints;
  std::vector<double> fairnessValues;
  std::vector<GeVector> explorationBases;
  /// The direction records that close a file (".exf" fills the first two); kept only.
  GeVector explorationDirections[3];
};

#endif
