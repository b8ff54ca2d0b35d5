#ifndef MORPHLAB_EXPLORATIONSAMPLEFILE_H
#define MORPHLAB_EXPLORATIONSAMPLEFILE_H

#include <utility>
#include <vector>

/// Sample files ".spls" of the 2-D exploration view: a text line with the
/// sample count ("%d\n"), then one line "%lf %lf\n" (x, y) per sample.
class ExplorationSampleFile
{
public:
  typedef std::pair<double, double> Point;

  /// Writes \p samples; false when the file cannot be written.
  static bool write(const char* fileName, const std::vector<Point>& samples);

  /// Reads the samples of a file into \p samples: a line holding only the count
  /// (a non-negative int), then exactly one line of two finite numbers per sample,
  /// then blank lines at most. Any other file, or one that cannot be opened, is
  /// refused with false and \p samples kept as it was.
  static bool read(const char* fileName, std::vector<Point>& samples);
};

#endif
