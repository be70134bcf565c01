/*
 * Turns the mouse events of one tile into calls that subclasses answer, such as didClickView(). A
 * press or double-click only stores the click count; the release reads it and picks the call. The
 * tile can also fade itself in when it appears.
 */
#include "app/Application/WelcomeWindowDatabasesBaseFileView.h"

#include "app/Application/WelcomeWindowDatabasesView.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QVariantAnimation>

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
    auto *effect = new QGraphicsOpacityEffect(this);
    // Set before the effect is installed, so the tile is not painted opaque first.
    effect->setOpacity(0.0);
    setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(500);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // Taking the effect off deletes it and lets the tile paint directly again.
    connect(fade, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void WelcomeWindowDatabasesBaseFileView::mousePressEvent(QMouseEvent *event)
{
    m_clickCount = 1;
    event->accept();
}

void WelcomeWindowDatabasesBaseFileView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends press, release, double-click, release. A double-click therefore calls
    // didClickView() at the first release and didDoubleClickView() at the second.
    m_clickCount = 2;
    event->accept();
}

void WelcomeWindowDatabasesBaseFileView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    // Letting go outside the tile cancels the click.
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
