#ifndef TESTS_MORPHLAB_MINITESTCASES_H
#define TESTS_MORPHLAB_MINITESTCASES_H

#include <string>

/// Writes a small "Tessaly_TestCases" folder into \p parent with the layout the
/// panel's loaders read: for Six, Yas and TrainStation a scene of an 8 x 8 quad
/// grid, its reference and a neighbourhood of all faces; 2-D exploration files
/// (a square outline, six bases), 3-D exploration files (ten bases) with their
/// octahedron, and reduced-intrinsic files. The bases move the grid's interior
/// vertices a little, so every built mesh differs from the scene's.
/// @return the folder written, or an empty text when a file cannot be written
std::string writeMiniTestCases(const std::string& parent);

#endif
