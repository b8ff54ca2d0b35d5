/*
 * Maps addresses to the shared library file that holds them and deletes toolkit objects whose
 * meta-object lives in given libraries; paths are made canonical on both sides so that links and
 * relative names compare equal.
 */
#include "ZovLibraryObjects.h"

#include <dlfcn.h>

#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QSet>

namespace
{
QString canonical(const QString& file)
{
    const QString path = QFileInfo(file).canonicalFilePath();
    // A file that does not exist has no canonical path, so its own text is kept.
    return path.isEmpty() ? file : path;
}
}

QString ZovLibraryObjects::libraryOf(const void* address)
{
    Dl_info info;
    if (!dladdr(address, &info) || !info.dli_fname)
        return QString();
    return canonical(QString::fromLocal8Bit(info.dli_fname));
}

void ZovLibraryObjects::deleteObjectsOfLibraries(const QList<QObject*>& roots, const QStringList& libraryFiles)
{
    QSet<QString> libraries;
    for (const QString& file : libraryFiles)
        libraries.insert(canonical(file));
    if (libraries.isEmpty())
        return;

    QList<QPointer<QObject>> doomed;
    for (QObject* root : roots)
    {
        QList<QObject*> candidates = root->findChildren<QObject*>();
        // All candidates, the root included, are gathered before any deletion, so each tree is
        // walked while still whole.
        candidates.prepend(root);
        for (QObject* object : candidates)
            if (libraries.contains(libraryOf(object->metaObject())))
                doomed << object;
    }
    // A parent may take doomed children with it; the guards notice.
    for (const QPointer<QObject>& object : doomed)
        delete object.data();
}
