#include "ZovFileFilter.h"

#include <QRegExp>
#include <QStringList>

QString ZovFileFilter::patterns(const QString& filter)
{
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

Scenelet::saveFormatT ZovFileFilter::saveFormatFor(const std::vector<std::string>& filters,
                                                   const std::vector<Scenelet::saveFormatT>& formats,
                                                   const QString& chosen)
{
    const std::string text = chosen.toStdString();
    for (size_t i = filters.size(); i-- > 0;)
        if (filters[i] == text)
            return i < formats.size() ? formats[i] : Scenelet::DEFAULT_FORMAT;
    return Scenelet::DEFAULT_FORMAT;
}
