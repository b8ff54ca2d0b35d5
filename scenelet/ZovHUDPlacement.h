#ifndef ZOV_HUD_PLACEMENT_H
#define ZOV_HUD_PLACEMENT_H

#include <Inventor/SbViewportRegion.h>

class SoAction;
class SoCallback;
class SoCamera;
class SoScale;
class SoSeparator;
class SoTranslation;

/// ZovHUDPlacement is a callback node helper that keeps a head-up-display element at a
/// fixed screen place and size: each render pass that sees a new viewport recomputes
/// the element's translation and scale.
///
/// \code
///   static ZovHUDPlacement::dataT place;      // must outlive the callback node
///   place.camera = hudCamera; place.translation = t; place.scale = s;
///   place.mode = ZovHUDPlacement::PIXEL_COORDINATES;
///   place.x = 10; place.y = 10; place.width = 40; place.height = 40;
///   ZovHUDPlacement::add(hudRoot, &place);
/// \endcode
class ZovHUDPlacement {
public:
  enum { PIXEL_COORDINATES = 1, NORMALIZED_COORDINATES = 2 };

  /// Placement of one element, owned by the caller.
  struct dataT {
    SoCamera* camera = nullptr;            ///< HUD camera; its aspect ratio is set
    SoTranslation* translation = nullptr;  ///< receives the position; may be null
    SoScale* scale = nullptr;              ///< receives the scale; may be null
    int mode = PIXEL_COORDINATES;
    double x = 0, y = 0;                   ///< pixels from lower left, or fractions
    double width = 0, height = 0;          ///< pixels, or fractions
    bool forceUpdate = true;               ///< recompute at the next pass; then cleared
    SbViewportRegion viewport;             ///< viewport of the last computation
  };

  /// Appends a callback node placing `data` to `parent` and returns it.
  static SoCallback* add(SoSeparator* parent, dataT* data);
  /// The callback; acts on GL render passes only.
  static void callback(void* data, SoAction* action);

  ZovHUDPlacement& operator=(const ZovHUDPlacement&) { return *this; }
};

#endif
