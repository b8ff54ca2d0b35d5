#ifndef ZOV_SAVE_NAMES_H
#define ZOV_SAVE_NAMES_H

#include <QString>
#include <QStringList>

// File names under which "Save Selected ..." writes objects into one folder. Tree names
// are free text; a file name made from one must stay inside the folder and must not
// replace the file of another object saved in the same run.
namespace ZovSaveNames
{
// Used when a tree name leaves no usable file name ("", ".", "..", "a/").
extern const char* const FALLBACK_NAME;

// The part after the last "/" of treeName; FALLBACK_NAME when that is empty, "." or "..".
QString safeFileName(const QString& treeName);

// safeFileName of every tree name, in order; a name already given to an earlier object
// gets "_2", "_3", ... appended until it is new.
QStringList distinctFileNames(const QStringList& treeNames);
}

#endif
