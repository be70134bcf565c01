#pragma once

#include "KinweaveCore/Charts/TreeDiagramGenerator.h"

#include "KinweaveCore/Kinship/RelationshipPath.h"

// How two persons are related: the shortest chain of parent, child and partner steps from the start
// person to the target person, each step labelled with what the next person is to the one before
// (father, daughter, wife …), headed by the name of the relationship ("second cousin").
class RelationshipDiagramGenerator : public TreeDiagramGenerator
{
    Q_OBJECT
public:
    static constexpr char diagramNameKey[] = "_Output_RelationshipDiagram_Name";
    static constexpr char diagramMaskIconName[] = "RelationshipDiagramMaskIcon";
    static constexpr double stepGap = 60;
    static constexpr double levelGap = 50;

    explicit RelationshipDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    Person *startPerson() const { return person(); }
    void setStartPerson(Person *person) { setPerson(person); }
    Person *targetPerson() const;
    void setTargetPerson(Person *person) { m_target = person; }

    // The chain of the last build, and the name of the relationship it found (empty when none).
    RelationshipPath relationshipPath() const { return m_path; }
    QString kinshipName() const { return m_kinshipName; }
    // The shortest chain between two persons over parents, children and partners; not found when
    // none joins them.
    static RelationshipPath shortestChain(Person *from, Person *to);
    // The word for a step in the gender of the person reached.
    QString labelOfStep(const RelationshipStep &step) const;

    QString diagramName() const override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;

private:
    Person *m_target = nullptr;
    RelationshipPath m_path;
    QString m_kinshipName;
};
