/*
 * Paints the segment bar and turns mouse releases into tab changes. It keeps no copy of the tabs:
 * painting and hit testing both ask the inspector for its current list and share rectOfSegment, so
 * the drawn and the clickable areas agree. Presses and moves only record which segment to
 * highlight, while a release asks the inspector to switch. The inspector's change signals trigger
 * a repaint. After teardown the inspector pointer is null, so the bar paints plain grey and no
 * point hits a segment.
 */
#include "app/Lists/SegmentedInspectorSelectionView.h"

#include "app/Controls/TintColorAdditions.h"
#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SegmentedInspectorView.h"

#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Runs from 0 for black to 1 for white.
QColor grey(double white)
{
    return QColor::fromRgbF(float(white), float(white), float(white));
}

// The colour fraction of the way from a to b.
QColor blend(const QColor &a, double fraction, const QColor &b)
{
    // The fraction is the weight of b: blend(tint, 0.7, grey(0.7)) turns a tint channel of 1.0
    // into 0.3 + 0.49 = 0.79. Alpha is not mixed; the result is opaque.
    const auto mix = [fraction](float x, float y) {
        return float(x * (1 - fraction) + y * fraction);
    };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()));
}

} // namespace

SegmentedInspectorSelectionView::SegmentedInspectorSelectionView(
    const QRect &frame, SegmentedInspectorView *inspector)
    : QWidget(inspector)
    , m_inspector(inspector)
{
    setGeometry(frame);
    // Qt no longer clears the background before painting, so paintEvent must cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // QWidget::update is overloaded; qOverload<>() selects the version without arguments.
    connect(inspector, &SegmentedInspectorView::segmentedInspectorContentViewsChanged, this,
        qOverload<>(&QWidget::update));
    connect(inspector, &SegmentedInspectorView::selectedSegmentedInspectorContentViewChanged, this,
        qOverload<>(&QWidget::update));
}

SegmentedInspectorSelectionView::~SegmentedInspectorSelectionView()
{
    teardown();
}

void SegmentedInspectorSelectionView::teardown()
{
    // The destructor calls this too; on a second call the pointer is already null and the
    // disconnect is skipped.
    if (m_inspector)
        disconnect(m_inspector, nullptr, this, nullptr);
    m_inspector = nullptr;
}

QRect SegmentedInspectorSelectionView::rectOfSegment(int index, int count, const QRect &bounds)
{
    // The null rectangle returned here contains no point, so it can never be hit.
    if (count <= 0 || index < 0 || index >= count)
        return QRect();
    const int w = bounds.width() / count;
    const int x = bounds.x() + index * w;
    // The last segment absorbs the rounding remainder: 100 pixels over 3 tabs give widths 33, 33
    // and 34 at x offsets 0, 33 and 66, leaving no unpainted strip at the right.
    const int width = index == count - 1 ? bounds.width() - w * (count - 1) : w;
    return QRect(x, bounds.y(), width, bounds.height());
}

int SegmentedInspectorSelectionView::indexOfSegmentAtPoint(const QPoint &point) const
{
    const int count = m_inspector ? int(m_inspector->segmentedInspectorContentViews().size()) : 0;
    for (int i = 0; i < count; ++i) {
        if (rectOfSegment(i, count, rect()).contains(point))
            return i;
    }
    return -1;
}

void SegmentedInspectorSelectionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QList<SegmentedInspectorContentView *> tabs = m_inspector
        ? m_inspector->segmentedInspectorContentViews()
        : QList<SegmentedInspectorContentView *>();
    const bool main = window() && window()->isActiveWindow();
    // Also taken when the inspector is gone, so the code below can dereference m_inspector.
    if (tabs.isEmpty()) {
        painter.fillRect(rect(), grey(0.965));
        return;
    }
    const QColor tint = TintColorAdditions::tintColorIfAvailableOrDefaultColor(this);
    const int count = int(tabs.size());
    // Gives -1 if the selected tab is not in the list, and then no segment is highlighted.
    const int selected = int(tabs.indexOf(m_inspector->selectedSegmentedInspectorContentView()));
    QFont font = this->font();
    font.setPixelSize(13);
    for (int i = 0; i < count; ++i) {
        const QRect segment = rectOfSegment(i, count, rect());
        QLinearGradient gradient(segment.topLeft(), segment.bottomLeft());
        // Selection wins over the pressed look, so pressing the selected segment does not change
        // its colours.
        if (i == selected) {
            gradient.setColorAt(0, main ? blend(tint, 0.7, grey(0.7)) : blend(tint, 0.8, grey(0.9)));
            gradient.setColorAt(1, main ? blend(tint, 0.75, grey(0.4)) : blend(tint, 0.8, grey(0.8)));
            painter.fillRect(segment, gradient);
        } else if (i == m_mouseDownIndex) {
            gradient.setColorAt(0, blend(tint, 0.9, Qt::white));
            gradient.setColorAt(1, blend(tint, 0.8, Qt::white));
            painter.fillRect(segment, gradient);
        } else if (main) {
            gradient.setColorAt(0, grey(0.985));
            gradient.setColorAt(1, grey(0.93));
            painter.fillRect(segment, gradient);
        } else {
            painter.fillRect(segment, grey(246.0 / 255.0));
        }
        const QString title = tabs.at(i)->title();
        const double textHeight = BRDrawing_StringDrawingHelper::sizeOfString(title, font).height();
        // Centres the title vertically and leaves 2 pixels free on either side: a 24-pixel segment
        // with 16-pixel text starts the text at 12 - 8 = 4.
        const QRectF textRect(segment.x() + 2, segment.y() + segment.height() / 2.0 - textHeight / 2.0,
            segment.width() - 4, textHeight);
        if (i == selected) {
            // The engraved look of the highlighted title.
            BRDrawing_StringDrawingHelper::drawString(&painter, title, textRect.translated(0, 1), font,
                QColor(0, 0, 0, 90), BRDrawing_StringDrawingHelper::AlignmentCenter, 4);
        }
        BRDrawing_StringDrawingHelper::drawString(&painter, title, textRect, font,
            i == selected ? Qt::white : Qt::black, BRDrawing_StringDrawingHelper::AlignmentCenter, 4);
    }
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.2f));
    // The half pixel puts the line in the middle of the bottom pixel row; at height 24 it runs at
    // y = 23.5.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.1f));
    for (int i = 0; i + 1 < count; ++i) {
        // Dividers touching the selected segment are left out. With 4 tabs and tab 1 selected,
        // only the one between tabs 2 and 3 is drawn.
        if (i == selected || i + 1 == selected)
            continue;
        const double x = rectOfSegment(i + 1, count, rect()).x() + 0.5;
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
}

void SegmentedInspectorSelectionView::mousePressEvent(QMouseEvent *event)
{
    m_mouseDownIndex = indexOfSegmentAtPoint(event->position().toPoint());
    update();
}

// With QWidget's default mouse tracking, moves arrive only while a button is held, so the
// highlight follows a drag and disappears when the pointer leaves the bar.
void SegmentedInspectorSelectionView::mouseMoveEvent(QMouseEvent *event)
{
    m_mouseDownIndex = indexOfSegmentAtPoint(event->position().toPoint());
    update();
}

void SegmentedInspectorSelectionView::mouseReleaseEvent(QMouseEvent *event)
{
    // Where the button is released decides, not where it was pressed: pressing segment 0 and
    // releasing over segment 2 selects tab 2, and releasing outside the bar selects nothing.
    const int index = indexOfSegmentAtPoint(event->position().toPoint());
    if (m_inspector && index >= 0)
        m_inspector->setSelectedSegmentedInspectorContentView(
            m_inspector->segmentedInspectorContentViews().at(index));
    m_mouseDownIndex = -1;
    update();
}

bool SegmentedInspectorSelectionView::event(QEvent *event)
{
    // The colours depend on whether the window is active, so both changes need a repaint; the
    // event still goes on to QWidget.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(event);
}
