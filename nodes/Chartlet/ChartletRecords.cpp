/*
 * Implements the two per-item records of a chart plot. Each constructor copies the data plus a
 * bounded copy of the name or text, and starts with no scene nodes. renewNodes drops any nodes
 * from a previous build through releaseNodes, then makes fresh ones, taking a reference only on
 * the separator. The destructor releases the same way, so a record's nodes last until its next
 * renewal or its destruction. Copies go through the data constructor, so a copy never shares the
 * original's nodes.
 */
#include "ChartletRecords.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cstring>

void copyBoundedText(char* target, std::size_t capacity, const char* text) {
  target[0] = '\0';
  if (!text || capacity == 0)
    return;
  // Longer texts would run past the fixed buffer.
  std::strncpy(target, text, capacity - 1);
  // strncpy leaves no terminator when the text fills the copied span: a 150-character text into
  // 100 bytes gives 99 characters, and byte 99 is set here.
  target[capacity - 1] = '\0';
}

LineSetRecord::LineSetRecord(const std::vector<OpenMesh::VectorT<double, 3>>& points,
                             const char* name, double r, double g, double b)
    : points(points), r(float(r)), g(float(g)), b(float(b)), separator(nullptr), coords(nullptr),
      lineSet(nullptr) {
  // sizeof of the array member gives its full byte count, so the cut matches the declared buffer.
  copyBoundedText(this->name, sizeof this->name, name);
}

LineSetRecord::LineSetRecord(const LineSetRecord& other)
    : LineSetRecord(other.points, other.name, other.r, other.g, other.b) {}

LineSetRecord::~LineSetRecord() {
  releaseNodes();
}

void LineSetRecord::renewNodes() {
  releaseNodes();
  // Only the separator is referenced; the pointers to the other nodes are nulled on release
  // because they may not outlive it.
  separator = new SoSeparator;
  separator->ref();
  coords = new SoCoordinate3;
  lineSet = new SoIndexedLineSet;
}

void LineSetRecord::releaseNodes() {
  if (separator)
    separator->unref();
  separator = nullptr;
  coords = nullptr;
  lineSet = nullptr;
}

// Texts start black; only the copy constructor carries over another colour.
TextRecord::TextRecord(const char* text, double x, double y, double z, double size)
    : x(x), y(y), z(z), size(size), r(0.0), g(0.0), b(0.0), separator(nullptr), text3(nullptr),
      translation(nullptr), scale(nullptr) {
  copyBoundedText(this->text, sizeof this->text, text);
}

// Delegating to the data constructor leaves every node pointer null, then the colour is copied on
// top.
TextRecord::TextRecord(const TextRecord& other)
    : TextRecord(other.text, other.x, other.y, other.z, other.size) {
  r = other.r;
  g = other.g;
  b = other.b;
}

TextRecord::~TextRecord() {
  releaseNodes();
}

void TextRecord::renewNodes() {
  releaseNodes();
  separator = new SoSeparator;
  separator->ref();
  text3 = new SoText3;
  translation = new SoTranslation;
  scale = new SoScale;
}

void TextRecord::releaseNodes() {
  if (separator)
    separator->unref();
  separator = nullptr;
  text3 = nullptr;
  translation = nullptr;
  scale = nullptr;
}
