/*
 * Places and moves the sample points of the exploration view. farthestPointSamples seeds a
 * spread-out set greedily. spacingStep and singleSampleStep push samples apart using the
 * neighbours that neighboursWithin finds through a SampleKdSearch built over the current
 * positions: spacingStep weights each neighbour by shape-space distance, singleSampleStep by
 * Euclidean distance. navigationOrder sorts samples by azimuth, spacingRadius sizes the neighbour
 * search, and explorationVector combines the ten bases into a shape-space vector once basesFit
 * holds.
 */
#include "ExplorationSampling.h"

#include "SampleKdSearch.h"

#include <algorithm>
#include <cmath>

std::vector<Ge3D> ExplorationSampling::farthestPointSamples(const std::vector<Ge3D>& candidates,
                                                            int firstIndex, int count)
{
  std::vector<Ge3D> samples;
  if (firstIndex < 0 || firstIndex >= static_cast<int>(candidates.size()))
    return samples;
  samples.push_back(candidates[firstIndex]);
  // Each round scans every candidate against every sample taken so far and keeps the candidate
  // whose nearest sample is farthest; the strict comparison keeps the first candidate on ties.
  while (static_cast<int>(samples.size()) < count)
  {
    double farthest = -1e30;
    int chosen = -1;
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i)
    {
      double nearest = 1e30;
      for (const Ge3D& s : samples)
        nearest = std::min(nearest, norm(candidates[i] - s));
      if (nearest > farthest)
      {
        farthest = nearest;
        chosen = i;
      }
    }
    samples.push_back(candidates[chosen]);
  }
  return samples;
}

std::vector<int> ExplorationSampling::neighboursWithin(const std::vector<Ge3D>& samples, int index,
                                                       double radius)
{
  SampleKdSearch search(samples);
  // The search is rebuilt from samples on every call; found is nearest first, so the loop can stop
  // at the first entry beyond radius.
  std::vector<int> found = search.nearest(samples[index], NeighbourQuery);
  std::vector<int> kept;
  for (int j : found)
  {
    if (norm(samples[j] - samples[index]) > radius)
      break;
    kept.push_back(j);
  }
  return kept;
}

std::vector<Ge3D> ExplorationSampling::spacingStep(const std::vector<Ge3D>& samples,
                                                   const std::vector<GeVector>& vectors,
                                                   double radius, double edgeLength,
                                                   std::vector<double>& distances)
{
  std::vector<Ge3D> moved;
  moved.reserve(samples.size());
  // Every sample reads the unmoved positions in samples, so the result does not depend on the
  // order in which samples are visited.
  for (int i = 0; i < static_cast<int>(samples.size()); ++i)
  {
    const std::vector<int> kept = neighboursWithin(samples, i, radius);
    std::vector<double> shapeDistance;
    double largest = -1e30;
    // Starting at 1 leaves out kept[0], the sample itself; distances is never cleared here, so it
    // keeps growing across calls.
    for (size_t j = 1; j < kept.size(); ++j)
    {
      const double d = (vectors[kept[j]] - vectors[i]).norm();
      shapeDistance.push_back(d);
      distances.push_back(d);
      largest = std::max(largest, d);
    }
    Ge3D displacement(0, 0, 0);
    // Neighbours that coincide in shape space give no direction to spread along.
    if (largest > 0)
      for (size_t j = 1; j < kept.size(); ++j)
        displacement += (1 - shapeDistance[j - 1] / largest) *
                        (samples[i] - samples[kept[j]]).normalized();
    // Example: shape distances 0.2 and 0.4 give weights 0.5 and 0, so the neighbour farthest in
    // shape space adds nothing and the nearer one pushes the sample away from it; the sum is
    // scaled by a fifth of edgeLength.
    moved.push_back(samples[i] + displacement * (edgeLength / 5));
  }
  return moved;
}

Ge3D ExplorationSampling::singleSampleStep(const std::vector<Ge3D>& samples, int index,
                                           double radius, double edgeLength, std::set<int>& marks)
{
  const std::vector<int> kept = neighboursWithin(samples, index, radius);
  // marks collects every index taken, the sample itself included.
  marks.insert(kept.begin(), kept.end());
  const Ge3D& p = samples[index];
  Ge3D displacement(0, 0, 0);
  // kept is nearest first, so its last entry is the farthest neighbour, which gets weight 0; an
  // empty list, or one holding only coincident points, leaves p in place.
  const double farthest = kept.empty() ? 0 : norm(p - samples[kept.back()]);
  if (farthest > 0)
    for (size_t j = 1; j < kept.size(); ++j)
    {
      const Ge3D& q = samples[kept[j]];
      displacement += (1 - norm(p - q) / farthest) * (p - q).normalized();
    }
  return p + displacement * (edgeLength / 5);
}

double ExplorationSampling::deviation(const std::vector<double>& values)
{
  if (values.empty())
    return 0;
  double sum = 0;
  for (double v : values)
    sum += v;
  // Dividing by the count rather than count - 1 gives the population deviation: {1, 3} has mean 2
  // and gives 1.
  const double mean = sum / values.size();
  double squares = 0;
  for (double v : values)
    squares += (v - mean) * (v - mean);
  return std::sqrt(squares / values.size());
}

double ExplorationSampling::azimuth(const Ge3D& p)
{
  const double length = norm(p);
  if (length == 0)
    return 0;
  const Ge3D u = p / length;
  // cos(asin(z)) is the length of the unit vector's projection onto the xy plane; the clamp keeps
  // rounding from pushing asin out of its domain.
  const double c = std::cos(std::asin(std::max(-1.0, std::min(1.0, u.z))));
  // On the axis the direction around it is undefined.
  if (c < 1e-12)
    return 0;
  const double a = std::acos(std::max(-1.0, std::min(1.0, u.x / c)));
  // acos gives 0..pi from the x component, and a non-positive y mirrors it: (0, -1, 0) gives a =
  // pi/2 and returns 3 pi/2.
  return u.y / c > 0 ? a : 2 * M_PI - a;
}

std::vector<int> ExplorationSampling::navigationOrder(const std::vector<Ge3D>& samples)
{
  std::vector<double> angles;
  for (const Ge3D& s : samples)
    angles.push_back(azimuth(s));
  std::vector<int> order(samples.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = static_cast<int>(i);
  // stable_sort keeps samples with equal azimuth, such as all those on the z axis at 0, in index
  // order.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return angles[a] < angles[b]; });
  return order;
}

double ExplorationSampling::spacingRadius(double areaMeasure, int sampleCount)
{
  // Example: area 100 over 4 samples gives 1.5 * sqrt(25) = 7.5; no samples give 0.
  return sampleCount > 0 ? 1.5 * std::sqrt(areaMeasure / sampleCount) : 0;
}

bool ExplorationSampling::basesFit(const std::vector<GeVector>& bases, int length)
{
  return bases.size() == 10 &&
         std::all_of(bases.begin(), bases.end(), [length](const GeVector& basis) { return basis.size == length; });
}

GeVector ExplorationSampling::explorationVector(const std::vector<GeVector>& bases, double a,
                                                double b, double c, bool osculant, int length)
{
  GeVector v(length);
  if (!basesFit(bases, length))
    return v;
  // bases[9] is the constant term and bases[6..8] the linear ones; the osculant adds the six
  // quadratic products.
  v = bases[9] + bases[6].scaled(a) + bases[7].scaled(b) + bases[8].scaled(c);
  if (osculant)
    v = v + bases[0].scaled(a * a) + bases[1].scaled(a * b) + bases[2].scaled(a * c) +
        bases[3].scaled(b * b) + bases[4].scaled(b * c) + bases[5].scaled(c * c);
  return v;
}
