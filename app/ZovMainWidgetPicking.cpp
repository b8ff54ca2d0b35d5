// Picking in the viewer and the per-object selections.

#include "ZovMainWidget.h"

#include <iostream>

#include <QComboBox>
#include <QEvent>

#include "ZovSelectionRecord.h"

bool ZovMainWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove)
        emit MouseMove();
    return QMainWindow::eventFilter(watched, event);
}

void ZovMainWidget::select(const ZovPickRecord& record)
{
}

void ZovMainWidget::selectNone()
{
    selectNoneSlot();
}

void ZovMainWidget::selectNoneSlot()
{
}

void ZovMainWidget::selectAllSlot()
{
}

void ZovMainWidget::selectInvSlot()
{
}

void ZovMainWidget::setObjectSelection(Scenelet* object, int kind, std::string pickStyle,
                                       const std::vector<int>& indices)
{
}

void ZovMainWidget::getObjectSelection(Scenelet* object, std::list<int>* vertices, std::list<int>* edges,
                                       std::list<int>* faces)
{
    auto entry = selectionRecords.find(object);
    if (entry == selectionRecords.end())
        return;
    ZovSelectionRecord* record = dynamic_cast<ZovSelectionRecord*>(entry->second);
    if (!record)
        return;
    if (vertices)
        vertices->insert(vertices->end(), record->vertices.begin(), record->vertices.end());
    if (edges)
        edges->insert(edges->end(), record->edges.begin(), record->edges.end());
    if (faces)
        faces->insert(faces->end(), record->faces.begin(), record->faces.end());
}

bool ZovMainWidget::setCurrentPickStyle(const std::string& name)
{
    const int index = pickStyleCombo->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    pickStyleCombo->setCurrentIndex(index);
    return true;
}

std::string ZovMainWidget::getCurrentPickStyle()
{
    return pickStyleCombo->currentText().toStdString();
}

void ZovMainWidget::togglePickStyleCombo(const QString& name)
{
    setCurrentPickStyle(name.toStdString());
}

void ZovMainWidget::togglePickStyle(const QString& text)
{
}

void ZovMainWidget::deleteSelectionRecord(Scenelet* object)
{
    auto entry = selectionRecords.find(object);
    if (entry == selectionRecords.end())
        return;
    if (!entry->second)
    {
        std::cerr << "Could not cast selection record. " << "Skipping delete selection event processing."
                  << std::endl;
        return;
    }
    delete entry->second;
    selectionRecords.erase(entry);
}
