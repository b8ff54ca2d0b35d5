#ifndef ZOV_CHARTLET_H
#define ZOV_CHARTLET_H

#include "ChartletRecords.h"
#include "Scenelet.h"

#include <list>
#include <string>
#include <vector>

/// Chartlet is a render object that draws a 2-D graph plot in the unit frame
/// [0, 1] x [0, 1] of the plane z = 0: named, coloured data polylines mapped
/// into the frame, free texts, and X and Y axes with ticks, numbers, arrow
/// heads and labels.
///
/// Fill the plot and set the axis options, then show it; later changes take
/// effect at `updateSoShape`. The axis decoration is made anew from the current
/// settings at every build.
///
/// \code
///   auto* plot = new Chartlet;
///   plot->AddLineSet(points, "energy", 1, 0, 0);
///   plot->SetXArrow("step", 0, 5);
///   app->appendObject(plot);                          // builds the shape
/// \endcode
class Chartlet : public Scenelet {
public:
  using inherited = Scenelet;
  using Point = OpenMesh::VectorT<double, 3>;

  Chartlet();
  /// Copies settings and records; the scene nodes are built at the first `createSoShape`.
  Chartlet(const Chartlet& other);
  Chartlet& operator=(const Chartlet& other);
  ~Chartlet() override;

  /// \name Content (line sets of fewer than two points are dropped)
  //@{
  void AddLineSet(std::vector<Point> points, const char* name, double r, double g, double b);
  /// Axis records are the plot's own decoration: every build replaces them.
  void AddAxisLineSet(std::vector<Point> points, const char* name, double r, double g, double b);
  void AddText(const char* text, double x, double y, double z, double size);
  void AddAxisText(const char* text, double x, double y, double z, double size);
  //@}

  /// \name Axis options
  //@{
  /// Label when not null, scale when above 0, number of marks when above 0.
  void SetXArrow(const char* label, double scale, int marks);
  void SetYArrow(const char* label, double scale, int marks);
  /// Each number of marks when above 0.
  void SetMarksXY(const int& x, const int& y);
  void GetMarksXY(int& x, int& y) const;
  /// Sets the ranges and the scales that map them onto the frame. An empty range
  /// (max equal to min) is widened to one unit so that its points stay finite.
  void SetMinMaxXY(double minX, double maxX, double minY, double maxY);
  void GetMinMaxXY(double& minX, double& maxX, double& minY, double& maxY) const;
  /// Each number of decimals when 0 or more.
  void SetDecimalXY(int x, int y);
  /// Ranges and scales from the data line sets, unless a scale is set already.
  void ComputeXYScale();
  //@}

  /// \name Scenelet operations
  //@{
  SoSeparator* createSoPickShape(const std::string& pickStyle) override;
  SoShapeKit* createSoSelection(const std::string& pickStyle, const std::list<int>& indices) override;
  void getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds) override;
  bool hasStyle(drawStyleT style) override;
  void updateSoShape() override;
  void updateSoAppearance(AppearanceT appearance) override;
  /// Plots are not saved: writes nothing and reports success.
  bool saveAs(const char* fileName, saveFormatT format, std::string& error) const override;
  //@}

protected:
  SoSeparator* createShapeSubgraph() override;

private:
  void copySettings(const Chartlet& other);
  void clearRecords();
  void clearAxisRecords();
  void CreateXArrow();
  void CreateYArrow();
  void createNodes();
  void attachNodes();
  void buildLineSet(LineSetRecord& record, bool mapped, bool withPoints);
  void buildText(TextRecord& record);
  Point toFrame(const Point& p) const;

  SoSeparator* _shapeRoot;
  char xLabel[100];
  char yLabel[100];
  int marksX, marksY;
  double scaleX, scaleY;
  std::vector<TextRecord*> texts;
  std::vector<LineSetRecord*> lineSets;
  std::vector<TextRecord*> axisTexts;
  std::vector<LineSetRecord*> axisLineSets;
  double minX, maxX, minY, maxY;
  int decimalsX, decimalsY;
};

#endif
