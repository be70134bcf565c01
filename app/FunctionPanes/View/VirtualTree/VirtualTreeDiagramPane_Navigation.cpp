/*
 * Turns a held mouse button into steady turning or zooming of the 3-D scene. Pressing the left
 * button in a tracking view starts its timer; each tick measures the pointer and hands the result
 * to the delegate set in manuallyCreateContentView, which leads to trackingViewChanged and so to
 * the controller's rotation or scale. The last measured point is kept for painting, where it
 * lights up the arrows of the active directions. Releasing the button stops the timer and clears
 * that point.
 */
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane_Navigation.h"

#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/View/VirtualTree/VirtualTreeDiagramPane.h"

#include "KinweaveCore/Geo/VirtualTreeController.h"

#include "platform/ClassRegistry.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

KW_REGISTER_SUBVIEW_CONTROLLER(VirtualTreeDiagramPane_Navigation)

VirtualTreeDiagramPane_Navigation::VirtualTreeDiagramPane_Navigation(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

VirtualTreeDiagramPane_Navigation::~VirtualTreeDiagramPane_Navigation() = default;

bool VirtualTreeDiagramPane_Navigation::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("VirtualTreeDiagramPane_Navigation"));
    content->resize(300, int(VirtualTreeDiagramPane::navigationHeight));
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(16);
    m_rotation = new VirtualTreeDiagramPane_Navigation_RotationTrackingView(content);
    m_rotation->setObjectName(QStringLiteral("rotationTrackingView"));
    m_zoom = new VirtualTreeDiagramPane_Navigation_ZoomTrackingView(content);
    m_zoom->setObjectName(QStringLiteral("zoomTrackingView"));
    m_rotation->setFixedSize(136, 136);
    m_zoom->setFixedSize(56, 136);
    // One callback serves both controls; trackingViewChanged tells them apart by the view pointer
    // it receives.
    const auto report = [this](VirtualTreeDiagramPane_Navigation_BaseTrackingView *view,
                            const QPointF &position) {
        trackingViewChanged(view, position);
    };
    m_rotation->setTrackingViewDelegate(report);
    m_zoom->setTrackingViewDelegate(report);
    layout->addStretch();
    layout->addWidget(m_rotation);
    layout->addWidget(m_zoom);
    layout->addStretch();
    setContentView(content);
    return true;
}

void VirtualTreeDiagramPane_Navigation::trackingViewChanged(
    VirtualTreeDiagramPane_Navigation_BaseTrackingView *view, const QPointF &position)
{
    // A pane of another type, or one without a controller, makes the tick do nothing.
    auto *pane = qobject_cast<VirtualTreeDiagramPane *>(functionPane());
    VirtualTreeController *controller = pane ? pane->virtualTreeController() : nullptr;
    if (!controller || !view)
        return;
    // The position is added as a step, so the speed follows from the pointer's place and the tick
    // rate: 0.4 at the edge, every 30 ms, adds about 13 in a second.
    if (view == m_rotation) {
        controller->setXRot(controller->xRot() + position.x());
        controller->setYRot(controller->yRot() + position.y());
    } else if (view == m_zoom) {
        controller->setMouseScale(controller->mouseScale() + position.y());
    }
}

// MARK: the controls

VirtualTreeDiagramPane_Navigation_BaseTrackingView::VirtualTreeDiagramPane_Navigation_BaseTrackingView(
    QWidget *parent)
    : QWidget(parent)
{
    m_timer.setInterval(tickMs);
    connect(
        &m_timer, &QTimer::timeout, this, &VirtualTreeDiagramPane_Navigation_BaseTrackingView::timerFired);
}

VirtualTreeDiagramPane_Navigation_BaseTrackingView::~VirtualTreeDiagramPane_Navigation_BaseTrackingView()
{
    m_timer.stop();
}

QPointF VirtualTreeDiagramPane_Navigation_BaseTrackingView::trackingPointForLocation(
    const QPointF &location) const
{
    // The lower bound of 1 keeps the divisions below defined for a view without width or height.
    const double w = std::max(1, width()), h = std::max(1, height());
    const double u = (location.x() - w / 2) / w;
    // Upwards is positive, as the scene counts it.
    const double v = (h / 2 - location.y()) / h;
    // Values are shifted towards zero by the dead zone, so movement starts from 0 without a jump.
    // In the 136-pixel rotation control a pointer at x = 136 gives 0.5 and reports 0.4, while x =
    // 75 gives about 0.05 and reports 0.
    const auto dead = [](double value) {
        return value >= deadZone ? value - deadZone : value <= -deadZone ? value + deadZone : 0.0;
    };
    return QPointF(dead(u), dead(v));
}

void VirtualTreeDiagramPane_Navigation_BaseTrackingView::timerFired()
{
    // The cursor is read anew on each tick, so a pointer held still keeps reporting, and one
    // dragged outside the view still counts, with values beyond 0.4.
    const QPointF point = trackingPointForLocation(mapFromGlobal(QCursor::pos()));
    if (m_delegate)
        m_delegate(this, point);
    // update() only schedules a repaint, so paintEvent runs after the new point is stored below.
    if (point != m_lastTrackingPoint)
        update();
    m_lastTrackingPoint = point;
}

void VirtualTreeDiagramPane_Navigation_BaseTrackingView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Nothing before the first tick.
    m_timer.stop();
    m_timer.start();
}

void VirtualTreeDiagramPane_Navigation_BaseTrackingView::mouseReleaseEvent(QMouseEvent *)
{
    // The point returns to (0, 0) before the repaint, which leaves no arrow highlighted.
    m_lastTrackingPoint = QPointF();
    m_timer.stop();
    update();
}

void VirtualTreeDiagramPane_Navigation_BaseTrackingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = contentRect();
    const QColor tint = palette().color(QPalette::Highlight);
    // The control's face: a disc for turning, a rounded bar for zooming.
    QLinearGradient face(area.topLeft(), area.bottomLeft());
    face.setColorAt(0, tint.lighter(170));
    face.setColorAt(1, tint.lighter(120));
    painter.setPen(QPen(tint.darker(130), 1.5));
    painter.setBrush(face);
    if (tracksHorizontally())
        painter.drawEllipse(area);
    else
        painter.drawRoundedRect(area, area.width() / 2, area.width() / 2);
    const QPointF c = area.center();
    // The tips stay 10 pixels inside the face: a control 136 pixels high has a content height of
    // 128, so they lie 54 above and below the centre.
    const double reachX = area.width() / 2 - 10, reachY = area.height() / 2 - 10;
    const auto arrow = [&](int direction, const QColor &color) {
        const double s = 9;
        QPointF tip, a, b;
        switch (direction) {
        case 0:
            tip = c + QPointF(0, -reachY), a = tip + QPointF(-s, s), b = tip + QPointF(s, s);
            break;
        case 1:
            tip = c + QPointF(0, reachY), a = tip + QPointF(-s, -s), b = tip + QPointF(s, -s);
            break;
        case 2:
            tip = c + QPointF(reachX, 0), a = tip + QPointF(-s, -s), b = tip + QPointF(-s, s);
            break;
        default:
            tip = c + QPointF(-reachX, 0), a = tip + QPointF(s, -s), b = tip + QPointF(s, s);
            break;
        }
        QPainterPath path;
        path.moveTo(tip), path.lineTo(a), path.lineTo(b), path.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(path);
    };
    const QList<int> directions = tracksHorizontally() ? QList<int> {0, 1, 2, 3} : QList<int> {0, 1};
    for (int direction : directions)
        arrow(direction, tint.darker(160));
    // Opposite directions carry opposite signs, so at most one arrow of each pair passes the check
    // below; a diagonal pull lights two.
    for (const Highlight &highlight : highlightsForPoint(m_lastTrackingPoint)) {
        if (highlight.opacity <= 0)
            continue;
        // A pointer outside the view can give more than 1, for example 2 * 0.7 = 1.4, which is
        // capped here.
        painter.setOpacity(std::min(1.0, highlight.opacity));
        arrow(highlight.direction, QColor(255, 200, 40));
        painter.setOpacity(1);
    }
}

QList<VirtualTreeDiagramPane_Navigation_BaseTrackingView::Highlight>
VirtualTreeDiagramPane_Navigation_RotationTrackingView::highlightsForPoint(const QPointF &p) const
{
    // A point with y = 0.4, at the top edge, gives 0.8 for up and -0.8 for down, and paintEvent
    // skips the negative one.
    return {{2 * p.y(), 0}, {-2 * p.y(), 1}, {2 * p.x(), 2}, {-2 * p.x(), 3}};
}

QList<VirtualTreeDiagramPane_Navigation_BaseTrackingView::Highlight>
VirtualTreeDiagramPane_Navigation_ZoomTrackingView::highlightsForPoint(const QPointF &p) const
{
    return {{2 * p.y(), 0}, {-2 * p.y(), 1}};
}
