/*
 * Tests two parts of the shell's settings: the text form of mouse bindings (ZovBindingText) and
 * the settings record (ZovShellSettings) that reads from and writes to a QSettings store. The
 * binding tests cover the fixed word order on writing, tolerant reading, reading that ORs into
 * flags already set, and a round trip over all 64 button and modifier combinations. The settings
 * tests cover the fallback window size worked out from the screen area, the defaults for absent
 * keys, the exact set of keys written, and values that count as absent. Each fixture test gets a
 * fresh INI file in its own temporary folder.
 */
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ZovBindingText.h"
#include "ZovShellSettings.h"

namespace
{
// One expected text with its button and modifier flags, checked in whichever direction the test
// reads it.
struct TextCase
{
    const char* text;
    int buttons;
    int modifiers;
};
}

TEST(ZovBindingText, WritesTheSetFlagsInFixedOrder)
{
    // Words come in the order SHIFT CTRL ALT, then LBUTTON RBUTTON MBUTTON, each followed by one
    // space, so a binding with no flags gives the empty string.
    const TextCase cases[] = {
        {"", 0, 0},
        {"LBUTTON ", Qt::LeftButton, 0},
        {"SHIFT LBUTTON ", Qt::LeftButton, Qt::ShiftModifier},
        {"SHIFT CTRL ALT LBUTTON RBUTTON MBUTTON ", Qt::LeftButton | Qt::RightButton | Qt::MiddleButton,
         Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier},
        {"CTRL ", 0, Qt::ControlModifier},
        // Flags outside the set have no word.
        {"MBUTTON ", Qt::MiddleButton | Qt::BackButton, Qt::MetaModifier},
    };
    for (const TextCase& entry : cases)
        EXPECT_EQ(ZovBindingText::fromBinding(entry.buttons, entry.modifiers), entry.text) << entry.text;
}

TEST(ZovBindingText, ReadsWordsInAnyOrderAndIgnoresOthers)
{
    // Reading matches whole words in upper case only: "shift lbutton" and "SHIFTLBUTTON" add
    // nothing, while repeated words, extra spaces and META do no harm.
    const TextCase cases[] = {
        {"SHIFT LBUTTON", Qt::LeftButton, Qt::ShiftModifier},
        {"LBUTTON SHIFT", Qt::LeftButton, Qt::ShiftModifier},
        {"SHIFT SHIFT  LBUTTON ", Qt::LeftButton, Qt::ShiftModifier},
        {"shift lbutton", 0, 0},
        {"", 0, 0},
        {"ALT CTRL MBUTTON RBUTTON META", Qt::MiddleButton | Qt::RightButton, Qt::AltModifier | Qt::ControlModifier},
        {"SHIFTLBUTTON", 0, 0},
    };
    for (const TextCase& entry : cases)
    {
        int buttons = 0;
        int modifiers = 0;
        // Both outputs start at zero, so the expected flags are exactly what the text adds.
        ZovBindingText::addToBinding(entry.text, &buttons, &modifiers);
        EXPECT_EQ(buttons, entry.buttons) << entry.text;
        EXPECT_EQ(modifiers, entry.modifiers) << entry.text;
    }
}

TEST(ZovBindingText, ReadingOrsIntoWhatIsThere)
{
    // Flags set beforehand show that reading ORs into the existing values instead of replacing
    // them.
    int buttons = Qt::MiddleButton;
    int modifiers = Qt::AltModifier;
    ZovBindingText::addToBinding("LBUTTON CTRL", &buttons, &modifiers);
    EXPECT_EQ(buttons, Qt::MiddleButton | Qt::LeftButton);
    EXPECT_EQ(modifiers, Qt::AltModifier | Qt::ControlModifier);
}

TEST(ZovBindingText, EveryBindingSurvivesTheRoundTrip)
{
    const int buttonFlags[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const int modifierFlags[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    // Each of the three low bits of buttonSet and modifierSet picks one flag; for example,
    // buttonSet 5 (binary 101) gives LeftButton | MiddleButton, and 8 × 8 loops cover all 64
    // bindings.
    for (int buttonSet = 0; buttonSet < 8; ++buttonSet)
        for (int modifierSet = 0; modifierSet < 8; ++modifierSet)
        {
            int buttons = 0;
            int modifiers = 0;
            for (int bit = 0; bit < 3; ++bit)
            {
                if (buttonSet & (1 << bit))
                    buttons |= buttonFlags[bit];
                if (modifierSet & (1 << bit))
                    modifiers |= modifierFlags[bit];
            }
            int readButtons = 0;
            int readModifiers = 0;
            ZovBindingText::addToBinding(ZovBindingText::fromBinding(buttons, modifiers), &readButtons,
                                         &readModifiers);
            EXPECT_EQ(readButtons, buttons);
            EXPECT_EQ(readModifiers, modifiers);
        }
}

TEST(ZovShellSettingsWindowSize, AStoredSizeWinsElseMostOfTheScreen)
{
    struct SizeCase
    {
        QSize stored;
        QRect available;
        QSize expected;
    };
    // Without a usable stored size (invalid, 0 by 0, or with one side 0) the size is 90% of the
    // available width and height, cut off rather than rounded: 1280 gives 1152, 1024 × 0.9 = 921.6
    // gives 921; the rect's offset (100, 30) plays no part, so 1920 × 1050 gives 1728 × 945.
    const SizeCase cases[] = {
        {QSize(), QRect(0, 0, 1280, 1024), QSize(1152, 921)},
        {QSize(), QRect(100, 30, 1920, 1050), QSize(1728, 945)},
        {QSize(0, 0), QRect(0, 0, 1280, 1024), QSize(1152, 921)},
        {QSize(640, 0), QRect(0, 0, 1280, 1024), QSize(1152, 921)},
        {QSize(640, 480), QRect(0, 0, 1280, 1024), QSize(640, 480)},
        // A stored size larger than the screen is the user's own choice.
        {QSize(3000, 2000), QRect(0, 0, 1280, 1024), QSize(3000, 2000)},
    };
    for (const SizeCase& entry : cases)
    {
        // Default-constructed settings with only windowSize changed, so nothing else affects the
        // result.
        ZovShellSettings settings;
        settings.windowSize = entry.stored;
        EXPECT_EQ(settings.windowSizeOn(entry.available), entry.expected);
    }
}

class ZovShellSettingsTest : public ::testing::Test
{
protected:
    // Declared before store so the folder exists when the store opens its file; members are
    // destroyed in reverse order, so the store goes before the folder is removed.
    QTemporaryDir folder;
    QSettings store{folder.path() + "/ZOV.conf", QSettings::IniFormat};
};

TEST_F(ZovShellSettingsTest, AbsentKeysTakeTheirDefaults)
{
    // An empty store, so every field must come from its default.
    const ZovShellSettings settings = ZovShellSettings::read(store);
    EXPECT_EQ(settings.windowPos, QPoint(0, 0));
    EXPECT_FALSE(settings.windowSize.isValid());
    EXPECT_TRUE(settings.layout.isEmpty());
    EXPECT_EQ(settings.saveDir, "");
    EXPECT_EQ(settings.screenshotDir, "");
    EXPECT_EQ(settings.loadDir, "");
    EXPECT_EQ(settings.backgroundColor, QColor(255, 255, 255));
    EXPECT_EQ(settings.cameraView, "");
    EXPECT_EQ(settings.consoleFontFamily, "Courier");
    EXPECT_EQ(settings.consoleFontPointSize, 8);
    EXPECT_EQ(settings.consoleFontWeight, 50);
    EXPECT_FALSE(settings.consoleFontItalic);
    EXPECT_TRUE(settings.consoleShowCout);
    EXPECT_TRUE(settings.consoleShowClog);
    EXPECT_TRUE(settings.consoleShowCerr);
    EXPECT_FALSE(settings.consoleLiveUpdate);
}

TEST_F(ZovShellSettingsTest, WritesEveryKeyAndReadsTheMBack)
{
    // Every field gets a value different from its default, so reading back cannot pass just by
    // falling back to the defaults.
    ZovShellSettings written;
    written.windowPos = QPoint(12, 34);
    written.windowSize = QSize(800, 600);
    // The length argument keeps the bytes after the embedded zero, which a plain C string would
    // cut off.
    written.layout = QByteArray("\x01\x02\x00\x03", 4);
    written.saveDir = "/save";
    written.screenshotDir = "/shots";
    written.loadDir = "/load";
    written.backgroundColor = QColor(1, 2, 3);
    written.cameraView = "OrthographicCamera";
    written.orbit = {Qt::LeftButton, Qt::ShiftModifier};
    written.zoom = {Qt::MiddleButton, 0};
    written.pan = {Qt::RightButton, Qt::ControlModifier};
    written.context = {Qt::RightButton, Qt::AltModifier};
    written.consoleFontFamily = "Mono";
    written.consoleFontPointSize = 13;
    written.consoleFontWeight = 75;
    written.consoleFontItalic = true;
    written.consoleShowCout = false;
    written.consoleShowClog = true;
    written.consoleShowCerr = false;
    written.consoleLiveUpdate = true;
    written.write(store);

    // Both lists are sorted before comparing because allKeys gives no promise about order; each
    // binding takes two keys, one ending in _btns and one in _mods.
    QStringList keys = store.allKeys();
    keys.sort();
    QStringList expectedKeys = {"windowpos", "windowsize", "layout", "save_dir", "save_screenshot_dir",
                                "load_dir", "background_color", "camera_view", "orbit_btns", "zoom_btns",
                                "pan_btns", "context_btns", "orbit_mods", "zoom_mods", "pan_mods",
                                "context_mods", "console_font_family", "console_font_point_size",
                                "console_font_weight", "console_font_italic", "console_show_cout",
                                "console_show_clog", "console_show_cerr", "console_live_update"};
    expectedKeys.sort();
    EXPECT_EQ(keys, expectedKeys);
    // Bindings are stored as the plain integer flag values: LeftButton 1, RightButton 2,
    // MiddleButton 4, ShiftModifier 0x02000000, ControlModifier 0x04000000, AltModifier
    // 0x08000000.
    EXPECT_EQ(store.value("orbit_btns").toInt(), 1);
    EXPECT_EQ(store.value("orbit_mods").toInt(), 0x02000000);
    EXPECT_EQ(store.value("pan_btns").toInt(), 2);
    EXPECT_EQ(store.value("pan_mods").toInt(), 0x04000000);
    EXPECT_EQ(store.value("zoom_btns").toInt(), 4);
    EXPECT_EQ(store.value("context_mods").toInt(), 0x08000000);

    // Writes the file to disk so that a second QSettings object on the same file reads what was
    // stored, not what this object holds in memory.
    store.sync();
    QSettings reopened(store.fileName(), QSettings::IniFormat);
    const ZovShellSettings read = ZovShellSettings::read(reopened);
    EXPECT_EQ(read.windowPos, written.windowPos);
    EXPECT_EQ(read.windowSize, written.windowSize);
    EXPECT_EQ(read.layout, written.layout);
    EXPECT_EQ(read.saveDir, written.saveDir);
    EXPECT_EQ(read.screenshotDir, written.screenshotDir);
    EXPECT_EQ(read.loadDir, written.loadDir);
    EXPECT_EQ(read.backgroundColor, written.backgroundColor);
    EXPECT_EQ(read.cameraView, written.cameraView);
    EXPECT_EQ(read.consoleFontFamily, written.consoleFontFamily);
    EXPECT_EQ(read.consoleFontPointSize, written.consoleFontPointSize);
    EXPECT_EQ(read.consoleFontWeight, written.consoleFontWeight);
    EXPECT_EQ(read.consoleFontItalic, written.consoleFontItalic);
    EXPECT_EQ(read.consoleShowCout, written.consoleShowCout);
    EXPECT_EQ(read.consoleShowClog, written.consoleShowClog);
    EXPECT_EQ(read.consoleShowCerr, written.consoleShowCerr);
    EXPECT_EQ(read.consoleLiveUpdate, written.consoleLiveUpdate);
    // The bindings are recorded only: every start uses the fixed ones.
    EXPECT_EQ(read.orbit.buttons, 0);
    EXPECT_EQ(read.pan.modifiers, 0);
}

TEST_F(ZovShellSettingsTest, ValuesTheViewerOrConsoleCannotTakeCountAsAbsent)
{
    struct BadValue
    {
        const char* key;
        QVariant value;
    };
    // Each case puts one bad key into an otherwise empty store; all three checked fields must then
    // keep their defaults, so a bad value for one key cannot change the others.
    const BadValue cases[] = {
        {"background_color", "no colour"},
        {"console_font_point_size", "large"},
        {"console_font_point_size", -3},
        {"console_font_weight", 400},
        {"console_font_weight", -1},
    };
    const ZovShellSettings defaults;
    for (const BadValue& entry : cases)
    {
        // The parentheses make the first + join a const char* with a std::string, which compiles;
        // adding two C strings directly would not.
        SCOPED_TRACE(entry.key + (": " + entry.value.toString().toStdString()));
        store.clear();
        store.setValue(entry.key, entry.value);
        const ZovShellSettings read = ZovShellSettings::read(store);
        EXPECT_EQ(read.backgroundColor, defaults.backgroundColor);
        EXPECT_EQ(read.consoleFontPointSize, defaults.consoleFontPointSize);
        EXPECT_EQ(read.consoleFontWeight, defaults.consoleFontWeight);
    }
    // What the user may write by hand is still taken.
    store.clear();
    store.setValue("background_color", "#102030");
    // A weight of 0 is accepted even though 400 and -1 are not, so the check is a range and not
    // just a sign test.
    store.setValue("console_font_weight", 0);
    const ZovShellSettings read = ZovShellSettings::read(store);
    EXPECT_EQ(read.backgroundColor, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(read.consoleFontWeight, 0);
}
