#ifndef FACETOOLS_OMERRCAPTURE_H
#define FACETOOLS_OMERRCAPTURE_H

#include <cstddef>
#include <string>

/// OmerrCapture keeps what is written to OpenMesh's omerr() while it lives, as well as
/// wherever omerr() goes, so that a box can show what OpenMesh's reader said of a file.
/// Captures do not nest.
class OmerrCapture
{
public:
  OmerrCapture();
  ~OmerrCapture();
  OmerrCapture(const OmerrCapture&) = delete;
  OmerrCapture& operator=(const OmerrCapture&) = delete;

  /// The lines written so far, without empty ones: the first `most` of them, and "..."
  /// on a line of its own where more followed.
  std::string text(std::size_t most) const;
};

#endif
