#include "ExplorationSampleFile.h"

#include <cmath>
#include <cstdio>

bool ExplorationSampleFile::write(const char* fileName, const std::vector<Point>& samples)
{
  FILE* file = std::fopen(fileName, "w");
  if (!file)
    return false;
  bool ok = std::fprintf(file, "%d\n", static_cast<int>(samples.size())) > 0;
  for (const Point& p : samples)
    ok = ok && std::fprintf(file, "%lf %lf\n", p.first, p.second) > 0;
  return std::fclose(file) == 0 && ok;
}

bool ExplorationSampleFile::read(const char* fileName, std::vector<Point>& samples)
{
  FILE* file = std::fopen(fileName, "r");
  if (!file)
    return false;
  std::vector<Point> read;
  int count = -1;
  bool ok = std::fscanf(file, "%d", &count) == 1 && count >= 0;
  for (int i = 0; ok && i < count; ++i) {
    double x = 0, y = 0;
    ok = std::fscanf(file, "%lf %lf", &x, &y) == 2 && std::isfinite(x) && std::isfinite(y);
    if (ok)
      read.emplace_back(x, y);
  }
  // Only white space may follow the announced pairs.
  if (ok) {
    char rest = 0;
    ok = std::fscanf(file, " %c", &rest) == EOF;
  }
  std::fclose(file);
  if (ok)
    samples.swap(read);
  return ok;
}
