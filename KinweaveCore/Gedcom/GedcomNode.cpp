/*
 * Tag lookups step from sibling to sibling, passing over each child's own subtree, while the line
 * count visits every stored line below.
 */
#include "KinweaveCore/Gedcom/GedcomNode.h"

const GedcomNode *GedcomNode::firstChild(quint64 childTagKey) const
{
    for (const GedcomNode &child : children) {
        if (child.tagKey == childTagKey)
            return &child;
    }
    return nullptr;
}

QStringView GedcomNode::childValue(quint64 childTagKey) const
{
    const GedcomNode *child = firstChild(childTagKey);
    // An empty result does not prove the tag is absent: a child holding a pointer or no payload
    // gives one too.
    return child ? child->value : QStringView();
}

int GedcomNode::lineCountOfSubtree() const
{
    // The lines below lie side by side.
    int count = 1 + continuationLines;
    for (const GedcomNode *node = children.firstBelow(); node != children.endBelow(); ++node)
        count += 1 + node->continuationLines;
    return count;
}
