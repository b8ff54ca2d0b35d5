/*
 * Builds a tool's tab page and menu entries inside the host application. initializeBase runs
 * first: it stores the main widget and fetches the plugin and tab widgets from the application.
 * addTab then creates the page, its grid layout and the scroll area around it. Every add helper
 * needs that page; without it, hasPage prints a message and the helper leaves its out-pointers
 * null. Menu actions are only tracked here so finalizeBase can delete them, and filename entries
 * map each browse button to a folder and line edit that the dialog slot reads back.
 */
#include "Toolframe.h"

#include "ZovApplicationInterface.h"
#include "ZovHost.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>

Toolframe::Toolframe()
    : planarPoint(0, 0), planarLineItem(nullptr), mainWidget(nullptr), pluginWidget(nullptr),
      tabWidget(nullptr), tabPage(nullptr), tabLayout(nullptr), tabIndex(-1),
      surfaceTarget(nullptr), controlPolygonItem(nullptr)
{
}

// A second finalizeBase after finalize finds an empty action list and no page, so it does nothing.
Toolframe::~Toolframe()
{
  finalizeBase();
}

bool Toolframe::initialize(ZovMainWidget* mainWidget_)
{
  initializeBase(mainWidget_);
  return true;
}

bool Toolframe::finalize()
{
  finalizeBase();
  return true;
}

ZovApplicationInterface* Toolframe::application() const
{
  return ZovHost::application(mainWidget);
}

// Without an application, both widgets are null; addTab still builds a page but shows no tab. The
// clear forgets earlier actions without deleting them.
bool Toolframe::initializeBase(ZovMainWidget* mainWidget_)
{
  mainWidget = mainWidget_;
  ZovApplicationInterface* app = application();
  pluginWidget = app ? app->getPluginWidget() : nullptr;
  tabWidget = app ? app->getPluginTabWidget() : nullptr;
  menuActions.clear();
  return true;
}

bool Toolframe::finalizeBase()
{
  // Taken out first: deleting an action drops it from the list (see addMenuEntry).
  std::vector<QAction*> actions;
  actions.swap(menuActions);
  for (QAction* action : actions) {
    // The action's signals are cut from this object before the delete.
    action->disconnect(this);
    delete action;
  }
  if (tabPage)
    removeOwnTab();
  return true;
}

// Without a tab widget, the page exists but is not shown, and tabIndex stays -1.
void Toolframe::addTab(const char* title)
{
  tabPage = new QWidget;
  tabLayout = new QGridLayout(tabPage);
  tabLayout->setSizeConstraint(QLayout::SetNoConstraint);
  pageHolder = new QScrollArea;
  pageHolder->setWidgetResizable(true);
  pageHolder->setWidget(tabPage);
  if (!tabWidget) {
    tabIndex = -1;
    return;
  }
  tabIndex = tabWidget->addTab(pageHolder, QString::fromLocal8Bit(title));
  tabWidget->setCurrentIndex(tabIndex);
}

void Toolframe::removeTab(int index)
{
  // A negative index skips the tab widget, and only the page is freed.
  if (index >= 0 && tabWidget)
    tabWidget->removeTab(index);
  // The scroll area owns the page; deleting it frees both and takes the page's tab
  // away should it still be shown.
  if (pageHolder)
    pageHolder->deleteLater();
  pageHolder = nullptr;
  tabPage = nullptr;
  tabLayout = nullptr;
  tabIndex = -1;
}

void Toolframe::removeOwnTab()
{
  // Other tabs may have come or gone since addTab, so the stored index can be stale.
  const int index = tabWidget && pageHolder ? tabWidget->indexOf(pageHolder) : -1;
  removeTab(index);
}

void Toolframe::ok()
{
  removeOwnTab();
}

void Toolframe::cancel()
{
  removeOwnTab();
}

bool Toolframe::hasPage(const char* operation) const
{
  // The layout is the test because every helper adds into it.
  if (tabLayout)
    return true;
  std::fprintf(stderr, "Toolframe::%s: no tool page, call addTab first.\n", operation);
  return false;
}

void Toolframe::connectIfSlot(QObject* sender, const char* signal, const char* slot)
{
  // A null slot adds the widget without any connection.
  if (slot)
    connect(sender, signal, this, slot);
}

// Does not check for a page itself; each caller calls hasPage first.
QLabel* Toolframe::addLabel(const QString& text, unsigned row, unsigned column)
{
  auto* label = new QLabel(text, tabPage);
  tabLayout->addWidget(label, int(row), int(column));
  return label;
}

void Toolframe::addText(const QString& text, QLabel*& label, unsigned row)
{
  label = nullptr;
  if (!hasPage("addText"))
    return;
  label = new QLabel(text, tabPage);
  // The label spans the two columns, 0 and 1.
  tabLayout->addWidget(label, int(row), 0, 1, 2);
}

void Toolframe::addText(const QString& text, unsigned row)
{
  QLabel* label;
  addText(text, label, row);
}

void Toolframe::addSpacing(unsigned row)
{
  if (!hasPage("addSpacing"))
    return;
  auto* spacer = new QWidget(tabPage);
  spacer->resize(-1, 10);
  tabLayout->addWidget(spacer, int(row), 0, 1, 2);
}

void Toolframe::addLineEntry(const QString& label, QLineEdit*& edit, const QString& text,
                             const char* slot, const QString& tooltip, unsigned row)
{
  edit = nullptr;
  if (!hasPage("addLineEntry"))
    return;
  addLabel(label, row, 0);
  edit = new QLineEdit(text, tabPage);
  edit->setToolTip(tooltip);
  tabLayout->addWidget(edit, int(row), 1);
  connectIfSlot(edit, SIGNAL(textChanged(const QString&)), slot);
}

// Unpacked at column 0, the label takes column 0 and the edits columns 1 and 2. Packed, both edits
// share column 1 in a margin-free row.
void Toolframe::addLineEntries(const QString& label, QLineEdit*& edit1, const QString& text1,
                               const QString& tooltip1, QLineEdit*& edit2, const QString& text2,
                               const QString& tooltip2, bool packed, unsigned row,
                               unsigned column)
{
  edit1 = edit2 = nullptr;
  if (!hasPage("addLineEntries"))
    return;
  addLabel(label, row, column);
  edit1 = new QLineEdit(text1, tabPage);
  edit1->setToolTip(tooltip1);
  edit2 = new QLineEdit(text2, tabPage);
  edit2->setToolTip(tooltip2);
  if (packed) {
    auto* pair = new QWidget(tabPage);
    auto* box = new QHBoxLayout(pair);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(edit1);
    box->addWidget(edit2);
    tabLayout->addWidget(pair, int(row), int(column) + 1);
  } else {
    tabLayout->addWidget(edit1, int(row), int(column) + 1);
    tabLayout->addWidget(edit2, int(row), int(column) + 2);
  }
}

void Toolframe::addCheckBox(const QString& label, QCheckBox*& box, bool checked, const char* slot,
                            const QString& tooltip, unsigned row)
{
  box = nullptr;
  if (!hasPage("addCheckBox"))
    return;
  box = new QCheckBox(label, tabPage);
  box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  box->setToolTip(tooltip);
  tabLayout->addWidget(box, int(row), 0, 1, 2);
  connectIfSlot(box, SIGNAL(stateChanged(int)), slot);
}

// The box and the edit feed the same slot, which fires on both toggling and typing.
void Toolframe::addCheckableLineEntry(const QString& label, QCheckBox*& box, bool checked,
                                      const QString& text, QLineEdit*& edit, const char* slot,
                                      const QString& tooltip, unsigned row)
{
  box = nullptr;
  edit = nullptr;
  if (!hasPage("addCheckableLineEntry"))
    return;
  box = new QCheckBox(label, tabPage);
  box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  box->setToolTip(tooltip);
  tabLayout->addWidget(box, int(row), 0);
  connectIfSlot(box, SIGNAL(stateChanged(int)), slot);
  edit = new QLineEdit(text, tabPage);
  edit->setToolTip(tooltip);
  tabLayout->addWidget(edit, int(row), 1);
  connectIfSlot(edit, SIGNAL(textChanged(const QString&)), slot);
}

void Toolframe::addRadioButton(const QString& label, QRadioButton*& button, bool checked,
                               QButtonGroup* group, const char* slot, const QString& tooltip,
                               unsigned row)
{
  button = nullptr;
  if (!hasPage("addRadioButton"))
    return;
  button = new QRadioButton(label, tabPage);
  button->setChecked(checked);
  button->setToolTip(tooltip);
  if (group)
    group->addButton(button);
  tabLayout->addWidget(button, int(row), 0, 1, 2);
  connectIfSlot(button, SIGNAL(toggled(bool)), slot);
}

void Toolframe::addSlider(const QString& label, QSlider*& slider, double value, double minimum,
                          double maximum, double step, const char* slot, const QString& tooltip,
                          unsigned row)
{
  slider = nullptr;
  if (!hasPage("addSlider"))
    return;
  addLabel(label, row, 0);
  slider = new QSlider(Qt::Horizontal, tabPage);
  // The limits are cut to int toward zero: a value of 2.7 becomes 2, and a step of 0.5 becomes 0.
  slider->setMinimum(int(minimum));
  slider->setMaximum(int(maximum));
  slider->setSingleStep(int(step));
  slider->setValue(int(value));
  slider->setToolTip(tooltip);
  tabLayout->addWidget(slider, int(row), 1);
  connectIfSlot(slider, SIGNAL(valueChanged(int)), slot);
}

void Toolframe::addDoubleSpinBox(const QString& label, QDoubleSpinBox*& box, double value,
                                 double minimum, double maximum, double step, double decimals,
                                 const char* slot, const QString& tooltip, unsigned row)
{
  box = nullptr;
  if (!hasPage("addDoubleSpinBox"))
    return;
  addLabel(label, row, 0);
  box = new QDoubleSpinBox(tabPage);
  box->setMinimum(minimum);
  box->setMaximum(maximum);
  box->setSingleStep(step);
  // The decimals count arrives as a double and is truncated to int.
  box->setDecimals(int(decimals));
  box->setValue(value);
  box->setToolTip(tooltip);
  tabLayout->addWidget(box, int(row), 1);
  connectIfSlot(box, SIGNAL(valueChanged(double)), slot);
}

void Toolframe::addButton(const QString& label, QPushButton*& button, const char* slot,
                          unsigned row, unsigned column)
{
  button = nullptr;
  if (!hasPage("addButton"))
    return;
  button = new QPushButton(label, tabPage);
  // The button sits in its own row layout inside the grid cell.
  auto* box = new QHBoxLayout;
  box->addWidget(button);
  tabLayout->addLayout(box, int(row), int(column));
  connectIfSlot(button, SIGNAL(clicked()), slot);
}

void Toolframe::addButton(const QString& label, const char* slot, unsigned row, unsigned column)
{
  QPushButton* button;
  addButton(label, button, slot, row, column);
}

void Toolframe::addButtons(const QString& firstLabel, const char* firstSlot,
                           const QString& secondLabel, const char* secondSlot, unsigned row)
{
  if (!hasPage("addButtons"))
    return;
  auto* first = new QPushButton(firstLabel, tabPage);
  auto* second = new QPushButton(secondLabel, tabPage);
  auto* box = new QHBoxLayout;
  box->addWidget(first);
  box->addWidget(second);
  // The pair spans columns 0 and 1.
  tabLayout->addLayout(box, int(row), 0, 1, 2);
  connectIfSlot(first, SIGNAL(clicked()), firstSlot);
  connectIfSlot(second, SIGNAL(clicked()), secondSlot);
}

void Toolframe::addFilenameEntry(const QString& label, QLineEdit*& edit, const QString& text,
                                 const QString& tooltip, const char* slot, const QDir& folder,
                                 unsigned row)
{
  edit = nullptr;
  if (!hasPage("addFilenameEntry"))
    return;
  addLabel(label, row, 0);
  auto* entry = new QWidget(tabPage);
  auto* box = new QHBoxLayout(entry);
  box->setContentsMargins(0, 0, 0, 0);
  edit = new QLineEdit(text, tabPage);
  edit->setToolTip(tooltip);
  connectIfSlot(edit, SIGNAL(textChanged(const QString&)), slot);
  auto* browse = new QPushButton("...", tabPage);
  box->addWidget(edit);
  box->addWidget(browse);
  tabLayout->addWidget(entry, int(row), 1);
  connect(browse, SIGNAL(clicked()), this, SLOT(addFilenameEntryDialog()));
  // The browse button is the key in both maps; the dialog slot finds it again as sender().
  addFilenameEntryDirMap[browse] = folder;
  addFilenameEntryLineEditMap[browse] = edit;
  // A page deleted before this object must not leave stale keys behind.
  connect(browse, &QObject::destroyed, this, [this](QObject* gone) {
    addFilenameEntryDirMap.erase(gone);
    addFilenameEntryLineEditMap.erase(gone);
  });
}

bool Toolframe::findFilenameEntry(QObject* button, QDir& folder, QLineEdit*& edit) const
{
  // Both maps are filled together in addFilenameEntry, so a button missing from either one is not
  // a browse button of this page.
  const auto dir = addFilenameEntryDirMap.find(button);
  if (dir == addFilenameEntryDirMap.end()) {
    std::fprintf(stderr,
                 "Toolframe::addFilenameEntryDialog: sender not found in addFilenameEntryDirMap.\n");
    return false;
  }
  const auto lineEdit = addFilenameEntryLineEditMap.find(button);
  if (lineEdit == addFilenameEntryLineEditMap.end()) {
    std::fprintf(stderr, "Toolframe::addFilenameEntryDialog: sender not found in "
                         "addFilenameEntryLineEditMap.\n");
    return false;
  }
  folder = dir->second;
  edit = lineEdit->second;
  return true;
}

void Toolframe::applyFilenameChoice(QLineEdit* edit, bool accepted, const QStringList& files)
{
  // Only an accepted dialog with exactly one file changes the text; cancelling leaves the entry as
  // it was.
  if (edit && accepted && files.size() == 1)
    edit->setText(files.first());
}

void Toolframe::addFilenameEntryDialog()
{
  QDir folder;
  QLineEdit* edit = nullptr;
  // Called directly rather than through a signal, sender() is null, is not found, and no dialog
  // opens.
  if (!findFilenameEntry(sender(), folder, edit))
    return;
  auto* dialog = new QFileDialog(tabPage, QString(), folder.path());
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setViewMode(QFileDialog::Detail);
  const bool accepted = dialog->exec() == QDialog::Accepted;
  // The selection is read before the dialog is deleted.
  const QStringList files = dialog->selectedFiles();
  delete dialog;
  applyFilenameChoice(edit, accepted, files);
}

QAction* Toolframe::addMenuEntry(QMenu* menu, const QString& text, QObject* receiver,
                                 const char* slot, QKeySequence shortcut)
{
  // The receiver becomes the action's parent. A null receiver leaves the action parentless, and it
  // is then freed only by finalizeBase.
  auto* action = new QAction(text, receiver);
  if (!shortcut.isEmpty())
    action->setShortcut(shortcut);
  menuActions.push_back(action);
  // The receiver owns the action; should it go first, the list must forget it.
  connect(action, &QObject::destroyed, this, [this](QObject* gone) {
    menuActions.erase(std::remove(menuActions.begin(), menuActions.end(), gone),
                      menuActions.end());
  });
  if (receiver && slot)
    connect(action, SIGNAL(triggered()), receiver, slot);
  // Without a menu, the action is still tracked and returned, ready to be added elsewhere.
  if (menu)
    menu->addAction(action);
  return action;
}

QAction* Toolframe::addMenuEntry(const QString& menuName, const QString& text, QObject* receiver,
                                 const char* slot, QKeySequence shortcut)
{
  ZovApplicationInterface* app = application();
  // Without an application or a menu for menuName, the action is created but not placed in any
  // menu.
  QMenu* menu = app ? app->requestMenuBarMenu(menuName) : nullptr;
  return addMenuEntry(menu, text, receiver, slot, shortcut);
}

void Toolframe::addMenuSeparator(const QString& menuName)
{
  ZovApplicationInterface* app = application();
  if (QMenu* menu = app ? app->requestMenuBarMenu(menuName) : nullptr)
    menu->addSeparator();
}

QMenu* Toolframe::addMenuSubmenu(const QString& menuName, const QString& title)
{
  ZovApplicationInterface* app = application();
  QMenu* menu = app ? app->requestMenuBarMenu(menuName) : nullptr;
  // Returns null when there is no application or no such menu.
  return menu ? menu->addMenu(title) : nullptr;
}
