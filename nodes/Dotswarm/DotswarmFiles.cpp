// Saving and POV-Ray export of Dotswarm.

#include "Dotswarm.h"

#include <Inventor/nodes/SoMaterial.h>

#include <fstream>

void Dotswarm::getSaveFormats(std::vector<std::string>& filters, std::vector<saveFormatT>& formats) {
  filters.push_back("Wavefront OBJ (*.obj)");
  formats.push_back(OBJ_FORMAT);
}

bool Dotswarm::saveAs(const char* fileName, saveFormatT, std::string& error) const {
  if (pointCloud->saveAsOBJ(fileName))
    return true;
  error += "Error saving to ";
  if (fileName)
    error += fileName;
  return false;
}

void Dotswarm::exportGeometry2PovRay(std::string prefix, std::vector<std::string>& files) {
  if (!styleIsVisible(POINTS))
    return;
  const std::string name = prefix + "points.inc";
  std::ofstream out(name);
  // A scene that includes a file that was never written fails to render.
  if (!out)
    return;

  out << "union {\n";
  for (const Ge3D& p : *pointCloud) {
    out << "sphere {\n";
    out << "<" << p.x << "," << p.y << "," << p.z << ">,\n";
    out << _povRayRadius->pointRadius << "\n";
    out << "}\n";
  }
  SbColor color(0.0f, 0.0f, 0.0f);
  SoMaterial* material = getMaterial(POINTS);
  if (material && material->diffuseColor.getNum() > 0)
    color = material->diffuseColor[0];
  out << "texture { pigment { color rgb <" << color[0] << "," << color[1] << "," << color[2] << ">"
      << " }\n";
  out << "finish { ambient " << 0.1 << " diffuse " << 1 << " } }\n";
  out << "}\n";
  out.close();
  if (!out.fail())
    files.push_back(name);
}
