/*
 * Turns Qt input events into Coin events for a viewport of the given pixel height. translate fills
 * one of a few member event objects and returns pointers to them, so each result holds only until
 * the next call reuses the same object. setCommonFields converts positions to device pixels
 * counted from the bottom row, stamps the time and modifiers, and records the position so later
 * key events can reuse it.
 */
#include "CoinEventTranslator.h"

#include <cmath>
#include <unordered_map>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <Inventor/SbTime.h>

CoinEventTranslator::CoinEventTranslator() = default;

SoMouseButtonEvent::Button CoinEventTranslator::coinButton(int qtButton)
{
  switch (qtButton) {
  case Qt::LeftButton:
    return SoMouseButtonEvent::BUTTON1;
  case Qt::MiddleButton:
    return SoMouseButtonEvent::BUTTON2;
  case Qt::RightButton:
    return SoMouseButtonEvent::BUTTON3;
  default:
    // Buttons other than left, middle and right map to ANY, which translate takes as a sign to
    // send no event.
    return SoMouseButtonEvent::ANY;
  }
}

SoKeyboardEvent::Key CoinEventTranslator::coinKey(int qtKey)
{
  using K = SoKeyboardEvent;
  // Letters and digits share their codes' order in both tables.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
    return static_cast<K::Key>(K::A + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return static_cast<K::Key>(K::NUMBER_0 + (qtKey - Qt::Key_0));
  // Function keys past F12 fall through to the table and end as UNDEFINED.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
    return static_cast<K::Key>(K::F1 + (qtKey - Qt::Key_F1));

  // Built once on first use. Shift, Control and Alt each map to their LEFT_ variant; any key not
  // listed becomes UNDEFINED.
  static const std::unordered_map<int, K::Key> table = {
    {Qt::Key_Shift, K::LEFT_SHIFT},       {Qt::Key_Control, K::LEFT_CONTROL},
    {Qt::Key_Alt, K::LEFT_ALT},           {Qt::Key_Home, K::HOME},
    {Qt::Key_Left, K::LEFT_ARROW},        {Qt::Key_Up, K::UP_ARROW},
    {Qt::Key_Right, K::RIGHT_ARROW},      {Qt::Key_Down, K::DOWN_ARROW},
    {Qt::Key_PageUp, K::PAGE_UP},         {Qt::Key_PageDown, K::PAGE_DOWN},
    {Qt::Key_End, K::END},                {Qt::Key_Backspace, K::BACKSPACE},
    {Qt::Key_Tab, K::TAB},                {Qt::Key_Return, K::RETURN},
    {Qt::Key_Enter, K::ENTER},            {Qt::Key_Pause, K::PAUSE},
    {Qt::Key_ScrollLock, K::SCROLL_LOCK}, {Qt::Key_Escape, K::ESCAPE},
    {Qt::Key_Delete, K::KEY_DELETE},      {Qt::Key_Print, K::PRINT},
    {Qt::Key_Insert, K::INSERT},          {Qt::Key_NumLock, K::NUM_LOCK},
    {Qt::Key_CapsLock, K::CAPS_LOCK},     {Qt::Key_Space, K::SPACE},
    {Qt::Key_Apostrophe, K::APOSTROPHE},  {Qt::Key_Comma, K::COMMA},
    {Qt::Key_Minus, K::MINUS},            {Qt::Key_Period, K::PERIOD},
    {Qt::Key_Slash, K::SLASH},            {Qt::Key_Semicolon, K::SEMICOLON},
    {Qt::Key_Equal, K::EQUAL},            {Qt::Key_BracketLeft, K::BRACKETLEFT},
    {Qt::Key_Backslash, K::BACKSLASH},    {Qt::Key_BracketRight, K::BRACKETRIGHT},
    {Qt::Key_QuoteLeft, K::GRAVE},
  };
  const auto found = table.find(qtKey);
  return found == table.end() ? K::UNDEFINED : found->second;
}

void CoinEventTranslator::setCommonFields(SoEvent& coinEvent, const QInputEvent& qtEvent, int x,
                                          int y, int height, double pixelRatio)
{
  // Coin counts rows from the bottom.
  const int px = static_cast<int>(std::lround(x * pixelRatio));
  const int py = height - 1 - static_cast<int>(std::lround(y * pixelRatio));
  lastPosition_ = SbVec2s(static_cast<short>(px), static_cast<short>(py));
  coinEvent.setPosition(lastPosition_);
  coinEvent.setTime(SbTime::getTimeOfDay());
  const Qt::KeyboardModifiers modifiers = qtEvent.modifiers();
  coinEvent.setShiftDown(modifiers.testFlag(Qt::ShiftModifier));
  coinEvent.setCtrlDown(modifiers.testFlag(Qt::ControlModifier));
  coinEvent.setAltDown(modifiers.testFlag(Qt::AltModifier));
}

std::vector<const SoEvent*> CoinEventTranslator::translate(const QEvent* event, int height,
                                                            double pixelRatio)
{
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseButtonRelease: {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const SoMouseButtonEvent::Button button = coinButton(mouse->button());
    // Unmapped buttons produce no Coin event at all; a double click is sent as a plain DOWN.
    if (button == SoMouseButtonEvent::ANY)
      return {};
    setCommonFields(buttonEvent_, *mouse, mouse->x(), mouse->y(), height, pixelRatio);
    buttonEvent_.setButton(button);
    buttonEvent_.setState(event->type() == QEvent::MouseButtonRelease ? SoButtonEvent::UP
                                                                      : SoButtonEvent::DOWN);
    return {&buttonEvent_};
  }
  case QEvent::MouseMove: {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    setCommonFields(locationEvent_, *mouse, mouse->x(), mouse->y(), height, pixelRatio);
    return {&locationEvent_};
  }
  case QEvent::Wheel: {
    const auto* wheel = static_cast<const QWheelEvent*>(event);
    const QPoint at = wheel->position().toPoint();
    // A wheel step becomes a press and release of BUTTON4 for up or BUTTON5 for down or zero
    // delta; horizontal scrolling is ignored.
    const SoMouseButtonEvent::Button button =
      wheel->angleDelta().y() > 0 ? SoMouseButtonEvent::BUTTON4 : SoMouseButtonEvent::BUTTON5;
    setCommonFields(buttonEvent_, *wheel, at.x(), at.y(), height, pixelRatio);
    buttonEvent_.setButton(button);
    buttonEvent_.setState(SoButtonEvent::DOWN);
    // The release needs its own event object because both pointers are returned together; reusing
    // buttonEvent_ would make both report UP.
    setCommonFields(wheelRelease_, *wheel, at.x(), at.y(), height, pixelRatio);
    wheelRelease_.setButton(button);
    wheelRelease_.setState(SoButtonEvent::UP);
    return {&buttonEvent_, &wheelRelease_};
  }
  case QEvent::KeyPress:
  case QEvent::KeyRelease: {
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Key events carry no position; draggers get the last mouse position.
    keyEvent_.setPosition(lastPosition_);
    keyEvent_.setTime(SbTime::getTimeOfDay());
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    keyEvent_.setShiftDown(modifiers.testFlag(Qt::ShiftModifier));
    keyEvent_.setCtrlDown(modifiers.testFlag(Qt::ControlModifier));
    keyEvent_.setAltDown(modifiers.testFlag(Qt::AltModifier));
    keyEvent_.setKey(coinKey(key->key()));
    const QString text = key->text();
    // Only text of exactly one printable character is passed on, as its Latin-1 byte.
    if (text.size() == 1 && text.at(0).isPrint())
      keyEvent_.setPrintableCharacter(text.at(0).toLatin1());
    keyEvent_.setState(event->type() == QEvent::KeyPress ? SoButtonEvent::DOWN
                                                         : SoButtonEvent::UP);
    return {&keyEvent_};
  }
  default:
    // Other event types, such as focus or enter and leave, yield an empty list.
    return {};
  }
}
