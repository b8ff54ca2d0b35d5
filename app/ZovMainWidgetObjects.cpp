// Managed objects: render objects hung into the scene with one row of the object tree.

#include "ZovMainWidget.h"

#include <iostream>

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalMapper>
#include <QVBoxLayout>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoSeparator.h>

#include "ZovExaminerViewer.h"
#include "ZovNames.h"

namespace
{
// Each row keeps its render object as a void* in column 0 under Qt::UserRole, set by the append
// methods. The cast back assumes the row was made by one of them.
Scenelet* objectOf(QTreeWidgetItem* item)
{
    return static_cast<Scenelet*>(item->data(0, Qt::UserRole).value<void*>());
}

// The row-widget mappers deliver QWidget*; what travels through them is the row's item.
QWidget* mapperKey(QTreeWidgetItem* item)
{
    // The item pointer travels as a QWidget* through QSignalMapper's widget mapping and is never
    // used as a widget; itemOfKey undoes the cast.
    return reinterpret_cast<QWidget*>(item);
}

QTreeWidgetItem* itemOfKey(QWidget* key)
{
    return reinterpret_cast<QTreeWidgetItem*>(key);
}

// Render objects must be of the Scenelet node type; others are only reported.
void checkAdmission(Scenelet* object)
{
    // Compares type names rather than isOfType, so a subclass registered under a name of its own
    // is reported too. It is still admitted.
    const SbName name = object->getTypeId().getName();
    const SbName expected = Scenelet::getClassTypeId().getName();
    if (name == expected)
        return;
    std::cerr << "ZovMainWidget: WARNING -- Your render object is not properly initialized" << std::endl;
    std::cerr << "Your object is named " << name.getString() << " which should be " << expected.getString()
              << std::endl;
}
}

// Column 1 holds visibility, columns 2 to 4 hold one box per draw style in toStyle order, and the
// last column holds a colour box. Every box is mapped to the row's item, so the mapper slots reach
// the object through the item.
void ZovMainWidget::addRowWidgets(QTreeWidgetItem* item, Scenelet* object, bool topLevel,
                                  bool showVisibleStyles)
{
    QCheckBox* visibility = new QCheckBox;
    visibility->setCheckable(true);
    // Checked before the connect, so building the row does not reach changeVisibility; a new
    // object counts as shown.
    visibility->setChecked(true);
    // Only top-level rows give the visibility box a custom context menu policy.
    if (topLevel)
        visibility->setContextMenuPolicy(Qt::CustomContextMenu);
    treeWidget->setItemWidget(item, 1, visibility);
    connect(visibility, SIGNAL(toggled(bool)), visibilityMapper, SLOT(map()));
    visibilityMapper->setMapping(visibility, mapperKey(item));

    // Either the styles the object shows, or only its first one (as createSoShape leaves it).
    bool firstStyle = true;
    for (unsigned i = 0; i < 3; ++i)
    {
        QCheckBox* styleBox = new QCheckBox;
        treeWidget->setItemWidget(item, 2 + i, styleBox);
        const Scenelet::drawStyleT style = Scenelet::toStyle(i);
        // A style the object lacks gets a disabled box that is not connected to any mapper.
        if (!object->hasStyle(style))
        {
            styleBox->setEnabled(false);
            continue;
        }
        // Also set before connecting, so the initial state is not pushed back to the object. With
        // showVisibleStyles false, an object that lacks FILLED but has LINES and POINTS gets LINES
        // checked and POINTS unchecked.
        styleBox->setChecked(showVisibleStyles ? object->styleIsVisible(style) : firstStyle);
        firstStyle = false;
        connect(styleBox, SIGNAL(toggled(bool)), styleMappers[i], SLOT(map()));
        styleMappers[i]->setMapping(styleBox, mapperKey(item));
    }

    QCheckBox* colorBox = new QCheckBox;
    // Not checkable: the box acts as a button whose click opens the colour dialog through
    // toggleColor.
    colorBox->setCheckable(false);
    treeWidget->setItemWidget(item, treeWidget->columnCount() - 1, colorBox);
    connect(colorBox, SIGNAL(clicked()), colorMapper, SLOT(map()));
    colorMapper->setMapping(colorBox, mapperKey(item));

    resizeTreeColumns();
}

void ZovMainWidget::resizeTreeColumns()
{
    for (int column = 0; column < treeWidget->columnCount(); ++column)
        treeWidget->resizeColumnToContents(column);
}

// A null object returns null with a console message. The first top-level row becomes current and
// the view is framed on it.
QTreeWidgetItem* ZovMainWidget::appendObject(Scenelet* object, const QString& name)
{
    if (!object)
    {
        std::cerr << "ZovMainWidget::appendObject: no object given." << std::endl;
        return nullptr;
    }
    checkAdmission(object);
    // The result of createSoShape, not the object node itself, is hung under objectRoot.
    objectRoot->addChild(object->createSoShape());

    QTreeWidgetItem* item = new QTreeWidgetItem(treeWidget, QStringList(name));
    // Checked right after insertion, so the count is 1 only for the first row of the tree.
    if (treeWidget->topLevelItemCount() == 1)
        treeWidget->setCurrentItem(item);
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(object)));
    // showVisibleStyles true: the style boxes reflect the object's own style visibility.
    addRowWidgets(item, object, true, true);

    // Only the first object is framed.
    if (treeWidget->topLevelItemCount() == 1)
        viewer->viewAll(objectRoot);
    return item;
}

// Finds the parent's row by object pointer; a parent with no row yields null.
QTreeWidgetItem* ZovMainWidget::appendObject(Scenelet* parent, Scenelet* object, const QString& name, bool hud)
{
    QTreeWidgetItem* parentItem = findItem(parent);
    if (!parentItem)
    {
        std::cerr << "appendObject(): ERROR - parent item not found" << std::endl;
        return nullptr;
    }
    return appendChildObject(parentItem, parent, object, name, hud);
}

QTreeWidgetItem* ZovMainWidget::appendObject(QTreeWidgetItem* parentItem, Scenelet* object, const QString& name,
                                             bool hud)
{
    if (!parentItem)
        return nullptr;
    // The parent object is read from the row's user data.
    return appendChildObject(parentItem, objectOf(parentItem), object, name, hud);
}

// Unlike top-level objects, children call createSoShape only for its effect, and the object node
// itself is hung in the graph, under the parent or under hudRoot. The row always goes under
// parentItem.
QTreeWidgetItem* ZovMainWidget::appendChildObject(QTreeWidgetItem* parentItem, Scenelet* parent, Scenelet* object,
                                                  const QString& name, bool hud)
{
    if (!object || !parent)
    {
        std::cerr << "ZovMainWidget::appendObject: no object given." << std::endl;
        return nullptr;
    }
    checkAdmission(object);
    object->createSoShape();
    // A head-up-display child is drawn under the HUD root but listed under its parent.
    if (hud)
        hudRoot->addChild(object);
    else
        parent->addChild(object);

    QTreeWidgetItem* item = new QTreeWidgetItem(QStringList(name));
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(object)));
    parentItem->addChild(item);
    // No context menu on the visibility box, and only the first available style box is checked.
    addRowWidgets(item, object, false, false);
    return item;
}

// Items are all built first and added in one call while updates are off. The row widgets are added
// only after the items are in the tree.
void ZovMainWidget::appendObjects(const std::vector<Scenelet*>& objects, const QStringList& names)
{
    QList<QTreeWidgetItem*> items;
    for (std::size_t k = 0; k < objects.size(); ++k)
    {
        Scenelet* object = objects[k];
        if (!object)
        {
            std::cerr << "ZovMainWidget::appendObjects: object " << k << " is missing; skipped." << std::endl;
            continue;
        }
        checkAdmission(object);
        objectRoot->addChild(object->createSoShape());
        // An object without a name of its own is still added, with an empty one.
        const QString name = static_cast<int>(k) < names.size() ? names[static_cast<int>(k)] : QString();
        QTreeWidgetItem* item = new QTreeWidgetItem(QStringList(name));
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(object)));
        items << item;
    }

    // Painting is turned off during the bulk insert and back on before the columns are resized.
    treeWidget->setUpdatesEnabled(false);
    treeWidget->addTopLevelItems(items);
    for (QTreeWidgetItem* item : items)
        addRowWidgets(item, objectOf(item), true, false);
    treeWidget->setUpdatesEnabled(true);

    // Only when the tree now holds a single row: it becomes current and the view is framed, as in
    // the single append.
    if (treeWidget->topLevelItemCount() == 1)
        treeWidget->setCurrentItem(treeWidget->topLevelItem(0));
    resizeTreeColumns();
    if (treeWidget->topLevelItemCount() == 1)
        viewer->viewAll(objectRoot);
}

void ZovMainWidget::getObjects(QList<QTreeWidgetItem*>* items, QList<Scenelet*>* objects)
{
    // Both lists are optional; each non-null list is filled in tree order, children included.
    collectRows(QTreeWidgetItemIterator::All, items, objects);
}

void ZovMainWidget::getSelectedObjects(QList<QTreeWidgetItem*>* items, QList<Scenelet*>* objects)
{
    collectRows(QTreeWidgetItemIterator::Selected, items, objects);
}

// iteratorFlags is a QTreeWidgetItemIterator flag value such as All or Selected, and the two lists
// stay index-aligned. With an empty tree the lists are returned untouched rather than cleared.
void ZovMainWidget::collectRows(int iteratorFlags, QList<QTreeWidgetItem*>* items, QList<Scenelet*>* objects)
{
    if (treeWidget->topLevelItemCount() == 0)
        return;
    if (items)
        items->clear();
    if (objects)
        objects->clear();
    for (QTreeWidgetItemIterator it(treeWidget, QTreeWidgetItemIterator::IteratorFlags(iteratorFlags)); *it; ++it)
    {
        if (items)
            items->append(*it);
        if (objects)
            objects->append(objectOf(*it));
    }
}

// A linear search over every row, children included; returns the first row holding object, or
// null.
QTreeWidgetItem* ZovMainWidget::findItem(Scenelet* object)
{
    for (QTreeWidgetItemIterator it(treeWidget); *it; ++it)
        if (objectOf(*it) == object)
            return *it;
    return nullptr;
}

void ZovMainWidget::deleteObject(Scenelet* object)
{
    QTreeWidgetItem* item = findItem(object);
    if (!item)
    {
        std::cerr << "ZovMainWidget::deleteObject: Tree widget item not found." << std::endl;
        return;
    }
    deleteSubtree(item);
}

// Deletes only an item that is currently in this tree; any other pointer is ignored.
void ZovMainWidget::deleteObject(QTreeWidgetItem* item)
{
    for (QTreeWidgetItemIterator it(treeWidget); *it; ++it)
        if (*it == item)
        {
            deleteSubtree(item);
            return;
        }
}

// object2Delete and then objectDeleted go out before the node leaves the scene graph, so receivers
// still see it in place.
void ZovMainWidget::deleteLeaf(QTreeWidgetItem* item)
{
    Scenelet* object = objectOf(item);
    emit object2Delete(object);
    emit objectDeleted(object);
    removeNodeFromScenegraph(object);
    delete item;
}

void ZovMainWidget::deleteSubtree(QTreeWidgetItem* item)
{
    // Leaves first, in tree order, so that a parent goes after all its children.
    while (item->childCount() > 0)
    {
        QTreeWidgetItem* leaf = item->child(0);
        // Each pass descends along first children to a leaf. For A with child B, which has child
        // C, the order is C, then B, then A.
        while (leaf->childCount() > 0)
            leaf = leaf->child(0);
        deleteLeaf(leaf);
    }
    deleteLeaf(item);
}

void ZovMainWidget::deleteSelectedObj()
{
    while (true)
    {
        // A fresh iterator on each pass, since deleting rows invalidates the old one. Selected
        // children inside a deleted subtree go with it.
        QTreeWidgetItemIterator it(treeWidget, QTreeWidgetItemIterator::Selected);
        if (!*it)
            return;
        deleteSubtree(*it);
    }
}

void ZovMainWidget::deleteAllObj()
{
    // Always row 0, since deleting it moves the next row up.
    while (treeWidget->topLevelItemCount() > 0)
        deleteSubtree(treeWidget->topLevelItem(0));
}

// Returns false when the node is nowhere under sceneRoot.
bool ZovMainWidget::removeNodeFromScenegraph(SoNode* node)
{
    SoSearchAction search;
    search.setNode(node);
    // ALL finds every path, so a node shared by several groups is removed from each of them.
    search.setInterest(SoSearchAction::ALL);
    search.apply(sceneRoot);
    const SoPathList& paths = search.getPaths();
    if (paths.getLength() == 0)
        return false;
    // The last reference may be among the paths' parents; keep the node until done.
    node->ref();
    for (int i = 0; i < paths.getLength(); ++i)
    {
        const SoPath* path = paths[i];
        SoNode* parent = path->getNodeFromTail(1);
        // A parent that is not a group cannot drop children this way and is skipped.
        if (!parent->isOfType(SoGroup::getClassTypeId()))
        {
            std::cerr << "ZovMainWidget::removeNodeFromScenegraph - Conversionfrom SoGroup to SoNode failed."
                      << std::endl;
            continue;
        }
        static_cast<SoGroup*>(parent)->removeChild(node);
    }
    node->unref();
    return true;
}

// Null when the cell holds no widget, or a widget that is not a check box.
QCheckBox* ZovMainWidget::rowBox(QTreeWidgetItem* item, int column)
{
    return qobject_cast<QCheckBox*>(treeWidget->itemWidget(item, column));
}

// Inverts the visibility box of each selected row rather than clearing it. setChecked emits
// toggled, which goes on through the visibility mapper.
void ZovMainWidget::hide()
{
    QList<QTreeWidgetItem*> items;
    getSelectedObjects(&items, nullptr);
    for (QTreeWidgetItem* item : items)
        if (QCheckBox* box = rowBox(item, 1))
            box->setChecked(!box->isChecked());
}

void ZovMainWidget::hideAll()
{
    // Only checked boxes are changed.
    for (QTreeWidgetItemIterator it(treeWidget); *it; ++it)
        if (QCheckBox* box = rowBox(*it, 1))
            if (box->isChecked())
                box->setChecked(false);
}

// Checks the boxes of selected rows and unchecks all others. For each unselected object it also
// clears the shown selection in the vertex, face and edge styles.
void ZovMainWidget::showSelected()
{
    QList<Scenelet*> selected;
    getSelectedObjects(nullptr, &selected);
    for (QTreeWidgetItemIterator it(treeWidget); *it; ++it)
    {
        Scenelet* object = objectOf(*it);
        QCheckBox* box = rowBox(*it, 1);
        if (selected.contains(object))
        {
            if (box)
                box->setChecked(true);
            continue;
        }
        if (box)
            box->setChecked(false);
        // The records keep their indices; only what is shown goes.
        object->setSelection(PICK_STYLE_VERTEX, nullptr);
        object->setSelection(PICK_STYLE_FACE, nullptr);
        object->setSelection(PICK_STYLE_EDGE, nullptr);
    }
}

void ZovMainWidget::changeVisibility(QWidget* key)
{
    QTreeWidgetItem* item = itemOfKey(key);
    // Reads the box state rather than the toggled value, since the mapper passes only the key.
    QCheckBox* box = rowBox(item, 1);
    if (!box)
        return;
    if (box->isChecked())
        objectOf(item)->show();
    else
        objectOf(item)->hide();
}

void ZovMainWidget::toggleFaces(QWidget* key)
{
    if (key)
        toggleStyle(itemOfKey(key), Scenelet::FILLED);
}

void ZovMainWidget::toggleEdges(QWidget* key)
{
    if (key)
        toggleStyle(itemOfKey(key), Scenelet::LINES);
}

void ZovMainWidget::toggleVerts(QWidget* key)
{
    if (key)
        toggleStyle(itemOfKey(key), Scenelet::POINTS);
}

void ZovMainWidget::toggleStyle(QTreeWidgetItem* item, Scenelet::drawStyleT style)
{
    // The column is 2 plus the style, matching the 2 + i layout of addRowWidgets.
    QCheckBox* box = rowBox(item, style + 2);
    if (!box)
        return;
    if (box->isChecked())
        objectOf(item)->showStyle(style);
    else
        objectOf(item)->hideStyle(style);
}

void ZovMainWidget::toggleColor(QWidget* key)
{
    // A cancelled colour dialog returns an invalid colour, which applyRowColor ignores.
    applyRowColor(itemOfKey(key), QColorDialog::getColor(Qt::white, nullptr));
}

void ZovMainWidget::applyRowColor(QTreeWidgetItem* item, const QColor& color)
{
    if (!color.isValid())
        return;
    Scenelet* object = objectOf(item);
    // The colour goes to the first style that is shown.
    for (unsigned i = 0; i < 3; ++i)
    {
        const Scenelet::drawStyleT style = Scenelet::toStyle(i);
        if (!object->hasStyle(style) || !object->styleIsVisible(style))
            continue;
        // Components are scaled from 0–255 to 0–1; for example, red 128 gives about 0.502.
        object->getMaterial(style)->diffuseColor.setValue(color.red() / 255.0f, color.green() / 255.0f,
                                                          color.blue() / 255.0f);
        // OVERALL binding makes the one colour cover the whole style.
        object->getMaterialBinding(style)->value = SoMaterialBinding::OVERALL;
        return;
    }
}

namespace
{
const char* const PROPERTY_COLOR_STYLE = "background-color: rgb(%1, %2, %3)";

QString colorStyleSheet(unsigned r, unsigned g, unsigned b)
{
    return QString(PROPERTY_COLOR_STYLE).arg(r).arg(g).arg(b);
}

QDoubleSpinBox* sizeSpinBox(double value)
{
    QDoubleSpinBox* box = new QDoubleSpinBox;
    box->setDecimals(1);
    // The range is 0.1 to 100 in steps of 0.1. The 0.0 passed for an absent style is clamped to
    // 0.1 by the spin box.
    box->setRange(0.1, 100.0);
    box->setSingleStep(0.1);
    box->setValue(value);
    return box;
}
}

// The fields show the first selected row, but every change applies to all selected objects through
// the propDialog slots.
void ZovMainWidget::showPropertyDialog()
{
    QList<QTreeWidgetItem*> items;
    QList<Scenelet*> objects;
    getSelectedObjects(&items, &objects);
    if (objects.isEmpty())
    {
        std::cerr << "WARNING: showPropertyDialog only for selected objects." << std::endl;
        return;
    }
    QTreeWidgetItem* item = items.first();
    Scenelet* object = objects.first();

    // Each opening builds a new dialog; the previous one is not needed any more.
    delete propertyDialog;
    propertyDialog = new QDialog(this);
    propertyDialog->setWindowTitle(tr("zov - Properties Dialog"));
    propertyDialog->setSizeGripEnabled(false);
    QVBoxLayout* layout = new QVBoxLayout;
    QWidget* fields = new QWidget;
    QGridLayout* grid = new QGridLayout(fields);

    QLineEdit* nameEdit = new QLineEdit(item->text(0));
    grid->addWidget(new QLabel(tr("Name:")), 0, 0);
    grid->addWidget(nameEdit, 0, 1);
    connect(nameEdit, SIGNAL(textChanged(const QString&)), this, SLOT(propDialogNameChanged(const QString&)));

    // Parented to the dialog, so it is deleted together with the dialog.
    QSignalMapper* colorButtonMapper = new QSignalMapper(propertyDialog);
    const char* const colorLabels[3] = {"Filled Color:", "Lines Color:", "Points Color:"};
    for (unsigned i = 0; i < 3; ++i)
    {
        const Scenelet::drawStyleT style = Scenelet::toStyle(i);
        QLabel* label = new QLabel(tr(colorLabels[i]));
        QPushButton* button = new QPushButton;
        const bool hasStyle = object->hasStyle(style);
        // White is shown for a style the object lacks, whose button is then disabled.
        unsigned r = 255, g = 255, b = 255;
        if (hasStyle)
            object->getDiffuseColor(style, r, g, b);
        button->setStyleSheet(colorStyleSheet(r, g, b));
        label->setEnabled(hasStyle);
        button->setEnabled(hasStyle);
        grid->addWidget(label, 1 + i, 0);
        grid->addWidget(button, 1 + i, 1);
        connect(button, SIGNAL(clicked()), colorButtonMapper, SLOT(map()));
        // The mapper sends the button's index; for example, the second (Lines) button sends 1 to
        // propDialogColorClicked.
        colorButtonMapper->setMapping(button, static_cast<int>(i));
        // Kept so that applyPropertyColor can repaint the button after a colour is chosen.
        propertyColorButtons[i] = button;
    }
    connect(colorButtonMapper, SIGNAL(mapped(int)), this, SLOT(propDialogColorClicked(int)));

    QDoubleSpinBox* pointSize =
        sizeSpinBox(object->hasStyle(Scenelet::POINTS) ? object->getPointSize(Scenelet::POINTS) : 0.0);
    grid->addWidget(new QLabel(tr("Point Size:")), 4, 0);
    grid->addWidget(pointSize, 4, 1);
    connect(pointSize, SIGNAL(valueChanged(double)), this, SLOT(propDialogPSChanged(double)));
    QDoubleSpinBox* lineWidth =
        sizeSpinBox(object->hasStyle(Scenelet::LINES) ? object->getLineWidth(Scenelet::LINES) : 0.0);
    grid->addWidget(new QLabel(tr("Line Width:")), 5, 0);
    grid->addWidget(lineWidth, 5, 1);
    connect(lineWidth, SIGNAL(valueChanged(double)), this, SLOT(propDialogLWChanged(double)));

    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // OK only closes the dialog; every change has already been applied as it was made.
    connect(buttons, SIGNAL(accepted()), propertyDialog, SLOT(close()));
    layout->addWidget(fields);
    layout->addWidget(buttons);
    propertyDialog->setLayout(layout);
    propertyDialog->show();
    propertyDialog->raise();
    propertyDialog->activateWindow();
}

void ZovMainWidget::propDialogDone()
{
    // Clears the pointer, so the next showPropertyDialog has nothing to delete.
    propertyDialog = nullptr;
}

void ZovMainWidget::propDialogPSChanged(double value)
{
    applySizeToSelected(&Scenelet::setPointSize, static_cast<float>(value));
}

void ZovMainWidget::propDialogLWChanged(double value)
{
    applySizeToSelected(&Scenelet::setLineWidth, static_cast<float>(value));
}

// Goes through the member-function pointer for every style each selected object has. The
// point-size box thus sets point size on lines and faces too.
void ZovMainWidget::applySizeToSelected(void (Scenelet::*setSize)(Scenelet::drawStyleT, float), float value)
{
    QList<Scenelet*> objects;
    getSelectedObjects(nullptr, &objects);
    for (Scenelet* object : objects)
        for (unsigned i = 0; i < 3; ++i)
            if (object->hasStyle(Scenelet::toStyle(i)))
                (object->*setSize)(Scenelet::toStyle(i), value);
}

void ZovMainWidget::propDialogColorClicked(int style)
{
    if (style < 0 || style > 2)
    {
        std::cerr << "ZovMainWidget::propDialogColorClicked: Unknown drawstyle." << std::endl;
        return;
    }
    QList<Scenelet*> objects;
    getSelectedObjects(nullptr, &objects);
    // Nothing selected any more: there is no colour to start from and nothing to colour.
    if (objects.isEmpty())
        return;
    unsigned r = 255, g = 255, b = 255;
    // The colour dialog starts from the first selected object's current colour for that style.
    objects.first()->getDiffuseColor(Scenelet::toStyle(static_cast<unsigned>(style)), r, g, b);
    applyPropertyColor(style, QColorDialog::getColor(QColor(r, g, b), propertyDialog));
}

// Sets the diffuse colour on all selected objects, binding it OVERALL only where the style exists,
// then repaints the dialog's button.
void ZovMainWidget::applyPropertyColor(int style, const QColor& color)
{
    if (!color.isValid())
        return;
    if (style < 0 || style > 2)
    {
        std::cerr << "ZovMainWidget::propDialogColorClicked: Unknown drawstyle." << std::endl;
        return;
    }
    const Scenelet::drawStyleT drawStyle = Scenelet::toStyle(static_cast<unsigned>(style));
    QList<Scenelet*> objects;
    getSelectedObjects(nullptr, &objects);
    for (Scenelet* object : objects)
    {
        object->setDiffuseColor(drawStyle, color.red(), color.green(), color.blue());
        if (object->hasStyle(drawStyle))
            object->getMaterialBinding(drawStyle)->value = SoMaterialBinding::OVERALL;
    }
    if (propertyColorButtons[style])
        propertyColorButtons[style]->setStyleSheet(colorStyleSheet(color.red(), color.green(), color.blue()));
}

// Every selected row gets the same text, so with several rows selected they all end up named
// alike.
void ZovMainWidget::propDialogNameChanged(const QString& text)
{
    QList<QTreeWidgetItem*> items;
    getSelectedObjects(&items, nullptr);
    for (QTreeWidgetItem* item : items)
        item->setText(0, text);
}
