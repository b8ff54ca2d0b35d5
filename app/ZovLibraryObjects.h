#ifndef ZOV_LIBRARY_OBJECTS_H
#define ZOV_LIBRARY_OBJECTS_H

#include <QList>
#include <QStringList>

class QObject;

// Finds toolkit objects whose class lives in a given shared library, so that they can be
// destroyed while the library is still loaded.
namespace ZovLibraryObjects
{
// The file of the shared object that holds address, or "" when none does.
QString libraryOf(const void* address);

// Deletes every object among roots and their descendants whose meta-object lies in
// one of the library files.
void deleteObjectsOfLibraries(const QList<QObject*>& roots, const QStringList& libraryFiles);
}

#endif
