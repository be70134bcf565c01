/*
 * Puts a help text into a popover whose size is settled before it opens. The constructor measures
 * the text for a width of 300, sizes the view to match and hands it over as the content view.
 * Measuring and drawing share helpFont() and the same margins, so a margin changed in one place
 * must be changed in the other, or the text may wrap differently and be cut off.
 */
#include "app/Controls/InlineHelpWidget.h"

#include "app/Controls/WidgetUsageStatistics.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {
QFont helpFont()
{
    return BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
}

// Plain text wrapped at words, neither editable nor selectable, drawn the way it was measured.
class InlineHelpWidgetTextView : public QWidget
{
public:
    explicit InlineHelpWidgetTextView(const QString &text)
        : m_text(text)
    {
        setObjectName(QStringLiteral("InlineHelpWidgetText"));
        setAccessibleDescription(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        BRDrawing_StringDrawingHelper::drawString(&painter, m_text, QRectF(rect()).adjusted(4, 2, -4, -2),
            helpFont(), palette().color(QPalette::WindowText), BRDrawing_StringDrawingHelper::AlignmentLeft,
            BRDrawing_StringDrawingHelper::LineBreakByWordWrapping);
    }

private:
    QString m_text;
};
} // namespace

InlineHelpWidget::InlineHelpWidget(const QString &helpString, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_helpString(helpString)
{
    auto *text = new InlineHelpWidgetTextView(helpString);
    text->resize(contentWidth, contentHeightForHelpString(helpString));
    setContentView(text);
}

int InlineHelpWidget::contentHeightForHelpString(const QString &helpString)
{
    const QSizeF size =
        BRDrawing_StringDrawingHelper::sizeOfString(helpString, helpFont(), QSizeF(contentWidth - 8, 1000));
    // The 4 covers the margin of 2 above and below that paintEvent() leaves: a text 36.2 high
    // gives 37 + 4 = 41.
    return int(std::ceil(size.height())) + 4;
}

void InlineHelpWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}
