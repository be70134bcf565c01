/*
 * Puts a timeline view into the scroll area once the nib is loaded and fits the popover to it. The
 * sizes follow one another: the scroll area's width gives the timeline's width, that gives the
 * height it needs, and the capped height sizes the scroll area and then the popover. The
 * calculation takes the required height as a function, so it needs no view.
 */
#include "app/FunctionPanes/Edit/PersonContext/MiniTimelineWidget.h"

#include "app/Controls/MiniTimelineView.h"
#include "app/Controls/WidgetUsageStatistics.h"

#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

KW_REGISTER_CLASS(MiniTimelineWidget, BaseFloatingWidget, Person *, QList<Person *>, QObject *)

MiniTimelineWidget::MiniTimelineWidget(Person *rootPerson, const QList<Person *> &additionalPersonsToDisplay,
    QObject *miniTimelineViewDelegate, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_rootPerson(rootPerson)
    , m_additionalPersons(additionalPersonsToDisplay)
    , m_miniTimelineViewDelegate(miniTimelineViewDelegate)
{
}

QScrollArea *MiniTimelineWidget::scrollView() const
{
    // The property accepts a plain QWidget; the result is null if that is not a scroll area or has
    // been destroyed.
    return qobject_cast<QScrollArea *>(m_scrollView.data());
}

MiniTimelineWidget::TimelineSize MiniTimelineWidget::timelineSizeForScrollViewWidth(
    int scrollViewWidth, bool legacyScrollers, const std::function<int(int)> &requiredHeightForWidth)
{
    TimelineSize size;
    // The width must be settled first because the height depends on it. With legacy scroll bars
    // 300 becomes 280, and a width below 20 becomes 0.
    size.timelineWidth = std::max(0, scrollViewWidth - (legacyScrollers ? 20 : 0));
    size.timelineHeight = requiredHeightForWidth ? requiredHeightForWidth(size.timelineWidth) : 0;
    // Exactly 400 still fits; a height of 650 scrolls and shows 400.
    size.scrolls = size.timelineHeight > maximumHeight;
    size.shownHeight = size.scrolls ? maximumHeight : size.timelineHeight;
    return size;
}

QString MiniTimelineWidget::nibName() const
{
    return QStringLiteral("MiniTimelineWidget");
}

void MiniTimelineWidget::nibDidLoad()
{
    QScrollArea *scroll = scrollView();
    QWidget *content = contentView();
    // A repeated load keeps the timeline already built.
    if (!scroll || !content || m_miniTimelineView)
        return;
    m_miniTimelineView =
        new MiniTimelineView(content->rect(), m_rootPerson, m_additionalPersons, m_miniTimelineViewDelegate);
    // The scroll area must leave the timeline at the geometry set below instead of fitting it to
    // the viewport.
    scroll->setWidgetResizable(false);
    // The room kept for a scroll bar shows the timeline's background, not a grey strip.
    scroll->viewport()->setBackgroundRole(QPalette::Base);
    scroll->viewport()->setAutoFillBackground(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll bars that take room (not the transient kind drawn over the content) narrow the timeline.
    const bool legacy = !scroll->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, scroll);
    const TimelineSize size = timelineSizeForScrollViewWidth(scroll->width(), legacy,
        [this](int width) { return m_miniTimelineView->requiredHeightForWidth(width); });
    m_miniTimelineView->setGeometry(0, 0, size.timelineWidth, size.timelineHeight);
    // The scroll area takes ownership of the timeline; the QPointer member becomes null when it is
    // deleted.
    scroll->setWidget(m_miniTimelineView);
    // A timeline that fits neither scrolls nor bounces.
    scroll->setVerticalScrollBarPolicy(size.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The frame lies outside the viewport, above and below. With a frame of 1, a shown height of
    // 400 needs 402.
    const int frame = 2 * scroll->frameWidth();
    scroll->resize(scroll->width(), size.shownHeight + frame);
    resizeToSize(QSizeF(scroll->width(), size.shownHeight + frame));
}

void MiniTimelineWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}
