// Saving and POV-Ray export of Polystrand.

#include "Polystrand.h"

#include "PolylineExport.h"

#include "mtk/ExportFile.h"
#include "mtk/ReplacingWrite.h"

#include <Inventor/nodes/SoMaterial.h>


namespace {

// Falls back to black when there is no material or it holds no diffuse colour, so every include
// file gets a colour; only the first diffuse colour is used, even if the field holds several.
SbColor firstDiffuseColor(SoMaterial* material) {
  if (!material || material->diffuseColor.getNum() == 0)
    return SbColor(0.0f, 0.0f, 0.0f);
  return material->diffuseColor[0];
}

} // namespace

// The two lists are filled in step: the filter at index i names the format at index i, so entries
// must always be pushed in pairs.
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
  // Only DEFAULT_FORMAT changes the name: it appends ".lin" and writes LIN, while an explicit
  // format writes to the name exactly as given.
  if (format == DEFAULT_FORMAT) {
    name += ".lin";
    format = LIN_FORMAT;
  }
  // A number that is not finite could not be read back.
  const std::string refusal = PolylineExport::nonFiniteVertex(*_polylines, false);
  if (!refusal.empty()) {
    error = "Could not write output file\n" + name + ": " + refusal;
    return false;
  }
  // One text writer serves both formats, and only the letter written for each polyline differs:
  // 'f' for LIN and 'l' for OBJ.
  const char polylineLetter = format == LIN_FORMAT ? 'f' : 'l';
  const Orvanta::mtk::ReplacingWriteResult result = Orvanta::mtk::writeReplacing(
    name, [&](std::ostream& out) { PolylineExport::writePolylineText(out, *_polylines, polylineLetter); });
  // result.opened tells which step failed: false means the file never opened, and true means the
  // write or the close failed after opening.
  if (!result.written) {
    error = (result.opened ? "Could not close output file\n" : "Could not open output file\n") + name + ": " +
            result.reason;
    return false;
  }
  return true;
}

void Polystrand::exportGeometry2PovRay(std::string prefix, std::vector<std::string>& files) {
  // The vertex check runs once for all include files, and a refusal it finds is passed for every
  // visible style instead of that style's own radius check.
  const std::string vertexRefusal = PolylineExport::nonFiniteVertex(*_polylines, true);
  struct Include {
    drawStyleT style;
    const char* name;
    double radius;
    void (*write)(std::ostream&, const PolylineExport::Lines&, double, const SbColor&);
  };
  const Include includes[] = {{LINES, "lines.inc", _povRayRadius->lineRadius, &PolylineExport::writePovRayLines},
                              {POINTS, "points.inc", _povRayRadius->pointRadius, &PolylineExport::writePovRayPoints}};
  for (const Include& include : includes) {
    // A hidden style produces no include file and adds nothing to files.
    if (!styleIsVisible(include.style))
      continue;
    const std::string refusal =
      vertexRefusal.empty() ? nonFinitePovRayValue(include.style, include.radius) : vertexRefusal;
    Orvanta::mtk::writeExportFile(
      prefix + include.name, refusal,
      [&](std::ostream& out) {
        include.write(out, *_polylines, include.radius, firstDiffuseColor(getMaterial(include.style)));
      },
      files, "Polystrand::exportGeometry2PovRay");
  }
}
