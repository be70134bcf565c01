#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// The user's pictures as a library: the pictures folder is the source, it and each folder below it
// an album, every picture file in an album one image. Nothing outside the pictures folder is read:
// links that lead out of it are left out, and each read checks again where a file really is.
//
// Listing and reading touch the disk and may be slow on a large folder: they are safe on any thread,
// the object holding no state but the folder.
class PhotoLibraryProvider
{
public:
    struct Album
    {
        // The folder's path below the pictures folder ("" for the pictures folder itself).
        QString identifier;
        QString name;
        QString path;
        QList<Album> albums;
    };

    struct Image
    {
        // The file's name without its extension.
        QString name;
        QString filePath;
        // When the file was last written.
        QDateTime fileDate;
    };

    // The user's pictures folder, or the one set in its place.
    static QString picturesFolder();
    // Uses folder as the pictures folder (tests); an empty folder brings the user's back.
    static void setPicturesFolder(const QString &folder);
    // Whether there is a pictures folder to show.
    static bool isAvailable();

    explicit PhotoLibraryProvider(const QString &folder = picturesFolder());

    QString folder() const { return m_folder; }
    bool exists() const { return !m_root.isEmpty(); }

    // The pictures folder with every folder below it, by name; links to folders outside are left
    // out, and a folder reached twice through links is listed once.
    Album rootAlbum() const;
    // The pictures directly inside an album's folder, by name.
    QList<Image> images(const QString &albumPath) const;

    // Whether path, followed through every link, lies inside the pictures folder.
    bool contains(const QString &path) const;
    // The picture fitted into size, turned upright; null when unreadable or outside the folder.
    QImage thumbnail(const QString &filePath, const QSize &size) const;
    // When the picture was taken (its EXIF date), else when its file was last written; invalid for a
    // file outside the folder.
    QDateTime date(const Image &image) const;

private:
    QString m_folder;
    // The folder with every link followed; empty when it does not exist.
    QString m_root;
};
