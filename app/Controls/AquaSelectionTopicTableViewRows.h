#pragma once

#include "app/Controls/ValueTransformers/AttributedDisplayString.h"

#include <QPointer>
#include <QString>

class AquaSelectionTopicTableView;
class Person;
class QPainter;
class QRectF;

// A row of a topic table: draws itself into its rectangle.
class AquaSelectionTopicTableView_BaseRow
{
public:
    explicit AquaSelectionTopicTableView_BaseRow(AquaSelectionTopicTableView *tableView);
    virtual ~AquaSelectionTopicTableView_BaseRow() = default;

    AquaSelectionTopicTableView *tableView() const { return m_tableView; }
    virtual float height() const { return 16; }
    virtual void drawInRect(QPainter *, const QRectF &) const { }

private:
    QPointer<AquaSelectionTopicTableView> m_tableView;
};

// A heading between groups of rows.
class AquaSelectionTopicTableView_TopicRow : public AquaSelectionTopicTableView_BaseRow
{
public:
    AquaSelectionTopicTableView_TopicRow(AquaSelectionTopicTableView *tableView, const QString &title);
    QString title() const { return m_title; }
    float height() const override { return 14; }
    void drawInRect(QPainter *painter, const QRectF &rect) const override;

private:
    QString m_title;
};

// A person: label mark, gender icon, name, and the birth date in small grey type.
class AquaSelectionTopicTableView_PersonRow : public AquaSelectionTopicTableView_BaseRow
{
public:
    AquaSelectionTopicTableView_PersonRow(AquaSelectionTopicTableView *tableView, Person *person);
    Person *person() const { return m_person; }
    float height() const override { return 19; }
    void drawInRect(QPainter *painter, const QRectF &rect) const override;

    // The name part (label mark, gender icon, name) and the date part (birth icon and date; empty
    // without a birth date) of a person's row.
    static AttributedDisplayString nameStringForPerson(const Person *person);
    static AttributedDisplayString dateStringForPerson(const Person *person);

private:
    Person *m_person = nullptr; // lives as long as its context, which outlives the list
};
