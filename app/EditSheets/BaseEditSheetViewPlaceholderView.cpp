/*
 * Shows a centred text in place of content and, when given both an action and a caption, a button
 * below it. Text and button are placed in proportion to the widget's size: the text's rectangle is
 * worked out at each paint, the button is moved at each resize.
 */
#include "app/EditSheets/BaseEditSheetViewPlaceholderView.h"

#include "app/EditSheets/EditSheetGeometry.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPushButton>

BaseEditSheetViewPlaceholderView::BaseEditSheetViewPlaceholderView(
    ButtonAction action, const QString &buttonText, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(0, 0, 400, 400);
    if (action && !buttonText.isEmpty()) {
        auto *button = new QPushButton(buttonText, this);
        button->setGeometry(0, 0, 100, 26);
        // Recessed: a soft pill that darkens under the pointer and when pressed.
        button->setStyleSheet(QStringLiteral(
            "QPushButton { border: none; border-radius: 13px; padding: 0 14px; color: rgba(0, 0, 0, 191);"
            " background: rgba(0, 0, 0, 18); }"
            "QPushButton:hover { background: rgba(0, 0, 0, 31); }"
            "QPushButton:pressed { background: rgba(0, 0, 0, 51); }"));
        button->setFont(BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(12));
        // Comes after the style sheet and the font, as both affect the size hint. A hint of 80
        // gives a width of 100, one of 140 stays; the height of 26 is twice the corner radius,
        // which makes the ends round.
        button->resize(std::max(100, button->sizeHint().width()), 26);
        connect(button, &QPushButton::clicked, this, [action] { action(); });
        m_createButton = button;
        // Qt holds back the resize event of a widget that isn't shown yet, so the button is placed
        // here at once.
        frameDidChange();
    }
}

QFont BaseEditSheetViewPlaceholderView::textFont()
{
    // The thinnest weight the system's family has, however thin its lightest style is named.
    QFont font = BRDrawing_FontsHelper::defaultUltraLightPlattformFontOfSize(26);
    // The family Qt really matched, which can differ from the one the font asks for.
    const QString family = QFontInfo(font).family();
    int thinnest = font.weight();
    // Starts from the font's own weight, so the result can only get thinner; the check above 0
    // leaves out the -1 Qt returns for a style it can't find.
    for (const QString &style : QFontDatabase::styles(family))
        if (const int weight = QFontDatabase::weight(family, style); weight > 0)
            thinnest = std::min(thinnest, weight);
    font.setWeight(QFont::Weight(thinnest));
    return font;
}

QRectF BaseEditSheetViewPlaceholderView::rectForText() const
{
    const QRectF bounds = rect();
    // In a 400 by 400 view this gives x 60, y 140, width 280 and height 140.
    return QRectF(bounds.x() + 0.15 * bounds.width(), 0.35 * bounds.height(), 0.7 * bounds.width(), 140);
}

void BaseEditSheetViewPlaceholderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    frameDidChange();
}

void BaseEditSheetViewPlaceholderView::frameDidChange()
{
    if (!m_createButton)
        return;
    const QRect bounds = rect();
    // In a 400 by 400 view a button 100 wide goes to 150, 320, below the text's end at 280.
    const int x = int(EditSheetGeometry::rounded(bounds.width() / 2.0 - m_createButton->width() / 2.0));
    const int y = int(EditSheetGeometry::rounded(0.8 * bounds.height()));
    m_createButton->move(x, y);
}

void BaseEditSheetViewPlaceholderView::paintEvent(QPaintEvent *)
{
    const QString text = placeholderText();
    // Only a null text skips the painting; an empty one still reaches the drawing call.
    if (text.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    BRDrawing_StringDrawingHelper::drawString(&painter, text, rectForText(), textFont(),
        QColor::fromRgbF(0, 0, 0, 0.75f), BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByWordWrapping);
}
