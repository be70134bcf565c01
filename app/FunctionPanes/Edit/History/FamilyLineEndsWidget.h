#pragma once

#include "app/Controls/AquaSelectionInfoTableView.h"
#include <QPushButton>

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/TableViewDataSource.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>

class Person;

// The shared body of the two popovers that list where a person's known family lines end: the
// oldest ancestors (no known parents) or the youngest descendants (no known children), grouped by
// generation under headings. The subclass gives the direction of the walk and whom to tell of the
// chosen person; choosing closes the popover.
class FamilyLineEndsWidget : public BaseFloatingWidget, public TableViewDataSource
{
    Q_OBJECT
public:
    // A row is a heading (person null) or a person.
    struct Row
    {
        QString heading;
        Person *person = nullptr;
    };
    enum class Direction { Ancestors, Descendants };

    // The ends of person's lines by generation (0 = the person itself), each person once: depth
    // first, a person met again along another line is not walked again.
    static QMap<int, QList<Person *>> lineEndsByGeneration(Person *person, Direction direction);

    Person *person() const { return m_person; }
    const QList<Row> &rows() const { return m_rows; }
    AquaSelectionInfoTableView *tableView() const { return m_tableView; }
    QPushButton *selectPersonButton() const { return m_selectPersonButton; }

    // The button's action and the table's double action: tells the chosen person and closes.
    void selectPerson();
    void build();

    void widgetDidOpen() override;

    int numberOfRowsInTableView() const override { return int(m_rows.size()); }
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    bool tableViewShouldSelectRow(int row) const override;

protected:
    FamilyLineEndsWidget(Person *person, Direction direction, QObject *parent);
    virtual void tellDelegateOfPerson(Person *person) = 0;

private:
    void updateButton();

    Person *m_person = nullptr;
    Direction m_direction;
    QList<Row> m_rows;
    QPointer<AquaSelectionInfoTableView> m_tableView;
    QPointer<QPushButton> m_selectPersonButton;
    TableViewDataSourceModel *m_model = nullptr;
};
