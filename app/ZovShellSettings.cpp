/*
 * Converts the shell's state between a QSettings store and a ZovShellSettings record. read starts
 * from a default-constructed record and passes each field as the fallback for its key, so absent
 * keys keep the member initialisers. write stores every field, including the mouse bindings, which
 * read never loads back.
 */
#include "ZovShellSettings.h"

#include <QSettings>

ZovShellSettings ZovShellSettings::read(const QSettings& store)
{
    ZovShellSettings settings;
    // windowSize defaults to an invalid QSize, so an absent key stays invalid and windowSizeOn
    // then falls back to the screen.
    settings.windowPos = store.value("windowpos", settings.windowPos).toPoint();
    settings.windowSize = store.value("windowsize", settings.windowSize).toSize();
    // Keys without a fallback give an empty byte array or string when absent.
    settings.layout = store.value("layout").toByteArray();
    settings.saveDir = store.value("save_dir").toString();
    settings.screenshotDir = store.value("save_screenshot_dir").toString();
    settings.loadDir = store.value("load_dir").toString();
    // A hand-edited store may hold values the viewer and the console cannot take: those
    // count as absent.
    const QColor backgroundColor = store.value("background_color", settings.backgroundColor).value<QColor>();
    // A stored value that converts to no valid colour leaves the white default.
    if (backgroundColor.isValid())
        settings.backgroundColor = backgroundColor;
    settings.cameraView = store.value("camera_view").toString();
    settings.consoleFontFamily = store.value("console_font_family", settings.consoleFontFamily).toString();
    const int pointSize = store.value("console_font_point_size", settings.consoleFontPointSize).toInt();
    // A missing or non-numeric value converts to 0 and is rejected like any non-positive size, so
    // 8 is kept.
    if (pointSize > 0)
        settings.consoleFontPointSize = pointSize;
    const int weight = store.value("console_font_weight", settings.consoleFontWeight).toInt();
    // Example: a stored 120 fails this test and the weight stays 50.
    if (weight >= 0 && weight <= 99) // the toolkit's weight scale
        settings.consoleFontWeight = weight;
    settings.consoleFontItalic = store.value("console_font_italic", settings.consoleFontItalic).toBool();
    settings.consoleShowCout = store.value("console_show_cout", settings.consoleShowCout).toBool();
    settings.consoleShowClog = store.value("console_show_clog", settings.consoleShowClog).toBool();
    settings.consoleShowCerr = store.value("console_show_cerr", settings.consoleShowCerr).toBool();
    settings.consoleLiveUpdate = store.value("console_live_update", settings.consoleLiveUpdate).toBool();
    return settings;
}

void ZovShellSettings::write(QSettings& store) const
{
    // These key names must match the ones read uses, or a written value is never read back.
    store.setValue("windowpos", windowPos);
    store.setValue("windowsize", windowSize);
    store.setValue("layout", layout);
    store.setValue("save_dir", saveDir);
    store.setValue("save_screenshot_dir", screenshotDir);
    store.setValue("load_dir", loadDir);
    store.setValue("background_color", backgroundColor);
    store.setValue("camera_view", cameraView);
    store.setValue("orbit_btns", orbit.buttons);
    store.setValue("zoom_btns", zoom.buttons);
    store.setValue("pan_btns", pan.buttons);
    store.setValue("context_btns", context.buttons);
    store.setValue("orbit_mods", orbit.modifiers);
    store.setValue("zoom_mods", zoom.modifiers);
    store.setValue("pan_mods", pan.modifiers);
    store.setValue("context_mods", context.modifiers);
    store.setValue("console_font_family", consoleFontFamily);
    store.setValue("console_font_point_size", consoleFontPointSize);
    store.setValue("console_font_weight", consoleFontWeight);
    store.setValue("console_font_italic", consoleFontItalic);
    store.setValue("console_show_cout", consoleShowCout);
    store.setValue("console_show_clog", consoleShowClog);
    store.setValue("console_show_cerr", consoleShowCerr);
    store.setValue("console_live_update", consoleLiveUpdate);
}

QSize ZovShellSettings::windowSizeOn(const QRect& availableGeometry) const
{
    // An empty stored size would give the same unusable window as none.
    if (!windowSize.isEmpty())
        return windowSize;
    // Integer arithmetic rounds down: a 1920 by 1040 area gives 1728 by 936.
    return QSize(availableGeometry.width() * 9 / 10, availableGeometry.height() * 9 / 10);
}
