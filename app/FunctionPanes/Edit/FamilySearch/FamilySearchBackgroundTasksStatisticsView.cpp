/*
 * Paints five boxes that sum up what the FamilySearch background tasks have found and passes
 * clicks on them to a delegate. Each box is a layer that keeps the values it was last given. Task
 * notifications and database changes do not update the boxes directly: they start a short one-shot
 * timer, whose end calls refresh(), and that asks the delegate for the coordinator, reads counts
 * and notes from the tasks and hands them to the layers. The number of linked persons is cached
 * until the database reports a change. Layout runs separately, on construction and frame changes.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchBackgroundTasksStatisticsView.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchPane.h"

#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Drawing/CALayerResponder.h"
#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasks.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QPainter>
#include <QPainterPath>

namespace K = FamilySearchKeys;

// One section: a rounded box with the count large above the name and a note below.
class StatisticsSectionLayer : public CALayerResponder
{
public:
    using CALayerResponder::CALayerResponder;

    // The Section value this layer stands for. refresh() uses it to fetch the values and mouseUp()
    // to choose the delegate call, so it has to be set before either runs.
    int section = 0;
    QColor tint;
    void setValues(const QString &name, int count, const QString &note)
    {
        // refresh() calls this for every layer whichever task reported, so unchanged sections drop
        // out here without a repaint.
        if (name == m_name && count == m_count && note == m_note)
            return;
        m_name = name;
        m_count = count;
        m_note = note;
        setNeedsDisplay();
    }

protected:
    void drawInContext(QPainter *context) override
    {
        // The inset of 4 on each side leaves a gap of about 8 between neighbours, whose frames
        // touch, and keeps the outline from being cut off at the layer's edge.
        const QRectF box = bounds().adjusted(4, 4, -4, -4);
        context->setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(box, 10, 10);
        QColor fill = tint;
        fill.setAlphaF(0.12);
        context->fillPath(path, fill);
        context->setPen(QPen(tint, 1.5));
        context->drawPath(path);
        QFont big;
        // The digits grow with the box within limits: a box 100 high gives 32 pixels, one 152 high
        // would give 48 and is held at 44, and a very low one still gets 18.
        big.setPixelSize(int(std::clamp(box.height() * 0.32, 18.0, 44.0)));
        big.setBold(true);
        // A negative count means "not known" and is drawn as a dash, so it can't be mistaken for a
        // real zero.
        const QString count = m_count < 0 ? QStringLiteral("–") : QString::number(m_count);
        const qreal countHeight = big.pixelSize() * 1.3;
        // The count's rectangle ends 4 below the middle of the box whatever the font size. Name
        // and note hang from that edge: the name starts 6 below the middle and is 18 high, the
        // note follows at 26.
        const QRectF countRect(
            box.left() + 8, box.center().y() - countHeight + 4, box.width() - 16, countHeight);
        BRDrawing_StringDrawingHelper::drawString(context, count, countRect, big, tint.darker(130), 1, 2);
        QFont label;
        label.setPixelSize(13);
        BRDrawing_StringDrawingHelper::drawString(context, m_name,
            QRectF(box.left() + 8, countRect.bottom() + 2, box.width() - 16, 18), label, QColor(60, 60, 60),
            1, 4);
        QFont small;
        small.setPixelSize(11);
        BRDrawing_StringDrawingHelper::drawString(context, m_note,
            QRectF(box.left() + 8, countRect.bottom() + 22, box.width() - 16, 30), small,
            QColor(120, 120, 120), 1, 0);
    }

private:
    QString m_name;
    // Neither a real count nor the -1 that sectionCount() returns for "unknown", so the first
    // setValues() always differs and draws.
    int m_count = -2;
    QString m_note;
};

namespace {

QString text(const char *key)
{
    return L(FamilySearchPaneKeys::TextTable, key);
}

// Indexed by the Section enum, as are the tints below. A new section needs an entry in both arrays
// at the same position, or the loops up to SectionCount read past their end.
const char *const sectionNameKeys[] = {"_FamilySearchStatistics_MatchedPersons",
    "_FamilySearchStatistics_NotMatchedPersons", "_FamilySearchStatistics_PossiblyMatchedPersons",
    "_FamilySearchStatistics_UpdatedPersons", "_FamilySearchStatistics_FurtherInformationPersons"};

const QColor sectionTints[] = {QColor(60, 140, 70), QColor(130, 130, 130), QColor(200, 130, 20),
    QColor(40, 110, 190), QColor(140, 80, 170)};

// The coordinator's first task of the given type, or null when there is no coordinator or it has
// no such task.
template<class Task>
Task *taskOf(FamilySearchCoordinator *coordinator)
{
    return coordinator ? coordinator->firstBackgroundTask<Task>() : nullptr;
}

} // namespace

FamilySearchBackgroundTasksStatisticsView::FamilySearchBackgroundTasksStatisticsView(
    FamilySearchBackgroundTasksStatisticsViewDelegate *delegate, QWidget *parent)
    : BaseCALayerNSView(parent)
    , m_delegate(delegate)
{
    setObjectName(QStringLiteral("FamilySearchBackgroundTasksStatisticsView"));
    for (int section = 0; section < SectionCount; ++section) {
        auto *layer = new StatisticsSectionLayer;
        layer->section = section;
        layer->tint = sectionTints[section];
        layer->setNeedsDisplay();
        this->layer()->addSublayer(layer);
        m_sections.append(layer);
    }
    // Reports come with every answer; the counts follow them in steps.
    m_refreshTimer.setSingleShot(true);
    // The timer is started only while it is idle and is never restarted by a later report. A burst
    // therefore ends in one refresh about 100 ms after its first report, and a steady stream can't
    // keep pushing the refresh back.
    m_refreshTimer.setInterval(100);
    connect(&m_refreshTimer, &QTimer::timeout, this, &FamilySearchBackgroundTasksStatisticsView::refresh);
    NotificationCenter *center = NotificationCenter::defaultCenter();
    for (const char *name : {K::BackgroundTaskDidStartNotificationName,
             K::BackgroundTaskDidStopNotificationName, K::BackgroundTaskDidUpdateResultsNotificationName,
             K::BackgroundTaskDidUpdateCompletedTasksNotificationName})
        center->addObserver(this, QLatin1String(name), [this](const Notification &) {
            if (!m_refreshTimer.isActive())
                m_refreshTimer.start();
        });
    // Needs all layers in m_sections, because layoutSections() reaches them by index.
    layoutSections();
    // Waits for the event loop, so the delegate isn't asked for its coordinator while this
    // constructor, and possibly the delegate's own, is still running.
    QTimer::singleShot(0, this, &FamilySearchBackgroundTasksStatisticsView::refresh);
}

FamilySearchBackgroundTasksStatisticsView::~FamilySearchBackgroundTasksStatisticsView()
{
    // The observers registered in the constructor capture this, so they must be gone before the
    // view is.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// Asked afresh on each use and not stored, so the view follows whatever coordinator the delegate
// currently returns. The cast is needed because the delegate interface takes a non-const view,
// while the const getters call this.
FamilySearchCoordinator *FamilySearchBackgroundTasksStatisticsView::coordinator() const
{
    return m_delegate ? m_delegate->familySearchBackgroundTasksStatisticsViewRequestsFamilySearchCoordinator(
               const_cast<FamilySearchBackgroundTasksStatisticsView *>(this))
                      : nullptr;
}

QList<Person *> FamilySearchBackgroundTasksStatisticsView::matchedPersons() const
{
    FamilySearchCoordinator *familySearch = coordinator();
    ManagedObjectContext *context = familySearch ? familySearch->managedObjectContext() : nullptr;
    return context ? context->allPersonsPinnedOnFamilySearch() : QList<Person *>();
}

// Persons the match task has checked without finding anything. The list is empty both when there
// are none and when there is no such task; sectionCount() keeps these cases apart by returning -1
// for the second.
QList<Person *> FamilySearchBackgroundTasksStatisticsView::notMatchedPersons() const
{
    auto *task = taskOf<FamilySearchPersonMatchesBackgroundTask>(coordinator());
    return task ? task->checkedPersonsWithoutResult() : QList<Person *>();
}

QString FamilySearchBackgroundTasksStatisticsView::sectionName(int section) const
{
    return section >= 0 && section < SectionCount ? text(sectionNameKeys[section]) : QString();
}

namespace {
// NotMatched and PossiblyMatched are two results of the same match task, so they share its
// progress and its failure. Matched has no task, since it is counted from the database, and gets
// null like an unknown section.
FamilySearchBackgroundTask *taskOfSection(FamilySearchCoordinator *coordinator, int section)
{
    switch (section) {
    case FamilySearchBackgroundTasksStatisticsView::NotMatched:
    case FamilySearchBackgroundTasksStatisticsView::PossiblyMatched:
        return taskOf<FamilySearchPersonMatchesBackgroundTask>(coordinator);
    case FamilySearchBackgroundTasksStatisticsView::Updated:
        return taskOf<FamilySearchUpdatedPersonsBackgroundTask>(coordinator);
    case FamilySearchBackgroundTasksStatisticsView::FurtherInformation:
        return taskOf<FamilySearchFurtherInformationBackgroundTask>(coordinator);
    default:
        return nullptr;
    }
}
} // namespace

// Returns -1 for "unknown": no coordinator, not logged in, or no task for the section. The login
// test comes before the cached number, so logging out hides that one too.
int FamilySearchBackgroundTasksStatisticsView::sectionCount(int section) const
{
    FamilySearchCoordinator *familySearch = coordinator();
    if (!familySearch || !familySearch->isLoggedIn())
        return -1;
    if (section == Matched) {
        // Negative means not counted yet or out of date. Only then are the persons fetched; the
        // handler in refresh() sets it back to -1 when the database changes.
        if (m_matchedCount < 0)
            m_matchedCount = int(matchedPersons().size());
        return m_matchedCount;
    }
    FamilySearchBackgroundTask *task = taskOfSection(familySearch, section);
    if (!task)
        return -1;
    if (section == NotMatched)
        return int(notMatchedPersons().size());
    return task->numberOfResults();
}

// The cases are tried in order: no task, then a failure, then progress. A failed task thus shows
// its reason even if it doesn't count as stopped. A running one shows, for example, "120 / 450",
// and one that has ended normally shows nothing.
QString FamilySearchBackgroundTasksStatisticsView::sectionNote(int section) const
{
    FamilySearchBackgroundTask *task = taskOfSection(coordinator(), section);
    if (!task)
        return section == Matched ? QString() : text("_FamilySearchStatistics_TaskOff");
    if (task->hasFailed())
        return task->failure().text();
    if (!task->isStopped())
        return QStringLiteral("%1 / %2").arg(task->completedNumberOfTasks()).arg(task->totalNumberOfTasks());
    return QString();
}

void FamilySearchBackgroundTasksStatisticsView::refresh()
{
    // The context may not exist yet when the view is made, so each refresh tries again until the
    // connection stands. After that the stored connection prevents a second one, which would run
    // the handler twice per change.
    FamilySearchCoordinator *familySearch = coordinator();
    if (ManagedObjectContext *context = familySearch ? familySearch->managedObjectContext() : nullptr;
        context && !m_contextConnection) {
        m_contextConnection = connect(context, &ManagedObjectContext::objectsDidChange, this, [this] {
            // Dropping the cached number has to happen even when the timer is already running, or
            // the pending refresh would show the old one.
            m_matchedCount = -1;
            if (!m_refreshTimer.isActive())
                m_refreshTimer.start();
        });
    }
    for (StatisticsSectionLayer *layer : std::as_const(m_sections))
        layer->setValues(
            sectionName(layer->section), sectionCount(layer->section), sectionNote(layer->section));
}

QRectF FamilySearchBackgroundTasksStatisticsView::sectionRect(int section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections.at(section)->frame() : QRectF();
}

void FamilySearchBackgroundTasksStatisticsView::viewFrameDidChange()
{
    BaseCALayerNSView::viewFrameDidChange();
    layoutSections();
}

void FamilySearchBackgroundTasksStatisticsView::layoutSections()
{
    // Two rows: what is known of the tree above, what asks for a look below.
    const QRectF area = QRectF(rect()).adjusted(16, 16, -16, -16);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // Rows stop growing at 160 and are then centred. In a view of 632 × 432 the area is 600 × 400,
    // so the rows are 160 high and start at 16 + (400 - 320) / 2 = 56; the upper boxes are 300
    // wide, the lower ones 200.
    const qreal rowHeight = std::min(area.height() / 2, 160.0);
    const qreal top = area.top() + std::max(0.0, (area.height() - 2 * rowHeight) / 2);
    const auto place = [&](int section, int column, int columns, int row) {
        const qreal width = area.width() / columns;
        // Rounding outwards to whole points can make neighbouring frames overlap by a point, which
        // the inset in drawInContext() absorbs.
        m_sections.at(section)->setFrame(
            QRectF(area.left() + column * width, top + row * rowHeight, width, rowHeight).toAlignedRect());
        m_sections.at(section)->setNeedsDisplay();
    };
    place(Matched, 0, 2, 0);
    place(NotMatched, 1, 2, 0);
    place(PossiblyMatched, 0, 3, 1);
    place(Updated, 1, 3, 1);
    place(FurtherInformation, 2, 3, 1);
}

bool FamilySearchBackgroundTasksStatisticsView::mouseDown(const QPointF &, CALayerResponder *inLayer)
{
    // Noted at the press, because the delegate hears of the click only at the release and may then
    // ask clickClosedAPopover(), for instance to avoid reopening what the same click has just
    // closed.
    m_pressClosedPopover = BaseFloatingWidget::lastPressClosedAWidget();
    return dynamic_cast<StatisticsSectionLayer *>(inLayer) != nullptr;
}

bool FamilySearchBackgroundTasksStatisticsView::mouseUp(
    const QPointF &, CALayerResponder *inLayer, bool inside, bool)
{
    // Null when the layer is not one of the five boxes. A release outside the pressed layer is no
    // click either, and both cases return false without telling the delegate.
    auto *section = dynamic_cast<StatisticsSectionLayer *>(inLayer);
    if (!section || !inside || !m_delegate)
        return false;
    switch (section->section) {
    case Matched:
        m_delegate->familySearchBackgroundTasksStatisticsViewDidClickOnMatchedPersonsSection(this);
        break;
    case NotMatched:
        m_delegate->familySearchBackgroundTasksStatisticsViewDidClickOnNotMatchedPersonsSection(this);
        break;
    case PossiblyMatched:
        m_delegate->familySearchBackgroundTasksStatisticsViewDidClickOnPossiblyMatchedPersonsSection(this);
        break;
    case Updated:
        m_delegate->familySearchBackgroundTasksStatisticsViewDidClickOnUpdatedPersonsSection(this);
        break;
    case FurtherInformation:
        m_delegate->familySearchBackgroundTasksStatisticsViewDidClickOnFurtherInformationPersonsSection(this);
        break;
    default:
        return false;
    }
    return true;
}
