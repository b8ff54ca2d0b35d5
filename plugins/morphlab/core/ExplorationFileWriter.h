#ifndef MORPHLAB_EXPLORATIONFILEWRITER_H
#define MORPHLAB_EXPLORATIONFILEWRITER_H

#include "ge/GeVector.h"

#include <string>
#include <utility>
#include <vector>

/// Writers of the three exploration files that ExplorationBases reads, in exactly
/// that layout (little-endian 32-bit integers and IEEE doubles, a vector record
/// being its length and its values) and with nothing after the last record.
/// Each replaces the file as every save does (saveFileContent) and returns false,
/// with the cause in \p reason when given, when it cannot be written. A value the
/// readers refuse (ExplorationDataCheck::isReasonable) is not written: the file is not
/// touched and the reason names the value.

/// The header integers that the readers skip, chosen by the writer.
struct ExplorationFileHeader
{
  int first = 0;
  int second = 0;
  int third = 0; ///< written to ".exf3" files only
};

/// An ".exf" file: header (two integers), the outline points, the fairness
/// values, the bases and the two direction vectors.
bool writeExploration2DFile(const std::string& fileName, const ExplorationFileHeader& header,
                            const std::vector<std::pair<double, double>>& points,
                            const std::vector<double>& fairnessValues, const std::vector<GeVector>& bases,
                            const GeVector& firstDirection, const GeVector& secondDirection,
                            std::string* reason = nullptr);

/// An ".exf3" file: header (three integers), the bases and the three direction vectors.
bool writeExploration3DFile(const std::string& fileName, const ExplorationFileHeader& header,
                            const std::vector<GeVector>& bases, const GeVector (&directions)[3],
                            std::string* reason = nullptr);

/// A reduced-intrinsic file: base point, first-order direction, second-order
/// coefficient and reduced tangent direction, as four bare vector records.
bool writeReducedIntrinsicFile(const std::string& fileName, const GeVector& basePoint,
                               const GeVector& firstOrder, const GeVector& secondOrder,
                               const GeVector& reducedTangent, std::string* reason = nullptr);

#endif
