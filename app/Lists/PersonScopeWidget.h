#pragma once

#include "app/Controls/AquaSelectionTopicTableViewDelegate.h"
#include "app/Controls/BaseFloatingWidget.h"

#include <QPointer>

class AquaSelectionTopicTableView;
class Person;

// The popover that lists a person's parents, partners, children and siblings under headings and
// commits with the relative the user clicks.
class PersonScopeWidget : public BaseFloatingWidget, public AquaSelectionTopicTableViewDelegate
{
    Q_OBJECT
public:
    explicit PersonScopeWidget(Person *person, QObject *parent = nullptr);
    ~PersonScopeWidget() override;

    void rebuildForPerson(Person *person);
    Person *selectedPerson() const { return m_selectedPerson; }
    Person *personForScope() const { return m_personForScope; }
    AquaSelectionTopicTableView *tableView() const { return m_tableView; }

    bool shouldSelectRow(AquaSelectionTopicTableView_BaseRow *row) override;
    void selectedRow(AquaSelectionTopicTableView_BaseRow *row) override;
    void widgetDidOpen() override;

private:
    QPointer<AquaSelectionTopicTableView> m_tableView;
    // Persons live as long as their context, which outlives the popover.
    Person *m_personForScope = nullptr;
    Person *m_selectedPerson = nullptr;
};
