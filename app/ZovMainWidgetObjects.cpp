// Managed objects: render objects hung into the scene with one row of the object tree.

#include "ZovMainWidget.h"

#include <iostream>

#include <QCheckBox>
#include <QSignalMapper>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include "ZovExaminerViewer.h"

namespace
{
Scenelet* objectOf(QTreeWidgetItem* item)
{
    return static_cast<Scenelet*>(item->data(0, Qt::UserRole).value<void*>());
}

// The row-widget mappers deliver QWidget*; what travels through them is the row's item.
QWidget* mapperKey(QTreeWidgetItem* item)
{
    return reinterpret_cast<QWidget*>(item);
}

// Render objects must be of the Scenelet node type; others are only reported.
void checkAdmission(Scenelet* object)
{
    const SbName name = object->getTypeId().getName();
    const SbName expected = Scenelet::getClassTypeId().getName();
    if (name == expected)
        return;
    std::cerr << "ZovMainWidget: WARNING -- Your render object is not properly initialized" << std::endl;
    std::cerr << "Your object is named " << name.getString() << " which should be " << expected.getString()
              << std::endl;
}
}

QTreeWidgetItem* ZovMainWidget::appendObject(Scenelet* object, const QString& name)
{
    checkAdmission(object);
    objectRoot->addChild(object->createSoShape());

    QTreeWidgetItem* item = new QTreeWidgetItem(treeWidget, QStringList(name));
    if (treeWidget->topLevelItemCount() == 1)
        treeWidget->setCurrentItem(item);
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(object)));

    QCheckBox* visibility = new QCheckBox;
    visibility->setCheckable(true);
    visibility->setChecked(true);
    visibility->setContextMenuPolicy(Qt::CustomContextMenu);
    treeWidget->setItemWidget(item, 1, visibility);
    connect(visibility, SIGNAL(toggled(bool)), visibilityMapper, SLOT(map()));
    visibilityMapper->setMapping(visibility, mapperKey(item));

    for (unsigned i = 0; i < 3; ++i)
    {
        QCheckBox* styleBox = new QCheckBox;
        treeWidget->setItemWidget(item, 2 + i, styleBox);
        if (!object->hasStyle(Scenelet::toStyle(i)))
        {
            styleBox->setEnabled(false);
            continue;
        }
        styleBox->setChecked(object->styleIsVisible(Scenelet::toStyle(i)));
        connect(styleBox, SIGNAL(toggled(bool)), styleMappers[i], SLOT(map()));
        styleMappers[i]->setMapping(styleBox, mapperKey(item));
    }

    QCheckBox* colorBox = new QCheckBox;
    colorBox->setCheckable(false);
    treeWidget->setItemWidget(item, treeWidget->columnCount() - 1, colorBox);
    connect(colorBox, SIGNAL(clicked()), colorMapper, SLOT(map()));
    colorMapper->setMapping(colorBox, mapperKey(item));

    for (int column = 0; column < treeWidget->columnCount(); ++column)
        treeWidget->resizeColumnToContents(column);

    if (treeWidget->topLevelItemCount() == 1)
        viewer->viewAll(objectRoot);
    return item;
}

QTreeWidgetItem* ZovMainWidget::appendObject(Scenelet* parent, Scenelet* object, const QString& name, bool hud)
{
    return nullptr;
}

QTreeWidgetItem* ZovMainWidget::appendObject(QTreeWidgetItem* parentItem, Scenelet* object, const QString& name,
                                             bool hud)
{
    return nullptr;
}

void ZovMainWidget::appendObjects(const std::vector<Scenelet*>& objects, const QStringList& names)
{
}

void ZovMainWidget::getObjects(QList<QTreeWidgetItem*>* items, QList<Scenelet*>* objects)
{
    collectRows(QTreeWidgetItemIterator::All, items, objects);
}

void ZovMainWidget::getSelectedObjects(QList<QTreeWidgetItem*>* items, QList<Scenelet*>* objects)
{
    collectRows(QTreeWidgetItemIterator::Selected, items, objects);
}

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

void ZovMainWidget::deleteObject(QTreeWidgetItem* item)
{
    for (QTreeWidgetItemIterator it(treeWidget); *it; ++it)
        if (*it == item)
        {
            deleteSubtree(item);
            return;
        }
}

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
        QTreeWidgetItemIterator it(treeWidget, QTreeWidgetItemIterator::Selected);
        if (!*it)
            return;
        deleteSubtree(*it);
    }
}

void ZovMainWidget::deleteAllObj()
{
    while (treeWidget->topLevelItemCount() > 0)
        deleteSubtree(treeWidget->topLevelItem(0));
}

bool ZovMainWidget::removeNodeFromScenegraph(SoNode* node)
{
    SoSearchAction search;
    search.setNode(node);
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

void ZovMainWidget::hide()
{
}

void ZovMainWidget::hideAll()
{
}

void ZovMainWidget::showSelected()
{
}

void ZovMainWidget::changeVisibility(QWidget* item)
{
}

void ZovMainWidget::toggleFaces(QWidget* item)
{
}

void ZovMainWidget::toggleEdges(QWidget* item)
{
}

void ZovMainWidget::toggleVerts(QWidget* item)
{
}

void ZovMainWidget::toggleColor(QWidget* item)
{
}

void ZovMainWidget::toggleStyle(QTreeWidgetItem* item, Scenelet::drawStyleT style)
{
}

void ZovMainWidget::showPropertyDialog()
{
}

void ZovMainWidget::propDialogDone()
{
    propertyDialog = nullptr;
}

void ZovMainWidget::propDialogPSChanged(double value)
{
}

void ZovMainWidget::propDialogLWChanged(double value)
{
}

void ZovMainWidget::propDialogColorClicked(int style)
{
}

void ZovMainWidget::propDialogNameChanged(const QString& text)
{
}
