#ifndef ZOV_FILE_FILTER_H
#define ZOV_FILE_FILTER_H

#include <QString>

// File-dialog name filters such as "OpenMesh (*.obj *.stl *.stlb *.om *.off)".
namespace ZovFileFilter
{
// The wildcard patterns of a filter: the text between the first "(" and the last ")",
// or the whole filter when it has none.
QString patterns(const QString& filter);

// Whether one of the filter's patterns (separated by spaces or semicolons) matches the
// whole file name, folders included, ignoring case.
bool matches(const QString& filter, const QString& fileName);
}

#endif
