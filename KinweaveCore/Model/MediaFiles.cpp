#include "KinweaveCore/Model/MediaFiles.h"

QString MediaFiles::mediaFilePath(const QString &mediaFolder, const QString &identifier)
{
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/'))
        || identifier.startsWith(QLatin1Char('.')))
        return QString();
    return mediaFolder + QLatin1Char('/') + identifier;
}
