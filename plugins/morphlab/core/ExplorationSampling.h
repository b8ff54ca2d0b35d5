#ifndef MORPHLAB_EXPLORATIONSAMPLING_H
#define MORPHLAB_EXPLORATIONSAMPLING_H

#include "ge/Ge3D.h"
#include "ge/GeVector.h"

#include <set>
#include <vector>

/// ExplorationSampling places and spaces the samples of the 3-D exploration view
/// on its polyhedron: farthest-point samples among candidate points, one spacing
/// step that evens out shape-space distances between neighbouring samples, the
/// single-sample step, and the navigation order by azimuth. Projection back onto
/// the polyhedron is left to the caller.
class ExplorationSampling
{
public:
  /// Number of nearest samples asked for by the spacing steps.
  static constexpr int NeighbourQuery = 20;

  /// Farthest-point samples among \p candidates: \p candidates[firstIndex] first
  /// (also for a count below 1), then while fewer than \p count: the candidate
  /// farthest from its nearest sample, the first on ties. Empty without
  /// candidates or for a first index outside them.
  static std::vector<Ge3D> farthestPointSamples(const std::vector<Ge3D>& candidates,
                                                int firstIndex, int count);

  /// Neighbours of sample \p index: its nearest samples (at most NeighbourQuery,
  /// nearest first, itself first) up to the first farther than \p radius.
  static std::vector<int> neighboursWithin(const std::vector<Ge3D>& samples, int index,
                                           double radius);

  /// One spacing step on all samples. \p vectors holds each sample's shape-space
  /// vector. Each sample moves by \p edgeLength / 5 times the sum over its
  /// neighbours within \p radius of (1 - D / M) times the unit vector from the
  /// neighbour to it, D the shape-space distance and M the largest D. A sample
  /// without neighbours, or whose neighbours all coincide with it in shape space,
  /// stays. Every D is appended to \p distances.
  static std::vector<Ge3D> spacingStep(const std::vector<Ge3D>& samples,
                                       const std::vector<GeVector>& vectors,
                                       double radius, double edgeLength,
                                       std::vector<double>& distances);

  /// The single-sample step for sample \p index: its neighbours within \p radius
  /// go to \p marks; the moved point (not yet projected) is returned, with
  /// Euclidean distances weighted against the farthest taken neighbour.
  static Ge3D singleSampleStep(const std::vector<Ge3D>& samples, int index, double radius,
                               double edgeLength, std::set<int>& marks);

  /// Standard deviation of \p values around their mean; 0 for none.
  static double deviation(const std::vector<double>& values);

  /// Angle of \p p around the z axis in [0, 2 pi); 0 on the z axis or at the origin.
  static double azimuth(const Ge3D& p);
  /// Sample indices by ascending azimuth (stable on ties).
  static std::vector<int> navigationOrder(const std::vector<Ge3D>& samples);

  /// True when there are exactly ten bases, each of \p length entries.
  static bool basesFit(const std::vector<GeVector>& bases, int length);

  /// The shape-space vector of exploration point (a, b, c) from the ten bases
  /// b0 .. b9: b9 + a b6 + b b7 + c b8, plus for the osculant a a b0 + a b b1 +
  /// a c b2 + b b b3 + b c b4 + c c b5. A zero vector of \p length unless
  /// basesFit.
  static GeVector explorationVector(const std::vector<GeVector>& bases, double a, double b,
                                    double c, bool osculant, int length);

  /// The search radius of the spacing steps: 1.5 sqrt(area / sample count).
  static double spacingRadius(double areaMeasure, int sampleCount);
};

#endif
