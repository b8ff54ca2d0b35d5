#ifndef MORPHLAB_EXPLORATIONSAMPLEFILE_H
#define MORPHLAB_EXPLORATIONSAMPLEFILE_H

#include <string>
#include <utility>
#include <vector>

/// Sample files ".spls" of the 2-D exploration view: a text line with the
/// sample count ("%d\n"), then one line "%lf %lf\n" (x, y) per sample.
class ExplorationSampleFile
{
public:
  typedef std::pair<double, double> Point;

  /// Writes \p samples, replacing the file as every save does. False, with the cause
  /// in \p reason when given, when the file cannot be written or a sample is no
  /// number the reader would take back (not finite, or beyond its bound).
  static bool write(const char* fileName, const std::vector<Point>& samples, std::string* reason = nullptr);

  /// Reads the samples of a file into \p samples: a line holding only the count
  /// (a non-negative int), then exactly one line of two finite numbers of
  /// reasonable size per sample, each with its line end, then blank lines at
  /// most. Any other file, one cut short, or one that is not a regular file or
  /// cannot be read is refused with false, the cause in \p reason (when given),
  /// and \p samples kept as it was.
  static bool read(const char* fileName, std::vector<Point>& samples, std::string* reason = nullptr);
};

#endif
