#include "ZovSaveNames.h"

#include <QSet>

const char* const ZovSaveNames::FALLBACK_NAME = "unnamed";

QString ZovSaveNames::safeFileName(const QString& treeName)
{
    const QString name = treeName.mid(treeName.lastIndexOf('/') + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return FALLBACK_NAME;
    return name;
}

QStringList ZovSaveNames::distinctFileNames(const QStringList& treeNames)
{
    QStringList names;
    QSet<QString> used;
    for (const QString& treeName : treeNames)
    {
        const QString base = safeFileName(treeName);
        QString name = base;
        for (int copy = 2; used.contains(name); ++copy)
            name = base + "_" + QString::number(copy);
        used.insert(name);
        names << name;
    }
    return names;
}
