/*
 * Draws an editable chart: page sheets, handles and a selection band are laid over the base view,
 * and mouse, key and menu input becomes edits of the chart's objects. Presses on an object or
 * handle run through mouseDown, mouseDraggedInLayer and mouseUp, presses on empty ground through
 * the three WithoutResponderHit methods. Objects do the editing themselves through their edit
 * calls, while the container groups the changes and reports them back, which moves the handles.
 * The selection list and the handle list must change together, so both are altered through the
 * selection methods. Handles and pages are placed in zoomed coordinates and have to be placed
 * again whenever the zoom changes.
 */
#include "app/FunctionPanes/Charts/DiagramEditView.h"

#include "app/FunctionPanes/Charts/DiagramEditViewLayers.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"
#include "KinweaveCore/Charts/DiagramShapeLineDockingConnectionObject.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"
#include "platform/NotificationCenter.h"

#include <QGuiApplication>
#include <QInputEvent>
#include <QKeyEvent>
#include <QSet>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// respondsToAction and performAction each compare against these names, so a new command needs a
// branch in both. validateAction needs one too, unless the command may always be chosen.
constexpr char DeleteAction[] = "delete:";
constexpr char SelectAllAction[] = "selectAll:";
constexpr char ChangeFontAction[] = "changeFont:";
} // namespace

DiagramEditView::DiagramEditView(QWidget *parent)
    : DiagramView(parent)
{
    // The grey around the pages.
    objectsContainerLayer()->setBackgroundColor(QColor(0, 0, 0, 26));
    // Key events go to the focused widget, so keyPressEvent depends on this. Strong focus lets the
    // view take focus by Tab as well as by click.
    setFocusPolicy(Qt::StrongFocus);
}

DiagramEditView::~DiagramEditView()
{
    // The layers below were created by this view and are deleted here. The handle list is emptied
    // before the deletions start, so it holds no pointer to a deleted handle while they run.
    removeSelectionRectLayer();
    // The last added first, as they leave their layer quickest that way.
    const QList<DiagramObjectEditHandleLayer *> handles = std::exchange(m_handleLayers, {});
    for (auto it = handles.crbegin(); it != handles.crend(); ++it)
        delete *it;
    qDeleteAll(m_pagesLayer);
    m_pagesLayer.clear();
    delete m_pageBackgroundLayer;
}

void DiagramEditView::setObjectsContainer(DiagramObjectsContainer *container)
{
    if (container == objectsContainer())
        return;
    // The old objects are deselected while their container is still set. Each pass takes one
    // object off the list, so the loop ends with an empty selection and no handles, and each pass
    // emits selectedObjectsChanged.
    while (!m_selectedObjects.isEmpty())
        removeFromSelectedObjects(m_selectedObjects.last());
    DiagramView::setObjectsContainer(container);
    updatePages();
    emit selectedObjectsChanged();
    setZoomFactorToFitWithMaxZoomFactor(1.0f, 0.02f, FitWholeChart);
}

void DiagramEditView::setZoomFactor(float zoomFactor, bool animated)
{
    // The base call comes first because the two updates read zoomFactor() and would otherwise
    // place handles and pages for the old zoom.
    DiagramView::setZoomFactor(zoomFactor, animated);
    updateAllHandlesForNewZoomFactor();
    updatePages();
}

// With pagination the area covers all pages plus the same margin on each of the four sides.
// Without a container or pagination the base view decides.
QRectF DiagramEditView::smallestScrollAreaRect() const
{
    DiagramObjectsContainer *container = objectsContainer();
    if (!container || !container->paginationEnabled())
        return DiagramView::smallestScrollAreaRect();
    return container->boundsForAllPages().adjusted(
        -scrollAreaPagesMargin, -scrollAreaPagesMargin, scrollAreaPagesMargin, scrollAreaPagesMargin);
}

// MARK: the container's reports

void DiagramEditView::objectsPropertiesDidChange(const QSet<BaseDiagramObject *> &objects)
{
    DiagramView::objectsPropertiesDidChange(objects);
    // Goes over all handles, not just those of the given objects. That stays cheap because
    // setHandlePositionForHandle leaves handles that have not moved alone.
    updateAllHandlesForNewZoomFactor();
}

// The object must still be alive when this is called, since deselecting it calls one of its
// methods.
void DiagramEditView::objectHasBeenDeleted(BaseDiagramObject *object)
{
    if (m_selectedObjects.contains(object))
        removeFromSelectedObjects(object);
    // Handles of an object dropped while not selected (never, but cheap to be sure).
    removeHandlesForDiagramObject(object);
    objectsPropertiesDidChange({object});
}

void DiagramEditView::pagesDidChange()
{
    updatePages();
}

void DiagramEditView::printInfoDidChange()
{
    updatePages();
    setZoomFactorToFitWithMaxZoomFactor(1.0f, 0.02f, FitWholeChart);
}

// MARK: selection

void DiagramEditView::addToSelection(BaseDiagramObject *object)
{
    // Checks neither for null nor for duplicates and emits nothing; the callers do both. This lets
    // setSelectedObjects add many objects and report once.
    m_selectedObjects.append(object);
    object->editObjectHasBeenSelected();
    addHandlesForDiagramObject(object);
}

void DiagramEditView::addToSelectedObjects(BaseDiagramObject *object)
{
    if (!object || m_selectedObjects.contains(object))
        return;
    addToSelection(object);
    emit selectedObjectsChanged();
}

void DiagramEditView::removeFromSelectedObjects(BaseDiagramObject *object)
{
    if (!m_selectedObjects.contains(object))
        return;
    // The object is told while it is still in the list, unlike in flushSelectedObjects, where the
    // list is already empty by then.
    object->editObjectHasBeenDeselected();
    m_selectedObjects.removeOne(object);
    removeHandlesForDiagramObject(object);
    emit selectedObjectsChanged();
}

void DiagramEditView::flushSelectedObjects()
{
    if (m_selectedObjects.isEmpty())
        return;
    // The list is emptied before the objects are told, so code reached from their deselection sees
    // no selection rather than a partly cleared one. An already empty selection returns above
    // without a signal.
    const QList<BaseDiagramObject *> deselected = std::exchange(m_selectedObjects, {});
    for (BaseDiagramObject *object : deselected)
        object->editObjectHasBeenDeselected();
    // All handles go at once, the last added first: a selection of thousands goes as quickly as
    // it came. One report for the whole.
    const QList<DiagramObjectEditHandleLayer *> handles = std::exchange(m_handleLayers, {});
    for (auto it = handles.crbegin(); it != handles.crend(); ++it) {
        (*it)->removeFromSuperlayer();
        (*it)->deleteLater();
    }
    emit selectedObjectsChanged();
}

void DiagramEditView::setSelectedObjects(const QList<BaseDiagramObject *> &objects)
{
    {
        // The objects selected before are told and lose their handles.
        const QSignalBlocker blocker(this);
        // Signals of the view are blocked for this scope, so listeners do not hear of the empty
        // state in between. The single signal at the end is sent even if the new selection equals
        // the old.
        flushSelectedObjects();
    }
    // The set keeps the duplicate test fast. Searching the growing list instead would take about
    // n²/2 comparisons, some 12.5 million for 5000 objects.
    QSet<BaseDiagramObject *> selected;
    selected.reserve(objects.size());
    for (BaseDiagramObject *object : objects) {
        if (object && !selected.contains(object)) {
            selected.insert(object);
            addToSelection(object);
        }
    }
    emit selectedObjectsChanged();
}

void DiagramEditView::selectAll()
{
    if (!objectsContainer())
        return;
    // If something was selected, listeners hear of an empty selection here and of the full one
    // from the next call. Docking lines are included, unlike in a selection by band.
    flushSelectedObjects();
    setSelectedObjects(objectsContainer()->objects());
}

// MARK: handles

void DiagramEditView::addHandlesForDiagramObject(BaseDiagramObject *object)
{
    const int count = object->editHandlesCount();
    for (int index = 0; index < count; ++index) {
        if (!object->editIsHandleAtIndexEnabled(index))
            continue;
        auto *handle = new DiagramObjectEditHandleLayer(object);
        // The handle keeps the object's own numbering, gaps included: with four handles and number
        // 1 disabled, the layers carry 0, 2 and 3. The index must be set before the handle is
        // positioned, as the object is asked for the position by index.
        handle->setIndex(index);
        objectsContainerLayer()->addSublayer(handle);
        m_handleLayers.append(handle);
        handle->inheritContentScaleFromLayer(layer());
        setHandlePositionForHandle(handle);
    }
}

void DiagramEditView::removeHandlesForDiagramObject(BaseDiagramObject *object)
{
    // Runs backwards so that removeAt does not shift entries still to be visited.
    for (qsizetype i = m_handleLayers.size() - 1; i >= 0; --i) {
        DiagramObjectEditHandleLayer *handle = m_handleLayers.at(i);
        if (handle->diagramObject() != object)
            continue;
        m_handleLayers.removeAt(i);
        handle->removeFromSuperlayer();
        // Deferred deletion keeps the layer valid until control is back in the event loop, so a
        // mouse handler further up the stack that still holds this handle is not left with a
        // dangling pointer.
        handle->deleteLater();
    }
}

void DiagramEditView::setHandlePositionForHandle(DiagramObjectEditHandleLayer *handle)
{
    // At zoom 2 the chart point (30, 40) becomes the layer position (60, -80).
    // chartPointOfLayerPoint is the inverse, and the two must stay in step.
    const QPointF point = handle->diagramObject()->editPositionOfHandleAtIndex(handle->index());
    // The container layer lies mirrored: chart y grows upwards, the layer's downwards.
    const QPointF position(point.x() * zoomFactor(), -point.y() * zoomFactor());
    if (handle->position() != position)
        handle->setPosition(position);
}

void DiagramEditView::updateAllHandlesForNewZoomFactor()
{
    for (DiagramObjectEditHandleLayer *handle : std::as_const(m_handleLayers))
        setHandlePositionForHandle(handle);
}

// MARK: stacking and deleting

void DiagramEditView::bringObjectsToFront(const QList<BaseDiagramObject *> &objects)
{
    DiagramObjectsContainer *container = objectsContainer();
    if (!container)
        return;
    // The moved objects shift as a block and keep their order. If the others reach up to 5 and
    // objects at 2 and 4 are moved, they land at 6 and 8.
    float highestOther = -stackingSentinel;
    for (BaseDiagramObject *object : container->objects()) {
        if (!objects.contains(object))
            highestOther = std::max(highestOther, float(object->zPosition()));
    }
    // The sentinel is still there when no other object exists, so there is nothing to move in
    // front of. The same test on lowestMoved catches an empty list.
    if (highestOther == -stackingSentinel)
        return;
    float lowestMoved = stackingSentinel;
    for (BaseDiagramObject *object : objects)
        lowestMoved = std::min(lowestMoved, float(object->zPosition()));
    if (lowestMoved == stackingSentinel)
        return;
    container->beginChanges();
    for (BaseDiagramObject *object : objects)
        object->setZPosition(float(object->zPosition()) - lowestMoved + highestOther + 1);
    container->endChanges();
}

void DiagramEditView::sendObjectsToBack(const QList<BaseDiagramObject *> &objects)
{
    DiagramObjectsContainer *container = objectsContainer();
    if (!container)
        return;
    // Mirror image of bringObjectsToFront: if the others start at 3 and objects at 5 and 8 are
    // moved, they land at -1 and 2, so the highest of them lies one below the rest.
    float lowestOther = stackingSentinel;
    for (BaseDiagramObject *object : container->objects()) {
        if (!objects.contains(object))
            lowestOther = std::min(lowestOther, float(object->zPosition()));
    }
    if (lowestOther == stackingSentinel)
        return;
    float highestMoved = -stackingSentinel;
    for (BaseDiagramObject *object : objects)
        highestMoved = std::max(highestMoved, float(object->zPosition()));
    if (highestMoved == -stackingSentinel)
        return;
    container->beginChanges();
    for (BaseDiagramObject *object : objects)
        object->setZPosition(float(object->zPosition()) - highestMoved + lowestOther - 1);
    container->endChanges();
}

void DiagramEditView::deleteDiagramObjects(const QList<BaseDiagramObject *> &objects)
{
    DiagramObjectsContainer *container = objectsContainer();
    if (!container || objects.isEmpty())
        return;
    // The container reports every deletion back, which keeps the selection current; a docking line
    // may go with the box it joined, so every object is looked for again before it is removed.
    const QList<BaseDiagramObject *> copy = objects;
    // Identifiers are gathered from a copy before the first removal, because performAction passes
    // m_selectedObjects itself, and that list shrinks as deletions are reported.
    QList<quint64> identifiers;
    for (BaseDiagramObject *object : copy)
        identifiers << object->objectIdentifier();
    UndoManager *undo = container->undoManager();
    // The undo group encloses beginChanges and endChanges, so whatever is recorded while the
    // changes are closed belongs to the same undo step. A container without an undo manager is
    // still edited.
    if (undo)
        undo->beginUndoGrouping();
    container->beginChanges();
    for (quint64 identifier : std::as_const(identifiers)) {
        if (BaseDiagramObject *object = container->objectWithIdentifier(identifier))
            container->removeDiagramObject(object);
    }
    container->endChanges();
    if (undo)
        undo->endUndoGrouping();
}

void DiagramEditView::changeFont()
{
    // No font is changed here. Observers of the notification receive this view as the sender and
    // have to act on it.
    NotificationCenter::defaultCenter()->post(QString::fromLatin1(FontDidChangeNotification), this);
}

// MARK: pages

int DiagramEditView::pageNumberForLayerIndex(int index, int count, int columns)
{
    // A single page gets -1 instead of a number. The formula below expects full rows: with 6 pages
    // in 3 columns, layers 0 to 2 get 4, 5, 6 and layers 3 to 5 get 1, 2, 3.
    if (count < 2 || columns < 1)
        return -1;
    // Pages are counted from the top-left page, the layers from the bottom row up.
    return (index % columns) - ((count - 1 - index) % columns) + (count - index);
}

void DiagramEditView::updatePages()
{
    DiagramObjectsContainer *container = objectsContainer();
    // The count is zero without a container or with pagination off, and then the code below
    // removes all page layers and the background. A count above zero therefore implies a container
    // inside the loop.
    const int count = container && container->paginationEnabled() ? container->requiredPagesCount() : 0;
    const int columns = container ? container->pagesCountX() : 1;
    const double zoom = zoomFactor();
    QRectF united;
    for (int i = 0; i < count; ++i) {
        DiagramEditViewPageLayer *page = nullptr;
        // Existing layers are reused by position and new ones are made just for the shortfall, so
        // a zoom step does not rebuild the pages.
        if (i < m_pagesLayer.size()) {
            page = m_pagesLayer.at(i);
        } else {
            page = new DiagramEditViewPageLayer;
            m_pagesLayer.append(page);
            objectsContainerLayer()->addSublayer(page);
        }
        // This number follows layer order and is provisional; the loop after the surplus layers
        // are gone sets the final one. With 6 pages in 3 columns, layer 0 gets 1 here and 4 there.
        page->setPageNumber(count == 1 ? -1 : i + 1);
        // The layers go from the bottom row up, the container's pages from the top row down: layer
        // i shows the page its number names, as the page prints.
        const int rows = columns > 0 ? count / columns : 1;
        // With 6 pages in 3 columns there are two rows: layer 0 takes page index 3 and layer 4
        // takes index 1. Each index is one less than the number pageNumberForLayerIndex gives that
        // layer.
        const int gridIndex = columns > 0 ? (rows - 1 - i / columns) * columns + i % columns : i;
        const QRectF chartRect = container->displayRectOfPageAtIndex(gridIndex);
        // Mirrored into the container layer's space, on whole points, one point over so that
        // neighbouring pages share their border.
        const QRectF zoomed(chartRect.x() * zoom, -(chartRect.y() + chartRect.height()) * zoom,
            chartRect.width() * zoom, chartRect.height() * zoom);
        // Rounds outwards, so the page is not cut: a span from 10.4 to 20.6 becomes 10 to 21, and
        // the extra point below makes the frame 12 wide.
        const QRect whole = zoomed.toAlignedRect();
        const QRectF frame(whole.x(), whole.y(), whole.width() + 1, whole.height() + 1);
        if (page->frame() != frame)
            page->setFrame(frame);
        united = i == 0 ? frame : united.united(frame);
    }
    while (m_pagesLayer.size() > count) {
        DiagramEditViewPageLayer *page = m_pagesLayer.takeLast();
        page->removeFromSuperlayer();
        delete page;
    }
    for (int i = 0; i < m_pagesLayer.size(); ++i) {
        DiagramEditViewPageLayer *page = m_pagesLayer.at(i);
        page->setPageNumber(pageNumberForLayerIndex(i, count, columns));
        page->updatePageNumberFrame();
    }
    // The background layer exists exactly as long as there is at least one page, and its frame is
    // the union of all page frames.
    if (!m_pagesLayer.isEmpty() && !m_pageBackgroundLayer) {
        m_pageBackgroundLayer = new DiagramEditViewPageBackgroundLayer;
        objectsContainerLayer()->addSublayer(m_pageBackgroundLayer);
    } else if (m_pagesLayer.isEmpty() && m_pageBackgroundLayer) {
        m_pageBackgroundLayer->removeFromSuperlayer();
        delete m_pageBackgroundLayer;
        m_pageBackgroundLayer = nullptr;
    }
    if (m_pageBackgroundLayer && m_pageBackgroundLayer->frame() != united)
        m_pageBackgroundLayer->setFrame(united);
}

// MARK: mouse

bool DiagramEditView::isShiftHeld() const
{
    // The modifiers of the event being handled are preferred, as they tell what was held when it
    // happened. The application's current state serves when no event is at hand.
    if (const QInputEvent *event = currentEvent())
        return event->modifiers() & Qt::ShiftModifier;
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

QPointF DiagramEditView::chartPointOfLayerPoint(const QPointF &point) const
{
    // Undoes the zoom and the mirroring, so (60, -80) at zoom 2 gives (30, 40). The zoom must not
    // be zero.
    const double zoom = zoomFactor();
    return QPointF(point.x() / zoom, -point.y() / zoom);
}

bool DiagramEditView::mouseDown(const QPointF &point, CALayerResponder *inLayer)
{
    setFocus(Qt::MouseFocusReason);
    m_mouseDownPoint = chartPointOfLayerPoint(point);
    if (auto *objectLayer = qobject_cast<BaseDiagramObjectLayer *>(inLayer)) {
        BaseDiagramObject *object = objectLayer->diagramObject();
        const bool selected = m_selectedObjects.contains(object);
        // Shift toggles the pressed object. Without Shift an unselected object replaces the
        // selection, while a press on a selected one keeps the whole selection so that it can be
        // dragged together.
        if (isShiftHeld()) {
            if (selected)
                removeFromSelectedObjects(object);
            else
                addToSelectedObjects(object);
        } else if (!selected) {
            flushSelectedObjects();
            addToSelectedObjects(object);
        }
        // The flag lets dragging begin once per press; mouseUp clears it. The selection was
        // settled above, so the objects told here are those that mouseDraggedInLayer will move.
        if (!m_beginDraggingCalled) {
            setCurrentViewIsLocked(true);
            m_beginDraggingCalled = true;
            for (BaseDiagramObject *selectedObject : std::as_const(m_selectedObjects))
                selectedObject->editBeginDraggingAtPoint(m_mouseDownPoint);
        }
    } else if (auto *handle = qobject_cast<DiagramObjectEditHandleLayer *>(inLayer)) {
        setCurrentViewIsLocked(true);
        m_draggedHandle = handle;
        handle->diagramObject()->editBeginDragginHandleAtIndex(handle->index(), m_mouseDownPoint);
    }
    return true;
}

bool DiagramEditView::mouseDraggedInLayer(CALayerResponder *layer, const QPointF &toPoint, const QPointF &)
{
    DiagramObjectsContainer *container = objectsContainer();
    if (!container)
        return true;
    const QPointF chartPoint = chartPointOfLayerPoint(toPoint);
    if (qobject_cast<BaseDiagramObjectLayer *>(layer)) {
        if (m_selectedObjects.isEmpty())
            return true;
        container->beginChanges();
        // Each step passes the press point and the current point, not the distance since the last
        // step. m_mouseDownPoint must therefore stay unchanged for the whole drag.
        for (BaseDiagramObject *object : std::as_const(m_selectedObjects))
            object->editObjectDraggedFromPoint(m_mouseDownPoint, chartPoint);
        container->endChanges();
    } else if (auto *handle = qobject_cast<DiagramObjectEditHandleLayer *>(layer)) {
        container->beginChanges();
        handle->diagramObject()->editHandleDraggedWithIndex(handle->index(), m_mouseDownPoint, chartPoint);
        container->endChanges();
    } else {
        return true;
    }
    // The group opens after the first step was applied, so the whole drag undoes in one step.
    if (!m_undoGroupHasBeenOpened) {
        // The flag is set just when a group was really opened, so the endUndoGrouping in mouseUp
        // has a matching begin. A click without a drag opens no group.
        if (UndoManager *undo = container->undoManager()) {
            undo->beginUndoGrouping();
            m_undoGroupHasBeenOpened = true;
        }
    }
    return true;
}

bool DiagramEditView::mouseUp(const QPointF &, CALayerResponder *inLayer, bool, bool)
{
    if (qobject_cast<BaseDiagramObjectLayer *>(inLayer) && m_beginDraggingCalled) {
        setCurrentViewIsLocked(false);
        m_beginDraggingCalled = false;
        for (BaseDiagramObject *object : std::as_const(m_selectedObjects))
            object->editEndDragging();
    } else if (auto *handle = qobject_cast<DiagramObjectEditHandleLayer *>(inLayer)) {
        setCurrentViewIsLocked(false);
        handle->diagramObject()->editEndDraggingHandle();
    }
    m_draggedHandle.clear();
    updateContainerTransformAnimated(true);
    // The group closes after the objects and handles were told that dragging ended, so changes
    // they make in response still belong to the drag's undo step.
    if (m_undoGroupHasBeenOpened) {
        m_undoGroupHasBeenOpened = false;
        if (DiagramObjectsContainer *container = objectsContainer()) {
            if (UndoManager *undo = container->undoManager())
                undo->endUndoGrouping();
        }
    }
    return true;
}

bool DiagramEditView::mouseEnteredInLayer(CALayerResponder *layer)
{
    auto *objectLayer = qobject_cast<BaseDiagramObjectLayer *>(layer);
    // Layers that show no chart object, such as handles, are answered with false;
    // mouseExitedInLayer does the same.
    if (!objectLayer)
        return false;
    objectLayer->diagramObject()->editMouseEntered();
    return true;
}

bool DiagramEditView::mouseExitedInLayer(CALayerResponder *layer)
{
    auto *objectLayer = qobject_cast<BaseDiagramObjectLayer *>(layer);
    if (!objectLayer)
        return false;
    objectLayer->diagramObject()->editMouseExited();
    return true;
}

bool DiagramEditView::mouseDownWithoutResponderHit(const QPointF &point)
{
    setFocus(Qt::MouseFocusReason);
    // Kept in the root layer's coordinates, unlike m_mouseDownPoint, because the band is a
    // sublayer of the root layer. The selection stays as it is until the button is released.
    m_selectionRectStartPoint = point;
    m_beginDraggingCalled = false;
    return true;
}

bool DiagramEditView::mouseDraggedWithoutResponderHit(const QPointF &point, const QPointF &)
{
    // The band is created by the first drag step, so a plain click leaves none, and its release
    // just clears the selection unless Shift is held.
    if (!m_selectionRectLayer) {
        m_selectionRectLayer = new DiagramEditViewRectSelectionLayer;
        layer()->addSublayer(m_selectionRectLayer);
        m_selectionRectLayer->inheritContentScaleFromLayer(layer());
    }
    const QPointF start = m_selectionRectStartPoint;
    // Minimum and absolute difference keep the size positive in every drag direction: from (50,
    // 80) to (20, 100) the frame is at (20, 80), 30 wide and 20 high.
    m_selectionRectLayer->setFrame(QRectF(std::min(start.x(), point.x()), std::min(start.y(), point.y()),
        std::abs(point.x() - start.x()), std::abs(point.y() - start.y())));
    return true;
}

bool DiagramEditView::mouseUpWithoutResponderHit(const QPointF &)
{
    // With Shift the objects under the band are added to the selection; without it they replace
    // it.
    if (!isShiftHeld())
        flushSelectedObjects();
    DiagramObjectsContainer *container = objectsContainer();
    if (m_selectionRectLayer && container) {
        const QRectF band = m_selectionRectLayer->frame();
        const double zoom = zoomFactor();
        for (BaseDiagramObject *object : container->objects()) {
            if (qobject_cast<DiagramShapeLineDockingConnectionObject *>(object))
                continue;
            // The object's layer rectangle in the root layer's space.
            const QRectF zoomed = object->boundsForZoomFactor(zoom);
            // Mirroring turns the upper chart edge into the top of the rectangle: zoomed y from 10
            // to 30 gives a top of -30 and a height of 20.
            const QRectF layerRect(
                zoomed.x(), -(zoomed.y() + zoomed.height()), zoomed.width(), zoomed.height());
            // The band's frame is in root coordinates, so the container's sublayer transform and
            // then its frame origin are applied before the two are compared.
            const QRectF inRoot = objectsContainerLayer()->sublayerTransform().mapRect(layerRect).translated(
                objectsContainerLayer()->frame().topLeft());
            // Overlapping the band is enough; the object need not lie wholly inside it.
            if (inRoot.intersects(band))
                addToSelectedObjects(object);
        }
    }
    removeSelectionRectLayer();
    return true;
}

void DiagramEditView::removeSelectionRectLayer()
{
    if (!m_selectionRectLayer)
        return;
    // The timer is stopped before the layer is deleted. The null test above lets the destructor
    // and every release call this whether or not a band was drawn.
    m_selectionRectLayer->stopRedrawTimer();
    m_selectionRectLayer->removeFromSuperlayer();
    delete m_selectionRectLayer;
    m_selectionRectLayer = nullptr;
}

// MARK: keys, wheel and commands

void DiagramEditView::keyPressEvent(QKeyEvent *event)
{
    // The delegate has the first say. A key it does not handle is ignored, which makes Qt offer
    // the event to the parent widget.
    if (m_editDelegate && m_editDelegate->handleKeyDownEvent(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

void DiagramEditView::wheelEvent(QWheelEvent *event)
{
    // The chart stays still under an object being dragged.
    if (isMouseDown() && mouseDraggedAfterDown()) {
        // Accepting the event keeps it from travelling on to a parent widget, which could scroll
        // instead.
        event->accept();
        return;
    }
    DiagramView::wheelEvent(event);
}

bool DiagramEditView::respondsToAction(const QString &action) const
{
    return action == QLatin1String(DeleteAction) || action == QLatin1String(SelectAllAction)
        || action == QLatin1String(ChangeFontAction);
}

void DiagramEditView::performAction(const QString &action, QObject *)
{
    if (action == QLatin1String(DeleteAction))
        deleteDiagramObjects(m_selectedObjects);
    else if (action == QLatin1String(SelectAllAction))
        selectAll();
    else if (action == QLatin1String(ChangeFontAction))
        changeFont();
}

bool DiagramEditView::validateAction(const QString &action) const
{
    // Deleting needs a selection and selecting all needs at least one object. Other actions,
    // changing the font among them, count as valid even with nothing selected.
    if (action == QLatin1String(DeleteAction))
        return !m_selectedObjects.isEmpty();
    if (action == QLatin1String(SelectAllAction))
        return objectsContainer() && !objectsContainer()->objects().isEmpty();
    return true;
}
