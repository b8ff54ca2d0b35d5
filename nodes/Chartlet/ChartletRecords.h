#ifndef ZOV_CHARTLET_RECORDS_H
#define ZOV_CHARTLET_RECORDS_H

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <vector>

class SoCoordinate3;
class SoIndexedLineSet;
class SoScale;
class SoSeparator;
class SoText3;
class SoTranslation;

/// Copies `text` up to its terminating zero into `target` of `capacity` bytes,
/// cutting it to capacity - 1 characters; null leaves an empty string.
void copyBoundedText(char* target, std::size_t capacity, const char* text);

/// One polyline of a graph plot with its name, colour and the nodes of its last build.
///
/// The record holds a reference on its separator, which holds the other nodes;
/// copies take the data only.
struct LineSetRecord {
  LineSetRecord(const std::vector<OpenMesh::VectorT<double, 3>>& points, const char* name,
                double r, double g, double b);
  LineSetRecord(const LineSetRecord& other);
  LineSetRecord& operator=(const LineSetRecord&) = delete;
  ~LineSetRecord();

  /// Drops the nodes of the previous build and makes empty ones.
  void renewNodes();
  void releaseNodes();

  std::vector<OpenMesh::VectorT<double, 3>> points;
  char name[100];
  float r, g, b;
  SoSeparator* separator;
  SoCoordinate3* coords;
  SoIndexedLineSet* lineSet;
};

/// One text of a graph plot, black, with the nodes of its last build.
///
/// The record holds a reference on its separator; copies take the data only.
struct TextRecord {
  TextRecord(const char* text, double x, double y, double z, double size);
  TextRecord(const TextRecord& other);
  TextRecord& operator=(const TextRecord&) = delete;
  ~TextRecord();

  /// Drops the nodes of the previous build and makes empty ones.
  void renewNodes();
  void releaseNodes();

  double x, y, z, size;
  char text[104];
  double r, g, b;
  SoSeparator* separator;
  SoText3* text3;
  SoTranslation* translation;
  SoScale* scale;
};

#endif
