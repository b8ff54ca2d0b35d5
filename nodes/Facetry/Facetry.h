#ifndef ZOV_FACETRY_H
#define ZOV_FACETRY_H

#include "Scenelet.h"

#include "mtk/GeMeshTemplate.h"
#include "ref/ReferenceTriangleMesh.h"

#include <OpenMesh/Core/IO/Options.hh>

#include <list>
#include <string>
#include <vector>

class SoCoordinate3;
class SoIndexedFaceSet;
class SoTexture2;
class SoTextureCoordinate2;

/// Facetry is a render object that shows one polygon mesh as an indexed face set with
/// lines and points styles.
///
/// It owns its mesh, colours the shape from the mesh's "Color" properties, offers pick
/// shapes and selection kits for vertices, edges and faces, writes dragged vertex
/// positions back into the mesh, saves the mesh through OpenMesh and keeps a
/// closest-point reference geometry of the mesh that it builds on demand. Change the
/// mesh in place through `mesh()` and call `updateSoShape` afterwards.
///
/// \code
///   auto* object = new Facetry(mesh);                 // takes ownership of mesh
///   app->appendObject(object);                        // builds the shape
///   object->mesh()->point(v) = Ge3D(0, 0, 1);
///   object->updateSoShape();
/// \endcode
class Facetry : public Scenelet
{
public:
  using inherited = Scenelet;
  typedef Orvanta::ref::ReferenceTriangleMesh<GeMeshTemplate> ReferenceMesh;

  /// An object with a new, empty mesh.
  Facetry();
  /// Takes ownership of `mesh`; null is accepted (the object then has no shape).
  explicit Facetry(GeMeshTemplate* mesh);
  Facetry(const Facetry&) = delete;
  Facetry& operator=(const Facetry&) = delete;
  ~Facetry() override;

  /// The mesh; change it in place and call `updateSoShape`.
  GeMeshTemplate* mesh() const { return _mesh; }
  /// Stores `mesh` without deleting the previous one (its owner deletes it), drops the
  /// reference geometry of the previous mesh and builds the shape when none exists.
  void SetMesh(GeMeshTemplate* mesh);
  /// Forgets the cached pick shapes without releasing them.
  void ClearSelectionRoot();
  /// Options of every save; no flag is set at first.
  OpenMesh::IO::Options& IOoptions() { return _ioOptions; }

  /// \name Reference geometry
  //@{
  /// Rebuilds it from the current mesh (null without a mesh).
  void updateReferenceGeometry();
  void clearReferenceGeometry();
  /// Builds it when missing; stays owned by this object. Null without a mesh.
  ReferenceMesh* getReferenceGeometry();
  //@}

  /// Sets the texture image (pixels are copied); nothing before the first shape build.
  /// Sizes above 32767 or below 0, or components outside 1 to 4, are refused with a
  /// message on the error stream.
  void updateTexture(const unsigned char* pixels, int width, int height, int components);

  /// \name Scenelet operations
  //@{
  SoSeparator* createSoPickShape(const std::string& pickStyle) override;
  SoShapeKit* createSoSelection(const std::string& pickStyle, const std::list<int>& indices) override;
  void getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds) override;
  bool hasStyle(drawStyleT style) override;
  void updateSoShape() override;
  void updateSoAppearance(AppearanceT appearance) override;
  /// "filled.inc" only for a mesh of triangles (at least one); "lines.inc" leaves out
  /// edges whose ends print alike, as POV-Ray refuses zero-length cylinders.
  void exportGeometry2PovRay(std::string prefix, std::vector<std::string>& files) override;
  bool saveAs(const char* fileName, saveFormatT format, std::string& error) const override;
  void getSaveFormats(std::vector<std::string>& filters, std::vector<saveFormatT>& formats) override;
  void getAllIndices(const std::string& pickStyle, std::list<int>& indices) override;
  void getComplementaryIndices(const std::string& pickStyle, const std::list<int>& selected,
                               std::list<int>& result) override;
  bool hasVertexDrag() override;
  void syncDragVertexCoord3(unsigned index, const SbVec3f& position) override;
  //@}

  /// The coordinate index list of the face set: each face's vertex cycle, starting at
  /// the to-vertex of its halfedge, followed by -1.
  static std::vector<int> faceCoordIndices(const GeMeshTemplate& mesh);
  /// Appends the vertex indices around one face, starting at the to-vertex of its halfedge.
  static void appendFaceCycle(const GeMeshTemplate& mesh, int face, std::vector<int>& indices);

protected:
  SoSeparator* createShapeSubgraph() override;
  /// Writes the stored-property description into the mesh before a save.
  void updateMeshPropertyStoredProps() const;

private:
  void releasePickShapes();
  /// Number of items of a pick style's kind; -1 for a name this object has no items of.
  int itemCount(const std::string& pickStyle) const;
  SoShapeKit* buildVertexSelection(const std::list<int>& indices) const;
  SoShapeKit* buildEdgeSelection(const std::list<int>& indices) const;
  SoShapeKit* buildFaceSelection(const std::list<int>& indices) const;
  /// \name POV-Ray includes: each writer, and the value that keeps its file from being written ("" for none)
  //@{
  void writeFilledInclude(std::ostream& out);
  void writeLinesInclude(std::ostream& out);
  void writePointsInclude(std::ostream& out);
  std::string filledIncludeRefusal();
  std::string linesIncludeRefusal();
  std::string pointsIncludeRefusal();
  //@}

  SoSeparator* _root;
  SoIndexedFaceSet* _faceSet;
  SoCoordinate3* _coords;
  SoTexture2* _texture;
  SoTextureCoordinate2* _texCoords;
  SoSeparator* _vertexSelectionRoot;
  SoSeparator* _edgeSelectionRoot;
  SoSeparator* _faceSelectionRoot;
  std::list<int> _vertexSelection;
  std::list<int> _edgeSelection;
  std::list<int> _faceSelection;
  GeMeshTemplate* _mesh;
  ReferenceMesh* _referenceGeometry;
  OpenMesh::IO::Options _ioOptions;
};

#endif
