#include "KinweaveCore/Media/MediaPDFPages.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>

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
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return QImage();
    const QSizeF points = document.pagePointSize(0);
    if (points.isEmpty())
        return QImage();
    const QSize size = points.scaled(QSizeF(bound), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    QImage page = document.render(0, size);
    if (page.isNull())
        return page;
    // Pages without a background of their own are drawn on white paper, as they print.
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    return paper;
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
