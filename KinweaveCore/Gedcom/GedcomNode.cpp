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

GedcomNode::~GedcomNode()
{
    if (children.empty())
        return;
    // Each line taken off the pending list hands its own lines to the list first, so it dies
    // with no lines below it and no destructor calls another.
    std::vector<GedcomNode> pending = std::move(children);
    while (!pending.empty()) {
        GedcomNode node = std::move(pending.back());
        pending.pop_back();
        for (GedcomNode &child : node.children)
            pending.push_back(std::move(child));
        node.children.clear();
    }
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
