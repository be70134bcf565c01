/*
 * Paints the grip on a splitter's dividers. QSplitter calls createHandle when it needs a handle,
 * and each handle passes its paint event back to the view with its own full rectangle. The drawing
 * therefore sits in drawDividerInRect, which picks its direction from the orientation at the time
 * of the paint.
 */
#include "app/Controls/BeveledSplitView.h"

#include "app/Controls/BezierPathAdditions.h"

#include "platform/ClassRegistry.h"

#include <QPainter>
#include <QSplitterHandle>

#include <cmath>

namespace {
class BeveledSplitViewHandle : public QSplitterHandle
{
public:
    BeveledSplitViewHandle(Qt::Orientation orientation, BeveledSplitView *parent)
        : QSplitterHandle(orientation, parent)
        , m_view(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_view->drawDividerInRect(&painter, QRectF(rect()));
    }

private:
    BeveledSplitView *m_view;
};
} // namespace

BeveledSplitView::BeveledSplitView(QWidget *parent)
    : BeveledSplitView(Qt::Horizontal, parent)
{
}

BeveledSplitView::BeveledSplitView(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{
    setHandleWidth(dividerThicknessValue);
}

QSplitterHandle *BeveledSplitView::createHandle()
{
    // The splitter is the handle's parent and destroys it; the handle only borrows its pointer to
    // the view.
    return new BeveledSplitViewHandle(orientation(), this);
}

void BeveledSplitView::drawDividerInRect(QPainter *painter, const QRectF &rect) const
{
    if (!painter || rect.isEmpty())
        return;
    painter->save();
    const bool vertical = isVertical();
    QPainterPath area;
    area.addRect(rect);
    // The gradient runs across the divider's thickness: left to right for a vertical divider,
    // bottom to top otherwise.
    BezierPathAdditions::fillPath(
        painter, area, Qt::white, QColor::fromRgbF(0.85f, 0.85f, 0.85f, 1), vertical);

    // A dark line along the top and the bottom edge of the divider.
    QPen line(QColor::fromRgbF(0, 0, 0, 0.4f));
    line.setWidthF(1);
    painter->setPen(line);
    // The half-unit inset centres the 1-wide pen on a row of units, so the line fills that row
    // instead of straddling two.
    painter->drawLine(QPointF(rect.left(), rect.top() + 0.5), QPointF(rect.right(), rect.top() + 0.5));
    painter->drawLine(QPointF(rect.left(), rect.bottom() - 0.5), QPointF(rect.right(), rect.bottom() - 0.5));

    // Eight dots centred along the divider's length.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgbF(0, 0, 0, 0.3f));
    const qreal length = vertical ? rect.height() : rect.width();
    const qreal start = vertical ? rect.top() : rect.left();
    for (int i = 0; i <= 28; i += 4) {
        // Truncating keeps the dots on whole steps from start: a length of 100 gives 34, 38 and so
        // on up to 62.
        const qreal c = start + std::trunc(i + length / 2 - 16);
        if (vertical)
            painter->drawEllipse(QRectF(rect.left() + 2, c - 2, 2, 2));
        else
            painter->drawEllipse(QRectF(c, rect.top() + 2, 2, 2));
    }
    painter->restore();
}

KW_REGISTER_CLASS(BeveledSplitView, QWidget, QWidget *)
