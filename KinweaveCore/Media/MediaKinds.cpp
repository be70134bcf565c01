/*
 * Sorts files into kinds of media and maps each kind to its entity name, extensions and icon.
 * Pictures and PDF documents are recognised by trying their contents directly, sound and video
 * through the MIME database, with the extension as a fallback. fileIsOfKind() tests a file against
 * one wanted kind, while kindOfFile() chooses a kind itself, so the two can differ for a container
 * that fits both sound and video.
 */
#include "KinweaveCore/Media/MediaKinds.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

namespace MediaKinds {

namespace {
bool isReadableFile(const QString &path)
{
    // isFile() also turns away folders, which could otherwise count as readable.
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isReadable();
}

bool startsLikePDF(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Readers accept the header anywhere in the first kilobyte.
    return file.read(1024).contains("%PDF-");
}

bool canReadAsPicture(const QString &path)
{
    QImageReader reader(path);
    // Without this a PNG file named ".jpg" could be refused, as the reader would go by the
    // extension.
    reader.setDecideFormatFromContent(true);
    return reader.canRead() && reader.size().isValid();
}

// What the contents of the file say, ignoring its name.
QMimeType contentType(const QString &path)
{
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
}

// Counts as unknown only when the database has no specific answer. A recognised type such as plain
// text is known, so a text file renamed to ".mp3" does not pass as sound.
bool contentIsUnknown(const QMimeType &type)
{
    return !type.isValid() || type.isDefault() || type.name() == QLatin1String("application/octet-stream");
}

bool nameHasExtension(const QString &path, Kind kind)
{
    // suffix() is the part after the last dot, so "Trip.day1.MP4" is looked up as "mp4".
    return extensions(kind).contains(QFileInfo(path).suffix().toLower());
}
} // namespace

QString entityName(Kind kind)
{
    switch (kind) {
    case Kind::Picture:
        return QStringLiteral("MediaPicture");
    case Kind::PDF:
        return QStringLiteral("MediaPDF");
    case Kind::Audio:
        return QStringLiteral("MediaAudio");
    case Kind::Video:
        return QStringLiteral("MediaVideo");
    case Kind::URL:
        return QStringLiteral("MediaURL");
    case Kind::None:
        break;
    }
    return QString();
}

Kind kindOfEntity(const QString &entityName)
{
    // Searching through entityName() keeps both directions in step. The namespace is spelled out
    // because the parameter hides the function of the same name. An empty name matches none of
    // these and gives None.
    for (Kind kind : {Kind::Picture, Kind::PDF, Kind::Audio, Kind::Video, Kind::URL})
        if (MediaKinds::entityName(kind) == entityName)
            return kind;
    return Kind::None;
}

QStringList extensions(Kind kind)
{
    switch (kind) {
    case Kind::Picture:
        return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"),
            QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("webp")};
    case Kind::PDF:
        return {QStringLiteral("pdf")};
    case Kind::Audio:
        // "mp4" stands in the list for video too, so this extension alone cannot settle the kind.
        return {QStringLiteral("wav"), QStringLiteral("m4a"), QStringLiteral("mp3"), QStringLiteral("mp4"),
            QStringLiteral("mpa")};
    case Kind::Video:
        return {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"), QStringLiteral("m4v")};
    case Kind::URL:
    case Kind::None:
        break;
    }
    return {};
}

bool fileIsOfKind(const QString &path, Kind kind)
{
    if (kind == Kind::None || kind == Kind::URL || !isReadableFile(path))
        return false;
    switch (kind) {
    case Kind::Picture:
        return canReadAsPicture(path);
    case Kind::PDF:
        return startsLikePDF(path);
    case Kind::Audio:
    case Kind::Video: {
        const QMimeType type = contentType(path);
        // Only an unknown type lets the name decide alone; a type known to be something else falls
        // through to the checks below.
        if (contentIsUnknown(type))
            return nameHasExtension(path, kind);
        const QString name = type.name();
        if (name.startsWith(kind == Kind::Audio ? QLatin1String("audio/") : QLatin1String("video/")))
            return true;
        // An MPEG-4 container holds sound as well as video; its name tells which the user meant.
        return kind == Kind::Audio && name == QLatin1String("video/mp4") && nameHasExtension(path, kind);
    }
    case Kind::URL:
    case Kind::None:
        break;
    }
    return false;
}

Kind kindOfFile(const QString &path)
{
    if (!isReadableFile(path))
        return Kind::None;
    if (canReadAsPicture(path))
        return Kind::Picture;
    if (startsLikePDF(path))
        return Kind::PDF;
    const QMimeType type = contentType(path);
    const QString name = type.name();
    if (name.startsWith(QLatin1String("audio/")))
        return Kind::Audio;
    // "song.m4a" is listed for sound only and becomes Audio. "clip.mp4" is in both lists and
    // becomes Video, as does a file with no extension, though fileIsOfKind() accepts "clip.mp4" as
    // Audio when asked for that.
    if (name == QLatin1String("video/mp4"))
        return nameHasExtension(path, Kind::Audio) && !nameHasExtension(path, Kind::Video) ? Kind::Audio
                                                                                           : Kind::Video;
    if (name.startsWith(QLatin1String("video/")))
        return Kind::Video;
    if (contentIsUnknown(type)) {
        // Containers the system cannot tell by their contents: the name decides, video first as
        // "mp4" files are mostly films.
        if (nameHasExtension(path, Kind::Video))
            return Kind::Video;
        if (nameHasExtension(path, Kind::Audio))
            return Kind::Audio;
    }
    return Kind::None;
}

QString iconName(Kind kind)
{
    switch (kind) {
    case Kind::Picture:
        return QStringLiteral("MediaPictureIcon");
    case Kind::PDF:
        return QStringLiteral("MediaPDFIcon");
    case Kind::Audio:
        return QStringLiteral("MediaAudioIcon");
    case Kind::Video:
        return QStringLiteral("MediaVideoIcon");
    case Kind::URL:
        return QStringLiteral("MediaURLIcon");
    case Kind::None:
        break;
    }
    // None still gets a general icon, whereas entityName() answers it with an empty string.
    return QStringLiteral("Media");
}

} // namespace MediaKinds
