#ifndef ZOV_TESTS_SCENELET_SAVE_PATHS_H
#define ZOV_TESTS_SCENELET_SAVE_PATHS_H

// The two ways a render object saves, as the save path tables of SavePathTests.h call them.

#include "SavePathTests.h"
#include "StreamCapture.h"

#include "Scenelet.h"

/// "" when `object` saved itself as `folder`/`file` in `format`, else its error text.
inline std::string savedAs(const Scenelet& object, const std::string& folder, const std::string& file,
                           Scenelet::saveFormatT format) {
  std::string error;
  return object.saveAs((folder + "/" + file).c_str(), format, error) ? std::string() : error;
}

/// "" when the POV-Ray export of `object` into `folder` listed exactly `file`, else what it printed.
inline std::string exportedTo(Scenelet& object, const std::string& folder, const std::string& file) {
  std::vector<std::string> files;
  StreamCapture err(std::cerr);
  object.exportGeometry2PovRay(folder + "/", files);
  return files == std::vector<std::string>{folder + "/" + file} ? std::string() : err.text();
}

#endif
