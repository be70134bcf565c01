#include "KinweaveCore/Gedcom/GedcomNode.h"

const GedcomNode *GedcomNode::firstChild(QStringView childTag) const
{
    for (const GedcomNode &child : children) {
        if (child.tag == childTag)
            return &child;
    }
    return nullptr;
}

QString GedcomNode::childValue(QStringView childTag) const
{
    const GedcomNode *child = firstChild(childTag);
    return child ? child->value : QString();
}

int GedcomNode::lineCountOfSubtree() const
{
    int count = 1 + continuationLines;
    for (const GedcomNode &child : children)
        count += child.lineCountOfSubtree();
    return count;
}
