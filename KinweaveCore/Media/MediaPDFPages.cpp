#include "KinweaveCore/Media/MediaPDFPages.h"

#include "platform/OnDemandLibrary.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>

namespace {
struct Rendered
{
    qint64 size = -1;
    QDateTime modified;
    QImage image;
};
} // namespace

QImage MediaPDFPages::renderFirstPage(const QString &path, const QSize &bound)
{
    if (path.isEmpty() || bound.isEmpty())
        return QImage();
    // The PDF library is loaded with the first document drawn.
    using Render = void (*)(const QString &, const QSize &, QImage *);
    const auto render =
        reinterpret_cast<Render>(OnDemandLibrary::resolve("kwcore_pdf", "kwRenderFirstPDFPage"));
    QImage page;
    if (render)
        render(path, bound, &page);
    return page;
}

QImage MediaPDFPages::firstPageImage(const QString &path, const QSize &bound)
{
    if (path.isEmpty() || bound.isEmpty())
        return QImage();
    const QFileInfo info(path);
    if (!info.isFile())
        return QImage();
    // A few hundred tiles' worth; each is at most bound's area.
    static QCache<QString, Rendered> cache(64 * 1024 * 1024);
    const QString key = path + QLatin1Char('\n') + QString::number(bound.width()) + QLatin1Char('x')
        + QString::number(bound.height());
    if (Rendered *kept = cache.object(key);
        kept && kept->size == info.size() && kept->modified == info.lastModified())
        return kept->image;
    auto *made = new Rendered {info.size(), info.lastModified(), renderFirstPage(path, bound)};
    const QImage image = made->image;
    cache.insert(key, made, qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}
