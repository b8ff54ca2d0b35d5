#ifndef MTK_SAVESEAMS_H
#define MTK_SAVESEAMS_H

// What the test seams of ReplacingWrite.h set, read by the parts of a save. Not for
// callers: they use the seam classes.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Orvanta {
namespace mtk {
namespace seams {

/// Bytes the file system is taken to have left (SimulatedDiskSpace), or none.
inline std::optional<std::size_t> simulatedSpace;

/// Temporary names to try instead of random ones (ChosenTemporaryNames), or none.
inline std::optional<std::vector<std::string>> chosenNames;

/// Called after each step of a save that changes the disk (SaveStepWatch).
inline std::function<void(int step)> stepWatch;
inline int stepsTaken = 0;

/// Space is reserved as on a file system without fallocate (ReservationWithoutFallocate).
inline bool withoutFallocate = false;

/// How many of `bytes` new bytes the simulated space takes (all without a simulation);
/// they are taken from it.
std::size_t takeSimulatedSpace(std::size_t bytes);

/// Tells the step watch that a step changed the disk.
void stepTaken();

} // namespace seams
} // namespace mtk
} // namespace Orvanta

#endif
