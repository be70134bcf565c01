/*
 * Each setter passes its change on to the chart, which keeps undo, to the layer that caches the
 * drawing and to observers. An equal value returns early; otherwise a PropertyChange opens while
 * the old value is still in place, and only then is the field written and the others told. A move
 * or resize silences that recording: the press takes one record, the steps go through the ordinary
 * setters, and the end hands the record to the chart. Frames have y growing upwards and drawings y
 * growing downwards, so the transform built here flips between them.
 */
#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include "KinweaveCore/Charts/BaseDiagramObjectLayer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramObjectsContainerArchive.h"

#include "platform/SoftCheck.h"

#include <QMetaProperty>
#include <QPainter>

#include <algorithm>

namespace {
// The outline of a hovered object, in device units.
constexpr double hoverOutlineWidth = 1.5;
const QColor hoverOutlineColor(10, 132, 255, 170);
// Handles in the middle of an edge show only on edges at least this long (chart units), so that
// small objects are not covered by their handles.
constexpr double middleHandleMinimumEdge = 24;
} // namespace

BaseDiagramObject::BaseDiagramObject(const QRectF &frame, QObject *parent)
    : QObject(parent)
    , m_frame(frame)
{
}

BaseDiagramObject::~BaseDiagramObject() = default;

BaseDiagramObject::PropertyChange::PropertyChange(BaseDiagramObject *object)
    : m_object(object)
{
    // The increment comes first in the condition, so it happens even off a chart or during a
    // gesture and matches the unconditional decrement in the destructor. If a setter with an open
    // change calls setFrame, the depth goes 0, 1, 2 and the chart hears of it once, from the
    // outermost. In a gesture the record taken at the press already covers the change.
    if (m_object->m_propertyChangeDepth++ == 0 && !m_object->m_inGesture && m_object->m_container)
        m_object->m_container->objectWillChange(m_object);
}

BaseDiagramObject::PropertyChange::~PropertyChange()
{
    --m_object->m_propertyChangeDepth;
}

void BaseDiagramObject::setObjectIdentifier(quint64 identifier)
{
    // Undo and docking lines refer to the object by this number, so renumbering it on a chart
    // would leave them pointing at nothing.
    KW_CHECK(!m_container, return );
    m_objectIdentifier = identifier;
}

void BaseDiagramObject::setFrame(const QRectF &frame)
{
    if (frame == m_frame)
        return;
    // This has to open before m_frame is written, or the chart would record the new frame as the
    // one to go back to.
    const PropertyChange change(this);
    m_frame = frame;
    if (m_layer)
        placeLayer();
    if (m_container)
        m_container->objectDidChange(this, true);
    announcePropertiesChanged();
}

void BaseDiagramObject::moveBy(const QPointF &offset)
{
    setFrame(m_frame.translated(offset));
}

void BaseDiagramObject::setZPosition(double zPosition)
{
    if (zPosition == m_zPosition)
        return;
    const PropertyChange change(this);
    m_zPosition = zPosition;
    if (m_layer)
        m_layer->setZPosition(zPosition);
    // Only the stacking differs, not the look, so the chart is told about the order and the
    // layer's image is not marked stale.
    if (m_container)
        m_container->objectOrderDidChange();
}

// A frame at (10, 20) of size 100 × 50 gives y' = 70 - y: the object's (0, 0) lands on (10, 70),
// its bottom-left corner (0, 50) on (10, 20).
QTransform BaseDiagramObject::affineTransformForViewDrawing() const
{
    // The object's top-left corner is the frame's highest edge.
    return QTransform(1, 0, 0, -1, m_frame.x(), m_frame.y() + m_frame.height());
}

void BaseDiagramObject::drawInChartSpace(int mode, float zoomFactor, QPainter *context)
{
    // Each object in its own state, so what one sets cannot reach the next.
    context->save();
    // Combined with the painter's transform rather than replacing it, so the scaling and flip the
    // caller set up stay in force.
    context->setWorldTransform(affineTransformForViewDrawing(), true);
    drawObjectWithMode(mode, zoomFactor, context);
    context->restore();
}

bool BaseDiagramObject::containsPointInObjectSpace(const QPointF &point) const
{
    // Points on the edge count; a frame without width or height contains no point.
    return QRectF(QPointF(), m_frame.size()).contains(point);
}

QRectF BaseDiagramObject::boundsForZoomFactor(double zoomFactor) const
{
    // The margins are given top-down, as the object draws; on the chart the top is the high edge.
    const QMarginsF margins = drawingMargins();
    // With y = 20, height 50, a bottom margin of 4 and a top margin of 2, this covers y = 16 and
    // height 56; at zoom 2 the result is 32 and 112.
    const QRectF covered(m_frame.x() - margins.left(), m_frame.y() - margins.bottom(),
        m_frame.width() + margins.left() + margins.right(),
        m_frame.height() + margins.top() + margins.bottom());
    return QRectF(covered.x() * zoomFactor, covered.y() * zoomFactor, covered.width() * zoomFactor,
        covered.height() * zoomFactor);
}

BaseDiagramObjectLayer *BaseDiagramObject::layerForZoomFactor(double zoomFactor)
{
    if (zoomFactor > 0)
        m_layerZoomFactor = zoomFactor;
    if (!m_layer) {
        m_layer = std::make_unique<BaseDiagramObjectLayer>(this);
        placeLayer();
    } else if (m_layer->zoomFactor() != m_layerZoomFactor) {
        // An unchanged zoom needs no placing, because setFrame and setZPosition keep an existing
        // layer up to date themselves.
        placeLayer();
    }
    return m_layer.get();
}

// Uses the layer without a check, so callers make sure there is one first.
void BaseDiagramObject::placeLayer()
{
    m_layer->placeForZoomFactor(m_layerZoomFactor);
}

void BaseDiagramObject::displayLayer()
{
    if (m_layer)
        m_layer->display();
}

void BaseDiagramObject::discardLayerContents()
{
    if (m_layer)
        m_layer->discardContents();
}

void BaseDiagramObject::objectPropertiesDidChange()
{
    if (m_layer) {
        // Placed again because a new look can change the drawing margins. Placing alone marks the
        // drawing stale only for a new zoom or a layer without contents, hence the explicit
        // request after it.
        placeLayer();
        m_layer->setNeedsDisplay();
    }
    if (m_container)
        m_container->objectDidChange(this, true);
    announcePropertiesChanged();
}

void BaseDiagramObject::announcePropertiesChanged()
{
    // Only the inspector observes objects, and only the first of what it edits: a chart of
    // thousands of objects pays nothing here.
    if (!hasObservers())
        return;
    const QMetaObject *meta = metaObject();
    // Starting after QObject's own properties leaves out objectName; the properties of each class
    // below it are announced, inherited ones included.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        didChangeValueForKey(QString::fromLatin1(meta->property(i).name()));
}

// MARK: archive

void BaseDiagramObject::writeArchiveFields(QCborMap &record) const
{
    namespace A = DiagramObjectsContainerArchive;
    record.insert(QLatin1String(A::FrameField), A::valueOfRect(m_frame));
    record.insert(QLatin1String(A::ZPositionField), m_zPosition);
}

bool BaseDiagramObject::readArchiveFields(const QCborMap &record, ManagedObjectContext *)
{
    namespace A = DiagramObjectsContainerArchive;
    bool ok = true;
    const QRectF frame = A::rectOfValue(record.value(QLatin1String(A::FrameField)), m_frame, &ok);
    const double z = A::numberOfValue(record.value(QLatin1String(A::ZPositionField)), m_zPosition, &ok);
    if (!ok)
        return false;
    // Both fields were read before either is applied, so a damaged frame or z position leaves both
    // as they were.
    setFrame(frame);
    // Objects stay between the sentinels the stacking arithmetic of the editor uses.
    setZPosition(std::clamp(z, -9999.0, 9999.0));
    return true;
}

// MARK: editing

void BaseDiagramObject::beginEditGesture()
{
    // Clears any earlier record, so a gesture on a chart that is not registering undo ends without
    // an undo step.
    m_gestureStartRecord.reset();
    if (m_container && m_container->isRegisteringUndo())
        m_gestureStartRecord = DiagramObjectsContainerArchive::recordOfObject(this);
    m_inGesture = true;
    m_dragOffset = QPointF();
    m_gestureStartFrame = m_frame;
}

void BaseDiagramObject::endEditGesture()
{
    // An end without a begin, or a second end, does nothing.
    if (!m_inGesture)
        return;
    m_inGesture = false;
    m_gestureHandle = -1;
    // The whole gesture is one change: the state at the press comes back in one undo step.
    if (m_gestureStartRecord && m_container)
        m_container->registerUndoToRestoreObjectIfChanged(this, *m_gestureStartRecord);
    m_gestureStartRecord.reset();
}

void BaseDiagramObject::editBeginDraggingAtPoint(const QPointF &)
{
    beginEditGesture();
}

void BaseDiagramObject::editObjectDraggedFromPoint(const QPointF &fromPoint, const QPointF &toPoint)
{
    // A drag that arrives without a press starts its gesture here, with nothing moved yet, so the
    // first step is the whole way.
    if (!m_inGesture)
        beginEditGesture();
    const QPointF offset = toPoint - fromPoint;
    // Only what is left of the way since the last step, so every kind moves through moveBy.
    const QPointF step = offset - m_dragOffset;
    // Dragging from x = 0 to 5 and then to 8 gives offsets 5 and 8, but steps of 5 and 3.
    m_dragOffset = offset;
    if (!step.isNull())
        moveBy(step);
}

void BaseDiagramObject::editEndDragging()
{
    endEditGesture();
}

bool BaseDiagramObject::editIsHandleAtIndexEnabled(int index) const
{
    if (index < 0 || index >= editHandlesCount())
        return false;
    // Handles 1 and 5 sit on the horizontal edges, so the width decides; 3 and 7 depend on the
    // height. A frame 20 wide and 40 high offers the side handles but not the bottom and top ones.
    if (index == 1 || index == 5)
        return m_frame.width() >= middleHandleMinimumEdge;
    if (index == 3 || index == 7)
        return m_frame.height() >= middleHandleMinimumEdge;
    return true;
}

QPointF BaseDiagramObject::editPositionOfHandleAtIndex(int index) const
{
    const QRectF f = m_frame;
    const double left = f.x();
    const double right = f.x() + f.width();
    const double bottom = f.y();
    const double top = f.y() + f.height();
    const double middleX = left + f.width() / 2;
    const double middleY = bottom + f.height() / 2;
    switch (index) {
    case 0:
        return QPointF(left, bottom);
    case 1:
        return QPointF(middleX, bottom);
    case 2:
        return QPointF(right, bottom);
    case 3:
        return QPointF(right, middleY);
    case 4:
        return QPointF(right, top);
    case 5:
        return QPointF(middleX, top);
    case 6:
        return QPointF(left, top);
    case 7:
        return QPointF(left, middleY);
    default:
        return f.center();
    }
}

// Moves only the edges the handle touches and stops them minimumEditSize short of the opposite
// edge, so a frame never turns inside out. With left 10 and right 110, handle 3 dragged by -200
// gives right = max(-90, 18) = 18, a width of 8. A frame that starts narrower than that grows to 8
// as soon as a side handle is dragged.
QRectF BaseDiagramObject::resizedFrame(const QRectF &startFrame, int index, const QPointF &offset)
{
    double left = startFrame.x();
    double right = startFrame.x() + startFrame.width();
    double bottom = startFrame.y();
    double top = startFrame.y() + startFrame.height();
    const bool movesLeft = index == 0 || index == 6 || index == 7;
    const bool movesRight = index == 2 || index == 3 || index == 4;
    const bool movesBottom = index == 0 || index == 1 || index == 2;
    const bool movesTop = index == 4 || index == 5 || index == 6;
    if (movesLeft)
        left = std::min(left + offset.x(), right - minimumEditSize);
    if (movesRight)
        right = std::max(right + offset.x(), left + minimumEditSize);
    if (movesBottom)
        bottom = std::min(bottom + offset.y(), top - minimumEditSize);
    if (movesTop)
        top = std::max(top + offset.y(), bottom + minimumEditSize);
    return QRectF(left, bottom, right - left, top - bottom);
}

void BaseDiagramObject::editBeginDragginHandleAtIndex(int index, const QPointF &)
{
    beginEditGesture();
    m_gestureHandle = index;
}

void BaseDiagramObject::editHandleDraggedWithIndex(
    int index, const QPointF &fromPoint, const QPointF &toPoint)
{
    if (!m_inGesture) {
        beginEditGesture();
        m_gestureHandle = index;
    }
    // Measured from the frame at the press, not the current one, so dragging back after hitting
    // the minimum size restores the earlier frames exactly.
    setFrame(resizedFrame(m_gestureStartFrame, index, toPoint - fromPoint));
}

void BaseDiagramObject::editEndDraggingHandle()
{
    endEditGesture();
}

void BaseDiagramObject::editMouseEntered()
{
    if (m_editHovered)
        return;
    m_editHovered = true;
    // The outline is part of the layer's cached image, so it appears, and later goes away, only
    // when the layer draws again.
    if (m_layer)
        m_layer->setNeedsDisplay();
}

void BaseDiagramObject::editMouseExited()
{
    if (!m_editHovered)
        return;
    m_editHovered = false;
    if (m_layer)
        m_layer->setNeedsDisplay();
}

void BaseDiagramObject::editObjectHasBeenSelected()
{
    m_editSelected = true;
}

void BaseDiagramObject::editObjectHasBeenDeselected()
{
    m_editSelected = false;
}

void BaseDiagramObject::drawEditHoverHighlight(QPainter *context, float zoomFactor)
{
    if (zoomFactor <= 0)
        return;
    // Divided by the zoom, the outline stays 1.5 device units wide: at zoom 2 it is 0.75 chart
    // units. The check above also keeps this from dividing by zero.
    const double width = hoverOutlineWidth / zoomFactor;
    context->save();
    context->setRenderHint(QPainter::Antialiasing, true);
    context->setPen(QPen(hoverOutlineColor, width));
    context->setBrush(Qt::NoBrush);
    // A pen is centred on its path, so moving in by half its width keeps the whole stroke inside
    // the frame.
    context->drawRect(
        QRectF(QPointF(), m_frame.size()).adjusted(width / 2, width / 2, -width / 2, -width / 2));
    context->restore();
}
