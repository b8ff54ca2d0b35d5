/*
 * Writes POV-Ray texture declarations, scaling each 0 to 255 colour component to 0 to 1.
 */
#include "GeVisualization.h"

GeVisualization::GeVisualization() = default;

GeVisualization::~GeVisualization() = default;

void GeVisualization::writePovRayTexture(std::ostream& out, const std::string& name,
                                         unsigned r, unsigned g, unsigned b)
{
  out << "\n#declare " << name;
  // For example, (255, 128, 0) gives color rgb <1 0.501961 0>.
  if (r <= 255 && g <= 255 && b <= 255)
    out << " = texture { pigment { color rgb <" << r / 255.0 << " " << g / 255.0 << " "
        << b / 255.0 << "> } finish { ambient 0.3 } }";
  else
    out << " = texture { pigment { color rgb < 0.6 0.6 0.7 > } finish { ambient 0.3 } }";
  out << "\n";
}

void GeVisualization::writePovRayTexture(std::ostream& out, const std::string& name)
{
  // 256 marks a colour that could not be read.
  unsigned r = 256, g = 256, b = 256;
  // Components that getDiffuseColor leaves unset stay at 256 and select the fixed texture.
  getDiffuseColor(LINES, r, g, b);
  writePovRayTexture(out, name, r, g, b);
}
