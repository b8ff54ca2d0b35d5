#ifndef ZOV_SHELL_SETTINGS_H
#define ZOV_SHELL_SETTINGS_H

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QSettings;

// ZovShellSettings is the state the shell keeps between runs, as one record: read from the
// store with a default for every absent key, and written back key by key in a fixed order.
// The main window fills it at close and applies it at start.
struct ZovShellSettings
{
    // One mouse binding: the toolkit's button and modifier flags.
    struct Binding
    {
        int buttons = 0;
        int modifiers = 0;
    };

    QPoint windowPos{0, 0};
    QSize windowSize; // invalid when absent
    QByteArray layout;
    QString saveDir;
    QString screenshotDir;
    QString loadDir;
    QColor backgroundColor{255, 255, 255};
    QString cameraView; // Coin type name of the main camera; empty when absent
    // Only recorded: every start uses the fixed bindings.
    Binding orbit, zoom, pan, context;
    QString consoleFontFamily{"Courier"};
    int consoleFontPointSize = 8;
    int consoleFontWeight = 50;
    bool consoleFontItalic = false;
    bool consoleShowCout = true;
    bool consoleShowClog = true;
    bool consoleShowCerr = true;
    bool consoleLiveUpdate = false;

    // The keys the shell reads at start; the bindings are not read.
    static ZovShellSettings read(const QSettings& store);
    // Every key, in the order the shell has always written them.
    void write(QSettings& store) const;

    // The stored size, or most of the screen's available area when none (or an empty one)
    // was stored: a first start must be usable where nothing honours the maximised state
    // (no window manager).
    QSize windowSizeOn(const QRect& availableGeometry) const;
};

#endif
