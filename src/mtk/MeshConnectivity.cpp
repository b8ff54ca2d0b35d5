/*
 * Checks, in a fixed order of passes, that a mesh's halfedge links have the shape OpenMesh's own
 * operations keep. Each pass relies on what the earlier ones proved. handlesInRange comes first so
 * that later passes may index arrays with any handle. Then come deletion flags, links, face loops,
 * edge uniqueness, edge coverage and vertex rings. holds stops at the first failing pass, whose
 * reason fail writes through the referenced string. Only the last pass changes the mesh: it points
 * a boundary vertex at a boundary halfedge and notes this in mended. The element counts are taken
 * once, in the constructor.
 */
#include "mtk/MeshConnectivity.h"

namespace Orvanta {
namespace mtk {

namespace {

typedef GeMeshTemplate::VertexHandle VH;
typedef GeMeshTemplate::HalfedgeHandle HH;
typedef GeMeshTemplate::EdgeHandle EH;
typedef GeMeshTemplate::FaceHandle FH;

class ConnectivityWalk
{
public:
  ConnectivityWalk(GeMeshTemplate& mesh, std::string& reason, std::vector<std::string>& mended)
    : mesh_(mesh), reason_(reason), mended_(mended), nV_(int(mesh.n_vertices())), nH_(int(mesh.n_halfedges())),
      nF_(int(mesh.n_faces()))
  {
  }

  bool holds()
  {
    // The order matters. linksClose follows next and prev, which handlesInRange proved in range.
    // facesAreLoops walks loops that linksClose proved closed, so its do-while ends.
    // verticesAreRings relies on faces being sound.
    return handlesInRange() && nothingDeleted() && linksClose() && facesAreLoops() && edgesAreDistinct() &&
           everyEdgeOnAFace() && verticesAreRings();
  }

private:
  // Stores the reason and returns false, so each check can end with return fail(...) and holds
  // stops at the first failure.
  bool fail(const std::string& why)
  {
    reason_ = why;
    return false;
  }

  // Example: of("face", 2) gives "face 2".
  static std::string of(const char* element, int index) { return std::string(element) + " " + std::to_string(index); }

  bool handlesInRange()
  {
    for (int h = 0; h < nH_; ++h)
    {
      const HH hh(h);
      const int next = mesh_.next_halfedge_handle(hh).idx(), previous = mesh_.prev_halfedge_handle(hh).idx();
      const int to = mesh_.to_vertex_handle(hh).idx(), face = mesh_.face_handle(hh).idx();
      // A face of -1 is the invalid handle of a boundary halfedge. A vertex may name -1 (an
      // isolated vertex), but a face must name a real halfedge.
      if (next < 0 || next >= nH_ || previous < 0 || previous >= nH_ || to < 0 || to >= nV_ || face < -1 ||
          face >= nF_)
        return fail(of("halfedge", h) + " has a handle out of range");
    }
    for (int v = 0; v < nV_; ++v)
    {
      const int h = mesh_.halfedge_handle(VH(v)).idx();
      if (h < -1 || h >= nH_)
        return fail(of("vertex", v) + " names a halfedge out of range");
    }
    for (int f = 0; f < nF_; ++f)
    {
      const int h = mesh_.halfedge_handle(FH(f)).idx();
      if (h < 0 || h >= nH_)
        return fail(of("face", f) + " names a halfedge out of range");
    }
    return true;
  }

  // Garbage collection would remove them from under the elements that name them.
  bool nothingDeleted()
  {
    if (mesh_.has_vertex_status())
      for (int v = 0; v < nV_; ++v)
        if (mesh_.status(VH(v)).deleted())
          return fail(of("vertex", v) + " is flagged deleted");
    // Edge e is made of halfedges 2e and 2e+1, so there are nH_/2 edges.
    if (mesh_.has_edge_status())
      for (int e = 0; e < nH_ / 2; ++e)
        if (mesh_.status(EH(e)).deleted())
          return fail(of("edge", e) + " is flagged deleted");
    if (mesh_.has_halfedge_status())
      for (int h = 0; h < nH_; ++h)
        if (mesh_.status(HH(h)).deleted())
          return fail(of("halfedge", h) + " is flagged deleted");
    if (mesh_.has_face_status())
      for (int f = 0; f < nF_; ++f)
        if (mesh_.status(FH(f)).deleted())
          return fail(of("face", f) + " is flagged deleted");
    return true;
  }

  // With each next starting where its halfedge ends and leading back to it, `next` is a
  // permutation: every loop closes.
  bool linksClose()
  {
    for (int h = 0; h < nH_; ++h)
    {
      const HH hh(h);
      if (mesh_.to_vertex_handle(hh) == mesh_.from_vertex_handle(hh))
        return fail(of("edge", h / 2) + " joins " + of("vertex", mesh_.to_vertex_handle(hh).idx()) + " to itself");
      const HH next = mesh_.next_halfedge_handle(hh);
      // Because next must share the face, a boundary loop holds boundary halfedges only. Together
      // with prev(next(h)) == h, this makes next one-to-one.
      if (mesh_.from_vertex_handle(next) != mesh_.to_vertex_handle(hh) || mesh_.face_handle(next) != mesh_.face_handle(hh))
        return fail(of("halfedge", h) + " is not followed by a halfedge from its end on its face");
      if (mesh_.prev_halfedge_handle(next) != hh)
        return fail(of("halfedge", h) + " is not the previous one of its next");
    }
    return true;
  }

  bool facesAreLoops()
  {
    // The array is stamped with the face index rather than cleared for each face, so the pass
    // costs only the halfedges walked. A vertex met twice in one face's loop already holds f on
    // its second visit.
    std::vector<int> seenOnFace(std::size_t(nV_), -1);
    int faceHalfedges = 0;
    for (int h = 0; h < nH_; ++h)
      faceHalfedges += mesh_.face_handle(HH(h)).is_valid();
    int walked = 0;
    for (int f = 0; f < nF_; ++f)
    {
      const HH first = mesh_.halfedge_handle(FH(f));
      if (mesh_.face_handle(first).idx() != f)
        return fail(of("face", f) + " names a halfedge not on it");
      int corners = 0;
      HH h = first;
      do
      {
        int& seen = seenOnFace[std::size_t(mesh_.to_vertex_handle(h).idx())];
        if (seen == f)
          return fail(of("face", f) + " passes " + of("vertex", mesh_.to_vertex_handle(h).idx()) + " twice");
        seen = f;
        ++corners;
        h = mesh_.next_halfedge_handle(h);
      } while (h != first);
      // Example: a loop of two halfedges, one edge walked both ways, gives corners 2 and fails
      // here.
      if (corners < 3)
        return fail(of("face", f) + " has fewer than three corners");
      walked += corners;
    }
    // Loops are disjoint, so when the loops that faces name hold fewer halfedges than carry a face
    // index, some halfedges lie in a loop that no face names. Example: three extra halfedges
    // marked with face 0 give 3 walked against 6.
    if (walked != faceHalfedges)
      return fail("halfedges on faces that do not reach them");
    return true;
  }

  // The halfedges leaving each vertex, gathered vertex by vertex: no two of them may end
  // at the same vertex.
  bool edgesAreDistinct()
  {
    // Counting sort by starting vertex. first[v+1] counts the halfedges leaving v, and the prefix
    // sum turns first[v] into the start of v's run in leaving. Example: 2, 1 and 3 leaving
    // halfedges give first = 0, 2, 3, 6.
    std::vector<int> first(std::size_t(nV_) + 1, 0);
    for (int h = 0; h < nH_; ++h)
      ++first[std::size_t(mesh_.from_vertex_handle(HH(h)).idx()) + 1];
    for (int v = 0; v < nV_; ++v)
      first[std::size_t(v) + 1] += first[std::size_t(v)];
    std::vector<int> leaving(static_cast<std::size_t>(nH_));
    std::vector<int> filled(first.begin(), first.end() - 1);
    for (int h = 0; h < nH_; ++h)
      leaving[std::size_t(filled[std::size_t(mesh_.from_vertex_handle(HH(h)).idx())]++)] = h;
    // reachedFrom is stamped with the current vertex, so it needs no clearing between vertices.
    // reachedBy keeps the earlier halfedge for the message. Two halfedges from v ending at one
    // vertex mean two edges join the same pair.
    std::vector<int> reachedFrom(std::size_t(nV_), -1), reachedBy(std::size_t(nV_), -1);
    for (int v = 0; v < nV_; ++v)
      for (int k = first[std::size_t(v)]; k < first[std::size_t(v) + 1]; ++k)
      {
        const int h = leaving[std::size_t(k)];
        const std::size_t to = std::size_t(mesh_.to_vertex_handle(HH(h)).idx());
        if (reachedFrom[to] == v)
          return fail("edges " + std::to_string(reachedBy[to] / 2) + " and " + std::to_string(h / 2) +
                      " join the same two vertices");
        reachedFrom[to] = v;
        reachedBy[to] = h;
      }
    return true;
  }

  // OpenMesh's own operations never leave an edge without a face: delete_face takes such
  // edges along, and delete_edge marks one without a face deleted while its neighbours
  // still lead to it, so that garbage collection stops on their links.
  bool everyEdgeOnAFace()
  {
    for (int e = 0; e < nH_ / 2; ++e)
      if (!mesh_.face_handle(HH(2 * e)).is_valid() && !mesh_.face_handle(HH(2 * e + 1)).is_valid())
        return fail(of("edge", e) + " belongs to no face");
    return true;
  }

  // The circulators around a vertex turn from the halfedge it names: they must meet
  // every halfedge leaving it. OpenMesh keeps a boundary one there, which is_boundary
  // and add_face rely on.
  bool verticesAreRings()
  {
    // Counts the halfedges leaving each vertex, and notes whether any of them is a boundary one,
    // before the rings are walked.
    std::vector<int> leaving(std::size_t(nV_), 0);
    std::vector<unsigned char> onBoundary(std::size_t(nV_), 0);
    for (int h = 0; h < nH_; ++h)
    {
      const std::size_t from = std::size_t(mesh_.from_vertex_handle(HH(h)).idx());
      ++leaving[from];
      onBoundary[from] |= mesh_.is_boundary(HH(h));
    }
    for (int v = 0; v < nV_; ++v)
    {
      const VH vh(v);
      const HH first = mesh_.halfedge_handle(vh);
      if (!first.is_valid())
      {
        if (leaving[std::size_t(v)] > 0)
          return fail(of("vertex", v) + " names no halfedge, though edges leave it");
        continue;
      }
      if (mesh_.from_vertex_handle(first) != vh)
        return fail(of("vertex", v) + " names a halfedge that does not leave it");
      int ring = 0;
      HH h = first;
      do
      {
        ++ring;
        // The opposite of h ends at v and its next leaves v, so each step reaches the next
        // halfedge around v. The cap of one step past the count ends the walk even when it never
        // returns to first.
        h = mesh_.next_halfedge_handle(mesh_.opposite_halfedge_handle(h));
      } while (h != first && ring <= leaving[std::size_t(v)]);
      // Example: a vertex where two fans meet, with six leaving halfedges in two rings of three,
      // walks 3 and fails against 6.
      if (ring != leaving[std::size_t(v)])
        return fail("the halfedges leaving " + of("vertex", v) + " do not form one ring around it");
      // A boundary halfedge leaving v exists here, so adjust_outgoing_halfedge has one to pick.
      if (onBoundary[std::size_t(v)] && !mesh_.is_boundary(first))
      {
        mesh_.adjust_outgoing_halfedge(vh);
        mended_.push_back(of("vertex", v) + " on the boundary named an inner halfedge; it names a boundary one now");
      }
    }
    return true;
  }

  GeMeshTemplate& mesh_;
  std::string& reason_;
  std::vector<std::string>& mended_;
  const int nV_, nH_, nF_;
};

} // namespace

bool connectivityHolds(GeMeshTemplate& mesh, std::string& reason, std::vector<std::string>& mended)
{
  return ConnectivityWalk(mesh, reason, mended).holds();
}

} // namespace mtk
} // namespace Orvanta
