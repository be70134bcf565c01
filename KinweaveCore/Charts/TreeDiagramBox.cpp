/*
 * Holds the badges as guarded pointers, so one deleted elsewhere drops out of the list handed out
 * instead of being left dangling.
 */
#include "KinweaveCore/Charts/TreeDiagramBox.h"

QList<TreeDiagramBranchLinkNumberBadge *> TreeDiagramBox::separateBranchesLinkNumberBadges() const
{
    QList<TreeDiagramBranchLinkNumberBadge *> badges;
    for (const QPointer<TreeDiagramBranchLinkNumberBadge> &badge : m_badges) {
        if (badge)
            badges.append(badge);
    }
    return badges;
}

void TreeDiagramBox::addSeparateBranchesLinkNumberBadge(TreeDiagramBranchLinkNumberBadge *badge)
{
    m_badges.append(badge);
}
