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
        // QRegExp's wildcards let "*" run across folder separators, as the argument
        // is matched whole.
        QRegExp pattern(wildcard, Qt::CaseInsensitive, QRegExp::Wildcard);
        if (pattern.exactMatch(fileName))
            return true;
    }
    return false;
}
