/*
 * Draws a two-dimensional chart as Open Inventor nodes: content line sets and texts, plus axes
 * with ticks, numbers and labels. Callers add content records and set axis options; createNodes
 * then computes the data ranges, regenerates the axis records, renews every record's nodes and
 * maps content points into a unit frame, and attachNodes hangs the records' separators under
 * _shapeRoot. createShapeSubgraph must run first, and updateSoShape rebuilds afterwards. The
 * chartlet owns every record through raw pointers: copies get deep copies, and clearRecords
 * deletes them.
 */
#include "Chartlet.h"

#include "ZovNames.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cstdio>
#include <cstring>

namespace {

// Size of every axis text, in frame units per font unit.
constexpr double AXIS_TEXT_SIZE = 0.003;
// How far a line's name stands beyond its last point, along its last segment.
constexpr double NAME_OFFSET = 0.03;

// The number of a tick, start or end label, as printf's f conversion of the given
// minimum width and number of decimals. Long numbers are cut to a name's length.
std::string axisNumber(int width, int decimals, double value) {
  // The format is built at run time, so width 1 and 3 decimals give "%1.3f" and 2.5 becomes
  // "2.500". Width 4 with 2 decimals turns 0.5 into "0.50". snprintf cuts anything longer to fit
  // the 100-byte buffer.
  char format[32];
  std::snprintf(format, sizeof format, "%%%d.%df", width, decimals);
  char number[100];
  std::snprintf(number, sizeof number, format, value);
  return number;
}

// A range with no extent would give an infinite scale and points at NaN.
void widenEmptyRange(double min, double& max) {
  // A range of 3 to 3 becomes 3 to 4, so its scale is 1.
  if (max == min)
    max = min + 1.0;
}

// Deletes every owned record and empties the vector, so no pointer to a deleted record stays
// behind.
template <class Record>
void deleteAll(std::vector<Record*>& records) {
  for (Record* record : records)
    delete record;
  records.clear();
}

template <class Record>
std::vector<Record*> copyAll(const std::vector<Record*>& records) {
  std::vector<Record*> copies;
  copies.reserve(records.size());
  for (const Record* record : records)
    copies.push_back(new Record(*record));
  return copies;
}

SoMaterial* colouredMaterial(float r, float g, float b) {
  auto* material = new SoMaterial;
  material->ambientColor.setValue(r, g, b);
  material->diffuseColor.setValue(r, g, b);
  return material;
}

SoDrawStyle* drawStyle(SoDrawStyle::Style style) {
  auto* node = new SoDrawStyle;
  node->style = style;
  return node;
}

} // namespace

// Negative scales mean the ranges are not set yet, so ComputeXYScale derives them from the line
// sets.
Chartlet::Chartlet()
    : _shapeRoot(nullptr), marksX(10), marksY(10), scaleX(-1.0), scaleY(-1.0), minX(0.0), maxX(0.0),
      minY(0.0), maxY(0.0), decimalsX(3), decimalsY(2) {
  copyBoundedText(xLabel, sizeof xLabel, "X");
  copyBoundedText(yLabel, sizeof yLabel, "Y");
}

// The copy starts without nodes and builds its own when its shape subgraph is created.
Chartlet::Chartlet(const Chartlet& other) : Scenelet(other), _shapeRoot(nullptr) {
  copySettings(other);
}

Chartlet& Chartlet::operator=(const Chartlet& other) {
  // Without this check, clearRecords would delete the very records that copySettings is about to
  // copy.
  if (this == &other)
    return *this;
  Scenelet::operator=(other);
  // The base released the style subgraphs and with them the shape root.
  _shapeRoot = nullptr;
  clearRecords();
  copySettings(other);
  return *this;
}

Chartlet::~Chartlet() {
  clearRecords();
}

void Chartlet::copySettings(const Chartlet& other) {
  // The whole fixed-size label arrays are copied, terminators included.
  std::memcpy(xLabel, other.xLabel, sizeof xLabel);
  std::memcpy(yLabel, other.yLabel, sizeof yLabel);
  marksX = other.marksX;
  marksY = other.marksY;
  scaleX = other.scaleX;
  scaleY = other.scaleY;
  minX = other.minX;
  maxX = other.maxX;
  minY = other.minY;
  maxY = other.maxY;
  decimalsX = other.decimalsX;
  decimalsY = other.decimalsY;
  texts = copyAll(other.texts);
  lineSets = copyAll(other.lineSets);
  axisTexts = copyAll(other.axisTexts);
  axisLineSets = copyAll(other.axisLineSets);
}

void Chartlet::clearRecords() {
  deleteAll(texts);
  deleteAll(lineSets);
  clearAxisRecords();
}

void Chartlet::clearAxisRecords() {
  deleteAll(axisTexts);
  deleteAll(axisLineSets);
}

// --- Content -----------------------------------------------------------------------------

void Chartlet::AddLineSet(std::vector<Point> points, const char* name, double r, double g, double b) {
  // A line needs at least two points, and the name placement in buildLineSet uses the last two.
  if (points.size() >= 2)
    lineSets.push_back(new LineSetRecord(points, name, r, g, b));
}

void Chartlet::AddAxisLineSet(std::vector<Point> points, const char* name, double r, double g,
                              double b) {
  if (points.size() >= 2)
    axisLineSets.push_back(new LineSetRecord(points, name, r, g, b));
}

void Chartlet::AddText(const char* text, double x, double y, double z, double size) {
  texts.push_back(new TextRecord(text, x, y, z, size));
}

void Chartlet::AddAxisText(const char* text, double x, double y, double z, double size) {
  axisTexts.push_back(new TextRecord(text, x, y, z, size));
}

// --- Axis options --------------------------------------------------------------------------

void Chartlet::SetXArrow(const char* label, double scale, int marks) {
  // A null label, a non-positive scale or a non-positive mark count leaves that setting as it was.
  // A positive scale also makes ComputeXYScale keep the current ranges.
  if (label)
    copyBoundedText(xLabel, sizeof xLabel, label);
  if (scale > 0)
    scaleX = scale;
  if (marks > 0)
    marksX = marks;
}

void Chartlet::SetYArrow(const char* label, double scale, int marks) {
  if (label)
    copyBoundedText(yLabel, sizeof yLabel, label);
  if (scale > 0)
    scaleY = scale;
  if (marks > 0)
    marksY = marks;
}

// Non-positive counts are ignored.
void Chartlet::SetMarksXY(const int& x, const int& y) {
  if (x > 0)
    marksX = x;
  if (y > 0)
    marksY = y;
}

void Chartlet::GetMarksXY(int& x, int& y) const {
  x = marksX;
  y = marksY;
}

// The parameters shadow the members, hence this->. A range of 2 to 6 gives scale 0.25. The
// positive scales then stop ComputeXYScale from replacing these ranges.
void Chartlet::SetMinMaxXY(double minX, double maxX, double minY, double maxY) {
  widenEmptyRange(minX, maxX);
  widenEmptyRange(minY, maxY);
  this->minX = minX;
  this->maxX = maxX;
  this->minY = minY;
  this->maxY = maxY;
  scaleX = 1.0 / (maxX - minX);
  scaleY = 1.0 / (maxY - minY);
}

void Chartlet::GetMinMaxXY(double& minX, double& maxX, double& minY, double& maxY) const {
  minX = this->minX;
  maxX = this->maxX;
  minY = this->minY;
  maxY = this->maxY;
}

// Negative counts are ignored, while zero decimals are allowed.
void Chartlet::SetDecimalXY(int x, int y) {
  if (x >= 0)
    decimalsX = x;
  if (y >= 0)
    decimalsY = y;
}

void Chartlet::ComputeXYScale() {
  // Either positive scale, set by SetMinMaxXY, by an arrow option or by an earlier call, means the
  // ranges are already fixed. Only the content line sets count towards the ranges; texts and axis
  // records do not.
  if (scaleX > 0 || scaleY > 0)
    return;
  minX = minY = 1e10;
  maxX = maxY = -1e10;
  for (const LineSetRecord* record : lineSets) {
    for (const Point& p : record->points) {
      minX = std::min(minX, p[0]);
      maxX = std::max(maxX, p[0]);
      minY = std::min(minY, p[1]);
      maxY = std::max(maxY, p[1]);
    }
  }
  widenEmptyRange(minX, maxX);
  widenEmptyRange(minY, maxY);
  scaleX = 1.0 / (maxX - minX);
  scaleY = 1.0 / (maxY - minY);
}

// --- Axes ---------------------------------------------------------------------------------

void Chartlet::CreateXArrow() {
  auto number = [this](double value) { return axisNumber(1, decimalsX, value); };
  AddAxisLineSet({Point(0, 0, 0), Point(1, 0, 0)}, nullptr, 0, 0, 0);
  AddAxisText(number(minX).c_str(), 0, -0.04, 0, AXIS_TEXT_SIZE);
  // The end values are texts at 0 and 1, so ticks run from 1 to marksX - 1. With marksX 10 the
  // ticks sit at 0.1 to 0.9. Each tick points down to -0.01, so buildLineSet places its number
  // 0.03 further, at height -0.04, level with the end texts.
  for (int i = 1; i < marksX; ++i) {
    const double t = double(i) / marksX;
    AddAxisLineSet({Point(t, 0, 0), Point(t, -0.01, 0)},
                   number(minX + (maxX - minX) * i / marksX).c_str(), 0, 0, 0);
  }
  AddAxisLineSet({Point(1, 0, 0), Point(0.97, 0.03, 0)}, nullptr, 0, 0, 0);
  AddAxisLineSet({Point(1, 0, 0), Point(0.97, -0.03, 0)}, nullptr, 0, 0, 0);
  AddAxisText(number(maxX).c_str(), 1, -0.04, 0, AXIS_TEXT_SIZE);
  AddAxisText(xLabel, 0.5, -0.12, 0, AXIS_TEXT_SIZE);
}

void Chartlet::CreateYArrow() {
  // Width 4 pads short numbers on the left, so the numbers of different ticks end at the same
  // place.
  auto number = [this](double value) { return axisNumber(4, decimalsY, value); };
  AddAxisLineSet({Point(0, 0, 0), Point(0, 1, 0)}, nullptr, 0, 0, 0);
  AddAxisText(number(minY).c_str(), -0.04, -0.01, 0, AXIS_TEXT_SIZE);
  // Unlike the x axis, the tick at the top (i == marksY) is included and carries maxY. Each tick
  // points left to -0.01, so its number lands at x = -0.04.
  for (int i = 1; i <= marksY; ++i) {
    const double t = double(i) / marksY;
    AddAxisLineSet({Point(0, t, 0), Point(-0.01, t, 0)},
                   number(minY + (maxY - minY) * i / marksY).c_str(), 0, 0, 0);
  }
  AddAxisLineSet({Point(0, 1, 0), Point(0.03, 0.97, 0)}, nullptr, 0, 0, 0);
  AddAxisLineSet({Point(0, 1, 0), Point(-0.03, 0.97, 0)}, nullptr, 0, 0, 0);
  // The label is centred: a longer one moves further left, clear of the tick numbers.
  AddAxisText(yLabel, -0.01 * (double(std::strlen(yLabel)) + 8), 0.5, 0, AXIS_TEXT_SIZE);
}

// --- Nodes --------------------------------------------------------------------------------

Chartlet::Point Chartlet::toFrame(const Point& p) const {
  // Maps data into the unit frame, for example with minX 2 and scale 0.25, x = 4 becomes 0.5. z is
  // left as it is.
  return Point((p[0] - minX) * scaleX, (p[1] - minY) * scaleY, p[2]);
}

void Chartlet::buildLineSet(LineSetRecord& record, bool mapped, bool withPoints) {
  record.renewNodes();
  const std::size_t n = record.points.size();
  record.coords->point.setNum(int(n));
  // n point indices plus the -1 that ends the polyline.
  record.lineSet->coordIndex.setNum(int(n + 1));
  for (std::size_t i = 0; i < n; ++i) {
    const Point p = mapped ? toFrame(record.points[i]) : record.points[i];
    record.coords->point.set1Value(int(i), float(p[0]), float(p[1]), float(p[2]));
    record.lineSet->coordIndex.set1Value(int(i), int(i));
  }
  record.lineSet->coordIndex.set1Value(int(n), -1);

  // Both separators share the same coordinates and line set; the POINTS style draws that line set
  // again as its vertices.
  if (withPoints) {
    // The line in its colour, and its vertices over it as black points.
    auto* line = new SoSeparator;
    line->addChild(drawStyle(SoDrawStyle::FILLED));
    line->addChild(colouredMaterial(record.r, record.g, record.b));
    line->addChild(record.coords);
    line->addChild(record.lineSet);
    auto* vertices = new SoSeparator;
    SoDrawStyle* pointStyle = drawStyle(SoDrawStyle::POINTS);
    pointStyle->pointSize = 2.5f;
    vertices->addChild(pointStyle);
    vertices->addChild(colouredMaterial(0, 0, 0));
    vertices->addChild(record.coords);
    vertices->addChild(record.lineSet);
    record.separator->addChild(line);
    record.separator->addChild(vertices);
  } else {
    record.separator->addChild(colouredMaterial(record.r, record.g, record.b));
    record.separator->addChild(record.coords);
    record.separator->addChild(record.lineSet);
  }

  if (record.name[0] == '\0' || n < 2)
    return;
  // The name stands beyond the end of the line, along its last segment; a last
  // segment of no length gives no direction, and the name sits on the end point.
  const Point& last = record.points[n - 1];
  const Point d = last - record.points[n - 2];
  const double length = d.norm();
  const Point u = length > 0 ? d / length : Point(0, 0, 0);
  const Point at = (mapped ? toFrame(last) : last) + NAME_OFFSET * u;
  // The text is appended to axisTexts, which createNodes builds after every line set, so it gets
  // its nodes in the same pass.
  AddAxisText(record.name, at[0], at[1], at[2], AXIS_TEXT_SIZE);
}

void Chartlet::buildText(TextRecord& record) {
  record.renewNodes();
  // Translated first and then scaled, so size scales only the glyphs, not the position.
  record.translation->translation.setValue(float(record.x), float(record.y), float(record.z));
  const float size = float(record.size);
  record.scale->scaleFactor.setValue(size, size, size);
  record.text3->string = record.text;
  record.text3->justification = SoText3::CENTER;
  record.separator->addChild(colouredMaterial(float(record.r), float(record.g), float(record.b)));
  record.separator->addChild(record.translation);
  record.separator->addChild(record.scale);
  record.separator->addChild(record.text3);
}

void Chartlet::createNodes() {
  // Clearing the axis records matters because CreateXArrow and CreateYArrow append new ones on
  // every build; without it, the axes would be drawn again on each update.
  if (_shapeRoot)
    _shapeRoot->removeAllChildren();
  clearAxisRecords();

  // The ranges must be known before the axes are made, since the tick numbers use them, and before
  // the content lines are built, since toFrame uses the scales.
  ComputeXYScale();
  CreateXArrow();
  CreateYArrow();

  for (LineSetRecord* record : lineSets)
    buildLineSet(*record, true, true);
  for (TextRecord* record : texts)
    buildText(*record);
  // Indices, not iterators: building a named axis line adds an axis text.
  for (std::size_t i = 0; i < axisLineSets.size(); ++i)
    buildLineSet(*axisLineSets[i], false, false);
  for (std::size_t i = 0; i < axisTexts.size(); ++i)
    buildText(*axisTexts[i]);
}

void Chartlet::attachNodes() {
  // Content is attached first and axes last. _shapeRoot must already exist here.
  for (LineSetRecord* record : lineSets)
    _shapeRoot->addChild(record->separator);
  for (TextRecord* record : texts)
    _shapeRoot->addChild(record->separator);
  for (LineSetRecord* record : axisLineSets)
    _shapeRoot->addChild(record->separator);
  for (TextRecord* record : axisTexts)
    _shapeRoot->addChild(record->separator);
}

SoSeparator* Chartlet::createShapeSubgraph() {
  // A second call warns and refreshes the existing root instead of making another.
  if (_shapeRoot) {
    warnShapeAlreadyBuilt();
    updateSoShape();
    return _shapeRoot;
  }
  // The nodes are built before the root exists, so createNodes skips clearing the children.
  createNodes();
  _shapeRoot = new SoSeparator;
  attachNodes();
  return _shapeRoot;
}

void Chartlet::updateSoShape() {
  if (!_shapeRoot) {
    warnShapeNotBuilt();
    return;
  }
  // createNodes empties the root, and attachNodes refills it with the rebuilt separators.
  createNodes();
  attachNodes();
}

// --- Scenelet operations ------------------------------------------------------------------

SoSeparator* Chartlet::createSoPickShape(const std::string&) {
  // Chartlet offers no pick shape and no selection; both return null.
  return nullptr;
}

SoShapeKit* Chartlet::createSoSelection(const std::string&, const std::list<int>&) {
  return nullptr;
}

// Offers vertex and line picking.
void Chartlet::getPickStyles(std::vector<std::string>& names, std::vector<pickStyleT>& kinds) {
  names.push_back(PICK_STYLE_VERTEX);
  kinds.push_back(POINT_PICK);
  names.push_back(PICK_STYLE_LINE);
  kinds.push_back(LINE_PICK);
}

bool Chartlet::hasStyle(drawStyleT style) {
  // The chartlet supports only the filled, line and point styles.
  return style == FILLED || style == LINES || style == POINTS;
}

void Chartlet::updateSoAppearance(AppearanceT) {
  // The appearance argument is ignored; this only builds the shape when it is missing.
  if (!_shapeRoot)
    createSoShape();
}

bool Chartlet::saveAs(const char*, saveFormatT, std::string&) const {
  // Writes nothing and reports success.
  return true;
}
