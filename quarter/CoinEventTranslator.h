#ifndef COINEVENTTRANSLATOR_H
#define COINEVENTTRANSLATOR_H

#include <vector>

#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>

class QEvent;
class QInputEvent;

/// CoinEventTranslator turns Qt input events into the Coin events that
/// SoEventCallback nodes, draggers and manipulators expect.
///
/// Positions are in Coin's convention: pixels from the lower left corner, so
/// the widget's height is needed. The returned events belong to the translator
/// and stay valid until the next call.
class CoinEventTranslator
{
public:
  CoinEventTranslator();

  /// Coin events for a Qt event in a widget of the given height in device
  /// pixels, scaled by pixelRatio. Mouse press, release, move and key events
  /// give one event; a wheel turn gives a BUTTON4 (forward) or BUTTON5
  /// (backward) press followed by its release; anything else gives none.
  std::vector<const SoEvent*> translate(const QEvent* event, int height, double pixelRatio = 1.0);

  /// Coin's key for a Qt key code; SoKeyboardEvent::UNDEFINED when there is none.
  static SoKeyboardEvent::Key coinKey(int qtKey);

  /// Coin's mouse button for a Qt button; SoMouseButtonEvent::ANY when there is none.
  static SoMouseButtonEvent::Button coinButton(int qtButton);

private:
  void setCommonFields(SoEvent& coinEvent, const QInputEvent& qtEvent, int x, int y,
                       int height, double pixelRatio);

  SoMouseButtonEvent buttonEvent_;
  SoMouseButtonEvent wheelRelease_;
  SoLocation2Event locationEvent_;
  SoKeyboardEvent keyEvent_;
  SbVec2s lastPosition_{0, 0};  ///< of the last mouse event, for key events
};

#endif
