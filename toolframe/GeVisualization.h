#ifndef GE_GEVISUALIZATION_H
#define GE_GEVISUALIZATION_H

#include "Scenelet.h"

#include <ostream>
#include <string>

/// GeVisualization is the render-object base of the geometry library: a Scenelet that
/// also writes itself to POV-Ray as its own include file.
class GeVisualization : public Scenelet
{
public:
  ~GeVisualization() override;

  /// Writes the object into its own include file named after \p prefix, appends the
  /// include line to \p includes and its declarations to \p declarations. Returns the
  /// number of points written, 0 when nothing was written.
  virtual int writePovRayObject(std::ostream& includes, std::ostream& declarations,
                                const char* prefix) = 0;

  /// Declares the texture \p name in the colour (r, g, b), each 0 to 255; a component
  /// above 255 gives the fixed grey-blue texture instead.
  static void writePovRayTexture(std::ostream& out, const std::string& name, unsigned r,
                                 unsigned g, unsigned b);
  /// The same in the diffuse colour of the LINES style (the fixed texture without one).
  void writePovRayTexture(std::ostream& out, const std::string& name);

protected:
  GeVisualization();
};

#endif
