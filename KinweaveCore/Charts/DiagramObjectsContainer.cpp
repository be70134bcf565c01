#include "KinweaveCore/Charts/DiagramObjectsContainer.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include "platform/SoftCheck.h"

#include <algorithm>
#include <cmath>

namespace {
// The lattice cells from first up to, not including, end that an interval [low, high] reaches; an
// interval of no length still lies in one.
std::pair<qint64, qint64> cellsOf(double low, double high, double cell)
{
    const auto first = qint64(std::floor(low / cell));
    const auto end = std::max(first + 1, qint64(std::ceil(high / cell)));
    return {first, end};
}

int clampedCount(qint64 count)
{
    return int(std::clamp<qint64>(count, 1, DiagramObjectsContainer::maximumPagesPerDirection));
}
} // namespace

DiagramObjectsContainer::DiagramObjectsContainer(QObject *parent)
    : QObject(parent)
{
}

DiagramObjectsContainer::~DiagramObjectsContainer() = default;

void DiagramObjectsContainer::addDiagramObject(BaseDiagramObject *object)
{
    KW_CHECK(object && !object->m_container, return );
    object->setParent(this);
    object->m_container = this;
    m_objects.append(object);
    // An object deleted by its owner leaves the chart.
    connect(object, &QObject::destroyed, this, [this, object] {
        m_objects.removeOne(object);
        objectOrderDidChange();
        objectGeometryDidChange();
    });
    objectOrderDidChange();
    objectGeometryDidChange();
}

QList<BaseDiagramObject *> DiagramObjectsContainer::zOrderedObjects() const
{
    if (!m_zOrderedObjects) {
        QList<BaseDiagramObject *> ordered = m_objects;
        std::stable_sort(ordered.begin(), ordered.end(),
            [](BaseDiagramObject *a, BaseDiagramObject *b) { return a->zPosition() < b->zPosition(); });
        m_zOrderedObjects = ordered;
    }
    return *m_zOrderedObjects;
}

QRectF DiagramObjectsContainer::boundsForAllObjects() const
{
    if (!m_boundsForAllObjects) {
        QRectF bounds;
        for (BaseDiagramObject *object : m_objects)
            bounds |= object->frame().normalized();
        m_boundsForAllObjects = bounds;
    }
    return *m_boundsForAllObjects;
}

void DiagramObjectsContainer::objectGeometryDidChange()
{
    m_boundsForAllObjects.reset();
    m_pageGrid.reset();
}

void DiagramObjectsContainer::objectOrderDidChange()
{
    m_zOrderedObjects.reset();
}

// MARK: paging

void DiagramObjectsContainer::setPaginationEnabled(bool enabled)
{
    m_paginationEnabled = enabled;
    m_pageGrid.reset();
}

bool DiagramObjectsContainer::paginationInformationIsValid() const
{
    return m_paginationEnabled && m_pageSize.width() > 0 && m_pageSize.height() > 0 && m_pageScalingFactor > 0
        && std::isfinite(m_pageScalingFactor);
}

void DiagramObjectsContainer::setPageSize(
    const QSizeF &pageSize, double pageScalingFactor, int userEnteredPagesCountX, int userEnteredPagesCountY)
{
    m_pageSize = pageSize;
    m_pageScalingFactor = pageScalingFactor;
    m_userEnteredPagesCountX = clampedCount(userEnteredPagesCountX);
    m_userEnteredPagesCountY = clampedCount(userEnteredPagesCountY);
    m_pageGrid.reset();
}

QSizeF DiagramObjectsContainer::pageSizeOnChart() const
{
    return m_pageSize * m_pageScalingFactor;
}

const DiagramObjectsContainer::PageGrid &DiagramObjectsContainer::pageGrid() const
{
    if (m_pageGrid)
        return *m_pageGrid;
    PageGrid grid;
    if (!paginationInformationIsValid()) {
        m_pageGrid = grid;
        return *m_pageGrid;
    }
    const QSizeF page = pageSizeOnChart();
    qint64 firstColumn = 0;
    qint64 firstRow = 0;
    qint64 neededX = 0;
    qint64 neededY = 0;
    const QRectF objects = boundsForAllObjects();
    if (!objects.isNull()) {
        auto [columnFrom, columnEnd] = cellsOf(objects.left(), objects.right(), page.width());
        auto [rowFrom, rowEnd] = cellsOf(objects.top(), objects.bottom(), page.height());
        firstColumn = std::min<qint64>(0, columnFrom);
        firstRow = std::min<qint64>(0, rowFrom);
        neededX = columnEnd - firstColumn;
        neededY = rowEnd - firstRow;
    }
    grid.countX = clampedCount(std::max<qint64>(m_userEnteredPagesCountX, neededX));
    grid.countY = clampedCount(std::max<qint64>(m_userEnteredPagesCountY, neededY));
    grid.bounds = QRectF(double(firstColumn) * page.width(), double(firstRow) * page.height(),
        grid.countX * page.width(), grid.countY * page.height());
    m_pageGrid = grid;
    return *m_pageGrid;
}

int DiagramObjectsContainer::pagesCountX() const
{
    return pageGrid().countX;
}

int DiagramObjectsContainer::pagesCountY() const
{
    return pageGrid().countY;
}

int DiagramObjectsContainer::requiredPagesCount() const
{
    const PageGrid &grid = pageGrid();
    return paginationInformationIsValid() ? grid.countX * grid.countY : 0;
}

QRectF DiagramObjectsContainer::boundsForAllPages() const
{
    return pageGrid().bounds;
}

QRectF DiagramObjectsContainer::rectOfPageAtIndex(int index) const
{
    KW_CHECK(index >= 0 && index < requiredPagesCount(), return QRectF());
    const PageGrid &grid = pageGrid();
    const QSizeF page = pageSizeOnChart();
    const int column = index % grid.countX;
    const int row = index / grid.countX;
    return QRectF(grid.bounds.x() + column * page.width(), grid.bounds.y() + row * page.height(),
        page.width(), page.height());
}

QRectF DiagramObjectsContainer::displayRectOfPageAtIndex(int index) const
{
    const QRectF page = rectOfPageAtIndex(index);
    if (page.isNull())
        return page;
    const QRectF grid = pageGrid().bounds;
    // Row 0 is the top of the chart, where y is highest.
    return QRectF(page.x(), grid.y() + grid.height() - (page.y() - grid.y()) - page.height(), page.width(),
        page.height());
}

QList<int> DiagramObjectsContainer::indexNumbersOfPagesWithContent() const
{
    QList<int> pages;
    const int count = requiredPagesCount();
    if (count == 0)
        return pages;
    const PageGrid &grid = pageGrid();
    const QSizeF page = pageSizeOnChart();
    std::vector<bool> hasContent(size_t(count), false);
    for (BaseDiagramObject *object : m_objects) {
        const QRectF frame = object->frame().normalized();
        if (frame.isNull())
            continue;
        auto [columnFrom, columnEnd] =
            cellsOf(frame.left() - grid.bounds.left(), frame.right() - grid.bounds.left(), page.width());
        // Rows counted upwards from the grid's bottom edge.
        auto [rowFrom, rowEnd] =
            cellsOf(frame.top() - grid.bounds.top(), frame.bottom() - grid.bounds.top(), page.height());
        columnFrom = std::max<qint64>(columnFrom, 0);
        columnEnd = std::min<qint64>(columnEnd, grid.countX);
        rowFrom = std::max<qint64>(rowFrom, 0);
        rowEnd = std::min<qint64>(rowEnd, grid.countY);
        for (qint64 row = rowFrom; row < rowEnd; ++row) {
            const qint64 rowFromTop = grid.countY - 1 - row;
            for (qint64 column = columnFrom; column < columnEnd; ++column)
                hasContent[size_t(rowFromTop * grid.countX + column)] = true;
        }
    }
    for (int index = 0; index < count; ++index) {
        if (hasContent[size_t(index)])
            pages << index;
    }
    return pages;
}
