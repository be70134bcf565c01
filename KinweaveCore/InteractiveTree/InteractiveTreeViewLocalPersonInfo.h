#pragma once

#include "KinweaveCore/InteractiveTree/InteractiveTreeViewBaseInfo.h"

class Person;

// A person of the database in the interactive tree.
class InteractiveTreeViewLocalPersonInfo : public InteractiveTreeViewBaseInfo
{
    Q_OBJECT
public:
    explicit InteractiveTreeViewLocalPersonInfo(Person *person);
    ~InteractiveTreeViewLocalPersonInfo() override;

    Person *person() const { return m_person; }
    QVariant objectForSelection() const override;

private:
    Person *m_person;
};
