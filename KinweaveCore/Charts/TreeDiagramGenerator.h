#pragma once

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Charts/FamilyTreeDiagramBuilder.h"

class Family;

namespace TreeDiagramGeneratorKeys {
inline constexpr char AncestorGenerationsOption[] = "ancestorGenerations";
inline constexpr char DescendantGenerationsOption[] = "descendantGenerations";
inline constexpr char ShowSiblingsOption[] = "showSiblings";
} // namespace TreeDiagramGeneratorKeys

// The base of the charts of one chosen person, and the tree chart itself: the family around the
// person, ancestors above as couples, the person among brothers and sisters with partners, the
// descendants below. Everyone is shown once; a person met again is a numbered badge that leads to
// the box (TreeDiagramBox, TreeDiagramBranchLinkNumberBadge).
class TreeDiagramGenerator : public BaseDiagramGenerator
{
    Q_OBJECT
    Q_PROPERTY(int ancestorGenerations READ ancestorGenerations WRITE setAncestorGenerations)
    Q_PROPERTY(int descendantGenerations READ descendantGenerations WRITE setDescendantGenerations)
    Q_PROPERTY(bool showSiblings READ showSiblings WRITE setShowSiblings)
public:
    static constexpr char diagramNameKey[] = "_Output_TreeDiagram_Name";
    static constexpr char diagramMaskIconName[] = "TreeDiagramMaskIcon";
    static constexpr int maximumGenerations = 15;
    // A box shows at most this many rows of events.
    static constexpr int maximumRowsPerBox = 4;

    explicit TreeDiagramGenerator(ManagedObjectContext *context, QObject *parent = nullptr);

    // The charts of a person can stand on a backdrop.
    static bool supportsBackdrop() { return true; }
    bool drawsBackdrop() const override { return supportsBackdrop(); }

    Person *person() const;
    void setPerson(Person *person);

    int ancestorGenerations() const { return m_ancestorGenerations; }
    void setAncestorGenerations(int generations);
    int descendantGenerations() const { return m_descendantGenerations; }
    void setDescendantGenerations(int generations);
    bool showSiblings() const { return m_showSiblings; }
    void setShowSiblings(bool show) { m_showSiblings = show; }

    // The person's family as a child: the one of birth where there are several, else the first.
    static Family *parentsFamilyOfPerson(const Person *person);

    QString diagramName() const override;
    void configureWithOptionsController(BaseOptionsController *controller) override;
    Message buildDiagramInObjectsContainer(DiagramObjectsContainer *container) override;

protected:
    // The error of a build without a living person.
    static Message noPersonMessage();
    // Builds a family tree of person boxes of one size with the options given.
    Message buildFamilyTree(
        DiagramObjectsContainer *container, const FamilyTreeDiagramBuilder::Options &options);
    // Boxes with at most maximumRowsPerBox rows, all of the size of the tallest.
    static QSizeF sizeOfPersonBoxes(const QList<BaseDiagramObject *> &objects);

private:
    Person *m_person = nullptr;
    int m_ancestorGenerations = 3;
    int m_descendantGenerations = 2;
    bool m_showSiblings = true;
};
