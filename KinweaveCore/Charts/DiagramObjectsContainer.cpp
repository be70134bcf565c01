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

DiagramObjectsContainer::~DiagramObjectsContainer()
{
    // Objects die with the chart; nobody is told, the delegates go with it.
    m_delegates.clear();
    const QList<BaseDiagramObject *> objects = m_objects;
    m_objects.clear();
    for (BaseDiagramObject *object : objects) {
        disconnect(object, &QObject::destroyed, this, nullptr);
        delete object;
    }
}

void DiagramObjectsContainer::addDiagramObject(BaseDiagramObject *object)
{
    KW_CHECK(object && !object->m_container, return );
    object->setParent(this);
    object->m_container = this;
    m_objects.append(object);
    // An object deleted by its owner leaves the chart.
    connect(object, &QObject::destroyed, this, [this, object] {
        if (m_objects.removeOne(object)) {
            m_changedObjects.remove(object);
            objectOrderDidChange();
            objectGeometryDidChange();
        }
    });
    objectOrderDidChange();
    objectDidChange(object, true);
}

void DiagramObjectsContainer::takeOut(BaseDiagramObject *object)
{
    for (DiagramObjectsContainerDelegateProtocol *delegate : std::as_const(m_delegates))
        delegate->objectHasBeenDeleted(object);
    disconnect(object, &QObject::destroyed, this, nullptr);
    object->m_container = nullptr;
    m_changedObjects.remove(object);
}

void DiagramObjectsContainer::removeDiagramObject(BaseDiagramObject *object)
{
    if (!object || !m_objects.contains(object))
        return;
    takeOut(object);
    m_objects.removeOne(object);
    delete object;
    objectOrderDidChange();
    objectGeometryDidChange();
    m_hasPendingChanges = true;
    reportChanges();
}

void DiagramObjectsContainer::removeAllDiagramObjects()
{
    if (m_objects.isEmpty())
        return;
    const QList<BaseDiagramObject *> objects = m_objects;
    for (BaseDiagramObject *object : objects)
        takeOut(object);
    m_objects.clear();
    qDeleteAll(objects);
    objectOrderDidChange();
    objectGeometryDidChange();
    m_hasPendingChanges = true;
    reportChanges();
}

void DiagramObjectsContainer::centerAllObjects()
{
    const QRectF bounds = boundsForAllObjects();
    if (bounds.isNull())
        return;
    const QPointF offset = -bounds.center();
    beginChanges();
    for (BaseDiagramObject *object : std::as_const(m_objects))
        object->moveBy(offset);
    endChanges();
}

void DiagramObjectsContainer::moveAllObjectsToBottomLeft()
{
    const QRectF bounds = boundsForAllObjects();
    if (bounds.isNull())
        return;
    // y grows upwards: the frame's y is the chart's bottom edge.
    const QPointF offset(-bounds.x(), -bounds.y());
    beginChanges();
    for (BaseDiagramObject *object : std::as_const(m_objects))
        object->moveBy(offset);
    endChanges();
}

void DiagramObjectsContainer::beginChanges()
{
    ++m_changesDepth;
}

void DiagramObjectsContainer::endChanges()
{
    KW_CHECK(m_changesDepth > 0, return );
    --m_changesDepth;
    reportChanges();
}

void DiagramObjectsContainer::addDelegate(DiagramObjectsContainerDelegateProtocol *delegate)
{
    if (delegate && !m_delegates.contains(delegate))
        m_delegates.append(delegate);
}

void DiagramObjectsContainer::removeDelegate(DiagramObjectsContainerDelegateProtocol *delegate)
{
    m_delegates.removeAll(delegate);
}

void DiagramObjectsContainer::objectDidChange(BaseDiagramObject *object, bool geometry)
{
    if (geometry)
        objectGeometryDidChange();
    m_changedObjects.insert(object);
    m_hasPendingChanges = true;
    reportChanges();
}

void DiagramObjectsContainer::reportChanges()
{
    if (m_changesDepth > 0 || !m_hasPendingChanges)
        return;
    const QSet<BaseDiagramObject *> changed = m_changedObjects;
    m_changedObjects.clear();
    m_hasPendingChanges = false;
    // A delegate may remove itself (or another) while it is told.
    const QList<DiagramObjectsContainerDelegateProtocol *> delegates = m_delegates;
    for (DiagramObjectsContainerDelegateProtocol *delegate : delegates) {
        if (m_delegates.contains(delegate))
            delegate->objectsPropertiesDidChange(changed);
    }
}

void DiagramObjectsContainer::setLastUsedPrintInfo(const QPageLayout &printInfo)
{
    m_lastUsedPrintInfo = printInfo;
    const QList<DiagramObjectsContainerDelegateProtocol *> delegates = m_delegates;
    for (DiagramObjectsContainerDelegateProtocol *delegate : delegates)
        delegate->printInfoDidChange();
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
    const QList<DiagramObjectsContainerDelegateProtocol *> delegates = m_delegates;
    for (DiagramObjectsContainerDelegateProtocol *delegate : delegates)
        delegate->pagesDidChange();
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
    const QList<DiagramObjectsContainerDelegateProtocol *> delegates = m_delegates;
    for (DiagramObjectsContainerDelegateProtocol *delegate : delegates)
        delegate->pagesDidChange();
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
