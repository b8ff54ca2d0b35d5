/*
 * Turns free-text tree names into file names for one folder, one result per input and in input
 * order. safeFileName keeps the part after the last slash and swaps empty, "." and ".." for
 * FALLBACK_NAME. distinctFileNames and saveTargets both finish in distinctNames, which makes
 * repeated stems unique. saveTargets first splits off an extension that matches one of the
 * object's filters, so the extension and its format survive the renaming.
 */
#include "ZovSaveNames.h"

#include <QSet>

#include "ZovFileFilter.h"

const char* const ZovSaveNames::FALLBACK_NAME = "unnamed";

namespace
{
// stems[i] + extensions[i], with "_2", "_3", ... after a stem already used until it is new.
QStringList distinctNames(const QStringList& stems, const QStringList& extensions)
{
    QStringList names;
    QSet<QString> used;
    for (int i = 0; i < stems.size(); ++i)
    {
        QString stem = stems[i];
        // Collisions are checked on stems, not on full names, so "a" with ".obj" and a bare "a"
        // give "a.obj" and "a_2". Suffixed stems count as well: stems "a_2", "a", "a" give "a_2",
        // "a", "a_3".
        for (int copy = 2; used.contains(stem); ++copy)
            stem = stems[i] + "_" + QString::number(copy);
        used.insert(stem);
        // value(i) yields an empty string past the end of extensions, which is how
        // distinctFileNames gets names with nothing appended.
        names << stem + extensions.value(i);
    }
    return names;
}
}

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
    for (const QString& treeName : treeNames)
        names << safeFileName(treeName);
    return distinctNames(names, QStringList());
}

std::vector<ZovSaveNames::SaveTarget> ZovSaveNames::saveTargets(const std::vector<SaveSource>& objects)
{
    QStringList stems;
    QStringList extensions;
    std::vector<Scenelet::saveFormatT> formats;
    for (const SaveSource& object : objects)
    {
        const QString name = safeFileName(object.treeName);
        Scenelet::saveFormatT format = Scenelet::DEFAULT_FORMAT;
        QString extension;
        // Filters and formats are paired only up to the shorter list, and the first filter whose
        // first extension equals the text after the last dot, ignoring case, wins.
        for (std::size_t i = 0; i < object.filters.size() && i < object.formats.size(); ++i)
        {
            const QString filter = QString::fromStdString(object.filters[i]);
            const QString ownExtension = ZovFileFilter::firstExtension(filter);
            const int dot = name.lastIndexOf('.');
            // The part before the extension must name something: ".obj" is a name without one.
            if (dot > 0 && !ownExtension.isEmpty() && name.mid(dot + 1).compare(ownExtension, Qt::CaseInsensitive) == 0)
            {
                format = object.formats[i];
                // The extension keeps the dot and the case as typed: "six.OBJ" with an "obj"
                // filter gives stem "six" and extension ".OBJ".
                extension = name.mid(dot);
                break;
            }
        }
        stems << name.left(name.size() - extension.size());
        extensions << extension;
        formats.push_back(format);
    }
    const QStringList names = distinctNames(stems, extensions);
    std::vector<SaveTarget> targets;
    for (int i = 0; i < names.size(); ++i)
        targets.push_back({names[i], formats[i]});
    return targets;
}
