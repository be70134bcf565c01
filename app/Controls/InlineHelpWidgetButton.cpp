/*
 * Draws a round question-mark button and opens a popover with the help text when it is clicked.
 * The clicked() signal leads to buttonClicked() with the button itself as sender; other callers
 * can pass another widget for the popover to hang from. Each call makes a new InlineHelpWidget
 * with its own copy of the text, so a later change of the help string does not reach an open
 * popover.
 */
#include "app/Controls/InlineHelpWidgetButton.h"

#include "app/Controls/InlineHelpWidget.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "platform/ClassRegistry.h"

#include <QLinearGradient>
#include <QPainter>

InlineHelpWidgetButton::InlineHelpWidgetButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    resize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { buttonClicked(this); });
}

void InlineHelpWidgetButton::setHelpStringToDisplayInWidget(const QString &helpString)
{
    m_helpString = helpString;
    setAccessibleDescription(helpString);
}

void InlineHelpWidgetButton::buttonClicked(QWidget *sender)
{
    if (!sender)
        return;
    // The widget keeps itself while open and goes away after it closed.
    auto *widget = new InlineHelpWidget(m_helpString);
    widget->showAttachedToView(sender, QSizeF(0, 0), BaseFloatingWidget::MinXEdge);
}

void InlineHelpWidgetButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle is one unit smaller than the button so that its outline fits: at 21 by 21 the
    // side is 20 and the circle starts at 0.5, with the pen reaching from 0 to 21.
    const qreal side = std::min(width(), height()) - 1;
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    QLinearGradient fill(circle.topLeft(), circle.bottomLeft());
    const QColor base = palette().color(QPalette::Button);
    fill.setColorAt(0, isDown() ? base.darker(112) : base.lighter(106));
    fill.setColorAt(1, isDown() ? base.darker(120) : base.darker(104));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    const QFont font = BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(side * 0.62);
    const QSizeF mark = BRDrawing_StringDrawingHelper::sizeOfString(QStringLiteral("?"), font);
    // The Active group is used even in an inactive window, so only disabling the button changes
    // the mark's colour group.
    const QColor color =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    BRDrawing_StringDrawingHelper::drawString(&painter, QStringLiteral("?"),
        QRectF(circle.x(), circle.center().y() - mark.height() / 2, circle.width(), mark.height()), font,
        color, BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByClipping);
}

KW_REGISTER_CLASS(InlineHelpWidgetButton, QWidget, QWidget *)
