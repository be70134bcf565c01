/*
 * Answers requests for small pictures and EXIF facts from a table kept by context and then by
 * picture. A request finds or makes its entry through entryFor; refresh compares what the picture
 * is read from now with what was used last, and submits a job when they differ. The worker only
 * runs makeThumbnail and posts the image back; deliver then stores it, counts its bytes and tells
 * the picture's observers. The table and counters have no lock, so they belong to one thread;
 * calls from other threads, or for a picture without a context, read the picture directly and keep
 * nothing.
 */
#include "KinweaveCore/Media/MediaThumbnails.h"

#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Parallel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace {
// Without an application object there is no main thread to compare with, so every thread passes.
bool onMainThread()
{
    return !QCoreApplication::instance()
        || QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs on workers too, so it uses its arguments alone and no member. A 4000 × 3000 photograph
// comes out as 256 × 192. A null image is passed on and kept like any other result.
QImage makeThumbnail(const QByteArray &bytes, const QString &path)
{
    QImage image =
        MediaPictureReading::read(bytes, path, QSize(MediaThumbnails::edge, MediaThumbnails::edge));
    if (image.isNull())
        return image;
    // Thumbnails are drawn often: keep them in the format painting is quickest with.
    return image.convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}
} // namespace

bool MediaThumbnails::Source::operator==(const Source &other) const
{
    // Buffers are compared by address and length, which costs nothing for large pictures. Equal
    // bytes in another buffer count as a change and merely cost a new thumbnail. If only one side
    // has bytes, the sources differ.
    if (!bytes.isEmpty() || !other.bytes.isEmpty())
        return bytes.constData() == other.bytes.constData() && bytes.size() == other.bytes.size();
    return path == other.path && size == other.size && modified == other.modified;
}

MediaThumbnails::MediaThumbnails() = default;

MediaThumbnails &MediaThumbnails::shared()
{
    // Never destroyed: workers may still hand a thumbnail over while the program ends.
    static MediaThumbnails *thumbnails = new MediaThumbnails;
    return *thumbnails;
}

// Bytes take precedence, and the file is looked at only without them. This runs on each request,
// which is how a changed file is noticed.
MediaThumbnails::Source MediaThumbnails::sourceOf(const MediaPicture *picture)
{
    Source source;
    source.bytes = picture->pictureData();
    if (source.bytes.isEmpty()) {
        source.path = picture->pictureFilePath();
        if (!source.path.isEmpty()) {
            const QFileInfo info(source.path);
            // A missing file has the size -1 and no time, so it differs from the same file once it
            // appears.
            source.size = info.exists() ? info.size() : -1;
            source.modified = info.exists() ? info.lastModified() : QDateTime();
        }
    }
    return source;
}

// Null means that nothing can be kept: no picture, no context, or a thread other than the main
// one. The pointer is good only until the table next changes, so callers use it before
// keepWithinBudget and not after.
MediaThumbnails::Entry *MediaThumbnails::entryFor(const MediaPicture *picture, bool create)
{
    ManagedObjectContext *context = picture ? picture->managedObjectContext() : nullptr;
    if (!context || !onMainThread())
        return nullptr;
    auto entries = m_entries.find(context);
    if (entries == m_entries.end()) {
        if (!create)
            return nullptr;
        // The connection below is made together with the context's table, so there is one for each
        // table. A job still running for the context finds no table in deliver and is dropped.
        entries = m_entries.insert(context, Entries());
        // The context's objects go with it; so do their thumbnails.
        connect(context, &ManagedObjectContext::willBeDestroyed, this, [this, context] {
            for (const Entry &entry : std::as_const(m_entries[context]))
                m_bytes -= entry.image.sizeInBytes();
            m_entries.remove(context);
        });
    }
    auto entry = entries->find(picture);
    if (entry == entries->end()) {
        if (!create)
            return nullptr;
        entry = entries->insert(picture, Entry());
        entry->source.size = -2; // matches no real source
        entry->exifSource.size = -2;
    }
    // A counter instead of a clock time gives each use its own place in the order of eviction.
    entry->lastUse = ++m_useClock;
    return &*entry;
}

void MediaThumbnails::refresh(const MediaPicture *picture, Entry &entry)
{
    Source source = sourceOf(picture);
    // A pending entry is left alone, so repeated painting does not submit the same work again.
    // Ready includes a null image: an unreadable picture is not tried again until its source
    // changes.
    if (entry.source == source && (entry.ready || entry.pending))
        return;
    // The old image stays in the entry and goes on being answered until deliver replaces it.
    entry.source = source;
    entry.ready = false;
    // The number comes from one counter for all entries. If job 7 is running when the file
    // changes, job 8 is submitted, and the result of 7 no longer matches.
    entry.generation = ++m_generation;
    entry.pending = true;
    ++m_pending; // one for every job, handed back or not
    ManagedObjectContext *context = picture->managedObjectContext();
    const quint64 generation = entry.generation;
    const QByteArray bytes = source.bytes;
    const QString path = source.path;
    Parallel::submit([this, context, picture, generation, bytes, path] {
        QImage image = makeThumbnail(bytes, path);
        // Queued, so that deliver runs in the event loop of this object's thread and not on the
        // worker.
        QMetaObject::invokeMethod(
            this,
            [this, context, picture, generation, image = std::move(image)]() mutable {
                deliver(context, picture, generation, std::move(image));
            },
            Qt::QueuedConnection);
    });
}

void MediaThumbnails::deliver(
    ManagedObjectContext *context, const MediaPicture *picture, quint64 generation, QImage image)
{
    // Counted before the early returns: a dropped result must count as well, or
    // waitForPendingThumbnails would never end.
    --m_pending;
    // The context and the picture are only looked up: either may be gone, and another may have taken
    // its address, which the generation tells apart.
    auto entries = m_entries.find(context);
    if (entries == m_entries.end())
        return;
    auto entry = entries->find(picture);
    if (entry == entries->end() || entry->generation != generation)
        return;
    // Only the difference is added: a 256 × 192 image takes 196,608 bytes, less whatever the old
    // one took.
    m_bytes += image.sizeInBytes() - entry->image.sizeInBytes();
    entry->image = std::move(image);
    entry->pending = false;
    entry->ready = true;
    // This may remove entries, even the one just filled, so entry is not used afterwards. The
    // announcement comes last, when observers that ask again can find the new image.
    keepWithinBudget();
    const_cast<MediaPicture *>(picture)->didChangeValueForKey(QStringLiteral("thumbnail"));
}

void MediaThumbnails::keepWithinBudget()
{
    if (m_bytes <= m_budget)
        return;
    struct Use
    {
        quint64 lastUse;
        const ManagedObjectContext *context;
        const MediaPicture *picture;
    };
    std::vector<Use> uses;
    // Pending entries stay, since removing one would waste its job; null images free nothing. The
    // total can therefore remain above the budget.
    for (auto c = m_entries.cbegin(); c != m_entries.cend(); ++c)
        for (auto e = c->cbegin(); e != c->cend(); ++e)
            if (!e->pending && !e->image.isNull())
                uses.push_back({e->lastUse, c.key(), e.key()});
    std::sort(uses.begin(), uses.end(), [](const Use &a, const Use &b) { return a.lastUse < b.lastUse; });
    // Down to three quarters, so that the next few thumbnails do not sweep again.
    for (const Use &use : uses) {
        // With the default 512 MiB, eviction starts above 512 and stops at 384 MiB.
        if (m_bytes <= m_budget / 4 * 3)
            break;
        Entries &entries = m_entries[use.context];
        m_bytes -= entries.value(use.picture).image.sizeInBytes();
        // The EXIF facts go with the entry and are read again when next asked for.
        entries.remove(use.picture);
    }
}

QImage MediaThumbnails::thumbnailFor(const MediaPicture *picture)
{
    Entry *entry = entryFor(picture, true);
    if (!entry)
        return picture ? makeThumbnail(picture->pictureData(), picture->pictureFilePath()) : QImage();
    refresh(picture, *entry);
    return entry->image;
}

QImage MediaThumbnails::thumbnailForNow(const MediaPicture *picture)
{
    Entry *entry = entryFor(picture, true);
    if (!entry)
        return picture ? makeThumbnail(picture->pictureData(), picture->pictureFilePath()) : QImage();
    const Source source = sourceOf(picture);
    if (entry->ready && entry->source == source)
        return entry->image;
    QImage image = makeThumbnail(source.bytes, source.path);
    m_bytes += image.sizeInBytes() - entry->image.sizeInBytes();
    entry->source = source;
    entry->image = image;
    // An older job may still be running. The new generation makes deliver ignore its image, while
    // m_pending still counts it.
    entry->pending = false;
    entry->ready = true;
    // A thumbnail on its way is the older one now.
    entry->generation = ++m_generation;
    keepWithinBudget();
    return image;
}

// Only looks: it makes no entry, starts no job and does not count as a use. It is also true for a
// picture whose reading failed.
bool MediaThumbnails::hasThumbnailReady(const MediaPicture *picture) const
{
    ManagedObjectContext *context = picture ? picture->managedObjectContext() : nullptr;
    const auto entries = m_entries.constFind(context);
    if (entries == m_entries.cend())
        return false;
    const auto entry = entries->constFind(picture);
    return entry != entries->cend() && entry->ready && entry->source == sourceOf(picture);
}

MediaPictureReading::ExifFacts MediaThumbnails::exifFactsFor(const MediaPicture *picture)
{
    Entry *entry = entryFor(picture, true);
    if (!entry)
        return picture ? MediaPictureReading::exifFacts(picture->pictureData(), picture->pictureFilePath())
                       : MediaPictureReading::ExifFacts();
    // Read apart from the thumbnail: a map of every picture needs no tiles.
    Source source = sourceOf(picture);
    // The facts have a source of their own, so reading them neither marks the thumbnail as current
    // nor makes it stale. The reading happens on the calling thread.
    if (!entry->exifRead || !(entry->exifSource == source)) {
        entry->exif = MediaPictureReading::exifFacts(source.bytes, source.path);
        entry->exifSource = std::move(source);
        entry->exifRead = true;
    }
    return entry->exif;
}

void MediaThumbnails::waitForPendingThumbnails()
{
    // Finished workers have only posted their results; sending the posted events is what runs
    // deliver and lowers the count. Observers told there may ask for more thumbnails, hence the
    // loop.
    while (m_pending > 0) {
        Parallel::waitForSubmittedWork();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}
