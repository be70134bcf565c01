/*
 * Draws a picture with its marked regions inside a scroll area and lets the user zoom, and select,
 * drag or delete regions. Zoom changes set m_scaling and end in updateFrameSize, which sizes the
 * widget; painting and hit testing derive the picture's place from that size. The geometry helpers
 * count y upwards, so mouse points and rectangles pass through flipped() on the way in and out.
 * Observers on the picture and its relations reload the image, rebuild m_relations or repaint. A
 * press stores the selection and the grabbed sector, moves write the new rectangle to the model,
 * and the release closes the undo step.
 */
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureMediaSheetPane_PictureSubView_ImageView.h"

#include "app/FunctionPanes/Edit/EditMediaSheetPanes/PictureEditingGeometry.h"
#include "app/FunctionPanes/Edit/MediaEditingUtilities.h"

#include "KinweaveCore/Media/MediaPictureReading.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaRelationAssignmentPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

using namespace PictureEditingGeometry;

namespace {
// What can change a region's place: the assignment itself and its four numbers. Each relation is
// observed once for each path, so three relations give fifteen entries in m_relationObservations.
const QStringList regionKeyPaths = {QStringLiteral("mediaRelationAssignment"),
    QStringLiteral("mediaRelationAssignment.rectX"), QStringLiteral("mediaRelationAssignment.rectY"),
    QStringLiteral("mediaRelationAssignment.rectWidth"),
    QStringLiteral("mediaRelationAssignment.rectHeight")};

// The viewport's size, without scroll bars. With no scroll area it is an invalid size of -1 by -1,
// which loses against the picture's size in updateFrameSize.
QSizeF scrollViewSize(const QScrollArea *scrollView)
{
    return scrollView ? QSizeF(scrollView->viewport()->size()) : QSizeF();
}
} // namespace

EditPictureMediaSheetPane_PictureSubView_ImageView::EditPictureMediaSheetPane_PictureSubView_ImageView(
    MediaPicture *picture, QScrollArea *scrollView)
    : m_mediaPicture(picture)
    , m_scrollView(scrollView)
{
    setObjectName(QStringLiteral("imageView"));
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Comes first, because the size set next depends on the image and on m_pictureSize.
    readPicture();
    resize(m_image.isNull() ? QSize(1, 1) : m_pictureSize);
    addMediaRelationsObserving();
    observePicture();
    if (m_scrollView) {
        // The widget grows with the zoom and must set its own size; a resizable one would be
        // forced to the viewport's.
        m_scrollView->setWidgetResizable(false);
        m_scrollView->setWidget(this);
        // A resize of the viewport does not reach this widget by itself, so eventFilter listens
        // for it to keep the fit.
        m_scrollView->viewport()->installEventFilter(this);
    }
    m_scaling = 1;
    updateFrameSize();
}

EditPictureMediaSheetPane_PictureSubView_ImageView::~EditPictureMediaSheetPane_PictureSubView_ImageView()
{
    // Destroyed in the middle of a drag, the view would otherwise leave the undo group open.
    endDrag();
    removeMediaRelationObserving();
    for (int id : std::as_const(m_pictureObservations))
        KeyValueCoding::removeObserver(id);
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::observePicture()
{
    if (!m_mediaPicture)
        return;
    QPointer<EditPictureMediaSheetPane_PictureSubView_ImageView> self(this);
    // These ids are kept apart from those of the relations, which addMediaRelationsObserving
    // throws away and makes anew on every change of the list.
    m_pictureObservations.append(m_mediaPicture->addObserver(
        QStringLiteral("mediaContainerRelations"), this,
        [this] {
            addMediaRelationsObserving();
            update();
        },
        [this] { m_mediaPicture = nullptr; }));
    // A change of either the bytes or the file identifier reloads the same picture.
    for (const char *key : {"pictureData", "pictureFileIdentifier"})
        m_pictureObservations.append(m_mediaPicture->addObserver(
            QLatin1String(key), this, [this] { setMediaPicture(m_mediaPicture); }));
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::readPicture()
{
    // Only a reduced copy is held for display, asked for with shownPictureEdge as the length of
    // both sides.
    m_image = m_mediaPicture ? m_mediaPicture->thumbnailWithSize(QSize(shownPictureEdge, shownPictureEdge))
                             : QImage();
    const QSize whole = m_mediaPicture && !m_image.isNull()
        ? MediaPictureReading::shownSize(m_mediaPicture->pictureData(), m_mediaPicture->pictureFilePath())
        : QSize();
    // Zoom is measured against the whole picture, not the reduced copy: 6000 pixels at 0.25 are
    // drawn 1500 wide, whatever the size of m_image. If the whole size cannot be read, the copy's
    // size takes its place.
    m_pictureSize = whole.isValid() ? whole : m_image.size();
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::setMediaPicture(MediaPicture *picture)
{
    m_mediaPicture = picture;
    readPicture();
    // shownPixmap() compares sizes only, so without this a new picture of the same size would
    // still be drawn as the old one.
    m_shownPixmap = QPixmap();
    updateFrameSize();
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::addMediaRelationsObserving()
{
    // Old observers go first, so repeated calls do not register a relation twice.
    removeMediaRelationObserving();
    if (!m_mediaPicture)
        return;
    for (MediaRelation *relation : m_mediaPicture->mediaContainerRelations()) {
        if (!relation || !relation->isAlive())
            continue;
        for (const QString &path : regionKeyPaths)
            m_relationObservations.append(relation->addObserver(
                path, this, [this] { regionsChanged(); },
                [this, relation] {
                    // A relation that goes away is forgotten, never called again.
                    m_relations.removeAll(relation);
                    if (m_selectedRelation == relation)
                        m_selectedRelation = nullptr;
                }));
        m_relations.append(relation);
    }
    // The selection survives a rebuilt list only if its relation is still in it.
    if (m_selectedRelation && !m_relations.contains(m_selectedRelation))
        m_selectedRelation = nullptr;
}

// Empties m_relations as well, but leaves m_selectedRelation to the caller; selectedAssignment()
// answers null meanwhile, since the relation is no longer listed.
void EditPictureMediaSheetPane_PictureSubView_ImageView::removeMediaRelationObserving()
{
    for (int id : std::as_const(m_relationObservations))
        KeyValueCoding::removeObserver(id);
    m_relationObservations.clear();
    m_relations.clear();
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::regionsChanged()
{
    // A drag redraws only around the region it moves.
    if (!m_changingRegion)
        update();
}

MediaRelationAssignmentPicture *EditPictureMediaSheetPane_PictureSubView_ImageView::selectedAssignment() const
{
    // Being in the list is tested before the pointer is followed, so a relation that was dropped
    // is not touched.
    if (!m_selectedRelation || !m_relations.contains(m_selectedRelation) || !m_selectedRelation->isAlive())
        return nullptr;
    return m_selectedRelation->mediaRelationAssignment();
}

// Zooms about the middle of the visible part and ends the fitting. The value is clamped, so
// callers may pass any product or sum.
void EditPictureMediaSheetPane_PictureSubView_ImageView::setScaling(double scaling)
{
    const float old = m_scaling;
    // Must be off before scrollViewChanged() runs, which would otherwise replace the new scaling
    // by the fitting one.
    m_scaleToFit = false;
    m_scaling = clampedScaling(scaling);
    QScrollBar *horizontal = m_scrollView ? m_scrollView->horizontalScrollBar() : nullptr;
    QScrollBar *vertical = m_scrollView ? m_scrollView->verticalScrollBar() : nullptr;
    const QSizeF visible = scrollViewSize(m_scrollView);
    // Taken before the widget changes its size, while the scroll bars still describe the old zoom.
    const QPointF centre = horizontal && vertical
        ? QPointF(horizontal->value() + visible.width() / 2, vertical->value() + visible.height() / 2)
        : QPointF();
    scrollViewChanged();
    update();
    if (horizontal && vertical && old > 0) {
        // From 1 to 2 with a viewport 400 wide scrolled to 100, the centre 300 moves to 600 and
        // the bar goes to 400. This comes after the resize because the bars' ranges follow the
        // widget's size and would cut off the value.
        const double factor = double(m_scaling) / double(old);
        horizontal->setValue(int(centre.x() * factor - visible.width() / 2));
        vertical->setValue(int(centre.y() * factor - visible.height() / 2));
    }
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::scaleToFit()
{
    setScaling(fittingScaling(scrollViewSize(m_scrollView), QSizeF(m_pictureSize)));
    // Set afterwards, since setScaling() clears it; from here on a resized viewport fits the
    // picture again.
    m_scaleToFit = true;
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::scrollViewChanged()
{
    if (m_scaleToFit)
        m_scaling = clampedScaling(fittingScaling(scrollViewSize(m_scrollView), QSizeF(m_pictureSize)));
    updateFrameSize();
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::updateFrameSize()
{
    const QSizeF visible = scrollViewSize(m_scrollView);
    const QSizeF scaled = QSizeF(m_pictureSize) * double(m_scaling);
    // Never smaller than the viewport, which leaves room around a small picture. In a viewport of
    // 800 by 600, a picture of 1000 by 500 gives 800 by 600 at scaling 0.5 and 2000 by 1000 at 2.
    const QSize frame(int(std::max(visible.width(), std::ceil(scaled.width()))),
        int(std::max(visible.height(), std::ceil(scaled.height()))));
    if (frame != size())
        resize(frame.expandedTo(QSize(1, 1)));
    update();
}

bool EditPictureMediaSheetPane_PictureSubView_ImageView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scrollView && watched == m_scrollView->viewport() && event->type() == QEvent::Resize)
        scrollViewChanged();
    // The resize is only watched and still goes on to its receiver.
    return QWidget::eventFilter(watched, event);
}

bool EditPictureMediaSheetPane_PictureSubView_ImageView::event(QEvent *event)
{
    // With a region selected, Delete is the region's, not a menu's.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && m_editable && selectedAssignment()) {
            // Accepting the override makes Qt deliver the key as an ordinary press, which
            // keyPressEvent then turns into the deletion.
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is added, three times enlarged: 0.1 takes a scaling of 1 to 1.3.
            setScaling(double(m_scaling) + 3 * gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

// In the geometry helpers' coordinates, with y upwards; shownPictureRectInWidget() gives the same
// rectangle as Qt counts it.
QRectF EditPictureMediaSheetPane_PictureSubView_ImageView::shownPictureRect() const
{
    return PictureEditingGeometry::shownPictureRect(QSizeF(size()), QSizeF(m_pictureSize), double(m_scaling));
}

QRectF EditPictureMediaSheetPane_PictureSubView_ImageView::shownPictureRectInWidget() const
{
    return flipped(shownPictureRect(), height());
}

QRectF EditPictureMediaSheetPane_PictureSubView_ImageView::regionRect(
    MediaRelationAssignmentPicture *assignment) const
{
    // Stands for no region. Callers test with hasRectOnScreen() before drawing, and
    // mousePressEvent keeps it in its list as a placeholder.
    if (!assignment)
        return QRectF(-1, -1, -1, -1);
    return regionRectOnScreen(shownPictureRect(), assignment->rect());
}

QRectF EditPictureMediaSheetPane_PictureSubView_ImageView::rectForMediaRelationAssignment(
    MediaRelationAssignmentPicture *assignment) const
{
    const QRectF rect = regionRect(assignment);
    // The rectangle for no region is passed on unflipped, so that callers can still recognise it.
    return hasRectOnScreen(rect) ? flipped(rect, height()) : rect;
}

QString EditPictureMediaSheetPane_PictureSubView_ImageView::labelOfAssignment(
    MediaRelationAssignmentPicture *assignment)
{
    MediaRelation *relation = assignment ? assignment->mediaRelation() : nullptr;
    MediaContainer *container = relation ? relation->mediaContainer() : nullptr;
    if (!container)
        return QString();
    if (auto *person = dynamic_cast<Person *>(container))
        return person->fullName();
    return container->objectDescription();
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::updateRegion(
    MediaRelationAssignmentPicture *assignment)
{
    const QRectF rect = regionRect(assignment);
    // Rounded outwards to whole pixels, so that no partly covered edge is left unpainted.
    if (hasRectOnScreen(rect))
        update(flipped(regionRedisplayRect(rect), height()).toAlignedRect());
}

const QPixmap &EditPictureMediaSheetPane_PictureSubView_ImageView::shownPixmap(const QSize &size)
{
    // Scaled once per zoom: a drag repaints parts of the picture many times a second.
    const QSize pixels = size * devicePixelRatioF();
    if (m_shownPixmap.isNull() || m_shownPixmap.size() != pixels) {
        m_shownPixmap = pixels.isEmpty()
            ? QPixmap()
            : QPixmap::fromImage(m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // Tells the painter that the extra pixels are density, so the pixmap covers the asked size
        // and not a multiple of it.
        m_shownPixmap.setDevicePixelRatio(devicePixelRatioF());
    }
    return m_shownPixmap;
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    const double h = height();
    const QRectF picture = shownPictureRect();
    const QRectF shown = flipped(picture, h);
    if (m_image.isNull() || shown.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Only a repaint that reaches the picture's border needs its shadow (a drag repaints inside).
    if ((width() > picture.width() || h > picture.height()) && !shown.contains(QRectF(event->rect()))) {
        // A soft shadow to the lower right where there is room around the picture.
        painter.setPen(Qt::NoPen);
        // Ten faint rings lie over one another, each with an alpha of 6 (0.25 * 255 / 10, cut to a
        // whole number). More of them overlap close to the picture, so the shadow fades outwards;
        // the picture drawn next covers the inside.
        for (int ring = 10; ring >= 1; --ring) {
            painter.setBrush(QColor(0, 0, 0, int(0.25 * 255 / 10)));
            painter.drawRoundedRect(
                shown.translated(1.5, 1.5).adjusted(-ring, -ring, ring, ring), ring, ring);
        }
    }
    painter.drawPixmap(shown.topLeft(), shownPixmap(shown.size().toSize()));

    const QColor selectionColour = palette().color(QPalette::Highlight);
    MediaRelationAssignmentPicture *selected = selectedAssignment();
    QFont font = this->font();
    font.setPixelSize(10);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    for (MediaRelation *relation : std::as_const(m_relations)) {
        // A relation without a region gives null here and is skipped two lines on.
        MediaRelationAssignmentPicture *assignment =
            relation->isAlive() ? relation->mediaRelationAssignment() : nullptr;
        const QRectF region = regionRect(assignment);
        if (!assignment || !hasRectOnScreen(region))
            continue;
        const QRectF onScreen = flipped(region, h);
        QPen pen(selected == assignment ? selectionColour : QColor(Qt::white), 2);
        pen.setDashPattern({2, 2}); // 4 on, 4 off at width 2
        // The same dashes, darker and moved by one, go underneath so that the white outline shows
        // on bright pictures too.
        QPen shadow = pen;
        shadow.setColor(QColor(0, 0, 0, 128));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(shadow);
        painter.drawRoundedRect(onScreen.translated(1, 1), 8, 8);
        painter.setPen(pen);
        painter.drawRoundedRect(onScreen, 8, 8);

        const QString label = labelOfAssignment(assignment);
        // Narrow regions get no label. With y upwards, adding 8 to the upper edge places it above
        // the region: for y 100 and height 50 the label reaches from 158 to 172.
        if (!label.isEmpty() && region.width() > regionLabelMinimumWidth) {
            const QRectF above =
                flipped(QRectF(region.x(), region.y() + region.height() + 8, region.width(), 14), h);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 128));
            painter.drawRoundedRect(above, 5, 5);
            const QRectF textRect = above.adjusted(4, 0, -4, 0);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(
                textRect, Qt::AlignCenter, metrics.elidedText(label, Qt::ElideMiddle, textRect.width()));
        }
        if (selected == assignment) {
            for (const QPointF &corner :
                {QPointF(region.x(), region.y()), QPointF(region.x(), region.y() + region.height()),
                    QPointF(region.x() + region.width(), region.y() + region.height()),
                    QPointF(region.x() + region.width(), region.y())})
                MediaEditingUtilities::drawHandleAtPoint(&painter, flipped(corner, h));
        }
    }
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Asks for a repaint of the old selection before it changes; painting happens later, when the
    // region is no longer selected and loses its handles.
    if (MediaRelationAssignmentPicture *previous = selectedAssignment())
        updateRegion(previous);
    QList<QRectF> regions;
    // Relations without a region still take a place in the list, because hit.index is used on
    // m_relations below.
    for (MediaRelation *relation : std::as_const(m_relations))
        regions.append(regionRect(relation->isAlive() ? relation->mediaRelationAssignment() : nullptr));
    const RegionHit hit = hitRegion(regions, shownPictureRect(), flipped(event->position(), height()));
    if (hit.index < 0) {
        m_selectedRelation = nullptr;
        m_clickedSector = NoSector;
        return;
    }
    m_selectedRelation = m_relations.at(hit.index);
    // Where the region was grabbed, and by which part, is kept for the moves that follow.
    m_clickDelta = hit.delta;
    m_clickedSector = hit.sector;
    updateRegion(selectedAssignment());
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::mouseMoveEvent(QMouseEvent *event)
{
    MediaRelationAssignmentPicture *assignment = selectedAssignment();
    // In a read-only view a region can be selected but not moved.
    if (!(event->buttons() & Qt::LeftButton) || !assignment || m_clickedSector == NoSector || !m_editable)
        return;
    // Opened at the first move and not at the press, so a mere click leaves no empty undo step.
    if (!m_dragging) {
        // One drag, one step to undo.
        m_dragging = true;
        ManagedObjectContext *context = assignment->managedObjectContext();
        m_dragUndo = context ? context->undoManager() : nullptr;
        if (m_dragUndo)
            m_dragUndo->beginUndoGrouping();
    }
    // Both the old place and, after the change, the new one have to be repainted.
    updateRegion(assignment);
    const RegionHit hit {0, m_clickedSector, m_clickDelta};
    const QRectF moved =
        dragRegion(hit, assignment->rect(), flipped(event->position(), height()), shownPictureRect());
    // setRect() sets off the observers on the rectangle; the flag keeps regionsChanged() from
    // repainting the whole view at each move.
    m_changingRegion = true;
    assignment->setRect(moved);
    m_changingRegion = false;
    updateRegion(assignment);
}

// Does nothing when no drag is open, so the release, the Delete key and the destructor can all
// call it and each begun group is ended once.
void EditPictureMediaSheetPane_PictureSubView_ImageView::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_dragUndo)
        m_dragUndo->endUndoGrouping();
    m_dragUndo = nullptr;
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    endDrag();
    QWidget::mouseReleaseEvent(event);
}

void EditPictureMediaSheetPane_PictureSubView_ImageView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        MediaRelationAssignmentPicture *assignment = selectedAssignment();
        if (!assignment || !m_editable) {
            // Without a selected, editable region the key is left to the base class.
            QWidget::keyPressEvent(event);
            return;
        }
        // Kept in a local variable because the selection is cleared before the model changes, so
        // observers that run then find nothing selected.
        MediaRelation *relation = m_selectedRelation;
        m_selectedRelation = nullptr;
        // Closes a drag still under way, so that the removal does not fall into the drag's undo
        // group.
        endDrag();
        // Takes the region away from the relation; the relation itself is not deleted here.
        relation->setHasMediaRelationAssignment(false);
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}
