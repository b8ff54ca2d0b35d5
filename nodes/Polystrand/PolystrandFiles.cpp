// Saving and POV-Ray export of Polystrand.

#include "Polystrand.h"

#include "PolylineExport.h"

#include <Inventor/nodes/SoMaterial.h>

#include <fstream>
#include <functional>

namespace {

SbColor firstDiffuseColor(SoMaterial* material) {
  if (!material || material->diffuseColor.getNum() == 0)
    return SbColor(0.0f, 0.0f, 0.0f);
  return material->diffuseColor[0];
}

// Writes one include file; only a file that could be opened is listed as written.
void writeInclude(const std::string& name, std::vector<std::string>& files,
                  const std::function<void(std::ostream&)>& write) {
  std::ofstream out(name);
  if (!out)
    return;
  write(out);
  files.push_back(name);
}

} // namespace

void Polystrand::getSaveFormats(std::vector<std::string>& filters, std::vector<saveFormatT>& formats) {
  filters.push_back("Wavefront OBJ (*.obj)");
  formats.push_back(OBJ_FORMAT);
  filters.push_back("Polyline file format (*.lin)");
  formats.push_back(LIN_FORMAT);
}

bool Polystrand::saveAs(const char* fileName, saveFormatT format, std::string& error) const {
  if (!fileName) {
    error = "Could not open output file";
    return false;
  }
  std::string name(fileName);
  if (format == DEFAULT_FORMAT) {
    name += ".lin";
    format = LIN_FORMAT;
  }
  std::ofstream out(name, std::ios::out | std::ios::trunc);
  if (!out) {
    error = "Could not open output file";
    return false;
  }
  PolylineExport::writePolylineText(out, *_polylines, format == LIN_FORMAT ? 'f' : 'l');
  out.close();
  if (out.fail()) {
    error = "Could not close output file";
    return false;
  }
  return true;
}

void Polystrand::exportGeometry2PovRay(std::string prefix, std::vector<std::string>& files) {
  if (styleIsVisible(LINES)) {
    writeInclude(prefix + "lines.inc", files, [this](std::ostream& out) {
      PolylineExport::writePovRayLines(out, *_polylines, _povRayRadius->lineRadius,
                                       firstDiffuseColor(getMaterial(LINES)));
    });
  }
  if (styleIsVisible(POINTS)) {
    writeInclude(prefix + "points.inc", files, [this](std::ostream& out) {
      PolylineExport::writePovRayPoints(out, *_polylines, _povRayRadius->pointRadius,
                                        firstDiffuseColor(getMaterial(POINTS)));
    });
  }
}
