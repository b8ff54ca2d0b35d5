/*
 * Welds the vertices of a source mesh that lie within a tolerance of each other, then rebuilds its
 * faces on the welded vertices in a target mesh. Faces are turned so that neighbours run their
 * shared edges in opposite directions. The constructor copies the source points into an ANN
 * kd-tree and adds two source properties: the target vertex each source vertex welds to, and each
 * face's orientation state. The destructor removes them. merge resets both properties, welds the
 * vertices, indexes every face's welded edges in edgeFaces, orients each connected component by a
 * breadth-first walk from its first unoriented face, and finally adds the faces to the target.
 */
#include "mtk/misc/MeshMerge.h"

#include <ANN/ANN.h>

#include <algorithm>
#include <deque>
#include <iostream>

// Messages name this file and the line of the statement, as a compiler would.
#define MESHMERGE_LOG std::cerr << __FILE__ << ":" << __LINE__

namespace Orvanta {
namespace mtk {
namespace misc {

namespace {
// ANN's split rule that its authors suggest.
const int suggestedSplitRule = ANN_KD_SUGGEST;
// Per-face states: not reached yet, walk the face in its own order, or walk it reversed.
const unsigned char unoriented = 0;
const unsigned char keepOrder = 1;
const unsigned char reverseOrder = 2;
}

template <class MeshT>
MeshMerge<MeshT>::MeshMerge(MeshT* source_)
  : source(source_), target(nullptr), kdTree(nullptr), points(nullptr), pointCount(0)
{
  source->add_property(weldedVertex);
  source->add_property(faceState);
  for (size_t f = 0; f < source->n_faces(); ++f)
    source->property(faceState, typename MeshT::FaceHandle(int(f))) = unoriented;

  pointCount = int(source->n_vertices());
  // ANN reads and writes past its arrays for an empty point set: no points, no tree.
  if (pointCount == 0)
    return;
  // pointVertex maps a kd-tree index to a source vertex index; here it is the identity.
  points = annAllocPts(pointCount, 3);
  pointVertex.resize(pointCount);
  for (int i = 0; i < pointCount; ++i) {
    const typename MeshT::Point& p = source->point(typename MeshT::VertexHandle(i));
    points[i][0] = p[0];
    points[i][1] = p[1];
    points[i][2] = p[2];
    pointVertex[i] = unsigned(i);
  }
  if (!kdTree)
    kdTree = new ANNkd_tree(points, pointCount, 3, 1, ANNsplitRule(suggestedSplitRule));
}

template <class MeshT>
MeshMerge<MeshT>::~MeshMerge()
{
  if (weldedVertex.is_valid())
    source->remove_property(weldedVertex);
  if (faceState.is_valid())
    source->remove_property(faceState);
  delete kdTree;
  if (points)
    annDeallocPts(points);
}

template <class MeshT>
bool MeshMerge<MeshT>::merge(MeshT* target_, double tolerance)
{
  // Any earlier content of the target is lost; hook1 runs after `target` is set.
  target_->clear();
  target = target_;
  hook1();

  // Both properties are reset, so a second merge on the same object starts fresh.
  for (size_t v = 0; v < source->n_vertices(); ++v)
    source->property(weldedVertex, typename MeshT::VertexHandle(int(v))) = typename MeshT::VertexHandle();
  for (size_t f = 0; f < source->n_faces(); ++f)
    source->property(faceState, typename MeshT::FaceHandle(int(f))) = unoriented;
  edgeFaces.clear();

  // ANN radius searches take a squared distance: a tolerance of 0.01 becomes 1e-4.
  weldVertices(tolerance * tolerance);
  indexEdges();

  for (size_t f = 0; f < source->n_faces(); ++f) {
    const typename MeshT::FaceHandle fh{int(f)};
    // Stops at the first component that fails to orient. The target then holds the welded vertices
    // but no faces.
    if (source->property(faceState, fh) == unoriented && !orientComponent(fh))
      return false;
  }
  buildFaces();
  return true;
}

template <class MeshT>
void MeshMerge<MeshT>::weldVertices(double squaredRadius)
{
  std::vector<ANNidx> found;
  for (int v = 0; v < pointCount; ++v) {
    // A vertex already welded into an earlier group starts no group of its own.
    if (source->property(weldedVertex, typename MeshT::VertexHandle(v)).is_valid())
      continue;
    // Called with k = 0, the search only counts the points within the radius.
    const int count = kdTree->annkFRSearch(points[v], squaredRadius, 0);
    // ANN gives up the whole process when asked for more points than it holds.
    const int k = std::min(count, pointCount);
    found.assign(size_t(k), ANN_NULL_IDX);
    kdTree->annkFRSearch(points[v], squaredRadius, k, found.data(), nullptr, 0.0);

    typename MeshT::Point centroid(0, 0, 0);
    int used = 0;
    for (ANNidx i : found) {
      if (i == ANN_NULL_IDX)
        continue;
      centroid += source->point(typename MeshT::VertexHandle(int(pointVertex[i])));
      ++used;
    }
    // The welded point is the mean of the group: source points at x=0 and x=0.002 with tolerance
    // 0.01 give one target vertex at x=0.001.
    if (used > 0)
      centroid /= double(used);

    const typename MeshT::VertexHandle welded = target->add_vertex(centroid);
    // A vertex welded earlier moves to this later group; the earlier target vertex stays.
    for (ANNidx i : found)
      if (i != ANN_NULL_IDX)
        source->property(weldedVertex, typename MeshT::VertexHandle(int(pointVertex[i]))) = welded;
  }
}

template <class MeshT>
void MeshMerge<MeshT>::indexEdges()
{
  for (size_t f = 0; f < source->n_faces(); ++f) {
    const typename MeshT::FaceHandle fh{int(f)};
    const typename MeshT::HalfedgeHandle first = source->halfedge_handle(fh);
    typename MeshT::HalfedgeHandle h = first;
    do {
      // Edges are keyed by welded target indices in the face's own walk direction, so faces
      // sharing a directed edge share a key.
      const int a = source->property(weldedVertex, source->from_vertex_handle(h)).idx();
      const int b = source->property(weldedVertex, source->to_vertex_handle(h)).idx();
      edgeFaces.insert(std::make_pair(EdgeKey(a, b), int(f)));
      h = source->next_halfedge_handle(h);
    } while (h != first);
  }
}

template <class MeshT>
bool MeshMerge<MeshT>::orientComponent(typename MeshT::FaceHandle start)
{
  typedef std::pair<int, unsigned char> Entry;
  std::deque<Entry> queue;
  // The start face keeps its order; every other face in its component is oriented relative to it.
  queue.push_back(Entry(start.idx(), keepOrder));

  while (!queue.empty()) {
    const int g = queue.front().first;
    const unsigned char s = queue.front().second;
    const typename MeshT::FaceHandle gh(g);
    unsigned char& state = source->property(faceState, gh);

    // Reaching a face again with the other state means the component asks for both orientations;
    // the warning is printed and the first state is kept.
    if (state != unoriented) {
      if (state != s)
        MESHMERGE_LOG << ": Warning: Mesh not orientable" << std::endl;
    } else {
      state = s;
      const typename MeshT::HalfedgeHandle first = source->halfedge_handle(gh);
      typename MeshT::HalfedgeHandle h = first;
      do {
        const int a = source->property(weldedVertex, source->from_vertex_handle(h)).idx();
        const int b = source->property(weldedVertex, source->to_vertex_handle(h)).idx();
        std::vector<int> same, opposite;
        for (auto range = edgeFaces.equal_range(EdgeKey(a, b)); range.first != range.second; ++range.first)
          same.push_back(range.first->second);
        for (auto range = edgeFaces.equal_range(EdgeKey(b, a)); range.first != range.second; ++range.first)
          opposite.push_back(range.first->second);

        // g itself is listed under (a,b). For example, same = 2 and opposite = 1 means three faces
        // meet on the edge; opposite is dropped and one face is reported as discarded.
        if (same.size() + opposite.size() > 2) {
          if (same.size() >= 2) {
            MESHMERGE_LOG << ": Warning: Mesh not manifold, discarding " << (same.size() + opposite.size() - 2)
                          << " face(s)" << std::endl;
            opposite.clear();
            same.resize(2);
          } else if (same.size() == 1) {
            MESHMERGE_LOG << ": Warning: Mesh not manifold, discarding " << (opposite.size() - 1) << " face(s)"
                          << std::endl;
            opposite.resize(1);
          } else {
            MESHMERGE_LOG << ": Error: Mesh not manifold" << std::endl;
            return false;
          }
        }
        if (same.empty() && opposite.empty()) {
          MESHMERGE_LOG << ": Error: No matching edge found" << std::endl;
          return false;
        }
        if (same.size() == 2) {
          // The face that runs this edge the same way must be walked the other way round.
          const int other = same[0] != g ? same[0] : same[1];
          queue.push_back(Entry(other, s == keepOrder ? reverseOrder : keepOrder));
        }
        // A face that runs the edge the other way already agrees with g, so it takes g's state.
        if (opposite.size() == 1)
          queue.push_back(Entry(opposite[0], s));
        h = source->next_halfedge_handle(h);
      } while (h != first);
    }
    queue.pop_front();
  }
  return true;
}

template <class MeshT>
void MeshMerge<MeshT>::buildFaces()
{
  std::vector<typename MeshT::VertexHandle> corners;
  for (size_t f = 0; f < source->n_faces(); ++f) {
    const typename MeshT::FaceHandle fh{int(f)};
    // A reversed face is walked through previous halfedges. Triangle a→b→c gives corners b,c,a
    // normally and b,a,c reversed.
    const bool reversed = source->property(faceState, fh) == reverseOrder;
    corners.clear();
    const typename MeshT::HalfedgeHandle first = source->halfedge_handle(fh);
    typename MeshT::HalfedgeHandle h = first;
    do {
      const typename MeshT::VertexHandle t = source->property(weldedVertex, source->to_vertex_handle(h));
      if (!t.is_valid())
        MESHMERGE_LOG << ": Error: Invalid Vertex Handle" << std::endl;
      else if (std::find(corners.begin(), corners.end(), t) != corners.end())
        MESHMERGE_LOG << ": Error: Invalid Face, vertex occurs 2x" << std::endl;
      else
        corners.push_back(t);
      h = reversed ? source->prev_halfedge_handle(h) : source->next_halfedge_handle(h);
    } while (h != first);

    // Faces left with fewer than three distinct corners are skipped; the message says valence 2
    // whatever the actual count.
    if (corners.size() < 3) {
      MESHMERGE_LOG << ": Invalid Face, valence = 2" << std::endl;
      continue;
    }
    const typename MeshT::FaceHandle added = target->add_face(corners);
    // hook2 runs only when the target accepts the face, with the source face index and the new
    // face.
    if (added.is_valid())
      hook2(int(f), added);
  }
}

// The template bodies live in this file, so only the GeMeshTemplate instantiation is available
// elsewhere.
template class MeshMerge<GeMeshTemplate>;

} // namespace misc
} // namespace mtk
} // namespace Orvanta
