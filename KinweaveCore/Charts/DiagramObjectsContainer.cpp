/*
 * Owns a chart's objects and keeps what is derived from them: the identifier map, z order, bounds,
 * page grid and index of docked lines. A change enters through objectDidChange, which drops stale
 * caches, lets docked lines follow and collects the object; reportChanges tells the delegates once
 * the outermost beginChanges and endChanges pair has closed. Undo works with archive records and
 * identifiers instead of pointers, because undoing a removal creates a new object. Pages form a
 * lattice fixed to the chart's origin and scaled by the page scaling factor.
 */
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"
#include "KinweaveCore/Charts/DiagramShapeLineDockingConnectionObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/SoftCheck.h"

#include <algorithm>
#include <cmath>

namespace {
// The lattice cells from first up to, not including, end that an interval [low, high] reaches; an
// interval of no length still lies in one.
std::pair<qint64, qint64> cellsOf(double low, double high, double cell)
{
    // With cells of 100, [0, 200] gives cells 0 and 1, since an end exactly on a border doesn't
    // reach the next cell. [200, 200] gives cell 2 alone, and [-50, 30] gives cells -1 and 0.
    const auto first = qint64(std::floor(low / cell));
    const auto end = std::max(first + 1, qint64(std::ceil(high / cell)));
    return {first, end};
}

int clampedCount(qint64 count)
{
    // Limited while still in 64 bits, so a huge count can't overflow when it is narrowed to int.
    return int(std::clamp<qint64>(count, 1, DiagramObjectsContainer::maximumPagesPerDirection));
}

// Fitting leaves this share of a page's width free, so that rounding never asks for one more page.
constexpr double fitSlack = 1e-6;
} // namespace

DiagramObjectsContainer::UndoRegistrationSuppressor::UndoRegistrationSuppressor(
    DiagramObjectsContainer *container)
    : m_container(container)
{
    // A depth rather than a flag, so that suppressors can nest and registration resumes when the
    // last one ends.
    ++m_container->m_undoSuppressionDepth;
}

DiagramObjectsContainer::UndoRegistrationSuppressor::~UndoRegistrationSuppressor()
{
    --m_container->m_undoSuppressionDepth;
}

DiagramObjectsContainer::DiagramObjectsContainer(QObject *parent)
    : QObject(parent)
{
}

DiagramObjectsContainer::~DiagramObjectsContainer()
{
    // Objects die with the chart; nobody is told, the delegates go with it.
    m_delegates.clear();
    // The undo stack would otherwise outlive the objects it names.
    delete m_undoManager;
    // The lists are emptied and the destroyed signals disconnected before deletion, so the handler
    // from insertDiagramObject doesn't run on a container that is itself being destroyed.
    const QList<BaseDiagramObject *> objects = m_objects;
    m_objects.clear();
    m_objectsByIdentifier.clear();
    for (BaseDiagramObject *object : objects) {
        disconnect(object, &QObject::destroyed, this, nullptr);
        delete object;
    }
}

void DiagramObjectsContainer::addDiagramObject(BaseDiagramObject *object)
{
    insertDiagramObject(object, m_objects.size());
}

void DiagramObjectsContainer::insertDiagramObject(BaseDiagramObject *object, qsizetype index)
{
    // An object belongs to one container at a time; one that already has a container is refused
    // before anything is changed.
    KW_CHECK(object && !object->m_container, return );
    // A number the chart already uses (or none) makes way for a new one.
    if (object->m_objectIdentifier == 0 || m_objectsByIdentifier.contains(object->m_objectIdentifier))
        object->m_objectIdentifier = m_nextIdentifier;
    // Keeps the next number above the ones inserted: adding an object with number 40 when 12 was
    // next makes 41 next. Undo steps find objects by number, so a removed object's number must not
    // pass to another.
    m_nextIdentifier = std::max(m_nextIdentifier, object->m_objectIdentifier + 1);
    object->setParent(this);
    object->m_container = this;
    // An index beyond the end, which an undo step may hold when the list has become shorter,
    // appends the object.
    m_objects.insert(std::clamp<qsizetype>(index, 0, m_objects.size()), object);
    m_objectsByIdentifier.insert(object->m_objectIdentifier, object);
    // An object deleted by its owner leaves the chart.
    const quint64 identifier = object->m_objectIdentifier;
    connect(object, &QObject::destroyed, this, [this, object, identifier] {
        // Only the pointer is used: the object is no longer one of ours when this runs.
        if (m_objects.removeOne(object)) {
            m_objectsByIdentifier.remove(identifier);
            m_changedObjects.remove(object);
            m_dockingIndex.reset();
            objectOrderDidChange();
            objectGeometryDidChange();
        }
    });
    // The index grows with the line rather than being made again: charts are built and read one
    // object after another.
    if (auto *line = qobject_cast<DiagramShapeLineDockingConnectionObject *>(object);
        line && m_dockingIndex) {
        // Extends an index that already exists; otherwise dockingIndex() will find the line in
        // m_objects when it first builds one.
        for (quint64 docked : line->dockedObjectIdentifiers())
            m_dockingIndex->insert(docked, identifier);
    }
    registerUndoToRemove(object->m_objectIdentifier);
    objectOrderDidChange();
    // Reported as a geometry change, so that the bounds are computed afresh and lines already
    // docked to this number follow the new object.
    objectDidChange(object, true);
}

BaseDiagramObject *DiagramObjectsContainer::objectWithIdentifier(quint64 identifier) const
{
    return m_objectsByIdentifier.value(identifier);
}

void DiagramObjectsContainer::takeOut(BaseDiagramObject *object)
{
    // Delegates are told first, while the object is alive and can still be found by its number.
    // Taking it off m_objects and deleting it are left to the caller.
    for (DiagramObjectsContainerDelegateProtocol *delegate : std::as_const(m_delegates))
        delegate->objectHasBeenDeleted(object);
    disconnect(object, &QObject::destroyed, this, nullptr);
    object->m_container = nullptr;
    m_objectsByIdentifier.remove(object->m_objectIdentifier);
    m_changedObjects.remove(object);
}

void DiagramObjectsContainer::removeDiagramObject(BaseDiagramObject *object)
{
    if (!object || object->m_container != this)
        return;
    const quint64 identifier = object->m_objectIdentifier;
    // The record and the place in the list have to be taken now, before the object leaves the list
    // and is deleted.
    if (isRegisteringUndo())
        registerUndoToInsert(
            DiagramObjectsContainerArchive::recordOfObject(object), m_objects.indexOf(object));
    // Holds the report back until the docked lines are dealt with too, so delegates hear of the
    // removal and its consequences together.
    beginChanges();
    takeOut(object);
    m_objects.removeOne(object);
    // The index stores the identifiers of lines as its values, so it goes stale when a line
    // leaves.
    if (qobject_cast<DiagramShapeLineDockingConnectionObject *>(object))
        m_dockingIndex.reset();
    delete object;
    objectOrderDidChange();
    objectGeometryDidChange();
    // Set by hand: the removed object is no longer among m_changedObjects, and reportChanges does
    // nothing unless a change is pending.
    m_hasPendingChanges = true;
    // Needs just the number, as the object is already deleted. It may come back into
    // removeDiagramObject for a line, which the nested change depth allows.
    detachDockedLines(identifier);
    endChanges();
}

void DiagramObjectsContainer::removeAllDiagramObjects()
{
    if (m_objects.isEmpty())
        return;
    const QList<BaseDiagramObject *> objects = m_objects;
    // Undone from the first object on, each back at its place.
    if (isRegisteringUndo()) {
        // The last registered step is undone first. For A, B and C the steps are C at 2, B at 1
        // and A at 0, so undo inserts A, B and C in turn and each index fits the list at that
        // moment.
        for (qsizetype i = objects.size() - 1; i >= 0; --i)
            registerUndoToInsert(DiagramObjectsContainerArchive::recordOfObject(objects.at(i)), i);
    }
    // Docked lines need no detaching here, as they go along with everything else.
    for (BaseDiagramObject *object : objects)
        takeOut(object);
    m_objects.clear();
    m_objectsByIdentifier.clear();
    m_dockingIndex.reset();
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
    // Worked out once before the loop, because each move invalidates the bounds. Bounds of 100 by
    // 50 at (20, 10) have their centre at (70, 35), so every object moves by (-70, -35).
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
    // Pairs may nest; reports wait until the outermost endChanges brings the depth back to 0.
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
    // A delegate added twice is still told once. The list holds plain pointers, so a delegate has
    // to be removed before it is destroyed.
    if (delegate && !m_delegates.contains(delegate))
        m_delegates.append(delegate);
}

void DiagramObjectsContainer::removeDelegate(DiagramObjectsContainerDelegateProtocol *delegate)
{
    m_delegates.removeAll(delegate);
}

void DiagramObjectsContainer::objectDidChange(BaseDiagramObject *object, bool geometry)
{
    if (geometry) {
        // The caches go before the lines follow, so whatever the lines set off works from the new
        // frame.
        objectGeometryDidChange();
        followDockedLines(object);
    }
    m_changedObjects.insert(object);
    m_hasPendingChanges = true;
    reportChanges();
}

void DiagramObjectsContainer::reportChanges()
{
    if (m_changesDepth > 0 || !m_hasPendingChanges)
        return;
    // The pending state is copied and cleared before anyone is told, so a change made by a
    // delegate starts a round of its own instead of being lost or reported twice.
    const QSet<BaseDiagramObject *> changed = m_changedObjects;
    m_changedObjects.clear();
    m_hasPendingChanges = false;
    // A delegate may remove itself (or another) while it is told.
    const QList<DiagramObjectsContainerDelegateProtocol *> delegates = m_delegates;
    for (DiagramObjectsContainerDelegateProtocol *delegate : delegates) {
        if (m_delegates.contains(delegate))
            delegate->objectsPropertiesDidChange(changed);
    }
    // Objects that reach further need more pages (or fewer).
    if (paginationInformationIsValid() && m_reportedPageGrid && !(pageGrid() == *m_reportedPageGrid))
        tellPagesDidChange();
    announceSummaryChanged();
}

void DiagramObjectsContainer::announceSummaryChanged()
{
    if (!hasObservers())
        return;
    for (const char *key : {"objectsCount", "chartWidth", "chartHeight", "pagesCountX", "pagesCountY"})
        didChangeValueForKey(QString::fromLatin1(key));
}

int DiagramObjectsContainer::chartWidth() const
{
    // Rounded up so that the whole number covers the chart: a width of 100.2 gives 101.
    return int(std::ceil(boundsForAllObjects().width()));
}

int DiagramObjectsContainer::chartHeight() const
{
    return int(std::ceil(boundsForAllObjects().height()));
}

void DiagramObjectsContainer::tellPagesDidChange()
{
    // Remembers the grid that delegates are about to hear of; reportChanges compares later grids
    // with it to notice when objects need more or fewer pages. Without valid paging nothing is
    // remembered.
    m_reportedPageGrid.reset();
    if (paginationInformationIsValid())
        m_reportedPageGrid = pageGrid();
    const QList<DiagramObjectsContainerDelegateProtocol *> delegates = m_delegates;
    for (DiagramObjectsContainerDelegateProtocol *delegate : delegates) {
        if (m_delegates.contains(delegate))
            delegate->pagesDidChange();
    }
    announceSummaryChanged();
}

void DiagramObjectsContainer::setLastUsedPrintInfo(const QPageLayout &printInfo)
{
    const PageSettings before = pageSettings();
    m_lastUsedPrintInfo = printInfo;
    registerUndoToRestorePageSettingsIfChanged(before);
    const QList<DiagramObjectsContainerDelegateProtocol *> delegates = m_delegates;
    for (DiagramObjectsContainerDelegateProtocol *delegate : delegates) {
        if (m_delegates.contains(delegate))
            delegate->printInfoDidChange();
    }
}

QList<BaseDiagramObject *> DiagramObjectsContainer::zOrderedObjects() const
{
    if (!m_zOrderedObjects) {
        QList<BaseDiagramObject *> ordered = m_objects;
        // The sort must be stable: objects with equal z positions keep their order in m_objects,
        // which is why insertion and undo take care of the index.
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
        // Normalising makes a frame with negative width or height count properly. Uniting skips a
        // frame with neither width nor height, but a flat one, such as that of a level line, still
        // counts.
        for (BaseDiagramObject *object : m_objects)
            bounds |= object->frame().normalized();
        m_boundsForAllObjects = bounds;
    }
    return *m_boundsForAllObjects;
}

QRectF DiagramObjectsContainer::boundsOfAllDrawings() const
{
    QRectF bounds;
    // An object's drawing may reach beyond its frame, so this can be larger than
    // boundsForAllObjects. It is computed anew on each call.
    for (BaseDiagramObject *object : m_objects)
        bounds |= object->boundsForZoomFactor(1);
    return bounds;
}

void DiagramObjectsContainer::objectGeometryDidChange()
{
    m_boundsForAllObjects.reset();
    // The page grid is derived from the bounds and has to go with them.
    m_pageGrid.reset();
}

void DiagramObjectsContainer::objectOrderDidChange()
{
    m_zOrderedObjects.reset();
}

ManagedObjectContext *DiagramObjectsContainer::managedObjectContext() const
{
    return m_context;
}

void DiagramObjectsContainer::setManagedObjectContext(ManagedObjectContext *context)
{
    m_context = context;
}

// MARK: undo

UndoManager *DiagramObjectsContainer::undoManager() const
{
    return m_undoManager;
}

void DiagramObjectsContainer::setUndoManager(UndoManager *manager)
{
    if (manager == m_undoManager)
        return;
    // The previous manager is deleted if this container is still its parent; one that has been
    // given another parent is left alone.
    if (m_undoManager && m_undoManager->parent() == this)
        delete m_undoManager;
    m_undoManager = manager;
    // Parenting makes the container the new manager's owner. A null manager turns undo
    // registration off.
    if (manager)
        manager->setParent(this);
}

bool DiagramObjectsContainer::isRegisteringUndo() const
{
    return m_undoManager && m_undoSuppressionDepth == 0 && m_undoManager->isUndoRegistrationEnabled();
}

void DiagramObjectsContainer::objectWillChange(BaseDiagramObject *object)
{
    // Has to run before the change, since the record holds the object's whole state at this moment
    // and is what undo returns to.
    if (isRegisteringUndo() && object && object->m_container == this)
        registerUndoToRestore(
            object->m_objectIdentifier, DiagramObjectsContainerArchive::recordOfObject(object));
}

void DiagramObjectsContainer::registerUndoToRestoreObjectIfChanged(
    BaseDiagramObject *object, const QCborMap &record)
{
    if (!isRegisteringUndo() || !object || object->m_container != this)
        return;
    // Whole records are compared, so a change that ended where it began leaves no undo step. The
    // record passed in must come from before the change.
    if (DiagramObjectsContainerArchive::recordOfObject(object) != record)
        registerUndoToRestore(object->m_objectIdentifier, record);
}

void DiagramObjectsContainer::registerUndoToRestore(quint64 identifier, const QCborMap &record)
{
    m_undoManager->registerUndo([this, identifier, record] { restoreObject(identifier, record); });
}

void DiagramObjectsContainer::restoreObject(quint64 identifier, const QCborMap &record)
{
    BaseDiagramObject *object = objectWithIdentifier(identifier);
    KW_CHECK(object, return );
    // What is undone now is redone from the state it has now.
    if (isRegisteringUndo())
        registerUndoToRestore(identifier, DiagramObjectsContainerArchive::recordOfObject(object));
    // Comes after the redo step has been registered, as nothing could be registered under it. It
    // keeps the changes made while the record is applied from adding steps of their own.
    const UndoRegistrationSuppressor suppressor(this);
    beginChanges();
    DiagramObjectsContainerArchive::applyRecordToObject(record, object, m_context);
    object->objectPropertiesDidChange();
    endChanges();
}

void DiagramObjectsContainer::registerUndoToRemove(quint64 identifier)
{
    if (!isRegisteringUndo())
        return;
    m_undoManager->registerUndo([this, identifier] {
        if (BaseDiagramObject *object = objectWithIdentifier(identifier))
            removeDiagramObject(object);
    });
}

void DiagramObjectsContainer::registerUndoToInsert(const QCborMap &record, qsizetype index)
{
    // An empty record offers nothing to make an object from, so no step is registered for it.
    if (record.isEmpty())
        return;
    m_undoManager->registerUndo([this, record, index] {
        BaseDiagramObject *object = DiagramObjectsContainerArchive::objectFromRecord(record, m_context);
        KW_CHECK(object, return );
        // Inserting registers the matching removal itself, which serves as the redo step; removal
        // in turn registers an insertion.
        insertDiagramObject(object, index);
    });
}

// MARK: docking lines

const QMultiHash<quint64, quint64> &DiagramObjectsContainer::dockingIndex() const
{
    // Built on first need. Keys are the numbers of docked objects and values those of the lines,
    // so a line between boxes 3 and 5 has one entry under each.
    if (!m_dockingIndex) {
        QMultiHash<quint64, quint64> index;
        for (BaseDiagramObject *object : m_objects) {
            if (auto *line = qobject_cast<DiagramShapeLineDockingConnectionObject *>(object)) {
                for (quint64 docked : line->dockedObjectIdentifiers())
                    index.insert(docked, line->objectIdentifier());
            }
        }
        m_dockingIndex = index;
    }
    return *m_dockingIndex;
}

void DiagramObjectsContainer::followDockedLines(BaseDiagramObject *object)
{
    // A line that follows a box is never a box another line follows in the same step.
    if (m_followingDepth > 0 || !object || object->m_container != this)
        return;
    const QMultiHash<quint64, quint64> &index = dockingIndex();
    if (index.isEmpty())
        return;
    // A copy of the numbers, so the loop stays valid even if the index is dropped meanwhile.
    const QList<quint64> lines = index.values(object->m_objectIdentifier);
    if (lines.isEmpty())
        return;
    // A line that follows may report a new frame of its own and so come back here; the raised
    // depth makes that inner call return at the first check.
    ++m_followingDepth;
    {
        // The lines' ends come from their boxes, whose own changes are on the undo stack.
        const UndoRegistrationSuppressor suppressor(this);
        for (quint64 identifier : lines) {
            if (auto *line =
                    qobject_cast<DiagramShapeLineDockingConnectionObject *>(objectWithIdentifier(identifier)))
                line->dockedObjectDidChangeFrame(object);
        }
    }
    --m_followingDepth;
}

void DiagramObjectsContainer::detachDockedLines(quint64 identifier)
{
    // Copied because removing a line below resets the index. A line that is already gone by its
    // turn is looked up as null and passed over.
    const QList<quint64> lines = dockingIndex().values(identifier);
    for (quint64 lineIdentifier : lines) {
        auto *line =
            qobject_cast<DiagramShapeLineDockingConnectionObject *>(objectWithIdentifier(lineIdentifier));
        // A line for which removeEndsDockedToObject returns false is removed from the chart, which
        // in turn detaches any lines docked to it.
        if (line && !line->removeEndsDockedToObject(identifier))
            removeDiagramObject(line);
    }
}

// MARK: archive

QByteArray DiagramObjectsContainer::data() const
{
    return DiagramObjectsContainerArchive::dataOfContainer(this);
}

DiagramObjectsContainer *DiagramObjectsContainer::containerFromData(
    const QByteArray &data, ManagedObjectContext *context, QObject *parent)
{
    return DiagramObjectsContainerArchive::containerFromData(data, context, parent);
}

// MARK: paging

void DiagramObjectsContainer::setPaginationEnabled(bool enabled)
{
    m_paginationEnabled = enabled;
    // A grid cached under the previous setting has to go before delegates ask for the pages.
    m_pageGrid.reset();
    tellPagesDidChange();
}

bool DiagramObjectsContainer::paginationInformationIsValid() const
{
    // The page size on the chart is a divisor in cellsOf, so a zero, negative or infinite measure
    // has to be ruled out before any grid is computed.
    return m_paginationEnabled && m_pageSize.width() > 0 && m_pageSize.height() > 0 && m_pageScalingFactor > 0
        && std::isfinite(m_pageScalingFactor);
}

void DiagramObjectsContainer::setPageSize(
    const QSizeF &pageSize, double pageScalingFactor, int userEnteredPagesCountX, int userEnteredPagesCountY)
{
    const PageSettings before = pageSettings();
    m_pageSize = pageSize;
    m_pageScalingFactor = pageScalingFactor;
    m_userEnteredPagesCountX = std::clamp(userEnteredPagesCountX, 1, maximumUserEnteredPagesCount);
    m_userEnteredPagesCountY = std::clamp(userEnteredPagesCountY, 1, maximumUserEnteredPagesCount);
    m_pageGrid.reset();
    // Belongs after the assignments, because it compares the settings as they are now with those
    // from before and registers nothing if they are equal.
    registerUndoToRestorePageSettingsIfChanged(before);
    tellPagesDidChange();
}

void DiagramObjectsContainer::setOmitEmptyPagesWhenPrintingOrExporting(bool omit)
{
    setPageSetting(m_omitEmptyPages, omit);
}

void DiagramObjectsContainer::setPrintPageNumber(bool print)
{
    setPageSetting(m_printPageNumber, print);
}

void DiagramObjectsContainer::setPrintCutMarks(bool print)
{
    setPageSetting(m_printCutMarks, print);
}

void DiagramObjectsContainer::setPageOverlapPoints(double points)
{
    setPageSetting(m_pageOverlapPoints, points);
}

bool DiagramObjectsContainer::PageSettings::operator==(const PageSettings &other) const
{
    // Decides whether a change of settings earns an undo step. A new setting has to be added here,
    // in pageSettings() and in restorePageSettings(), or changing it alone can't be undone.
    return pageSize == other.pageSize && pageScalingFactor == other.pageScalingFactor
        && userEnteredPagesCountX == other.userEnteredPagesCountX
        && userEnteredPagesCountY == other.userEnteredPagesCountY && omitEmptyPages == other.omitEmptyPages
        && printPageNumber == other.printPageNumber && printCutMarks == other.printCutMarks
        && pageOverlapPoints == other.pageOverlapPoints && lastUsedPrintInfo == other.lastUsedPrintInfo;
}

DiagramObjectsContainer::PageSettings DiagramObjectsContainer::pageSettings() const
{
    // The values are matched to the struct's members by position, so their order must follow its
    // declaration.
    return {m_pageSize, m_pageScalingFactor, m_userEnteredPagesCountX, m_userEnteredPagesCountY,
        m_omitEmptyPages, m_printPageNumber, m_printCutMarks, m_pageOverlapPoints, m_lastUsedPrintInfo};
}

void DiagramObjectsContainer::registerUndoToRestorePageSettingsIfChanged(const PageSettings &before)
{
    if (isRegisteringUndo() && !(pageSettings() == before))
        m_undoManager->registerUndo([this, before] { restorePageSettings(before); });
}

void DiagramObjectsContainer::restorePageSettings(const PageSettings &settings)
{
    // What is undone now is redone from the settings as they are now.
    if (isRegisteringUndo()) {
        const PageSettings now = pageSettings();
        m_undoManager->registerUndo([this, now] { restorePageSettings(now); });
    }
    // Assigned directly instead of through the setters, since setPageSize and setLastUsedPrintInfo
    // would register further undo steps.
    m_pageSize = settings.pageSize;
    m_pageScalingFactor = settings.pageScalingFactor;
    m_userEnteredPagesCountX = settings.userEnteredPagesCountX;
    m_userEnteredPagesCountY = settings.userEnteredPagesCountY;
    m_omitEmptyPages = settings.omitEmptyPages;
    m_printPageNumber = settings.printPageNumber;
    m_printCutMarks = settings.printCutMarks;
    m_pageOverlapPoints = settings.pageOverlapPoints;
    m_lastUsedPrintInfo = settings.lastUsedPrintInfo;
    m_pageGrid.reset();
    tellPagesDidChange();
}

void DiagramObjectsContainer::configurePageSettingsFromPrintInfo(const QPageLayout &printInfo)
{
    if (!printInfo.isValid())
        return;
    // A page of the chart is the area inside the margins, not the whole sheet.
    const QSizeF printable = printInfo.paintRect(QPageLayout::Point).size();
    // The present scale is kept if it is usable; otherwise 1 makes a valid one.
    const double scaling =
        m_pageScalingFactor > 0 && std::isfinite(m_pageScalingFactor) ? m_pageScalingFactor : 1;
    setPageSize(printable, scaling, m_userEnteredPagesCountX, m_userEnteredPagesCountY);
    setLastUsedPrintInfo(printInfo);
}

void DiagramObjectsContainer::scaleToFitAllObjectsAndPagesOnUserEnteredPagesCountAndIncreaseYPagesToFitChart(
    bool increaseYPages)
{
    const QRectF objects = boundsForAllObjects();
    if (m_pageSize.width() <= 0 || m_pageSize.height() <= 0 || objects.isNull())
        return;
    // The scale is in chart units per point of page. A chart of 1000 by 900 on one column of 500
    // by 400 pages needs a scale of 1000 / 500 = 2 for its width.
    const double across = m_userEnteredPagesCountX * m_pageSize.width();
    int down = m_userEnteredPagesCountY;
    double scaling = objects.width() / across;
    if (increaseYPages) {
        // Rows enough for the height at the width's scale, as long as the page settings offer them.
        const double rowHeight = std::max(scaling, 1e-12) * m_pageSize.height();
        // At scale 2 a row holds 800 units, so a height of 900 takes 2 rows. A height of 800 stays
        // at 1 row even if the division comes out a hair above 1.
        const double rows = std::ceil(objects.height() / rowHeight * (1 - fitSlack));
        down = int(std::clamp<double>(rows, 1, maximumFittedPagesCount));
        down = std::max(down, 1);
    }
    // The height decides when the rows are fixed or capped: the same chart held to one row needs
    // 900 / 400 = 2.25 rather than 2.
    scaling = std::max(scaling, objects.height() / (down * m_pageSize.height()));
    // Written as a negation so that a NaN, for which every comparison is false, also falls back to
    // 1.
    if (!(scaling > 0) || !std::isfinite(scaling))
        scaling = 1;
    // The pages become slightly larger than the chart, so that rounding after centring doesn't
    // push an edge into another page.
    scaling *= 1 + fitSlack;
    beginChanges();
    setPageSize(m_pageSize, scaling, m_userEnteredPagesCountX, down);
    // The chart in the middle of its pages, which start at the origin.
    const QSizeF pages(across * scaling, down * m_pageSize.height() * scaling);
    // The bounds were copied before anything moved, so the offset still fits. In the example with
    // 2 rows the pages cover about 1000 by 1600 units and the chart's centre goes to about (500,
    // 800).
    const QPointF offset(pages.width() / 2 - objects.center().x(), pages.height() / 2 - objects.center().y());
    if (!offset.isNull()) {
        for (BaseDiagramObject *object : std::as_const(m_objects))
            object->moveBy(offset);
    }
    endChanges();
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
        // The default grid is cached too, so changes to the paging settings have to reset it just
        // like a real one.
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
        // Column 0 stays in the grid even if the chart lies further right, so pages keep their
        // place as objects move. On pages 1000 wide, objects from 1200 to 1900 give columns 0 and
        // 1; objects from -300 to 1900 give columns -1 to 1, three pages starting at -1000.
        firstColumn = std::min<qint64>(0, columnFrom);
        firstRow = std::min<qint64>(0, rowFrom);
        neededX = columnEnd - firstColumn;
        neededY = rowEnd - firstRow;
    }
    // The count the user entered is a minimum; the chart's extent can raise it up to the limit in
    // clampedCount.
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
    // With invalid paging the count is 0, so rectOfPageAtIndex refuses every index.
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
    // Pages are numbered row by row: with 3 columns, index 4 is column 1 of row 1. Rows are laid
    // out here from the grid's lowest y.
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
    // Mirrors the page within the grid's height: in a grid from 0 to 1600 with pages 800 tall, the
    // page at y 0 is shown at y 800.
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
    // One flag for each page, so a page touched by several objects is listed once and the result
    // comes out in ascending order.
    std::vector<bool> hasContent(size_t(count), false);
    for (BaseDiagramObject *object : m_objects) {
        const QRectF frame = object->frame().normalized();
        // Frames without any extent are left out, just as they don't count towards the bounds.
        if (frame.isNull())
            continue;
        // Measured from the grid's corner, so that cell 0 is the grid's first column even if the
        // grid starts left of the origin.
        auto [columnFrom, columnEnd] =
            cellsOf(frame.left() - grid.bounds.left(), frame.right() - grid.bounds.left(), page.width());
        // Rows counted upwards from the grid's bottom edge.
        auto [rowFrom, rowEnd] =
            cellsOf(frame.top() - grid.bounds.top(), frame.bottom() - grid.bounds.top(), page.height());
        // The page counts are capped, so an object can lie beyond the grid; without these limits
        // its cells would index outside the flags.
        columnFrom = std::max<qint64>(columnFrom, 0);
        columnEnd = std::min<qint64>(columnEnd, grid.countX);
        rowFrom = std::max<qint64>(rowFrom, 0);
        rowEnd = std::min<qint64>(rowEnd, grid.countY);
        for (qint64 row = rowFrom; row < rowEnd; ++row) {
            // Page indexes count rows from the top, as displayRectOfPageAtIndex does: with 3 rows,
            // the lowest row 0 becomes row 2.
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
