/*
 * Defines one interface for the rows of the history table and two implementations, one around a
 * world event and one around a person's event. The table can hold both through base pointers and
 * order them by dateForSorting() without knowing which is which. The reference dates are copied
 * into the base at construction and have no setters, so other dates need new wrappers.
 */
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

class HistoryEvent;
class PersonEvent;

// The rows of the history popover: world events and a person's own events answer the same
// questions, so one table interleaves them by date.
class BaseHistoryWidgetEventWrapper
{
public:
    BaseHistoryWidgetEventWrapper(
        const QDateTime &referenceStartDateForAge, const QDateTime &referenceEndDateForAge)
        : m_referenceStartDateForAge(referenceStartDateForAge)
        , m_referenceEndDateForAge(referenceEndDateForAge)
    {
    }
    // Virtual because HistoryWidget owns the rows through unique_ptrs to this base; without it,
    // deleting a derived row would be undefined behaviour.
    virtual ~BaseHistoryWidgetEventWrapper() = default;

    // The defaults are empty answers, so a subclass overrides just what it can tell: the person's
    // rows leave categoryTitle(), hasURL() and url() alone and so have no category or article.
    virtual QImage icon() const { return QImage(); }
    virtual QString title() const { return QString(); }
    virtual QString categoryTitle() const { return QString(); }
    virtual QString dateString() const { return QString(); }
    virtual QDateTime dateForSorting() const { return QDateTime(); }
    virtual double ageSinceReferenceDate() const { return 0.0; }
    virtual QString ageSinceReferenceDateAsString() const { return QString(); }
    virtual bool hasURL() const { return false; }
    virtual QString url() const { return QString(); }

    QDateTime referenceStartDateForAge() const { return m_referenceStartDateForAge; }
    QDateTime referenceEndDateForAge() const { return m_referenceEndDateForAge; }

private:
    QDateTime m_referenceStartDateForAge;
    QDateTime m_referenceEndDateForAge;
};

class HistoryEventHistoryWidgetEventWrapper : public BaseHistoryWidgetEventWrapper
{
public:
    HistoryEventHistoryWidgetEventWrapper(HistoryEvent *event, const QDateTime &start, const QDateTime &end)
        : BaseHistoryWidgetEventWrapper(start, end)
        , m_historyEvent(event)
    {
    }
    HistoryEvent *historyEvent() const { return m_historyEvent; }

    QImage icon() const override;
    QString title() const override;
    QString categoryTitle() const override;
    QString dateString() const override;
    QDateTime dateForSorting() const override;
    double ageSinceReferenceDate() const override;
    QString ageSinceReferenceDateAsString() const override;
    bool hasURL() const override;
    QString url() const override;

private:
    // Not owned by the wrapper: the event has to be there for as long as the row is asked, since
    // the answers dereference it directly.
    HistoryEvent *m_historyEvent;
};

class PersonEventHistoryWidgetEventWrapper : public BaseHistoryWidgetEventWrapper
{
public:
    PersonEventHistoryWidgetEventWrapper(PersonEvent *event, const QDateTime &start, const QDateTime &end)
        : BaseHistoryWidgetEventWrapper(start, end)
        , m_personEvent(event)
    {
    }
    PersonEvent *personEvent() const { return m_personEvent; }

    QImage icon() const override;
    QString title() const override;
    QString dateString() const override;
    QDateTime dateForSorting() const override;
    double ageSinceReferenceDate() const override;
    QString ageSinceReferenceDateAsString() const override;

private:
    PersonEvent *m_personEvent;
};
