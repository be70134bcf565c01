/*
 * Draws a prepared timeline layout and turns mouse positions back into the records shown there.
 * The layout is computed for the view's width in the constructor and again on resize; painting,
 * hit testing and tooltips all read that one layout, so the picture and the places that react to
 * the mouse agree. A press remembers the object under it, and the release tells the delegate only
 * if it ends on the same object.
 */
#include "app/Controls/MiniTimelineView.h"

#include "app/Controls/MiniTimelineViewDelegate.h"

#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/Localization.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cmath>

namespace {

QColor colorOfRow(const MiniTimelineLayout::Row &row)
{
    if (row.role == MiniTimelineLayout::RootRole)
        return QColor(0x3a, 0x7b, 0xd5);
    // A row without a person counts as 2 and so gets the default colour, as does any gender value
    // other than 0 and 1.
    switch (row.person ? row.person->gender() : 2) {
    case 0:
        return CommonColorsHelper::manColor();
    case 1:
        return CommonColorsHelper::womanColor();
    default:
        return CommonColorsHelper::unknownGenderColor();
    }
}

// A bar whose unknown ends fade out.
void drawBar(QPainter &painter, const MiniTimelineLayout::Row &row)
{
    const QRectF bar = row.barRect;
    QColor color = colorOfRow(row);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    QColor faded = color;
    faded.setAlphaF(0.1);
    // An open start rises from 10% opacity at the left edge to the full colour at 35% of the
    // width; for a known start the first two stops coincide at 0 and the bar begins solid. The end
    // mirrors this, so a bar 100 wide and open on both sides is solid only from 35 to 65.
    gradient.setColorAt(0, row.openStart ? faded : color);
    gradient.setColorAt(row.openStart ? 0.35 : 0, color);
    gradient.setColorAt(row.openEnd ? 0.65 : 1, color);
    gradient.setColorAt(1, row.openEnd ? faded : color);
    QPainterPath path;
    path.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    painter.fillPath(path, gradient);
}

} // namespace

MiniTimelineView::MiniTimelineView(const QRect &frame, Person *rootPerson,
    const QList<Person *> &additionalPersonsToDisplay, QObject *delegate, QWidget *parent)
    : QWidget(parent)
    , m_rootPerson(rootPerson)
    , m_layout(rootPerson, additionalPersonsToDisplay)
    , m_delegate(delegate)
{
    setObjectName(QStringLiteral("miniTimelineView"));
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
    setGeometry(frame);
    m_layout.layOutForWidth(frame.width());
}

int MiniTimelineView::requiredHeightForWidth(int width) const
{
    // Rounded up, so a fractional height does not cut off the last row.
    return int(std::ceil(m_layout.requiredHeightForWidth(width)));
}

QSize MiniTimelineView::sizeHint() const
{
    // Width and height use the same floor: a view 120 wide asks for 200 and for the height needed
    // at 200, not at 120.
    return QSize(std::max(width(), 200), requiredHeightForWidth(std::max(width(), 200)));
}

ManagedObject *MiniTimelineView::objectAtPoint(const QPointF &point) const
{
    return m_layout.objectAtPoint(point);
}

void MiniTimelineView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layout.layOutForWidth(width());
}

void MiniTimelineView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Base));
    const QRectF time = m_layout.timeRect();

    // Year scale and its lines.
    QFont small = font();
    // Two points below the widget's font, but at least 6: a 7-point font gives 6. A font sized in
    // pixels reports -1 here and ends up at 6 as well.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 2));
    painter.setFont(small);
    QColor line = pal.color(QPalette::Text);
    line.setAlphaF(0.12);
    for (const MiniTimelineLayout::Tick &tick : m_layout.ticks()) {
        painter.setPen(line);
        // The lines are drawn before the rows so that the bars lie over them.
        painter.drawLine(
            QPointF(tick.x, time.top() + MiniTimelineLayout::axisHeight - 4), QPointF(tick.x, height()));
        painter.setPen(pal.color(QPalette::PlaceholderText));
        painter.drawText(QRectF(tick.x - 30, time.top(), 60, MiniTimelineLayout::axisHeight - 6),
            Qt::AlignCenter, QString::number(tick.year));
    }

    for (const MiniTimelineLayout::SectionTitle &title : m_layout.sectionTitles()) {
        painter.setPen(pal.color(QPalette::PlaceholderText));
        painter.drawText(
            title.rect.adjusted(0, 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title.title.toUpper());
    }

    QFont bold = font();
    bold.setBold(true);
    for (const MiniTimelineLayout::Row &row : m_layout.rows()) {
        const bool root = row.role == MiniTimelineLayout::RootRole;
        painter.setFont(root ? bold : font());
        painter.setPen(pal.color(QPalette::Text));
        const QString name = row.person ? row.person->fullName() : QString();
        painter.drawText(row.labelRect, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(name, Qt::ElideRight, int(row.labelRect.width())));
        // An empty bar rectangle stands for a row without usable dates: the note takes the bar's
        // place across the time column, and the bar is skipped.
        if (row.barRect.isEmpty()) {
            painter.setFont(small);
            painter.setPen(pal.color(QPalette::PlaceholderText));
            painter.drawText(QRectF(time.left(), row.rect.top(), time.width(), row.rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, L("CoreMiniTimeline", "_MiniTimeline_NoDates"));
            continue;
        }
        drawBar(painter, row);
    }

    // Event marks on the person's own bar.
    painter.setPen(QPen(pal.color(QPalette::Base), 1.5));
    painter.setBrush(QColor(0xf0, 0xa0, 0x30));
    for (const MiniTimelineLayout::Marker &marker : m_layout.markers())
        painter.drawEllipse(
            marker.center, MiniTimelineLayout::markerRadius, MiniTimelineLayout::markerRadius);
}

void MiniTimelineView::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button stores null, which also cancels a left press still being held.
    m_pressedObject = event->button() == Qt::LeftButton ? objectAtPoint(event->position()) : nullptr;
    event->accept();
}

void MiniTimelineView::mouseReleaseEvent(QMouseEvent *event)
{
    ManagedObject *object = event->button() == Qt::LeftButton ? objectAtPoint(event->position()) : nullptr;
    // The null check matters because a press and a release on empty space would otherwise compare
    // equal.
    const bool same = object && object == m_pressedObject;
    m_pressedObject = nullptr;
    event->accept();
    if (!same)
        return;
    // The guarded pointer turns null when the delegate is destroyed, and the cast yields null for
    // an object without the interface; in both cases the click is dropped.
    if (auto *delegate = dynamic_cast<MiniTimelineViewDelegate *>(m_delegate.data()))
        delegate->miniTimelineViewDidClickOnObject(this, object);
}

void MiniTimelineView::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(objectAtPoint(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

bool MiniTimelineView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        ManagedObject *object = objectAtPoint(help->pos());
        QString tip;
        // A mark with the label "Birth" and the year 1950 gives "Birth (1950)". For a person the
        // text set below is used instead.
        for (const MiniTimelineLayout::Marker &marker : m_layout.markers())
            if (marker.event == object)
                tip = QStringLiteral("%1 (%2)").arg(marker.label).arg(marker.year);
        if (auto *person = dynamic_cast<Person *>(object))
            tip = person->fullNameWithBirthDateIfAvailable();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}
