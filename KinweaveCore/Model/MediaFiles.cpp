#include "KinweaveCore/Model/MediaFiles.h"

#include "KinweaveCore/Support/PackagePlaces.h"

QString MediaFiles::mediaFilePath(const QString &mediaFolder, const QString &identifier)
{
    if (mediaFolder.isEmpty() || identifier.isEmpty() || identifier.contains(QLatin1Char('/'))
        || identifier.startsWith(QLatin1Char('.')))
        return QString();
    const QString path = mediaFolder + QLatin1Char('/') + identifier;
    // A link in the folder would be read through (and its target shared with the tree).
    return PackagePlaces::isOwnFileOfFolder(mediaFolder, path) ? path : QString();
}
