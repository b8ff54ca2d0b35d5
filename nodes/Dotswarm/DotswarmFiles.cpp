// Saving and POV-Ray export of Dotswarm.

#include "Dotswarm.h"

#include "ge/GeFiniteValue.h"
#include "mtk/ExportFile.h"

#include <Inventor/nodes/SoMaterial.h>

void Dotswarm::getSaveFormats(std::vector<std::string>& filters, std::vector<saveFormatT>& formats) {
  filters.push_back("Wavefront OBJ (*.obj)");
  formats.push_back(OBJ_FORMAT);
}

bool Dotswarm::saveAs(const char* fileName, saveFormatT, std::string& error) const {
  std::string reason;
  // saveAsOBJ fills reason on failure, and the message below quotes it.
  if (pointCloud->saveAsOBJ(fileName, &reason))
    return true;
  // Appends rather than replaces, so messages from earlier failures stay in error; a null file
  // name is left out of the text.
  error += "Error saving to ";
  if (fileName)
    error += fileName;
  error += "\n" + reason;
  return false;
}

void Dotswarm::exportGeometry2PovRay(std::string prefix, std::vector<std::string>& files) {
  // A hidden point style exports nothing and adds no file.
  if (!styleIsVisible(POINTS))
    return;
  // An empty refusal means the data can be written; the radius is checked only when every point
  // passed.
  std::string refusal = GeFirstNonFinite("point", *pointCloud);
  if (refusal.empty())
    refusal = nonFinitePovRayValue(POINTS, _povRayRadius->pointRadius);
  // Writes one sphere per point, all with the same radius, wrapped in a single union that carries
  // one texture.
  const auto write = [this](std::ostream& out) {
    out << "union {\n";
    for (const Ge3D& p : *pointCloud) {
      out << "sphere {\n";
      out << "<" << p.x << "," << p.y << "," << p.z << ">,\n";
      out << _povRayRadius->pointRadius << "\n";
      out << "}\n";
    }
    // Black is used when there is no material for POINTS or it has no diffuse colour.
    SbColor color(0.0f, 0.0f, 0.0f);
    SoMaterial* material = getMaterial(POINTS);
    if (material && material->diffuseColor.getNum() > 0)
      color = material->diffuseColor[0];
    out << "texture { pigment { color rgb <" << color[0] << "," << color[1] << "," << color[2] << ">"
        << " }\n";
    out << "finish { ambient " << 0.1 << " diffuse " << 1 << " } }\n";
    out << "}\n";
  };
  Orvanta::mtk::writeExportFile(prefix + "points.inc", refusal, write, files, "Dotswarm::exportGeometry2PovRay");
}
