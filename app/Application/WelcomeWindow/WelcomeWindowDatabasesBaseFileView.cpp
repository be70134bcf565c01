/*
 * Gives the tiles in the list of databases their appearing animation and turns mouse events into
 * hover and click calls. Press and double-click only record a count; the release decides between
 * didClickView and didDoubleClickView. While a tile appears, a graphics effect paints it in place
 * of the normal drawing and is removed at the end.
 */
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesBaseFileView.h"

#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesView.h"

#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
// Draws the tile faded and scaled about its centre while it appears.
class AppearEffect : public QGraphicsEffect
{
public:
    explicit AppearEffect(QObject *parent)
        : QGraphicsEffect(parent)
    {
    }
    void setProgress(qreal progress)
    {
        m_progress = progress;
        update();
    }

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        // Opacity follows progress evenly while the scale eases out: at progress 0.5 the curve
        // gives 0.875, so the tile is half opaque at a scale of 0.9875.
        const qreal scale = 0.9 + 0.1 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_progress);
        const QPointF centre = QRectF(offset, pixmap.deviceIndependentSize()).center();
        painter->save();
        painter->setOpacity(m_progress);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving the centre to the origin and back keeps it fixed while the tile grows.
        painter->translate(centre);
        painter->scale(scale, scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_progress = 0;
};
} // namespace

WelcomeWindowDatabasesBaseFileView::WelcomeWindowDatabasesBaseFileView(
    const QRect &frame, WelcomeWindowDatabasesView *databasesView)
    : QWidget(databasesView)
    , m_databasesView(databasesView)
{
    setGeometry(frame);
    setAttribute(Qt::WA_Hover);
}

WelcomeWindowDatabasesBaseFileView::~WelcomeWindowDatabasesBaseFileView() = default;

WelcomeWindowDatabasesView *WelcomeWindowDatabasesBaseFileView::databasesView() const
{
    return m_databasesView;
}

void WelcomeWindowDatabasesBaseFileView::update()
{
    QWidget::update();
}

void WelcomeWindowDatabasesBaseFileView::willAppearInDatabasesView()
{
    // Fade in while the content grows from 90 % about the centre.
    auto *effect = new AppearEffect(this);
    setGraphicsEffect(effect);
    auto *appear = new QVariantAnimation(this);
    appear->setDuration(500);
    appear->setStartValue(0.0);
    appear->setEndValue(1.0);
    connect(appear, &QVariantAnimation::valueChanged, effect,
        [effect](const QVariant &value) { effect->setProgress(value.toReal()); });
    // Removing the effect deletes it and lets the tile paint directly again.
    connect(appear, &QVariantAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    appear->start(QAbstractAnimation::DeleteWhenStopped);
}

void WelcomeWindowDatabasesBaseFileView::mousePressEvent(QMouseEvent *event)
{
    m_clickCount = 1;
    // Accepting the press makes this tile the one that receives the release.
    event->accept();
}

void WelcomeWindowDatabasesBaseFileView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends press, release, double-click, release, so a double click runs didClickView first
    // and then didDoubleClickView.
    m_clickCount = 2;
    event->accept();
}

void WelcomeWindowDatabasesBaseFileView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    // The tile still gets the release after the pointer was dragged off it; such a click is
    // dropped.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (m_clickCount <= 1)
        didClickView();
    else
        didDoubleClickView();
}

void WelcomeWindowDatabasesBaseFileView::enterEvent(QEnterEvent *)
{
    didHover();
}

void WelcomeWindowDatabasesBaseFileView::leaveEvent(QEvent *)
{
    didUnhover();
}
