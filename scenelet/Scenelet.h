#ifndef ZOV_SCENELET_H
#define ZOV_SCENELET_H

#include <Inventor/SbLinear.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSubNode.h>

#include <deque>
#include <list>
#include <map>
#include <string>
#include <vector>

class SoCoordinate3;
class SoDragger;
class SoDrawStyle;
class SoLightModel;
class SoMaterial;
class SoMaterialBinding;
class SoPath;
class SoPickStyle;
class SoShape;
class SoShapeHints;
class SoShapeKit;
class SoTransform;
class SoTransformerManip;

/// Scenelet is the separator node from which every object shown in the scene derives.
///
/// It holds six fixed children (local transform, pick-shape root, pick style, selection
/// root, shape hints, style root). `createSoShape` wraps the shape a subclass builds in
/// `createShapeSubgraph` into one style subgraph per draw style (faces, lines, points),
/// each with its own light model, draw style, material and material binding; only the
/// first style is visible at first. Subclasses fill in the virtual operations; the base
/// versions warn on the standard error stream and return a neutral value.
///
/// \code
///   class Dots : public Scenelet {
///   public:
///     bool hasStyle(drawStyleT s) override { return s == POINTS; }
///   protected:
///     SoSeparator* createShapeSubgraph() override;   // coordinates + point set
///   };
///   Scenelet::initClass();               // once, after Coin is initialised
///   root->addChild((new Dots)->createSoShape());
/// \endcode
class Scenelet : public SoSeparator {
  typedef SoSeparator inherited;

  SO_NODE_HEADER(Scenelet);

public:
  /// Draw style of a style subgraph; also the index of its slot.
  enum drawStyleT { FILLED = 0, LINES = 1, POINTS = 2, UNKNOWN_STYLE = 4 };
  /// File formats offered by `getSaveFormats` and taken by `saveAs`.
  enum saveFormatT {
    DEFAULT_FORMAT = 0, OBJ_FORMAT = 1, OFF_FORMAT = 2, STL_FORMAT = 3, OM_FORMAT = 4,
    LIN_FORMAT = 7
  };
  /// What `updateSoAppearance` applies; the meaning per object is the subclass's.
  enum AppearanceT {
    DEFAULT_APPEARANCE = 0, MESH_COLOR = 1, VERTEX_COLOR = 2, VERTEX_COLOR_INDEX = 3,
    VERTEX_TEXCOORD = 4, FACE_COLOR = 5, FACE_COLOR_INDEX = 6
  };
  /// Item kind a pick style hits.
  enum pickStyleT { POINT_PICK = 0, LINE_PICK = 1, FACE_PICK = 2 };

  /// Radii of the POV-Ray export: cylinders for lines, spheres for points.
  struct PovRayRadius {
    double lineRadius;
    double pointRadius;
  };

  /// Record of one single-vertex drag; holds a reference on its coordinates.
  struct VertexDragData {
    VertexDragData(unsigned index, SoCoordinate3* coords, SoTransform* placement);
    ~VertexDragData();
    VertexDragData(const VertexDragData&) = delete;
    VertexDragData& operator=(const VertexDragData&) = delete;

    unsigned index;
    SoCoordinate3* coords;
    SoTransform* placement;
  };

  /// Record of the multi-vertex drag; holds references on both coordinate nodes.
  struct VerticesDragData {
    VerticesDragData(const std::list<int>& indices, SoCoordinate3* dragCoords,
                     SoCoordinate3* startPositions, SoTransformerManip* manip);
    ~VerticesDragData();
    VerticesDragData(const VerticesDragData&) = delete;
    VerticesDragData& operator=(const VerticesDragData&) = delete;

    std::list<int> indices;
    SoCoordinate3* dragCoords;
    SoCoordinate3* startPositions;
    SoTransformerManip* manip;
  };

  /// Registers the node type "Scenelet"; a second call does nothing.
  static void initClass();

  /// \name Virtual operations filled in by subclasses
  //@{
  /// Pick shape for the named pick style, or null.
  virtual SoSeparator* createSoPickShape(const std::string& pickStyle);
  /// Selection highlight of the given item indices, or null.
  virtual SoShapeKit* createSoSelection(const std::string& pickStyle,
                                        const std::list<int>& indices);
  /// Appends every offered pick-style name and, at the same position, its kind.
  virtual void getPickStyles(std::vector<std::string>& names,
                             std::vector<pickStyleT>& kinds);
  /// Whether the object has the given draw style.
  virtual bool hasStyle(drawStyleT style);
  /// Rebuilds the Coin shape from the object's data.
  virtual void updateSoShape();
  /// Applies colours or texture coordinates.
  virtual void updateSoAppearance(AppearanceT appearance);
  /// Writes POV-Ray include files prefix + kind + ".inc" and appends their names.
  virtual void exportGeometry2PovRay(std::string prefix, std::vector<std::string>& files);
  /// Saves the object; fills `error` and returns false on failure.
  virtual bool saveAs(const char* fileName, saveFormatT format, std::string& error) const;
  /// Equally long lists of file-dialog filter texts and their formats.
  virtual void getSaveFormats(std::vector<std::string>& filters,
                              std::vector<saveFormatT>& formats);
  /// Every index of the item kind of a pick style (Select All).
  virtual void getAllIndices(const std::string& pickStyle, std::list<int>& indices);
  /// Every index of the item kind not in `selected` (Invert selection).
  virtual void getComplementaryIndices(const std::string& pickStyle,
                                       const std::list<int>& selected,
                                       std::list<int>& result);
  /// Whether the object's vertices can be dragged.
  virtual bool hasVertexDrag();
  /// Stores a dragged coordinate into the object's own data (the Coin nodes already moved).
  virtual void syncDragVertexCoord3(unsigned index, const SbVec3f& position);
  //@}

  /// \name Shape and styles
  //@{
  /// Builds shape and style subgraphs once; later calls do nothing. Returns this.
  Scenelet* createSoShape();
  /// `FILLED`, `LINES`, `POINTS` for 0, 1, 2; `UNKNOWN_STYLE` above.
  static drawStyleT toStyle(unsigned i);
  void showStyle(drawStyleT style);
  void hideStyle(drawStyleT style);
  bool styleIsVisible(drawStyleT style);
  /// Puts the style subgraphs that `hide` took back, in reverse order.
  void show();
  /// Takes every style subgraph off the style root.
  void hide();
  //@}

  /// \name Fixed children
  //@{
  SoTransform* getLocalTransform();
  SoShapeHints* getShapeHints();
  SoPickStyle* getPickStyle();
  /// Puts `node` in place of the current child; nothing when that is not a child.
  void setLocalTransform(SoTransform* node);
  void setShapeHints(SoShapeHints* node);
  void setPickStyle(SoPickStyle* node);
  //@}

  /// \name Per-style attributes (the shape is built first when missing)
  //@{
  SoLightModel* getLightModel(drawStyleT style);
  SoMaterial* getMaterial(drawStyleT style);
  SoMaterialBinding* getMaterialBinding(drawStyleT style);
  void setLightModel(drawStyleT style, SoLightModel* node);
  void setMaterial(drawStyleT style, SoMaterial* node);
  void setMaterialBinding(drawStyleT style, SoMaterialBinding* node);
  /// Single diffuse colour (r, g, b) / 255 with OVERALL binding.
  void setDiffuseColor(drawStyleT style, unsigned r, unsigned g, unsigned b);
  /// First diffuse colour times 255; false (outputs unchanged) without material.
  bool getDiffuseColor(drawStyleT style, unsigned& r, unsigned& g, unsigned& b);
  void setPointSize(drawStyleT style, float size);
  float getPointSize(drawStyleT style);
  void setLineWidth(drawStyleT style, float width);
  float getLineWidth(drawStyleT style);
  /// Only the low 16 bits of `pattern` are kept.
  void setLinePattern(drawStyleT style, unsigned pattern);
  unsigned getLinePattern(drawStyleT style);
  void setTransparency(drawStyleT style, float transparency);
  float getTransparency(drawStyleT style);
  /// What of a style's POV-Ray export is no finite number, for the message of a refused
  /// export ("the radius of the lines is nan", "diffuse colour 2 of the points is
  /// (nan, 0, 0)"); "" when the radius and every diffuse colour are finite.
  std::string nonFinitePovRayValue(drawStyleT style, double radius);
  //@}

  /// \name Picking, selection display and vertex dragging
  //@{
  /// Installs `shape` as the only pickable part of the object; null removes it.
  void setPickShape(SoSeparator* shape);
  /// Replaces the selection shown for a pick style; a null kit removes it.
  void setSelection(const std::string& pickStyle, SoShapeKit* kit);
  void setDragVertexCoord3(SoCoordinate3* coords);
  SoCoordinate3* getDragVertexCoord3() const;
  /// Starts a point dragger on one coordinate; false when refused.
  bool dragVertex(unsigned index, float scale);
  /// Finishes one single-vertex drag and reports its position to the subclass.
  bool dragVertexDone(unsigned index);
  /// Starts a transformer manipulator on a set of coordinates.
  void dragVertices(std::list<int>& indices, float scale);
  /// Finishes every drag; false when a single-vertex drag could not be finished.
  bool dragVertexDone();
  /// Puts the multi-vertex drag back to its start; the drag goes on.
  void dragVertexCancel();
  /// Motion callback of single-vertex draggers; `data` is a `VertexDragData`.
  static void vertexDraggerCb(void* data, SoDragger* dragger);
  /// Motion callback of the multi-vertex manipulator; `data` is a `VerticesDragData`.
  static void verticesDraggerCb(void* data, SoDragger* dragger);
  //@}

protected:
  /// Builds the shape; the base has none.
  virtual SoSeparator* createShapeSubgraph();
  /// Wraps `shape` with the light model, draw style, material and binding of `style`.
  virtual SoSeparator* createStyleSubgraph(drawStyleT style, SoSeparator* shape);

  /// The two lines a subclass's `createShapeSubgraph` prints when its shape exists
  /// already, before it runs `updateSoShape` instead.
  static void warnShapeAlreadyBuilt();
  /// The two lines a subclass's `updateSoShape` prints when it has no shape to update.
  static void warnShapeNotBuilt();

  Scenelet();
  Scenelet(const Scenelet& other);
  Scenelet& operator=(const Scenelet& other);
  /// Nodes die with their last reference (unref), never by delete. Running drags are
  /// dropped without writing back: the subclass part is already gone.
  ~Scenelet() override;

  void init_this();
  void copy_from(const Scenelet* other);
  void clear_this();

  /// First node of `type` (derived types included) in the style's subgraph, or null.
  SoNode* getSoMember(drawStyleT style, const SoType& type);

  /// The highlight that `createSoSelection` returns: an unpickable, unlit shape kit in
  /// the selection colour (0.75, 0.1, 0) that draws `shape` over `coords`. `items` is
  /// what it shows: `POINTS` (vertices, 8 pixels), `LINES` (3 pixels wide) or `FILLED`.
  static SoShapeKit* createHighlightKit(drawStyleT items, SoCoordinate3* coords, SoShape* shape);

  static const drawStyleT _int2style[3];

  PovRayRadius* _povRayRadius;
  SoTransform* _localTransform;
  SoSeparator* _pickShapeRoot;
  SoPickStyle* _pickStyle;
  SoSeparator* _selectionRoot;
  SoShapeHints* _shapeHints;
  SoSeparator* _styleRoot;
  SoSeparator* _shapeSubgraph;
  SoSeparator* _styleSubgraphs[3];
  std::deque<SoSeparator*> _hiddenStyles;
  SoCoordinate3* _dragCoord3;
  SoSeparator* _multiDragRoot;
  VerticesDragData* _multiDragData;
  std::map<unsigned, SoSeparator*> _vertexDraggers;
  std::map<unsigned, VertexDragData*> _vertexDragData;

private:
  void clearContents(bool writeBackDrags);
  void dropDrags();
  SoSeparator* styleSubgraph(drawStyleT style) const;
  SoPath* searchStyle(drawStyleT style, const SoType& type);
  bool replaceSoMember(drawStyleT style, const SoType& type, SoNode* node);
  SoDrawStyle* styleDrawStyle(drawStyleT style);
  SoMaterial* materialOrWarn(drawStyleT style, const char* operation);
  SoDrawStyle* drawStyleOrWarn(drawStyleT style, const char* operation);
  bool replaceFixedChild(SoNode* current, SoNode* node);
  SoSeparator* findSelection(const std::string& pickStyle) const;
  SoTransform* vertexSelectionTransform() const;
  void detachVertexSelection();
};

#endif
