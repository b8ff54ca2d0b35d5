#ifndef ZOV_DOTSWARM_H
#define ZOV_DOTSWARM_H

#include "Scenelet.h"

#include "ReferencePointCloud.h"
#include "ge/GePC.h"

#include <list>
#include <string>
#include <vector>

class SoCoordinate3;
class SoPointSet;

/// Dotswarm is a render object that shows a point cloud as points (style `POINTS`).
///
/// Points are picked and selected by vertex ("Vertex"), dragged one by one or
/// together, saved as an OBJ point list and exported to POV-Ray as spheres. The cloud
/// is the public member `pointCloud`: edit it in place and call `updateSoShape`.
///
/// \code
///   auto* swarm = new Dotswarm;
///   swarm->pointCloud->push_back(Ge3D(0, 0, 1));
///   app->appendObject(swarm);          // builds the shape: black points of size 2.5
///   swarm->pointCloud->at(0).z = 2;
///   swarm->updateSoShape();
/// \endcode
class Dotswarm : public Scenelet {
public:
  using inherited = Scenelet;
  using Cloud = GePC<Ge3D>;
  using ReferenceCloud = Orvanta::ref::ReferencePointCloud<Ge3D>;

  /// An empty cloud; no shape, no reference geometry.
  Dotswarm();
  /// Placement, shape hints and radii of the other, a copy of its cloud and of its
  /// reference geometry; no shape, no selection.
  Dotswarm(const Dotswarm& other);
  /// Copies the other's cloud and reference geometry; placement, styles and the shape
  /// stay as they are (call `updateSoShape` to show the new points).
  Dotswarm& operator=(const Dotswarm& other);
  ~Dotswarm() override;

  /// \name Scenelet operations
  //@{
  SoSeparator* createSoPickShape(const std::string& pickStyle) override;
  SoShapeKit* createSoSelection(const std::string& pickStyle, const std::list<int>& indices) override;
  void getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds) override;
  bool hasStyle(drawStyleT style) override;
  void updateSoShape() override;
  void exportGeometry2PovRay(std::string prefix, std::vector<std::string>& files) override;
  /// Writes the OBJ point list to exactly `fileName`, whatever the format.
  bool saveAs(const char* fileName, saveFormatT format, std::string& error) const override;
  void getSaveFormats(std::vector<std::string>& filters, std::vector<saveFormatT>& formats) override;
  bool hasVertexDrag() override;
  void syncDragVertexCoord3(unsigned index, const SbVec3f& position) override;
  //@}

  /// The owned cloud, never null; point i is drawn as coordinate i.
  Cloud* pointCloud;

protected:
  SoSeparator* createShapeSubgraph() override;

  /// Owned closest-point search over a cloud; null unless copied from an object with one.
  ReferenceCloud* referenceGeometry;

private:
  void writeCoordinates();
  void releasePickShape();

  SoSeparator* _shapeRoot;
  SoCoordinate3* _coords;
  SoPointSet* _pointSet;
  SoSeparator* _pickShape;
  SoPointSet* _pickPointSet;
  std::list<int> _vertexSelection;
};

#endif
