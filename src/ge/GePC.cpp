/*
 * Keeps optional per-point normals and curvature records beside a cloud's points, and builds an
 * ANN kd-tree over a copy of the coordinates for nearest-point queries. Constructors run _init to
 * null the tree pointers, and freeTree releases them. Copying gathers the chosen points before
 * swapping them in and rebuilds a tree only when the source had one. A query first rebuilds any
 * tree whose point count no longer matches the cloud's. Saving to OBJ refuses non-finite values.
 */
#include "ge/GePC.h"

#include "ge/GeFiniteValue.h"
#include "ge/GeLog.h"
#include "ge/GeNearestPoint.h"
#include "mtk/ReplacingWrite.h"

#include <ANN/ANN.h>

#include <cstdio>
#include <ios>
#include <sstream>

template <class C>
GePC<C>::GePC()
{
  _init();
}

template <class C>
GePC<C>::GePC(unsigned n) : std::vector<C>(n)
{
  _init();
}

template <class C>
GePC<C>::GePC(const std::vector<C>& points) : std::vector<C>(points)
{
  _init();
}

// _init must run before _copy, because _copy calls freeTree, which deletes whatever kdTree and
// annPoints hold.
template <class C>
GePC<C>::GePC(const GePC& source) : std::vector<C>()
{
  _init();
  _copy(source);
}

template <class C>
GePC<C>& GePC<C>::operator=(const GePC& other)
{
  // Without this check, _clear would empty the very normals and curvatures that are about to be
  // copied.
  if (this == &other)
    return *this;
  _clear();
  _copy(other);
  return *this;
}

template <class C>
GePC<C>::~GePC()
{
  _clear();
}

template <class C>
void GePC<C>::_init()
{
  dim = static_cast<int>(C::size_);
  normals.clear();
  curvatures.clear();
  kdTree = nullptr;
  annPoints = nullptr;
}

template <class C>
void GePC<C>::_clear()
{
  normals.clear();
  curvatures.clear();
  freeTree();
  dim = 0;
}

template <class C>
void GePC<C>::freeTree()
{
  delete kdTree;
  kdTree = nullptr;
  if (annPoints)
    annDeallocPts(annPoints);
  annPoints = nullptr;
}

template <class C>
void GePC<C>::initANN()
{
  freeTree();
  // After _clear the dimension is 0, which ANN cannot build on; the points are still
  // points of C.
  if (dim < 1 || dim > static_cast<int>(C::size_))
    dim = static_cast<int>(C::size_);
  const int count = static_cast<int>(this->size());
  // ANN frees a point array through its first point, which an empty array lacks.
  annPoints = annAllocPts(count > 0 ? count : 1, dim);
  // The tree indexes this copy, so later edits to the points reach queries only through a rebuild.
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < dim; ++k)
      annPoints[i][k] = (*this)[i][k];
  kdTree = new ANNkd_tree(annPoints, count, dim, 1, ANN_KD_SUGGEST);
}

template <class C>
int GePC<C>::nearestNeighborsFor(const C& p, double& squaredDistance)
{
  if (!kdTree)
  {
    GeWarning("GePC<C>::nearestNeighborsFor", "Automatically initializing ANN first");
    initANN();
  }
  else if (kdTree->nPoints() != static_cast<int>(this->size()))
  {
    // A tree over more points than the cloud holds could answer an index that names
    // no point any more.
    initANN();
  }
  double query[C::size_];
  for (int k = 0; k < dim; ++k)
    query[k] = p[k];
  return GeNearestPoint(*kdTree, annPoints, kdTree->nPoints(), dim, query, squaredDistance);
}

template <class C>
int GePC<C>::nearestNeighborsFor(const C& p)
{
  double squaredDistance = 0;
  return nearestNeighborsFor(p, squaredDistance);
}

template <class C>
Orvanta::mtk::Curvature GePC<C>::getCurvature(unsigned i) const
{
  // An empty record list means computeCurvature has not run; a default Curvature is returned in
  // either failure case.
  if (curvatures.empty())
  {
    GeWarning("GePC<C>::getCurvature", "computeCurvature first.\n");
    return Orvanta::mtk::Curvature();
  }
  // Points added after the records were made have none.
  if (i >= this->size() || i >= curvatures.size())
  {
    GeWarning("GePC<C>::getCurvature", "Index %i out of bounds.\n", static_cast<int>(i));
    return Orvanta::mtk::Curvature();
  }
  return curvatures[i];
}

template <class C>
void GePC<C>::_copy(const GePC& source, const std::vector<bool>& mask)
{
  dim = source.dim;
  // An empty mask picks every point; for example, mask {true, false, true} on three points keeps
  // indices 0 and 2.
  if (!mask.empty() && mask.size() != source.size())
  {
    GeWarning("GePC<C>::_copy", "mask size != pc size.");
    return;
  }

  std::vector<unsigned> picked;
  for (unsigned i = 0; i < source.size(); ++i)
    if (mask.empty() || mask[i])
      picked.push_back(i);

  // Gathered first, so that a cloud can be copied from itself.
  std::vector<C> points;
  std::vector<C> pickedNormals;
  std::vector<Orvanta::mtk::Curvature> pickedCurvatures;
  // Normals are carried only when every point has one, so their indices stay aligned with the
  // points.
  const bool withNormals = source.normals.size() == source.size();
  for (unsigned i : picked)
  {
    points.push_back(source[i]);
    if (withNormals)
      pickedNormals.push_back(source.normals[i]);
    // getCurvature gives a default record for indices past the records' end, so the picked records
    // match the picked points one to one.
    if (!source.curvatures.empty())
      pickedCurvatures.push_back(source.getCurvature(i));
  }
  // Read before freeTree, since source may be this very cloud.
  const bool sourceHasTree = source.kdTree && source.annPoints;

  std::vector<C>::swap(points);
  normals.swap(pickedNormals);
  curvatures.swap(pickedCurvatures);
  freeTree();
  if (sourceHasTree)
    initANN();
}

template <class C>
void GePC<C>::_copy(const GePC& source)
{
  _copy(source, std::vector<bool>());
}

template <>
bool GePC<Ge3D>::saveAsOBJ(const char* fileName, std::string* reason) const
{
  // A missing file name or the first non-finite point becomes the refusal text; an empty text lets
  // the write go ahead.
  std::string refusal = fileName ? GeFirstNonFinite("point", *this) : "no file name";
  const bool withNormals = normals.size() == size();
  if (refusal.empty() && withNormals)
    refusal = GeFirstNonFinite("normal", normals);
  if (refusal.empty()) {
    // The write's reason text takes the refusal's place, so the return value and *reason come from
    // the same string.
    refusal = Orvanta::mtk::writeReplacing(fileName, [&](std::ostream& file) {
                file << std::scientific;
                file.precision(8);
                for (const Ge3D& p : *this)
                  file << "v " << p.x << " " << p.y << " " << p.z << "\n";
                if (withNormals)
                  for (const Ge3D& n : normals)
                    file << "vn " << n.x << " " << n.y << " " << n.z << "\n";
              }).reason;
  }
  if (reason)
    *reason = refusal;
  return refusal.empty();
}

template class GePC<Ge3D>;
template class GePC<Ge2D>;
