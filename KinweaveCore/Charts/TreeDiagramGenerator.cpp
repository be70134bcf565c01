#include "KinweaveCore/Charts/TreeDiagramGenerator.h"

#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ModelConstants.h"

Person *TreeDiagramGenerator::person() const
{
    return m_person && m_person->isAlive() ? m_person : nullptr;
}

void TreeDiagramGenerator::setPerson(Person *person)
{
    m_person = person;
}

Family *TreeDiagramGenerator::parentsFamilyOfPerson(const Person *person)
{
    Family *first = nullptr;
    for (ChildRelation *relation : person->childRelations()) {
        Family *family = relation->family();
        if (!family || !family->isAlive())
            continue;
        if (relation->type() == int(ChildRelationType::Biological))
            return family;
        if (!first)
            first = family;
    }
    return first;
}

Message TreeDiagramGenerator::noPersonMessage()
{
    return Message::make(DiagramGeneratorKeys::TextTable, "_DiagramGenerator_Error_NoPerson");
}
