/*
 * Runs the selector's pick round trip. selectObject connects to the main window's picked and
 * cancel signals, saves the current pick style and switches to ray picking. selectObjectCallback
 * accepts a qualifying pick, and selectObjectDone drops both connections and restores the saved
 * style. Combo entry i and objects[i] are kept in step.
 */
#include "GeQSelectorBase.h"

#include "ZovApplicationInterface.h"
#include "ZovHost.h"
#include "ZovNames.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <iostream>

GeQSelectorBase::GeQSelectorBase(ZovMainWidget* mainWidget_, Scenelet*, QWidget* parent)
    : QWidget(nullptr), combo(new QComboBox(this)), mainWidget(nullptr), selection(nullptr),
      pickButton(new QPushButton("Pick", this))
{
  // The buttons are wired before the null check, so their slots stay connected even without a main
  // widget.
  connect(combo, SIGNAL(activated(int)), this, SLOT(comboBoxSelectionChanged(int)));
  connect(pickButton, SIGNAL(clicked()), this, SLOT(selectObject()));
  if (!mainWidget_) {
    std::cerr << "GeQSelector::GeQSelector: argument zovWidget must be != NULL" << std::endl;
    return;
  }
  mainWidget = mainWidget_;
  auto* box = new QHBoxLayout(this);
  box->addWidget(combo);
  box->addWidget(pickButton);
  setParent(parent);
}

// When the object is not listed and objects is empty, selection keeps that object and the combo is
// untouched. Otherwise entry 0 and objects.front() replace it.
void GeQSelectorBase::setSelection(Scenelet* object)
{
  selection = object;
  const auto found = std::find(objects.begin(), objects.end(), object);
  if (found != objects.end()) {
    combo->setCurrentIndex(int(found - objects.begin()));
  } else if (!objects.empty()) {
    combo->setCurrentIndex(0);
    selection = objects.front();
  }
}

void GeQSelectorBase::comboBoxSelectionChanged(int index)
{
  // Negative indices and indices past the list leave the selection unchanged.
  if (index >= 0 && unsigned(index) < objects.size())
    selection = objects[unsigned(index)];
}

void GeQSelectorBase::selectObject()
{
  // Without a host window or application, nothing is connected and the combo stays enabled.
  QObject* window = ZovHost::object(mainWidget);
  ZovApplicationInterface* app = ZovHost::application(mainWidget);
  if (!window || !app)
    return;
  connect(window, SIGNAL(picked(const ZovPickRecord&)), this,
          SLOT(selectObjectCallback(const ZovPickRecord&)));
  connect(window, SIGNAL(cancel()), this, SLOT(selectObjectDone()));
  savedPickStyle = app->getCurrentPickStyle();
  app->setCurrentPickStyle(PICK_STYLE_RAY);
  combo->setEnabled(false);
}

void GeQSelectorBase::selectObjectCallback(const ZovPickRecord& record)
{
  // A rejected pick keeps the connections, so the next pick is tried too.
  if (acceptsObject(record.object)) {
    setSelection(record.object);
    selectObjectDone();
  } else {
    std::cerr << "GeQSelector<O>::selectObjectCallback: you did not hit an object with "
                 "specified type." << std::endl;
  }
}

void GeQSelectorBase::selectObjectDone()
{
  // The combo is re-enabled before the host check, so it comes back even when the host cannot be
  // reached.
  combo->setEnabled(true);
  QObject* window = ZovHost::object(mainWidget);
  ZovApplicationInterface* app = ZovHost::application(mainWidget);
  if (!window || !app)
    return;
  disconnect(window, SIGNAL(picked(const ZovPickRecord&)), this,
             SLOT(selectObjectCallback(const ZovPickRecord&)));
  disconnect(window, SIGNAL(cancel()), this, SLOT(selectObjectDone()));
  app->setCurrentPickStyle(savedPickStyle);
}
