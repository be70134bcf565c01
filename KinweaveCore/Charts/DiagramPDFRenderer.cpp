/*
 * Turns a chart into the bytes of a one-page PDF built in memory. The page takes its size from the
 * bounds of the drawings, and the objects paint themselves in z order, in chart coordinates,
 * through one transform that flips the y axis and scales points to device units. A chart that is
 * gone, or a painter that cannot start, gives an empty array.
 */
#include "KinweaveCore/Charts/DiagramPDFRenderer.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Reports/PDFExportSettings.h"

#include "KinweaveCore/Charts/ChartsLogging.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {
constexpr double pointsPerInch = 72;
// A page has at least this size, so an empty chart still makes a file.
constexpr double smallestPage = 1;
} // namespace

DiagramPDFRenderer::DiagramPDFRenderer(DiagramObjectsContainer *container)
    : m_container(container)
{
}

QByteArray DiagramPDFRenderer::generatePDFData() const
{
    if (!m_container)
        return QByteArray();
    const QRectF chart = m_container->boundsOfAllDrawings();
    const QSizeF pageSize(std::max(smallestPage, chart.width()), std::max(smallestPage, chart.height()));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        PDFExportSettings::applyTo(writer, QString(), QString(), QCoreApplication::applicationName());
        writer.setPageLayout(
            QPageLayout(QPageSize(pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch),
                QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            qCWarning(lcCharts) << "The PDF file of a chart could not be started";
            return QByteArray();
        }
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const double devicePerPoint = writer.resolution() / pointsPerInch;
        // The chart's y runs up and the page's runs down, so y is negated and the top edge moved
        // to 0. For a chart at (10, 20) of 100 by 50, the corner (10, 70) lands at (0, 0) and (10,
        // 20) at (0, 50), before the scale to device units.
        painter.setWorldTransform(QTransform(1, 0, 0, -1, -chart.x(), chart.y() + chart.height())
            * QTransform::fromScale(devicePerPoint, devicePerPoint));
        for (BaseDiagramObject *object : m_container->zOrderedObjects())
            object->drawInChartSpace(BaseDiagramObject::PrintingDrawingMode, 1, &painter);
        painter.end();
    }
    return data;
}
