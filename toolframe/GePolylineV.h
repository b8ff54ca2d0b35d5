#ifndef GE_GEPOLYLINEV_H
#define GE_GEPOLYLINEV_H

#include "GePolyline.h"
#include "GeVisualization.h"

/// GePolylineV shows a geometry-library polyline in the scene as a line set over its
/// points (drawn in the LINES and POINTS styles), saves it as Wavefront OBJ and exports
/// it to POV-Ray as spheres and cylinders. The render-object part comes first, so the
/// object's address is that of its Scenelet.
///
/// \code
///   GePolyline3D line;
///   line.push_back(Ge3D(0, 0, 0));
///   line.push_back(Ge3D(1, 0, 0));
///   app->appendObject(new GePolylineV<Ge3D>(line), "Line");
/// \endcode
template <class C>
class GePolylineV : public GeVisualization, public GePolyline<C>
{
public:
  /// Copies points and `closed`, then sets the default colours, sizes and widths.
  explicit GePolylineV(const GePolyline<C>& polyline);
  ~GePolylineV() override;
  GePolylineV(const GePolylineV&) = delete;
  GePolylineV& operator=(const GePolylineV&) = delete;

  bool hasStyle(drawStyleT style) override;
  /// Nothing to apply: the colours come from the style materials.
  void updateSoAppearance(AppearanceT appearance) override;
  /// OBJ_FORMAT only. A single open point is written as the point element "p 1", since
  /// OBJ line elements need two vertices. A file that cannot be written, or a point that
  /// is not finite, appends "Error saving to <name>" and the cause to `error`.
  bool saveAs(const char* fileName, saveFormatT format, std::string& error) const override;
  void getSaveFormats(std::vector<std::string>& filters,
                      std::vector<saveFormatT>& formats) override;
  /// Spheres and cylinders into "<prefix>_NNNN_pl.inc"; a cylinder whose ends print
  /// alike is left out, as POV-Ray refuses zero-length cylinders. The include line and
  /// declarations are written only once the file is; a point or width that is not
  /// finite writes nothing (0, and an error in the library log).
  int writePovRayObject(std::ostream& includes, std::ostream& declarations,
                        const char* prefix) override;

  /// Consecutive point pairs are separate segments instead of one polyline.
  bool segmentMode;

protected:
  SoSeparator* createShapeSubgraph() override;

private:
  /// false with the cause in `reason` when the file cannot be written.
  bool writeObj(const char* fileName, std::string& reason) const;
};

extern template class GePolylineV<Ge3D>;

#endif
