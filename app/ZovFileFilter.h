#ifndef ZOV_FILE_FILTER_H
#define ZOV_FILE_FILTER_H

#include <string>
#include <vector>

#include <QString>

#include "Scenelet.h"

// File-dialog name filters such as "OpenMesh (*.obj *.stl *.stlb *.om *.off)".
namespace ZovFileFilter
{
// The wildcard patterns of a filter: the text between the first "(" and the last ")",
// or the whole filter when it has none.
QString patterns(const QString& filter);

// Whether one of the filter's patterns (separated by spaces or semicolons) matches the
// whole file name, folders included, ignoring case.
bool matches(const QString& filter, const QString& fileName);

// The extension of the filter's first pattern ("obj" for "Wavefront OBJ (*.obj)");
// empty when that pattern names none.
QString firstExtension(const QString& filter);

// fileName with the filter's first extension appended when its name (after its last "/")
// has no "." at all, as a save dialog appends it to a name typed without one; otherwise,
// or when the filter names no extension, fileName as it is.
QString withExtensionOf(const QString& fileName, const QString& filter);

// The format paired with the last of filters equal to chosen (the lists of
// Scenelet::getSaveFormats); DEFAULT_FORMAT when none is equal or it has no pair.
Scenelet::saveFormatT saveFormatFor(const std::vector<std::string>& filters,
                                    const std::vector<Scenelet::saveFormatT>& formats, const QString& chosen);
}

#endif
