#include "KinweaveCore/Gedcom/GedcomNode.h"

const GedcomNode *GedcomNode::firstChild(quint64 childTagKey) const
{
    for (const GedcomNode &child : children) {
        if (child.tagKey == childTagKey)
            return &child;
    }
    return nullptr;
}

QString GedcomNode::childValue(quint64 childTagKey) const
{
    const GedcomNode *child = firstChild(childTagKey);
    return child ? child->value : QString();
}

int GedcomNode::lineCountOfSubtree() const
{
    int count = 1 + continuationLines;
    for (const GedcomNode &child : children)
        count += child.lineCountOfSubtree();
    return count;
}
