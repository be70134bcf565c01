#include "KinweaveCore/Charts/DiagramBitmapRenderer.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"

#include "KinweaveCore/Charts/ChartsLogging.h"
#include "KinweaveCore/Support/Parallel.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include <cmath>

namespace {
constexpr double metersPerInch = 0.0254;
constexpr double pointsPerInch = 72;
} // namespace

DiagramBitmapRenderer::DiagramBitmapRenderer(DiagramObjectsContainer *container)
    : m_container(container)
{
}

void DiagramBitmapRenderer::setScalingFactorForImage(float factor)
{
    m_scalingFactorForImage = factor > 0 && std::isfinite(factor) ? factor : 1;
}

QRectF DiagramBitmapRenderer::chartRect() const
{
    return m_container ? m_container->boundsOfAllDrawings() : QRectF();
}

QSize DiagramBitmapRenderer::resultImageSize() const
{
    const QRectF chart = chartRect();
    if (chart.isEmpty())
        return QSize();
    const double width = std::ceil(chart.width() * m_scalingFactorForImage);
    const double height = std::ceil(chart.height() * m_scalingFactorForImage);
    // Sizes past what an int holds are still reported as too large.
    return QSize(int(std::min(width, 2e9)), int(std::min(height, 2e9)));
}

QImage DiagramBitmapRenderer::generateImage() const
{
    const QSize size = resultImageSize();
    if (size.isEmpty())
        return QImage();
    if (qint64(size.width()) * size.height() > maximumPixels) {
        qCWarning(lcCharts) << "A chart image of" << size << "pixels is too large to make";
        return QImage();
    }
    // Opaque: the chart is drawn on white, and an image without alpha is quicker to draw and write.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        qCWarning(lcCharts) << "There is no memory for a chart image of" << size << "pixels";
        return image;
    }
    const int dotsPerMeter = int(std::lround(m_scalingFactorForImage * pointsPerInch / metersPerInch));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    const QRectF chart = chartRect();
    const double scale = m_scalingFactorForImage;
    // Chart y grows upwards, the image's downwards.
    const QTransform chartToImage =
        QTransform(1, 0, 0, -1, -chart.x(), chart.y() + chart.height()) * QTransform::fromScale(scale, scale);
    // The objects only draw what they hold (no model reads), so bands of rows are drawn on several
    // threads, each band an image over its own rows of the one buffer. The z order and every object's
    // bounds are read here first, as the container caches them lazily.
    const QList<BaseDiagramObject *> objects = m_container->zOrderedObjects();
    QList<QRectF> bounds;
    bounds.reserve(objects.size());
    for (BaseDiagramObject *object : objects)
        bounds << chartToImage.mapRect(object->boundsForZoomFactor(1)).adjusted(-2, -2, 2, 2);
    constexpr int minimumRowsPerBand = 256;
    const int bands = Parallel::workerCount(size.height() / minimumRowsPerBand + 1);
    const int rowsPerBand = (size.height() + bands - 1) / bands;
    const auto drawBand = [&](int band) {
        const int y0 = band * rowsPerBand;
        const int rows = std::min(rowsPerBand, size.height() - y0);
        if (rows <= 0)
            return;
        QImage strip(image.scanLine(y0), size.width(), rows, image.bytesPerLine(), image.format());
        strip.setDotsPerMeterX(dotsPerMeter);
        strip.setDotsPerMeterY(dotsPerMeter);
        const QRectF stripRect(0, y0, size.width(), rows);
        QPainter painter(&strip);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setWorldTransform(chartToImage * QTransform::fromTranslate(0, -y0));
        for (qsizetype i = 0; i < objects.size(); ++i) {
            if (bounds.at(i).intersects(stripRect))
                objects.at(i)->drawInChartSpace(
                    BaseDiagramObject::PrintingDrawingMode, float(scale), &painter);
        }
        painter.end();
    };
    // Qt's raster fills split each large run of spans across Qt's global thread pool, unless they
    // already run on one of its threads: bands drawn on threads of our own would all queue their
    // spans on that one pool and its lock, which made eight bands little quicker than one. On the
    // pool's threads each band fills its spans itself. The pixels are the same either way.
    if (bands < 2) {
        drawBand(0);
        return image;
    }
    QSemaphore done;
    for (int band = 0; band < bands; ++band)
        QThreadPool::globalInstance()->start([&drawBand, &done, band] {
            drawBand(band);
            done.release();
        });
    done.acquire(bands);
    return image;
}
