/*
 * Stores a chart in a SavedChart and gets it back: the container's data for reopening it, and a
 * PNG thumbnail for showing it without rebuilding the chart. Saving the data also renews the
 * thumbnail from the same container, so the two match; setThumbnailDataFromObjectsContainer renews
 * the picture alone.
 */
#include "KinweaveCore/Charts/SavedChartArchiveAndThumbnail.h"

#include "KinweaveCore/Charts/DiagramBitmapRenderer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/SavedChart.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {
// The chart is drawn at twice the thumbnail's size and then scaled down, which keeps thin lines.
constexpr double oversampling = 2;
} // namespace

void SavedChartArchiveAndThumbnail::setDataWithDiagramObjectsContainer(
    SavedChart *savedChart, DiagramObjectsContainer *container)
{
    if (!savedChart || !container)
        return;
    savedChart->setDiagramObjectsContainerData(container->data());
    setThumbnailDataFromObjectsContainer(savedChart, container);
}

QImage SavedChartArchiveAndThumbnail::thumbnailImageOfContainer(DiagramObjectsContainer *container)
{
    DiagramBitmapRenderer renderer(container);
    const QRectF chart = renderer.chartRect();
    if (chart.isEmpty())
        return QImage();
    // Drawn straight at about the size wanted: a large chart at its own size would take gigabytes,
    // a small one would be blurred by enlarging.
    const double scale = oversampling * thumbnailSize / std::max(chart.width(), chart.height());
    // The longer side comes out near twice thumbnailSize: a chart of 4000 by 1000 is drawn at
    // about 2 by 0.5 times thumbnailSize and then scaled down to 1 by 0.25.
    renderer.setScalingFactorForImage(float(scale));
    const QImage image = renderer.generateImage();
    if (image.isNull())
        return image;
    const QSizeF fitted = BRDrawing_GeometryHelper::proportionallyScaleSize(
        QSizeF(image.size()), QSizeF(thumbnailSize, thumbnailSize));
    // A very long, thin chart could round to 0 on its short side, and scaling to an empty size
    // gives a null image, hence at least 1. The proportions are settled here, so scaled is told to
    // ignore them.
    const QSize size(
        std::max(1, int(std::lround(fitted.width()))), std::max(1, int(std::lround(fitted.height()))));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void SavedChartArchiveAndThumbnail::setThumbnailDataFromObjectsContainer(
    SavedChart *savedChart, DiagramObjectsContainer *container)
{
    if (!savedChart || !container)
        return;
    savedChart->setThumbnailData(
        BRDrawing_ImagesHelper::pngDataFromPlatformImage(thumbnailImageOfContainer(container)));
}

DiagramObjectsContainer *SavedChartArchiveAndThumbnail::objectsContainerFromData(const SavedChart *savedChart)
{
    if (!savedChart)
        return nullptr;
    // The context goes along so that archived objects can find their persons by ID.
    return DiagramObjectsContainer::containerFromData(
        savedChart->diagramObjectsContainerData(), savedChart->managedObjectContext());
}

QImage SavedChartArchiveAndThumbnail::thumbnail(const SavedChart *savedChart)
{
    const QByteArray data = savedChart ? savedChart->thumbnailData() : QByteArray();
    // Data that cannot be decoded gives a null image, as a missing chart or empty data does.
    return data.isEmpty() ? QImage() : QImage::fromData(data);
}
