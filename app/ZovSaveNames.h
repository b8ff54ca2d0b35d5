#ifndef ZOV_SAVE_NAMES_H
#define ZOV_SAVE_NAMES_H

#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "Scenelet.h"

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

// An object to be saved: its tree name and the save formats it names
// (Scenelet::getSaveFormats: filter texts and their formats).
struct SaveSource
{
    QString treeName;
    std::vector<std::string> filters;
    std::vector<Scenelet::saveFormatT> formats;
};

// Where an object is saved: the file name in the folder and the format it is saved in.
struct SaveTarget
{
    QString fileName;
    Scenelet::saveFormatT format;
};

// For each object, in order, a distinct safe file name: one whose name ends in the
// extension of one of the object's formats is saved under it in that format, so that no
// second extension is appended ("six.obj" stays "six.obj"); any other is saved with
// DEFAULT_FORMAT, and the object appends the extension of its own default format. A name
// whose part before that extension was given to an earlier object gets "_2", "_3", ...
// inserted before the extension.
std::vector<SaveTarget> saveTargets(const std::vector<SaveSource>& objects);
}

#endif
