#pragma once

#include "app/Controls/BaseCALayerNSView.h"

#include <QList>
#include <QPointer>
#include <QTimer>

class FamilySearchBackgroundTasksStatisticsView;
class FamilySearchCoordinator;
class Person;
class StatisticsSectionLayer;

class FamilySearchBackgroundTasksStatisticsViewDelegate
{
public:
    virtual ~FamilySearchBackgroundTasksStatisticsViewDelegate() = default;
    virtual FamilySearchCoordinator *familySearchBackgroundTasksStatisticsViewRequestsFamilySearchCoordinator(
        FamilySearchBackgroundTasksStatisticsView *view) = 0;
    virtual void familySearchBackgroundTasksStatisticsViewDidClickOnMatchedPersonsSection(
        FamilySearchBackgroundTasksStatisticsView *view) = 0;
    virtual void familySearchBackgroundTasksStatisticsViewDidClickOnNotMatchedPersonsSection(
        FamilySearchBackgroundTasksStatisticsView *view) = 0;
    virtual void familySearchBackgroundTasksStatisticsViewDidClickOnPossiblyMatchedPersonsSection(
        FamilySearchBackgroundTasksStatisticsView *view) = 0;
    virtual void familySearchBackgroundTasksStatisticsViewDidClickOnUpdatedPersonsSection(
        FamilySearchBackgroundTasksStatisticsView *view) = 0;
    virtual void familySearchBackgroundTasksStatisticsViewDidClickOnFurtherInformationPersonsSection(
        FamilySearchBackgroundTasksStatisticsView *view) = 0;
};

// The dashboard's picture of what the background tasks know: five sections (persons linked to
// FamilySearch, persons checked without a match, possible matches, changed on FamilySearch,
// further information), each with its count, the progress of its task while it runs, and the
// service's reason when the task stopped on a refusal. A click on a section goes to the delegate.
// It redraws when a task reports, a moment later to gather the reports; idle it does nothing.
class FamilySearchBackgroundTasksStatisticsView : public BaseCALayerNSView
{
    Q_OBJECT
public:
    enum Section { Matched = 0, NotMatched, PossiblyMatched, Updated, FurtherInformation, SectionCount };

    FamilySearchBackgroundTasksStatisticsView(
        FamilySearchBackgroundTasksStatisticsViewDelegate *delegate, QWidget *parent = nullptr);
    ~FamilySearchBackgroundTasksStatisticsView() override;

    QList<Person *> matchedPersons() const;
    QList<Person *> notMatchedPersons() const;

    // What a section shows: its name, its count (negative while not counted) and its second line.
    QString sectionName(int section) const;
    int sectionCount(int section) const;
    QString sectionNote(int section) const;
    // A section's rectangle in the view, for clicks.
    QRectF sectionRect(int section) const;
    void refresh();
    // Whether the press of the click being reported closed a popover.
    bool clickClosedAPopover() const { return m_pressClosedPopover; }

    bool mouseDown(const QPointF &point, CALayerResponder *inLayer) override;
    bool mouseUp(
        const QPointF &point, CALayerResponder *inLayer, bool inside, bool mouseDraggedAfterDown) override;
    void viewFrameDidChange() override;

private:
    FamilySearchCoordinator *coordinator() const;
    void layoutSections();

    FamilySearchBackgroundTasksStatisticsViewDelegate *m_delegate;
    QList<StatisticsSectionLayer *> m_sections;
    QTimer m_refreshTimer;
    // The count of linked persons, read again only after the database changed (reading it takes a
    // while in a large tree, and the tasks report often).
    mutable int m_matchedCount = -1;
    bool m_pressClosedPopover = false;
    QMetaObject::Connection m_contextConnection;
};
