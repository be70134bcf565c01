#pragma once

#include <QByteArray>
#include <QString>

class ManagedObjectContext;

// Re-encodes the oversized pictures of a package: pictures larger than maximumPixelSize on their
// longer side, or larger than maximumByteSize, are scaled down and written again when that makes
// them smaller. Databases of the first releases kept pictures as they were added; scans of many
// megabytes were common.
class DatabaseMediaRecompressor
{
public:
    static constexpr int maximumPixelSize = 3000;
    static constexpr qint64 maximumByteSize = 4 * 1024 * 1024;

    // Whether a database converted from the given version holds pictures worth recompressing.
    static bool needsToRecompressMediaForDatabaseAtPath(const QString &path, int migratedFromVersion);

    explicit DatabaseMediaRecompressor(const QString &databasePath);
    // With NO the changes stay in the open context for its document to save.
    void setSaveAfterRecompress(bool save) { m_saveAfterRecompress = save; }
    // The number of pictures recompressed.
    int recompressMedia();
    // The number of pictures looked at by the last run.
    int evaluatedMedia() const { return m_evaluated; }

    // A smaller encoding of data when it is oversized, else an empty array.
    static QByteArray recompressedPictureData(const QByteArray &data);

private:
    static int oversizedPictureCount(
        ManagedObjectContext *context, const QString &mediaFolder, bool recompress, int *evaluated);

    QString m_path;
    bool m_saveAfterRecompress = true;
    int m_evaluated = 0;
};
