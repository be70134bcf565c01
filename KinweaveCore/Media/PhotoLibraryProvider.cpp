/*
 * Presents a folder on disk as a tree of albums with their pictures, and reads thumbnails and
 * dates from them. The constructor resolves the folder to its canonical path, and contains
 * measures the paths given to images, thumbnail and date against it before they are read. When the
 * folder does not exist the root stays empty, and these calls answer with empty results. The
 * configured folder is shared by all threads and guarded by a mutex.
 */
#include "KinweaveCore/Media/PhotoLibraryProvider.h"

#include "KinweaveCore/Media/MediaKinds.h"
#include "KinweaveCore/Media/MediaPictureReading.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <functional>

namespace {

QMutex g_folderMutex;
QString g_folder;

// Names as people read them: case aside, numbers by value ("IMG_9" before "IMG_10"). A collator of
// its own for each listing: the shared one of a thread outlives the thread's storage on workers.
void sortByName(QFileInfoList &files)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::sort(files.begin(), files.end(), [&collator](const QFileInfo &a, const QFileInfo &b) {
        // Names that differ only in case compare equal, and their order among themselves is not
        // fixed.
        return collator.compare(a.fileName(), b.fileName()) < 0;
    });
}

QStringList pictureNameFilters()
{
    QStringList filters;
    for (const QString &extension : MediaKinds::extensions(MediaKinds::Kind::Picture))
        filters << QStringLiteral("*.") + extension;
    return filters;
}

} // namespace

QString PhotoLibraryProvider::picturesFolder()
{
    {
        // The lock covers only the copy of the setting. An empty setting means the system's
        // pictures folder.
        const QMutexLocker lock(&g_folderMutex);
        if (!g_folder.isEmpty())
            return g_folder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void PhotoLibraryProvider::setPicturesFolder(const QString &folder)
{
    const QMutexLocker lock(&g_folderMutex);
    g_folder = folder;
}

bool PhotoLibraryProvider::isAvailable()
{
    const QString folder = picturesFolder();
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

PhotoLibraryProvider::PhotoLibraryProvider(const QString &folder)
    : m_folder(folder)
{
    const QFileInfo info(folder);
    // The root has its links resolved for comparing, while m_folder keeps the path as given for
    // the album paths.
    if (!folder.isEmpty() && info.isDir())
        m_root = info.canonicalFilePath();
}

bool PhotoLibraryProvider::contains(const QString &path) const
{
    if (m_root.isEmpty())
        return false;
    // Resolves links and ".." and is empty for a path that does not exist, which is then refused.
    const QString real = QFileInfo(path).canonicalFilePath();
    // The slash keeps neighbours out: with the root /home/Pictures, /home/Pictures2/a.jpg does not
    // match.
    return !real.isEmpty() && (real == m_root || real.startsWith(m_root + QLatin1Char('/')));
}

PhotoLibraryProvider::Album PhotoLibraryProvider::rootAlbum() const
{
    Album root;
    if (m_root.isEmpty())
        return root;
    root.name = QFileInfo(m_folder).fileName();
    root.path = m_folder;
    // Starts with the root, so that a link back to it is not entered as an album.
    QSet<QString> seen {m_root};
    const QDir top(m_folder);
    // Depth first, each folder's albums by name; a folder is entered once, however it is reached.
    const std::function<void(Album &)> fill = [&](Album &album) {
        QFileInfoList folders =
            QDir(album.path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        sortByName(folders);
        for (const QFileInfo &folder : folders) {
            const QString real = folder.canonicalFilePath();
            // Skips broken links, folders outside the root and those already entered, which also
            // ends cycles of links. If album A holds a link to its neighbour B, B is listed under
            // A and not again beside it.
            if (real.isEmpty() || !(real.startsWith(m_root + QLatin1Char('/'))) || seen.contains(real))
                continue;
            seen.insert(real);
            Album child;
            child.name = folder.fileName();
            child.path = folder.filePath();
            // Relative to the top folder: Trips/Rome for the folder Rome inside Trips.
            child.identifier = top.relativeFilePath(child.path);
            fill(child);
            album.albums.append(std::move(child));
        }
    };
    fill(root);
    return root;
}

QList<PhotoLibraryProvider::Image> PhotoLibraryProvider::images(const QString &albumPath) const
{
    QList<Image> found;
    if (!contains(albumPath))
        return found;
    static const QStringList filters = pictureNameFilters();
    QDir album(albumPath);
    album.setNameFilters(filters);
    QFileInfoList files = album.entryInfoList(QDir::Files, QDir::Unsorted);
    sortByName(files);
    found.reserve(files.size());
    for (const QFileInfo &file : files) {
        // A plain file lies in the album's folder, which was checked above; only a link can lead
        // elsewhere, so only links are resolved.
        if (file.isSymLink() && !contains(file.filePath()))
            continue;
        // Only the last suffix is dropped: "Rome.2.jpg" is shown as "Rome.2".
        found.append({file.completeBaseName(), file.filePath(), file.lastModified()});
    }
    return found;
}

QImage PhotoLibraryProvider::thumbnail(const QString &filePath, const QSize &size) const
{
    if (!contains(filePath))
        return QImage();
    return MediaPictureReading::read(QByteArray(), filePath, size);
}

// The camera's date comes first, then the file's time noted in the listing, and the file is asked
// again only when that is invalid.
QDateTime PhotoLibraryProvider::date(const Image &image) const
{
    if (!contains(image.filePath))
        return QDateTime();
    const MediaPictureReading::ExifFacts facts = MediaPictureReading::exifFacts(QByteArray(), image.filePath);
    if (facts.date.isValid())
        return facts.date;
    return image.fileDate.isValid() ? image.fileDate : QFileInfo(image.filePath).lastModified();
}
