/*
 * Paints one half of a place's coordinate as text in a thin rounded frame and opens an entry
 * popover for it. No text is cached: setPlace ties the observer to the place, a change only
 * schedules a repaint, and paintEvent reads the value afresh through displayedText. Mouse and
 * keyboard both go through openCoordinatesWidget, which alone checks whether editing is allowed.
 */
#include "app/FunctionPanes/View/Maps/CoordinateControlView.h"

#include "app/FunctionPanes/View/Maps/CoordinateWidget.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/ClassRegistry.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

KW_REGISTER_CLASS(CoordinateControlView, QWidget, int)

CoordinateControlView::CoordinateControlView(int mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode == 0 ? 0 : 1)
{
    setFocusPolicy(Qt::StrongFocus);
    m_observer = new ObjectsChangeObserver(
        this, [this](ManagedObject *, const QString &) { update(); }, this);
}

CoordinateControlView::~CoordinateControlView()
{
    m_observer->flushObservedObjects();
}

void CoordinateControlView::setPlace(Place *place)
{
    // Dropped first, so that changes to the former place no longer repaint this field; a null
    // place leaves nothing observed.
    m_observer->flushObservedObjects();
    m_place = place;
    if (m_place)
        m_observer->setObjectsToObserve({m_place},
            {QStringLiteral("coordinate"),
                m_mode == 0 ? QStringLiteral("coordinate.latitude")
                            : QStringLiteral("coordinate.longitude")});
    update();
}

QString CoordinateControlView::displayedText() const
{
    // A null place, one no longer alive and one without a coordinate all give an empty string, for
    // which paintEvent draws just the frame.
    Coordinate *coordinate = m_place && m_place->isAlive() ? m_place->coordinate() : nullptr;
    if (!coordinate)
        return QString();
    return m_mode == 0 ? Coordinate::userReadableLatitude(float(coordinate->latitude()))
                       : Coordinate::userReadableLongitude(float(coordinate->longitude()));
}

CoordinateWidget *CoordinateControlView::openCoordinatesWidget()
{
    if (!m_editable || !m_place || !m_place->isAlive())
        return nullptr;
    // Must come before the new popover is shown, or it could close that one.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *widget = new CoordinateWidget(m_place, m_mode);
    widget->showAttachedToView(this, QSizeF(), BaseFloatingWidget::MinYEdge);
    return widget;
}

void CoordinateControlView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half-pixel inset keeps the 1-wide stroke whole: at width 100 the path runs from 0.5 to
    // 99.5 and the stroke covers 0 to 100.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.setPen(QPen(QColor::fromRgbF(0.9, 0.9, 0.9), 1));
    painter.drawPath(frame);
    const QString shown = displayedText();
    if (shown.isEmpty())
        return;
    const QRect inner = rect().adjusted(3, 3, -3, -3);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(shown, Qt::ElideMiddle, inner.width()));
}

void CoordinateControlView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    openCoordinatesWidget();
    event->accept();
}

void CoordinateControlView::keyPressEvent(QKeyEvent *event)
{
    // These keys are consumed even when no popover opens.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openCoordinatesWidget();
        return;
    }
    QWidget::keyPressEvent(event);
}
