#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class ManagedObject;
class Person;

// Where the mini timeline puts everything: a year scale across the top, the life of the root person
// with its dated events (and those of its families) as marks on it, then the lives of the persons
// shown beside it grouped as parents, partners, brothers and sisters, children and others, each a
// bar from birth to death on the same scale beside the person's name. A life whose start or end is
// unknown is drawn as an open end; a person without any date gets a row without a bar.
class MiniTimelineLayout
{
public:
    enum Role : int {
        RootRole = 0,
        ParentRole,
        PartnerRole,
        SiblingRole,
        ChildRole,
        OtherRole,
    };

    struct Row
    {
        Person *person = nullptr;
        Role role = OtherRole;
        QRectF rect; // the whole row: label and bar
        QRectF labelRect;
        QRectF barRect; // empty for a person without dates
        bool openStart = false;
        bool openEnd = false;
        bool living = false;
    };
    struct Marker
    {
        ManagedObject *event = nullptr;
        QPointF center;
        QString label;
        int year = 0;
    };
    struct SectionTitle
    {
        Role role = OtherRole;
        QRectF rect;
        QString title;
    };
    struct Tick
    {
        int year = 0;
        qreal x = 0;
    };

    static constexpr qreal margin = 8;
    static constexpr qreal axisHeight = 22;
    static constexpr qreal rootRowHeight = 32;
    static constexpr qreal rowHeight = 22;
    static constexpr qreal sectionTitleHeight = 18;
    static constexpr qreal markerRadius = 5;

    MiniTimelineLayout(Person *rootPerson, const QList<Person *> &additionalPersons);

    // The height everything needs at a width (the same for every width: rows do not wrap).
    qreal requiredHeightForWidth(qreal width) const;
    void layOutForWidth(qreal width);

    const QList<Row> &rows() const { return m_rows; }
    const QList<Marker> &markers() const { return m_markers; }
    const QList<SectionTitle> &sectionTitles() const { return m_sectionTitles; }
    const QList<Tick> &ticks() const { return m_ticks; }
    QRectF timeRect() const { return m_timeRect; }
    int firstYear() const { return m_firstYear; }
    int lastYear() const { return m_lastYear; }
    qreal xForYear(double year) const;

    // What a click at point means: an event mark, else the person of the row; none elsewhere.
    ManagedObject *objectAtPoint(const QPointF &point) const;

    static QString titleOfRole(Role role);

private:
    struct Life
    {
        Person *person = nullptr;
        Role role = OtherRole;
        int start = 0; // 0: unknown
        int end = 0;
        bool openStart = false;
        bool openEnd = false;
        bool living = false;
    };
    struct DatedEvent
    {
        ManagedObject *event = nullptr;
        int year = 0;
        QString label;
    };
    static Life lifeOf(Person *person, Role role);

    QList<Life> m_lives; // the root first, then by role and birth
    QList<DatedEvent> m_events;
    QList<Row> m_rows;
    QList<Marker> m_markers;
    QList<SectionTitle> m_sectionTitles;
    QList<Tick> m_ticks;
    QRectF m_timeRect;
    int m_firstYear = 0;
    int m_lastYear = 0;
};
