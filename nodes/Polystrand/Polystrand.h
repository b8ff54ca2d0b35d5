#ifndef ZOV_POLYSTRAND_H
#define ZOV_POLYSTRAND_H

#include "Scenelet.h"

#include "ge/Ge3D.h"
#include "ltk/Polylines.h"

#include <deque>
#include <list>
#include <string>
#include <vector>

class SoCoordinate3;
class SoIndexedLineSet;

/// Polystrand is a render object that shows a set of polylines as an indexed
/// line set (style `LINES`) and as points (style `POINTS`).
///
/// It owns its polyline container; vertices and polylines can be picked and
/// selected ("Vertex", "Line"), each polyline can have its own colour, vertices
/// can be dragged, and container copies can be pushed and restored as undo
/// steps. Edit the container through `polylines()` and call `updateSoShape`
/// afterwards; the editing operations below do that themselves.
///
/// \code
///   auto* strand = new Polystrand;
///   strand->addSegment(0, 0, 0, 1, 0, 0);
///   app->appendObject(strand);                       // builds the shape
///   strand->setDiffuseColor(Polystrand::LINES, 0, 255, 0, 0);
/// \endcode
class Polystrand : public Scenelet {
public:
  using inherited = Scenelet;
  using Lines = Orvanta::ltk::Polylines<Ge3D>;

  Polystrand();
  /// Copies the other's placement, shape hints, radii and container; no shape.
  Polystrand(const Polystrand& other);
  explicit Polystrand(const Lines& lines);
  /// Takes ownership of `lines`; null gives an empty container.
  explicit Polystrand(Lines* lines);
  /// Copies container, selections and undo stack; the shape is rebuilt by
  /// the next `createSoShape`.
  Polystrand& operator=(const Polystrand& other);
  ~Polystrand() override;

  /// \name Container access and editing
  //@{
  /// The owned container, never null; call `updateSoShape` after editing it.
  Lines* polylines() const { return _polylines; }
  unsigned numPolyLines() const;
  /// x, y, z of polyline i's vertices in order; empty when there is no polyline i.
  std::vector<double> polyline(unsigned i) const;
  /// First occurrence of a vertex (polyline, position); -1, -1 and false when unused.
  bool translate(unsigned vertex, int& polylineIndex, int& position) const;
  /// Adds a two-point polyline.
  void addSegment(double x1, double y1, double z1, double x2, double y2, double z2);
  /// Adds one polyline through the x, y, z triples; an incomplete last triple is
  /// dropped. The second argument is not used by line sets.
  void addPolyLine(const std::vector<double>& coordinates, double unused = 0.0);
  /// Appends a point to polyline i, or adds a one-point polyline when there is none.
  void append(unsigned i, double x, double y, double z);
  /// Removes polyline i and the vertices only it used.
  void remove(unsigned i);
  /// Saves a copy of the container as an undo step.
  void push();
  /// Returns to the last pushed copy; false when none is left.
  bool restore();
  void clearUndoLst();
  //@}

  /// \name Per-polyline colours
  //@{
  using Scenelet::getDiffuseColor;
  using Scenelet::setDiffuseColor;
  /// Colour (r, g, b) / 255 for polyline i; others keep theirs (black when new).
  void setDiffuseColor(drawStyleT style, unsigned i, unsigned r, unsigned g, unsigned b);
  /// One r, g, b triple (0 to 1) per polyline; ignored unless the count matches.
  void setDiffuseColor(drawStyleT style, std::vector<double> rgb);
  /// Not supported per polyline: always false, outputs untouched.
  bool getDiffuseColor(drawStyleT style, unsigned i, unsigned& r, unsigned& g, unsigned& b);
  //@}

  /// \name Scenelet operations
  //@{
  SoSeparator* createSoPickShape(const std::string& pickStyle) override;
  SoShapeKit* createSoSelection(const std::string& pickStyle, const std::list<int>& indices) override;
  void getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds) override;
  bool hasStyle(drawStyleT style) override;
  void updateSoShape() override;
  void updateSoAppearance(AppearanceT appearance) override;
  void exportGeometry2PovRay(std::string prefix, std::vector<std::string>& files) override;
  bool saveAs(const char* fileName, saveFormatT format, std::string& error) const override;
  void getSaveFormats(std::vector<std::string>& filters, std::vector<saveFormatT>& formats) override;
  void getAllIndices(const std::string& pickStyle, std::list<int>& indices) override;
  void getComplementaryIndices(const std::string& pickStyle, const std::list<int>& selected,
                               std::list<int>& result) override;
  bool hasVertexDrag() override;
  void syncDragVertexCoord3(unsigned index, const SbVec3f& position) override;
  //@}

protected:
  SoSeparator* createShapeSubgraph() override;

private:
  void createNodes();
  void attachNodes();
  void updateAfterAdding();
  void dropStaleSelections();
  void extendColorsToPolylines(drawStyleT style);
  void extendPerPolylineColors(drawStyleT style);

  SoSeparator* _shapeRoot;
  SoCoordinate3* _coords;
  SoIndexedLineSet* _lineSet;
  Lines* _polylines;
  std::list<int> _vertexSelection;
  std::list<int> _lineSelection;
  std::deque<Lines> _undoStack;
};

#endif
