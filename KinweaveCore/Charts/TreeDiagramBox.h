#pragma once

#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"
#include "KinweaveCore/Charts/TreeDiagramBranchLinkNumberBadge.h"

#include <QPointer>

// The person box of the tree chart: it knows the badges on its corner that link it to the places
// where its person is met again, so hovering the box can lift them along.
class TreeDiagramBox : public DiagramPersonBoxObject
{
    Q_OBJECT
public:
    using DiagramPersonBoxObject::DiagramPersonBoxObject;

    QList<TreeDiagramBranchLinkNumberBadge *> separateBranchesLinkNumberBadges() const;
    void addSeparateBranchesLinkNumberBadge(TreeDiagramBranchLinkNumberBadge *badge);

private:
    QList<QPointer<TreeDiagramBranchLinkNumberBadge>> m_badges;
};
