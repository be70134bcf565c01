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
    // Lines nested a few deep, nearly all of them, go with their list; only a deeper tree is
    // taken apart by hand, and only from that depth on.
    static thread_local int depth = 0;
    if (depth < 32) {
        ++depth;
        children = {};
        --depth;
        return;
    }
    // Each list of lines hands the lists below it to the pending ones before it goes, so every
    // line dies with no lines below it and no destructor calls another.
    std::vector<std::vector<GedcomNode>> pending;
    pending.push_back(std::move(children));
    while (!pending.empty()) {
        std::vector<GedcomNode> lines = std::move(pending.back());
        pending.pop_back();
        for (GedcomNode &line : lines) {
            if (!line.children.empty())
                pending.push_back(std::move(line.children));
        }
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
