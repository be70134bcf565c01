#pragma once

#include <QList>

#include <vector>

// Places the nodes of a tree side by side, a row (or column) per depth: every subtree takes a band of
// its own as wide as the wider of its node and its children's bands together, and a node sits over
// the middle of its children inside its band. Bands never overlap, so neither do the nodes of a row,
// whatever their widths. Positions are the nodes' centres along the row, the root's band starting
// at 0.
class DiagramTreeLayout
{
public:
    struct Node
    {
        double width = 0;
        int parent = -1;
        int depth = 0;
        QList<int> children;
        double centre = 0;
        double bandWidth = 0;
    };

    explicit DiagramTreeLayout(double gap)
        : m_gap(gap)
    {
    }

    // Answers the new node's index; the root is the node without a parent (added first).
    int addNode(double width, int parent = -1);
    void layout();

    const Node &node(int index) const { return m_nodes[size_t(index)]; }
    int count() const { return int(m_nodes.size()); }
    // Moves every node so that the node's centre lies at x.
    void centreNodeAt(int index, double x);

private:
    void measure(int index);
    void place(int index, double left);

    double m_gap;
    std::vector<Node> m_nodes;
};
