#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QPointer>

class MiniTimelineView;
class Person;
class QScrollArea;

// A popover with the mini timeline of a person and the persons around it. The popover is as high
// as the timeline needs, up to 400 points; a longer timeline scrolls.
class MiniTimelineWidget : public BaseFloatingWidget
{
    Q_OBJECT
    Q_PROPERTY(QWidget *scrollView READ scrollViewWidget WRITE setScrollViewWidget)
public:
    MiniTimelineWidget(Person *rootPerson, const QList<Person *> &additionalPersonsToDisplay,
        QObject *miniTimelineViewDelegate, QObject *parent = nullptr);

    Person *rootPerson() const { return m_rootPerson; }
    QList<Person *> additionalPersons() const { return m_additionalPersons; }
    QObject *miniTimelineViewDelegate() const { return m_miniTimelineViewDelegate; }
    QScrollArea *scrollView() const;
    MiniTimelineView *miniTimelineView() const { return m_miniTimelineView; }

    static constexpr int maximumHeight = 400;
    struct TimelineSize
    {
        int timelineWidth = 0;
        int timelineHeight = 0;
        int shownHeight = 0;
        bool scrolls = false;
    };
    // The timeline's width in a scroll view of that width (legacy scroll bars take 20 points), its
    // height, and the height shown.
    static TimelineSize timelineSizeForScrollViewWidth(
        int scrollViewWidth, bool legacyScrollers, const std::function<int(int)> &requiredHeightForWidth);

    QString nibName() const override;
    void nibDidLoad() override;
    void widgetDidOpen() override;

private:
    QWidget *scrollViewWidget() const { return m_scrollView; }
    void setScrollViewWidget(QWidget *view) { m_scrollView = view; }

    Person *m_rootPerson = nullptr;
    QList<Person *> m_additionalPersons;
    QPointer<QObject> m_miniTimelineViewDelegate;
    QPointer<QWidget> m_scrollView;
    QPointer<MiniTimelineView> m_miniTimelineView;
};
