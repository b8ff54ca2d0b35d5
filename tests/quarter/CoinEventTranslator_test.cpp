/*
 * Checks how CoinEventTranslator turns Qt input events into Coin events: mouse buttons, moves,
 * wheel steps and keys, plus events it must ignore. Each test builds a Qt event, passes it to
 * translate with the window height (and once a device pixel ratio), then inspects the list of Coin
 * events that comes back. Qt counts y down from the top and Coin counts it up from the bottom, so
 * every expected position has y flipped to height - 1 - y. The translator remembers the last mouse
 * position between calls, and key events carry it, so the key test sends a move first.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <Inventor/SoDB.h>

#include "CoinEventTranslator.h"

namespace {
// Window height given to every translate call; a Qt y of 30 is expected back as 200 - 1 - 30 =
// 169.
const int HEIGHT = 200;

class CoinEventTranslatorTest : public ::testing::Test
{
protected:
  // Coin's type system must be initialised before any getClassTypeId comparison below; this runs
  // once before the suite's first test.
  static void SetUpTestSuite() { SoDB::init(); }
  // The fixture is rebuilt for each test, so a translator only remembers mouse positions sent
  // within the same test.
  CoinEventTranslator translator;
};

const SoMouseButtonEvent* asButton(const SoEvent* event)
{
  // Yields null instead of casting blindly, so ASSERT_NE stops the test on a wrong event type
  // before any button member is read.
  return event->isOfType(SoMouseButtonEvent::getClassTypeId())
           ? static_cast<const SoMouseButtonEvent*>(event)
           : nullptr;
}
}

TEST_F(CoinEventTranslatorTest, MouseButtonsMapToCoinButtonsWithStateAndFlippedPosition)
{
  // One row per Qt button event: its type and Qt button, and the Coin button and state it must
  // become.
  struct Case
  {
    QEvent::Type type;
    Qt::MouseButton button;
    SoMouseButtonEvent::Button coin;
    SoButtonEvent::State state;
  };
  // The double-click row expects one DOWN event of BUTTON1, the same as a plain left press.
  const Case cases[] = {
    {QEvent::MouseButtonPress, Qt::LeftButton, SoMouseButtonEvent::BUTTON1, SoButtonEvent::DOWN},
    {QEvent::MouseButtonRelease, Qt::LeftButton, SoMouseButtonEvent::BUTTON1, SoButtonEvent::UP},
    {QEvent::MouseButtonPress, Qt::MiddleButton, SoMouseButtonEvent::BUTTON2, SoButtonEvent::DOWN},
    {QEvent::MouseButtonPress, Qt::RightButton, SoMouseButtonEvent::BUTTON3, SoButtonEvent::DOWN},
    {QEvent::MouseButtonDblClick, Qt::LeftButton, SoMouseButtonEvent::BUTTON1, SoButtonEvent::DOWN},
  };
  for (const Case& c : cases) {
    // Shift is held so the test also checks that modifiers are carried over and that no others are
    // invented.
    const QMouseEvent qt(c.type, QPointF(10, 30), c.button, c.button, Qt::ShiftModifier);
    const auto events = translator.translate(&qt, HEIGHT);
    ASSERT_EQ(events.size(), 1u);
    const SoMouseButtonEvent* coin = asButton(events[0]);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getButton(), c.coin);
    EXPECT_EQ(coin->getState(), c.state);
    // For (10, 30) in a 200-high window this is (10, 169).
    EXPECT_EQ(coin->getPosition(), SbVec2s(10, HEIGHT - 1 - 30));
    EXPECT_TRUE(coin->wasShiftDown());
    EXPECT_FALSE(coin->wasCtrlDown());
  }
}

TEST_F(CoinEventTranslatorTest, MoveGivesLocationEventScaledByPixelRatio)
{
  const QMouseEvent qt(QEvent::MouseMove, QPointF(5, 20), Qt::NoButton, Qt::NoButton,
                       Qt::ControlModifier | Qt::AltModifier);
  // The third argument is the device pixel ratio, so logical coordinates are scaled before the y
  // flip.
  const auto events = translator.translate(&qt, HEIGHT, 2.0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0]->isOfType(SoLocation2Event::getClassTypeId()));
  // Logical (5, 20) times 2 gives (10, 40); flipping gives y = 200 - 1 - 40 = 159.
  EXPECT_EQ(events[0]->getPosition(), SbVec2s(10, HEIGHT - 1 - 40));
  EXPECT_TRUE(events[0]->wasCtrlDown());
  EXPECT_TRUE(events[0]->wasAltDown());
}

TEST_F(CoinEventTranslatorTest, WheelGivesPressAndReleaseOfButtonFourOrFive)
{
  for (const int delta : {120, -120}) {
    // Only the vertical angle delta is set; the pixel delta stays empty so the translator must
    // decide from the angle alone.
    const QWheelEvent qt(QPointF(7, 8), QPointF(7, 8), QPoint(), QPoint(0, delta), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    const auto events = translator.translate(&qt, HEIGHT);
    // A single wheel step becomes a press immediately followed by a release, so Coin sees one
    // whole click of button 4 (up) or 5 (down).
    ASSERT_EQ(events.size(), 2u);
    const auto expected = delta > 0 ? SoMouseButtonEvent::BUTTON4 : SoMouseButtonEvent::BUTTON5;
    ASSERT_NE(asButton(events[0]), nullptr);
    ASSERT_NE(asButton(events[1]), nullptr);
    EXPECT_EQ(asButton(events[0])->getButton(), expected);
    EXPECT_EQ(asButton(events[0])->getState(), SoButtonEvent::DOWN);
    EXPECT_EQ(asButton(events[1])->getButton(), expected);
    EXPECT_EQ(asButton(events[1])->getState(), SoButtonEvent::UP);
    // The release carries the flipped wheel position, (7, 191).
    EXPECT_EQ(events[1]->getPosition(), SbVec2s(7, HEIGHT - 1 - 8));
  }
}

TEST_F(CoinEventTranslatorTest, KeysCarryCoinKeyPrintableCharacterAndLastMousePosition)
{
  const QMouseEvent move(QEvent::MouseMove, QPointF(3, 4), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
  // This move only sets the remembered position (3, 4); key events have none of their own, so the
  // press below must report (3, 195).
  translator.translate(&move, HEIGHT);

  // The text "a" supplies the printable character, while Qt::Key_A alone decides the Coin key.
  const QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  auto events = translator.translate(&press, HEIGHT);
  ASSERT_EQ(events.size(), 1u);
  ASSERT_TRUE(events[0]->isOfType(SoKeyboardEvent::getClassTypeId()));
  const auto* key = static_cast<const SoKeyboardEvent*>(events[0]);
  EXPECT_EQ(key->getKey(), SoKeyboardEvent::A);
  EXPECT_EQ(key->getPrintableCharacter(), 'a');
  EXPECT_EQ(key->getState(), SoButtonEvent::DOWN);
  EXPECT_EQ(key->getPosition(), SbVec2s(3, HEIGHT - 1 - 4));

  // No text is given for Escape, so only the key and the UP state are checked.
  const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  events = translator.translate(&release, HEIGHT);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(static_cast<const SoKeyboardEvent*>(events[0])->getKey(), SoKeyboardEvent::ESCAPE);
  EXPECT_EQ(static_cast<const SoButtonEvent*>(events[0])->getState(), SoButtonEvent::UP);
}

TEST_F(CoinEventTranslatorTest, KeyTable)
{
  const std::pair<int, SoKeyboardEvent::Key> cases[] = {
    {Qt::Key_Z, SoKeyboardEvent::Z},         {Qt::Key_0, SoKeyboardEvent::NUMBER_0},
    {Qt::Key_9, SoKeyboardEvent::NUMBER_9},  {Qt::Key_F12, SoKeyboardEvent::F12},
    {Qt::Key_Shift, SoKeyboardEvent::LEFT_SHIFT}, {Qt::Key_Delete, SoKeyboardEvent::KEY_DELETE},
    {Qt::Key_Left, SoKeyboardEvent::LEFT_ARROW},  {Qt::Key_VolumeUp, SoKeyboardEvent::UNDEFINED},
  };
  // coinKey is static, so the table is checked without events; the Qt key code is printed on
  // failure to name the failing row.
  for (const auto& c : cases)
    EXPECT_EQ(CoinEventTranslator::coinKey(c.first), c.second) << c.first;
}

TEST_F(CoinEventTranslatorTest, OtherEventsAndUnknownButtonsGiveNothing)
{
  const QEvent show(QEvent::Show);
  // Non-input events give an empty list rather than an error.
  EXPECT_TRUE(translator.translate(&show, HEIGHT).empty());
  const QMouseEvent back(QEvent::MouseButtonPress, QPointF(1, 1), Qt::BackButton, Qt::BackButton,
                         Qt::NoModifier);
  // A button with no Coin counterpart yields no event at all, not an event with an unmapped
  // button.
  EXPECT_TRUE(translator.translate(&back, HEIGHT).empty());
}
