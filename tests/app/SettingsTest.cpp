/*
 * Tests how the main window reads its settings at start, writes them at close, and edits mouse
 * bindings and console options through the preferences dialog. Each test starts from an empty
 * store. restartWith writes one key and builds a fresh window without closing the old one, while
 * restart(true) closes first so the close-time writes take place. Checks go through the window's
 * getters, the test access object, menu actions found by their text, and dialog widgets found by
 * type or object name. Bindings gathers the viewer's three button and modifier pairs so they can
 * be compared in one step.
 */
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest/QTest>

#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include "ShellFixture.h"
#include "ZovExaminerViewer.h"
#include "ZovLogWidget.h"
#include "ZovNames.h"

namespace
{
// Qt button and modifier flag values for orbit, pan and zoom. Equality compares all six fields.
struct Bindings
{
    int orbitButtons, orbitModifiers, panButtons, panModifiers, zoomButtons, zoomModifiers;
    bool operator==(const Bindings& other) const
    {
        return orbitButtons == other.orbitButtons && orbitModifiers == other.orbitModifiers &&
               panButtons == other.panButtons && panModifiers == other.panModifiers &&
               zoomButtons == other.zoomButtons && zoomModifiers == other.zoomModifiers;
    }
};

// Fills every field through the viewer's three getters, which write into their out-parameters.
Bindings viewerBindings(ZovExaminerViewer* viewer)
{
    Bindings bindings;
    viewer->getOrbitBinding(bindings.orbitButtons, bindings.orbitModifiers);
    viewer->getPanBinding(bindings.panButtons, bindings.panModifiers);
    viewer->getZoomBinding(bindings.zoomButtons, bindings.zoomModifiers);
    return bindings;
}

// The bindings a window starts with: left button orbits, Shift plus left button pans, middle
// button zooms. Tests show that a start ignores any bindings held in the store.
const Bindings fixedBindings{Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, Qt::ShiftModifier,
                             Qt::MiddleButton, Qt::NoModifier};
}

class SettingsTest : public ShellFixture
{
protected:
    // The inner block destroys the QSettings object before the restart, so the value is written
    // out before the new window reads it. Using restart(false) keeps the old window's close-time
    // writes from overwriting the key.
    void restartWith(const QString& key, const QVariant& value)
    {
        {
            QSettings store("Orvanta", "ZOV");
            store.setValue(key, value);
        }
        restart(false);
    }
    QDialog* openPreferences()
    {
        action("&Preferences")->trigger();
        return access->preferencesDialog();
    }
    // The row-th line edit among the dialog's children. The tests take rows 0 to 3 as orbit, pan,
    // zoom and context menu. QList::value returns null past the end.
    QLineEdit* bindingEdit(QDialog* dialog, int row) const
    {
        return dialog->findChildren<QLineEdit*>().value(row);
    }
    // The error stream page's font stands for the console font.
    QFont consoleFont() const
    {
        return window->getLogWidget()->page(ERR_STREAM_NAME)->font();
    }
};

TEST_F(SettingsTest, AnEmptyStoreGivesTheDefaults)
{
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->getViewer()->backgroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(window->getCamera()->getTypeId(), SoPerspectiveCamera::getClassTypeId());
    EXPECT_FALSE(action("&Orthographic View")->isChecked());
    // Both directories start at ".".
    EXPECT_EQ(window->getSaveDir()->path(), ".");
    EXPECT_EQ(window->getLoadDir()->path(), ".");
    EXPECT_EQ(viewerBindings(window->getViewer()), fixedBindings);

    ZovLogWidget* console = window->getLogWidget();
    ASSERT_EQ(console->count(), 3);
    EXPECT_NE(console->page(OUT_STREAM_NAME), nullptr);
    EXPECT_NE(console->page(LOG_STREAM_NAME), nullptr);
    EXPECT_NE(console->page(ERR_STREAM_NAME), nullptr);
    EXPECT_EQ(consoleFont().family(), "Courier");
    EXPECT_EQ(consoleFont().pointSize(), 8);
    EXPECT_EQ(consoleFont().weight(), 50);
    EXPECT_FALSE(consoleFont().italic());
    EXPECT_FALSE(access->consoleLiveUpdate());
}

TEST_F(SettingsTest, AFirstStartIsShownLargeWhereNothingMaximisesIt)
{
    // Xvfb has no window manager to honour the maximised state: the size set before it counts.
    const QRect available = window->screen()->availableGeometry();
    // 90% of the available area, multiplied before the integer division. For example, 1920x1080
    // gives 1728x972.
    const QSize expected(available.width() * 9 / 10, available.height() * 9 / 10);
    EXPECT_EQ(window->size(), expected);
    activate();
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    // Once shown and maximised, the window is at least as large as that first size.
    EXPECT_GE(window->width(), expected.width());
    EXPECT_GE(window->height(), expected.height());
}

TEST_F(SettingsTest, TheStoredCameraTypeIsRestored)
{
    // Only the exact value "OrthographicCamera" gives an orthographic camera and checks the menu
    // action.
    restartWith("camera_view", "OrthographicCamera");
    EXPECT_EQ(window->getCamera()->getTypeId(), SoOrthographicCamera::getClassTypeId());
    EXPECT_TRUE(action("&Orthographic View")->isChecked());

    // A perspective value, a different case, a truncated name and an empty string must all fall
    // back to perspective. SCOPED_TRACE tags any failure with the value tried.
    for (const char* other : {"PerspectiveCamera", "orthographicCamera", "Orthographic", ""})
    {
        SCOPED_TRACE(other);
        restartWith("camera_view", other);
        EXPECT_EQ(window->getCamera()->getTypeId(), SoPerspectiveCamera::getClassTypeId());
        EXPECT_FALSE(action("&Orthographic View")->isChecked());
    }
}

TEST_F(SettingsTest, AStoredOrthographicCameraSwitchesToAPerspectiveThatShowsTheScene)
{
    restartWith("camera_view", "OrthographicCamera");
    // The ten dots lie at x 0 to 9, raised to height 50, so their middle is (4.5, 50, 0).
    appendDots("dots", SbVec3f(0.0f, 50.0f, 0.0f));
    window->getViewer()->viewAll(window->getObjectRoot()); // as opening from the command line does
    activate();
    // Ctrl+P switches to a perspective camera. The scene's middle must project to the screen
    // centre, with a depth strictly between 0 and 1 so it falls between the near and far planes.
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(window->getCamera()->getTypeId(), SoPerspectiveCamera::getClassTypeId());
    const SbVec3f middle = onScreen(SbVec3f(4.5f, 50.0f, 0.0f));
    EXPECT_NEAR(middle[0], 0.5f, 1e-4f);
    EXPECT_NEAR(middle[1], 0.5f, 1e-4f);
    EXPECT_GT(middle[2], 0.0f);
    EXPECT_LT(middle[2], 1.0f);
}

TEST_F(SettingsTest, ThePreferencesDialogIsBuiltOnceAndAnnouncedOnce)
{
    int tabWidgetsAtSignal = -1;
    // The slot runs while the signal is emitted. Finding one tab widget then shows that the dialog
    // is fully built before it is announced.
    QObject::connect(window.get(), &ZovMainWidget::prefDialogOpened, [this, &tabWidgetsAtSignal] {
        tabWidgetsAtSignal = window->getPreferencesDialog()->findChildren<QTabWidget*>().size();
    });
    QSignalSpy opened(window.get(), SIGNAL(prefDialogOpened()));
    // The dialog does not exist until it is first opened.
    EXPECT_EQ(window->getPreferencesDialog(), nullptr);

    QDialog* dialog = openPreferences();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(tabWidgetsAtSignal, 1);
    EXPECT_EQ(dialog->windowTitle(), "zov - Preferences");
    EXPECT_EQ(dialog->parent(), window.get());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(dialog->isVisible());
    QTabWidget* tabs = dialog->findChild<QTabWidget*>();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Mouse");
    EXPECT_EQ(tabs->tabText(1), "Console");
    // Each binding token is followed by a space. The context-menu row starts empty.
    EXPECT_EQ(bindingEdit(dialog, 0)->text(), "LBUTTON ");
    EXPECT_EQ(bindingEdit(dialog, 1)->text(), "SHIFT LBUTTON ");
    EXPECT_EQ(bindingEdit(dialog, 2)->text(), "MBUTTON ");
    EXPECT_EQ(bindingEdit(dialog, 3)->text(), "");

    // Cancel hides it; the next opening shows the bindings again, not appended.
    bindingEdit(dialog, 0)->setText("CTRL");
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(openPreferences(), dialog);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(bindingEdit(dialog, 0)->text(), "LBUTTON ");
    EXPECT_EQ(viewerBindings(window->getViewer()), fixedBindings);
}

TEST_F(SettingsTest, ThePagesHoldTheirWidgetsInTheirGridCells)
{
    QTabWidget* tabs = openPreferences()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // What sits in a cell of a page's grid: a label's, box's or button's text, "edit" for a line edit.
    auto cell = [tabs](int page, int row, int column) -> QString {
        QGridLayout* grid = qobject_cast<QGridLayout*>(tabs->widget(page)->layout());
        QLayoutItem* item = grid ? grid->itemAtPosition(row, column) : nullptr;
        QWidget* widget = item ? item->widget() : nullptr;
        if (QLabel* label = qobject_cast<QLabel*>(widget))
            return label->text();
        if (QAbstractButton* button = qobject_cast<QAbstractButton*>(widget))
            return button->text() + (button->objectName().isEmpty() ? "" : " #" + button->objectName());
        return qobject_cast<QLineEdit*>(widget) ? "edit" : "";
    };
    struct Cell
    {
        int page, row, column;
        const char* content;
    };
    const Cell cells[] = {
        {0, 0, 0, "Rotate"},
        {0, 0, 1, "edit"},
        {0, 1, 0, "Translate"},
        {0, 1, 1, "edit"},
        {0, 2, 0, "Zoom"},
        {0, 2, 1, "edit"},
        {0, 3, 0, "Context menu"},
        {0, 3, 1, "edit"},
        {1, 0, 0, "cout #coutCheck"},
        {1, 1, 0, "clog #clogCheck"},
        {1, 2, 0, "cerr #cerrCheck"},
        {1, 0, 1, "Force synchronous update #liveCheck"},
        {1, 4, 1, "Console font"},
    };
    for (const Cell& expected : cells)
        EXPECT_EQ(cell(expected.page, expected.row, expected.column), expected.content)
            << expected.page << ": " << expected.row << ", " << expected.column;
}

TEST_F(SettingsTest, OkAppliesTheBindingTextsToTheViewer)
{
    QDialog* dialog = openPreferences();
    bindingEdit(dialog, 0)->setText("CTRL RBUTTON");
    // The repeated ALT gives a single Alt flag. The empty zoom text gives button 0 and modifier 0.
    bindingEdit(dialog, 1)->setText("MBUTTON ALT ALT");
    bindingEdit(dialog, 2)->setText("");
    // This text goes to the context-menu binding, read back below through the access object as
    // right button plus Shift.
    bindingEdit(dialog, 3)->setText("shift RBUTTON SHIFT");
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();

    EXPECT_FALSE(dialog->isVisible());
    const Bindings expected{Qt::RightButton, Qt::ControlModifier, Qt::MiddleButton, Qt::AltModifier, 0, 0};
    EXPECT_EQ(viewerBindings(window->getViewer()), expected);
    EXPECT_EQ(access->contextBinding(), std::make_pair(int(Qt::RightButton), int(Qt::ShiftModifier)));

    // The changed bindings are recorded at close, yet the next start uses the fixed ones.
    restart(true);
    QSettings store("Orvanta", "ZOV");
    EXPECT_EQ(store.value("orbit_btns").toInt(), int(Qt::RightButton));
    EXPECT_EQ(store.value("orbit_mods").toInt(), int(Qt::ControlModifier));
    EXPECT_EQ(store.value("pan_btns").toInt(), int(Qt::MiddleButton));
    EXPECT_EQ(store.value("pan_mods").toInt(), int(Qt::AltModifier));
    EXPECT_EQ(store.value("zoom_btns").toInt(), 0);
    EXPECT_EQ(store.value("context_btns").toInt(), int(Qt::RightButton));
    EXPECT_EQ(store.value("context_mods").toInt(), int(Qt::ShiftModifier));
    EXPECT_EQ(viewerBindings(window->getViewer()), fixedBindings);
}

TEST_F(SettingsTest, ConsoleSwitchesTakeEffectAtOnce)
{
    QDialog* dialog = openPreferences();
    ZovLogWidget* console = window->getLogWidget();
    // All three stream switches start checked, and live update starts off.
    for (const char* name : {"coutCheck", "clogCheck", "cerrCheck"})
        EXPECT_TRUE(dialog->findChild<QCheckBox*>(name)->isChecked()) << name;
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("liveCheck")->isChecked());

    // Each switch acts as soon as it changes, without OK. Unchecking cerr removes its page,
    // leaving 2 of 3, and turning cout off then on removes and then recreates its page.
    dialog->findChild<QCheckBox*>("cerrCheck")->setChecked(false);
    EXPECT_EQ(console->page(ERR_STREAM_NAME), nullptr);
    EXPECT_EQ(console->count(), 2);
    dialog->findChild<QCheckBox*>("liveCheck")->setChecked(true);
    EXPECT_TRUE(access->consoleLiveUpdate());
    dialog->findChild<QCheckBox*>("coutCheck")->setChecked(false);
    EXPECT_EQ(console->page(OUT_STREAM_NAME), nullptr);
    dialog->findChild<QCheckBox*>("coutCheck")->setChecked(true);
    EXPECT_NE(console->page(OUT_STREAM_NAME), nullptr);
}

TEST_F(SettingsTest, WhatCloseWritesTheNextStartReads)
{
    // Leaving the maximised state makes the move and resize set the normal geometry, which is what
    // close records.
    window->setWindowState(Qt::WindowNoState);
    window->move(40, 30);
    window->resize(640, 480);
    access->applyBackgroundColor(QColor(12, 34, 56));
    action("&Orthographic View")->trigger();
    QFont font("DejaVu Sans", 11, QFont::Bold, true);
    access->applyConsoleFont(font);
    QDialog* dialog = openPreferences();
    dialog->findChild<QCheckBox*>("clogCheck")->setChecked(false);
    dialog->findChild<QCheckBox*>("liveCheck")->setChecked(true);
    window->getSaveDir()->setPath("/tmp");
    window->getLoadDir()->setPath("/usr");

    restart(true);

    {
        // The block closes the store before the window checks below.
        QSettings store("Orvanta", "ZOV");
        EXPECT_EQ(store.value("windowpos").toPoint(), QPoint(40, 30));
        EXPECT_EQ(store.value("windowsize").toSize(), QSize(640, 480));
        EXPECT_EQ(store.value("camera_view").toString(), "OrthographicCamera");
        EXPECT_EQ(store.value("console_font_family").toString(), font.family());
        EXPECT_EQ(store.value("console_font_point_size").toInt(), 11);
        EXPECT_EQ(store.value("console_font_weight").toInt(), int(QFont::Bold));
        EXPECT_TRUE(store.value("console_font_italic").toBool());
        EXPECT_FALSE(store.value("layout").toByteArray().isEmpty());
    }
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    EXPECT_EQ(window->size(), QSize(640, 480));
    // After the restart the window is maximised again, while its normal position and size are the
    // recorded ones.
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->getViewer()->backgroundColor(), QColor(12, 34, 56));
    EXPECT_EQ(window->getCamera()->getTypeId(), SoOrthographicCamera::getClassTypeId());
    EXPECT_TRUE(action("&Orthographic View")->isChecked());
    EXPECT_EQ(window->getSaveDir()->path(), "/tmp");
    EXPECT_EQ(window->getLoadDir()->path(), "/usr");

    ZovLogWidget* console = window->getLogWidget();
    EXPECT_NE(console->page(OUT_STREAM_NAME), nullptr);
    EXPECT_EQ(console->page(LOG_STREAM_NAME), nullptr);
    EXPECT_NE(console->page(ERR_STREAM_NAME), nullptr);
    EXPECT_TRUE(access->consoleLiveUpdate());
    EXPECT_EQ(consoleFont().family(), font.family());
    EXPECT_EQ(consoleFont().pointSize(), 11);
    EXPECT_EQ(consoleFont().weight(), int(QFont::Bold));
    EXPECT_TRUE(consoleFont().italic());

    // The dialog starts from what was read.
    dialog = openPreferences();
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("clogCheck")->isChecked());
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("liveCheck")->isChecked());
}
