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
    return child ? child->value : QStringView();
}

int GedcomNode::lineCountOfSubtree() const
{
    int count = 0;
    std::vector<const GedcomNode *> pending {this};
    while (!pending.empty()) {
        const GedcomNode *node = pending.back();
        pending.pop_back();
        count += 1 + node->continuationLines;
        for (const GedcomNode &child : node->children)
            pending.push_back(&child);
    }
    return count;
}
