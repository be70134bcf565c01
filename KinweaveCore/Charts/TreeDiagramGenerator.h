#pragma once

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"

class Family;

// The base of the charts of one chosen person.
class TreeDiagramGenerator : public BaseDiagramGenerator
{
    Q_OBJECT
public:
    using BaseDiagramGenerator::BaseDiagramGenerator;

    Person *person() const;
    void setPerson(Person *person);

    // The person's family as a child: the one of birth where there are several, else the first.
    static Family *parentsFamilyOfPerson(const Person *person);

protected:
    // The error of a build without a living person.
    static Message noPersonMessage();

private:
    Person *m_person = nullptr;
};
