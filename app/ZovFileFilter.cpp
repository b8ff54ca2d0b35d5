/*
 * Reads file-dialog name filters: it pulls out their wildcard patterns, tests file names against
 * them, derives an extension to append to names typed without one, and maps a chosen filter back
 * to a save format. matches and firstExtension both start from patterns() and the same split on
 * spaces and semicolons.
 */
#include "ZovFileFilter.h"

#include <QRegExp>
#include <QStringList>

QString ZovFileFilter::patterns(const QString& filter)
{
    // The greedy ".*" spans from the first "(" to the last ")": "A (*.a) B (*.b)" gives "*.a) B
    // (*.b".
    QRegExp parentheses("\\((.*)\\)", Qt::CaseInsensitive);
    if (parentheses.indexIn(filter) < 0)
        return filter;
    return parentheses.cap(1);
}

bool ZovFileFilter::matches(const QString& filter, const QString& fileName)
{
    const QStringList wildcards = patterns(filter).split(QRegExp("[ ;]"), Qt::SkipEmptyParts);
    for (const QString& wildcard : wildcards)
    {
        // Unlike QDir::match, QRegExp's wildcards let "*" run across folder separators,
        // so an argument with folders is matched whole.
        QRegExp pattern(wildcard, Qt::CaseInsensitive, QRegExp::Wildcard);
        if (pattern.exactMatch(fileName))
            return true;
    }
    return false;
}

QString ZovFileFilter::firstExtension(const QString& filter)
{
    const QStringList wildcards = patterns(filter).split(QRegExp("[ ;]"), Qt::SkipEmptyParts);
    if (wildcards.isEmpty())
        return QString();
    // Only "*.ext": a pattern with wildcards or folders after its dot names no one extension.
    QRegExp plain("\\*\\.([^*?\\[\\]/.]+)");
    // "*.obj" gives "obj"; "*.tar.gz" and "*" give empty, because a second dot or a wildcard is
    // not allowed after the first dot.
    return plain.exactMatch(wildcards.first()) ? plain.cap(1) : QString();
}

QString ZovFileFilter::withExtensionOf(const QString& fileName, const QString& filter)
{
    const QString extension = firstExtension(filter);
    // A name ending in "/" or whose last part already holds a dot stays as it is: "dir.v2/mesh"
    // with "(*.obj)" becomes "dir.v2/mesh.obj", while "mesh.old" is unchanged.
    if (extension.isEmpty() || fileName.isEmpty() || fileName.endsWith('/') ||
        fileName.mid(fileName.lastIndexOf('/') + 1).contains('.'))
        return fileName;
    return fileName + "." + extension;
}

Scenelet::saveFormatT ZovFileFilter::saveFormatFor(const std::vector<std::string>& filters,
                                                   const std::vector<Scenelet::saveFormatT>& formats,
                                                   const QString& chosen)
{
    const std::string text = chosen.toStdString();
    // Walking backwards lets the last equal filter win when the same text appears twice.
    for (size_t i = filters.size(); i-- > 0;)
        if (filters[i] == text)
            return i < formats.size() ? formats[i] : Scenelet::DEFAULT_FORMAT;
    return Scenelet::DEFAULT_FORMAT;
}
