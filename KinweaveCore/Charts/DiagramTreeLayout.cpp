/*
 * Lays out a tree in two passes from node 0: measure() adds up the bands from the leaves to the
 * root, then place() hands out positions downwards and centres a node once its children are
 * placed. Nodes are added parent first, then layout() runs, and centreNodeAt() shifts the finished
 * result.
 */
#include "KinweaveCore/Charts/DiagramTreeLayout.h"

#include <algorithm>

int DiagramTreeLayout::addNode(double width, int parent)
{
    Node node;
    node.width = width;
    node.parent = parent;
    if (parent >= 0) {
        node.depth = m_nodes[size_t(parent)].depth + 1;
        // Before the push, the size is the index the new node will get.
        m_nodes[size_t(parent)].children.append(int(m_nodes.size()));
    }
    m_nodes.push_back(node);
    return int(m_nodes.size() - 1);
}

void DiagramTreeLayout::layout()
{
    if (m_nodes.empty())
        return;
    measure(0);
    place(0, 0);
}

void DiagramTreeLayout::measure(int index)
{
    double children = 0;
    const QList<int> &list = m_nodes[size_t(index)].children;
    for (int child : list) {
        measure(child);
        children += m_nodes[size_t(child)].bandWidth;
    }
    if (!list.isEmpty())
        children += m_gap * double(list.size() - 1);
    Node &node = m_nodes[size_t(index)];
    node.bandWidth = std::max(node.width, children);
}

void DiagramTreeLayout::place(int index, double left)
{
    Node &node = m_nodes[size_t(index)];
    const QList<int> children = node.children;
    const double band = node.bandWidth;
    const double nodeWidth = node.width;
    if (children.isEmpty()) {
        m_nodes[size_t(index)].centre = left + band / 2;
        return;
    }
    double childrenWidth = m_gap * double(children.size() - 1);
    for (int child : children)
        childrenWidth += m_nodes[size_t(child)].bandWidth;
    double x = left + (band - childrenWidth) / 2;
    for (int child : children) {
        place(child, x);
        x += m_nodes[size_t(child)].bandWidth + m_gap;
    }
    const double over =
        (m_nodes[size_t(children.first())].centre + m_nodes[size_t(children.last())].centre) / 2;
    // Keeps the node inside its band when uneven children pull it aside: with gap 10, a node 100
    // wide over leaves of 30 and 10 has children centred at 40 and 70, and their middle, 55, is
    // clamped to 50.
    m_nodes[size_t(index)].centre = std::clamp(over, left + nodeWidth / 2, left + band - nodeWidth / 2);
}

void DiagramTreeLayout::centreNodeAt(int index, double x)
{
    const double offset = x - m_nodes[size_t(index)].centre;
    for (Node &node : m_nodes)
        node.centre += offset;
}
