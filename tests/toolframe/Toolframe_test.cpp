/*
 * Checks Toolframe's widget builders, tab handling, menu actions and filename entries against
 * ToolframeHost. The fixture puts tabs "A" and "B" in the host before initialize, so the tool's
 * own tab comes third. Builders put their widgets in the given row of tabLayout on the page that
 * addTab made and connect each widget's change signal to the given slot. The Tool subclass counts
 * those slot calls, so each test compares the count with the changes it made.
 */
#include "Toolframe.h"

#include "ToolframeHost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// Opens the protected builders to the tests and counts slot calls.
class Tool : public Toolframe
{
  Q_OBJECT
public:
  using Toolframe::addButton;
  using Toolframe::addButtons;
  using Toolframe::addCheckableLineEntry;
  using Toolframe::addCheckBox;
  using Toolframe::addDoubleSpinBox;
  using Toolframe::addFilenameEntry;
  using Toolframe::addLineEntries;
  using Toolframe::addLineEntry;
  using Toolframe::addMenuEntry;
  using Toolframe::addMenuSeparator;
  using Toolframe::addMenuSubmenu;
  using Toolframe::addRadioButton;
  using Toolframe::addSlider;
  using Toolframe::addSpacing;
  using Toolframe::addTab;
  using Toolframe::addText;
  using Toolframe::applyFilenameChoice;
  using Toolframe::findFilenameEntry;
  using Toolframe::menuActions;
  using Toolframe::removeTab;
  using Toolframe::tabIndex;
  using Toolframe::tabLayout;
  using Toolframe::tabPage;
  using Toolframe::tabWidget;

  // Raised only by touched, so it equals the number of connected signals that fired.
  int calls = 0;

public slots:
  void touched() { ++calls; }
};

class ToolframeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Two tabs before initialize make the tool's tab index 2.
    host.tabs->addTab(new QWidget, "A");
    host.tabs->addTab(new QWidget, "B");
    tool.initialize(host.asMainWidget());
  }

  // The widget in grid cell (row, column) and the columns it spans.
  QWidget* cell(int row, int column, int* span = nullptr)
  {
    QLayoutItem* item = tool.tabLayout->itemAtPosition(row, column);
    if (!item)
      return nullptr;
    // getItemPosition needs the item's index in the layout, hence the indexOf lookup.
    if (span) {
      int r, c, rs, cs;
      tool.tabLayout->getItemPosition(tool.tabLayout->indexOf(item), &r, &c, &rs, &cs);
      *span = cs;
    }
    if (item->widget())
      return item->widget();
    // A cell holding a nested layout yields that layout's first widget, or null when the layout is
    // empty.
    return item->layout() && item->layout()->count() ? item->layout()->itemAt(0)->widget() : nullptr;
  }

  ToolframeHost host;
  Tool tool;
};

TEST_F(ToolframeTest, AddTabAppendsTheCurrentThirdTab)
{
  tool.addTab("Tool");
  // Appending after "A" and "B" gives index 2, and the new tab becomes current.
  EXPECT_EQ(tool.tabIndex, 2);
  ASSERT_EQ(host.tabs->count(), 3);
  EXPECT_EQ(host.tabs->currentIndex(), 2);
  EXPECT_EQ(host.tabs->tabText(2), "Tool");
  auto* area = qobject_cast<QScrollArea*>(host.tabs->widget(2));
  ASSERT_TRUE(area);
  EXPECT_EQ(area->widget(), tool.tabPage);
  EXPECT_TRUE(area->widgetResizable());
  // The page sits in a resizable scroll area, and its layout does not constrain the page size.
  EXPECT_EQ(tool.tabLayout->sizeConstraint(), QLayout::SetNoConstraint);
}

TEST_F(ToolframeTest, OkAndCancelRemoveTheOwnPage)
{
  for (const char* slot : {"ok", "cancel"}) {
    tool.addTab("Tool");
    QPointer<QWidget> page = tool.tabPage;
    // A tab taken away before ours leaves the stored index stale.
    delete host.tabs->widget(0);
    // Each slot must remove the tool's own page wherever it now sits, leaving only "B".
    QMetaObject::invokeMethod(&tool, slot);
    // The page goes away through a deferred deletion, so posted DeferredDelete events are flushed
    // before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull()) << slot;
    EXPECT_EQ(host.tabs->count(), 1) << slot;
    EXPECT_EQ(tool.tabIndex, -1);
    EXPECT_EQ(tool.tabPage, nullptr);
    // Puts "A" back so the next slot starts with the same two tabs before the tool's.
    host.tabs->insertTab(0, new QWidget, "A");
  }
}

TEST_F(ToolframeTest, SliderValuesAreTruncated)
{
  tool.addTab("Tool");
  QSlider* slider = nullptr;
  // Values are truncated to int: 2.9 gives 2, -0.5 gives 0, 10.7 gives 10 and 1.2 gives 1.
  tool.addSlider("S", slider, 2.9, -0.5, 10.7, 1.2, SLOT(touched()), "tip", 4);
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 10);
  EXPECT_EQ(slider->singleStep(), 1);
  EXPECT_EQ(slider->value(), 2);
  EXPECT_EQ(slider->toolTip(), "tip");
  // Row 4 holds the label in column 0 and the slider in column 1.
  EXPECT_EQ(cell(4, 1), slider);
  EXPECT_EQ(qobject_cast<QLabel*>(cell(4, 0))->text(), "S");
  slider->setValue(5);
  // One setValue emits one change and so makes one slot call.
  EXPECT_EQ(tool.calls, 1);
}

TEST_F(ToolframeTest, BuildersPlaceAndConnectTheirWidgets)
{
  tool.addTab("Tool");
  QLabel* label = nullptr;
  tool.addText("Hello", label, 0);
  QCheckBox* box = nullptr;
  tool.addCheckBox("Check", box, true, SLOT(touched()), "c", 1);
  QCheckBox* silent = nullptr;
  tool.addCheckBox("Silent", silent, false, nullptr, "", 2);
  QLineEdit* edit = nullptr;
  tool.addLineEntry("Line", edit, "t", SLOT(touched()), "l", 3);
  QDoubleSpinBox* spin = nullptr;
  tool.addDoubleSpinBox("Spin", spin, 0.25, -1, 1, 0.05, 3, SLOT(touched()), "s", 4);
  QRadioButton* radio = nullptr;
  tool.addRadioButton("Radio", radio, true, nullptr, SLOT(touched()), "r", 5);
  QCheckBox* checkable = nullptr;
  QLineEdit* checkableEdit = nullptr;
  tool.addCheckableLineEntry("On", checkable, false, "x", checkableEdit, SLOT(touched()), "o", 6);
  QPushButton* button = nullptr;
  tool.addButton("Go", button, SLOT(touched()), 7, 1);
  tool.addButtons("OK", SLOT(touched()), "Cancel", SLOT(touched()), 8);
  tool.addSpacing(9);

  int span = 0;
  EXPECT_EQ(cell(0, 0, &span), label);
  // Text labels and check boxes span both columns.
  EXPECT_EQ(span, 2);
  EXPECT_EQ(cell(1, 0, &span), box);
  EXPECT_EQ(span, 2);
  EXPECT_EQ(box->checkState(), Qt::Checked);
  EXPECT_EQ(silent->checkState(), Qt::Unchecked);
  EXPECT_EQ(cell(3, 1), edit);
  EXPECT_EQ(edit->text(), "t");
  EXPECT_EQ(spin->decimals(), 3);
  EXPECT_DOUBLE_EQ(spin->value(), 0.25);
  EXPECT_TRUE(radio->isChecked());
  EXPECT_EQ(cell(6, 0), checkable);
  EXPECT_EQ(cell(6, 1), checkableEdit);
  EXPECT_EQ(checkableEdit->toolTip(), "o");
  EXPECT_EQ(cell(7, 1), button);
  // The OK button starts row 8 and spans two columns.
  EXPECT_EQ(cell(8, 0, &span)->property("text").toString(), "OK");
  EXPECT_EQ(span, 2);
  // The spacer in row 9 is 10 pixels high.
  EXPECT_EQ(cell(9, 0, &span)->height(), 10);

  silent->setChecked(true);
  // No slot was given, so this change is not counted.
  EXPECT_EQ(tool.calls, 0);
  box->setChecked(false);
  edit->setText("u");
  spin->setValue(0.5);
  radio->setChecked(false);
  checkable->setChecked(true);
  checkableEdit->setText("y");
  button->click();
  // Seven connected widgets changed once each.
  EXPECT_EQ(tool.calls, 7);
  for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(box), static_cast<QWidget*>(edit)})
    EXPECT_TRUE(tool.tabPage->isAncestorOf(w));
}

TEST_F(ToolframeTest, LineEntriesPackedOrInColumns)
{
  tool.addTab("Tool");
  QLineEdit *a = nullptr, *b = nullptr;
  // Packed: both edits share one widget in column 1, and column 2 stays empty.
  tool.addLineEntries("P", a, "1", "t1", b, "2", "t2", true, 3, 0);
  EXPECT_TRUE(cell(3, 0) && cell(3, 1));
  EXPECT_EQ(cell(3, 2), nullptr);
  EXPECT_EQ(a->parentWidget(), b->parentWidget());
  EXPECT_EQ(cell(3, 1), a->parentWidget());
  // Unpacked: the edits sit in columns 1 and 2.
  tool.addLineEntries("U", a, "1", "t1", b, "2", "t2", false, 4, 0);
  EXPECT_EQ(cell(4, 1), a);
  EXPECT_EQ(cell(4, 2), b);
  EXPECT_EQ(b->text(), "2");
  EXPECT_EQ(b->toolTip(), "t2");
}

TEST_F(ToolframeTest, BuildersWithoutPageBuildNothing)
{
  // Non-null on purpose, so the test can see the builder reset it to null.
  QLineEdit* edit = reinterpret_cast<QLineEdit*>(1);
  ::testing::internal::CaptureStderr();
  tool.addLineEntry("Line", edit, "t", nullptr, "", 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Toolframe::addLineEntry: no tool page, call addTab first.\n");
  EXPECT_EQ(edit, nullptr);
}

TEST_F(ToolframeTest, MenusDoNotExistButActionsDo)
{
  QAction* action = tool.addMenuEntry("File", "Do", &tool, SLOT(touched()), QKeySequence("Ctrl+D"));
  ASSERT_TRUE(action);
  // The host has no menu bar, so the action belongs to no widget but still has its shortcut,
  // parent and slot, and is kept in menuActions.
  EXPECT_TRUE(action->associatedWidgets().isEmpty());
  EXPECT_EQ(action->shortcut(), QKeySequence("Ctrl+D"));
  EXPECT_EQ(action->parent(), &tool);
  action->trigger();
  EXPECT_EQ(tool.calls, 1);
  EXPECT_EQ(tool.menuActions, std::vector<QAction*>({action}));
  // A submenu needs a menu bar, so null comes back.
  EXPECT_EQ(tool.addMenuSubmenu("File", "Sub"), nullptr);
  tool.addMenuSeparator("File");

  QMenu menu;
  // Given a menu, the action is added to it directly.
  QAction* inMenu = tool.addMenuEntry(&menu, "Other", &tool, SLOT(touched()), QKeySequence());
  EXPECT_TRUE(inMenu->shortcut().isEmpty());
  EXPECT_EQ(menu.actions(), QList<QAction*>({inMenu}));
}

TEST_F(ToolframeTest, FinalizeThenDestructionCleansUpOnce)
{
  auto* owned = new Tool;
  owned->initialize(host.asMainWidget());
  owned->addTab("Tool");
  QPointer<QAction> action = owned->addMenuEntry("File", "Do", &tool, SLOT(touched()), QKeySequence());
  QObject receiver;
  QPointer<QAction> orphan = owned->addMenuEntry(nullptr, "Gone", &receiver, nullptr, QKeySequence());
  delete orphan.data();  // its receiver dropped it; the list must forget it
  EXPECT_EQ(owned->menuActions.size(), 1u);
  // finalize deletes the remaining action and empties the list, so deleting the tool afterwards
  // has nothing left to release.
  EXPECT_TRUE(owned->finalize());
  EXPECT_TRUE(action.isNull());
  EXPECT_TRUE(owned->menuActions.empty());
  delete owned;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The tool's tab is gone after destruction, leaving the host's two.
  EXPECT_EQ(host.tabs->count(), 2);
}

TEST_F(ToolframeTest, FilenameEntryMapsItsButton)
{
  tool.addTab("Tool");
  QLineEdit* edit = nullptr;
  // The browse button beside the edit in row 2 is registered with its folder and its edit.
  tool.addFilenameEntry("File", edit, "a.txt", "f", SLOT(touched()), QDir("/tmp"), 2);
  ASSERT_TRUE(edit);
  QWidget* entry = cell(2, 1);
  QPushButton* browse = entry->findChild<QPushButton*>();
  ASSERT_TRUE(browse);
  EXPECT_EQ(browse->text(), "...");
  QDir folder;
  QLineEdit* found = nullptr;
  // The button is looked up, and both the folder and the edit come back.
  ASSERT_TRUE(tool.findFilenameEntry(browse, folder, found));
  EXPECT_EQ(found, edit);
  EXPECT_EQ(folder.path(), "/tmp");

  // A rejected dialog leaves the text unchanged.
  Tool::applyFilenameChoice(edit, false, QStringList("/tmp/b.txt"));
  EXPECT_EQ(edit->text(), "a.txt");
  // More than one file is ignored as well; only a single accepted file replaces the text, and that
  // change calls the slot once.
  Tool::applyFilenameChoice(edit, true, QStringList({"/tmp/b.txt", "/tmp/c.txt"}));
  EXPECT_EQ(edit->text(), "a.txt");
  Tool::applyFilenameChoice(edit, true, QStringList("/tmp/b.txt"));
  EXPECT_EQ(edit->text(), "/tmp/b.txt");
  EXPECT_EQ(tool.calls, 1);

  ::testing::internal::CaptureStderr();
  // A sender that is not a registered browse button fails with a message.
  EXPECT_FALSE(tool.findFilenameEntry(&tool, folder, found));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Toolframe::addFilenameEntryDialog: sender not found in addFilenameEntryDirMap.\n");
}

TEST_F(ToolframeTest, AnswersItsTypeQueries)
{
  EXPECT_TRUE(tool.inherits("Toolframe"));
  // qt_metacast answers both the interface name and its IID, as Q_INTERFACES provides.
  EXPECT_TRUE(tool.qt_metacast("ZovPluginInterface"));
  EXPECT_TRUE(tool.qt_metacast(ZovPluginInterface_iid));
}

} // namespace

int main(int argc, char** argv)
{
  // The QApplication must exist before the tests build widgets.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "Toolframe_test.moc"
