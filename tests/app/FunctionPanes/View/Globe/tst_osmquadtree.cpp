/*
 * Checks how the globe's quad tree builds, fades, hides and drops its tile nodes, with no network
 * and no OpenGL. A Tree owns a fake globe and a root node; an update sets the target zoom and the
 * visible range and reshapes the tree, and each frame then asks for tiles and moves the alphas on.
 * The fake loader answers inside the call, so fades depend only on the time steps a test passes
 * in. Since an update may delete nodes, the tests look nodes up again by column, row and zoom
 * afterwards.
 */
#include "tests/support/TestSupport.h"

#include "app/FunctionPanes/View/Globe/OSMQuadTreeNode.h"
#include "app/FunctionPanes/View/Globe/OSMTileLoader.h"

#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {
using Key = std::tuple<int, int, int>; // x, y, z

Key keyOf(const OSMQuadTreeNode *node)
{
    return {node->nodeX(), node->nodeY(), node->nodeZ()};
}

// Tiles arrive at once, except those told never to.
class FakeLoader : public OSMTileLoader
{
public:
    // Tiles named here must be added before the frames that ask for them, as a request that was
    // already answered is not taken back.
    std::set<Key> neverArriving;
    std::map<Key, std::unique_ptr<OSMTileCacheObject>> entries;
    int requests = 0;

    void connectTileCacheObjectToNode(OSMQuadTreeNode *node) override
    {
        // Counted before the refusal below, so requests for a tile that never arrives are
        // included; the zooming-in test relies on that.
        ++requests;
        if (neverArriving.count(keyOf(node)))
            return;
        // The map owns the entry and keeps it after its node is gone, so a later node for the same
        // tile is joined to the same entry.
        auto &entry = entries[keyOf(node)];
        if (!entry)
            entry = std::make_unique<OSMTileCacheObject>();
        // Entry and node point at each other without owning each other, so both directions are set
        // here.
        entry->setNode(node);
        node->setTileCacheObject(entry.get());
        node->setTextureID(1);
        node->setTextureLoaded(true);
    }
};

class FakeGlobe : public OSMQuadTreeHost
{
public:
    FakeLoader loader;
    float rotationX = 0;
    float xRot() const override { return rotationX; }
    float yRot() const override { return 0; }
    bool intersects() const override { return false; }
    int gridZoomLevel() const override { return 6; }
    float earthRadius() const override { return 2; }
    OSMVector3 sunDirectionCart() const override { return {0, 0, 1}; }
    // The interface asks for a changeable loader from a const method. Casting const away is
    // defined here because Tree holds its globe as a non-const member.
    OSMTileLoader *tileLoadingController() const override { return const_cast<FakeLoader *>(&loader); }
};

struct Tree
{
    // Declared before the root, which is given its address: the globe is built first and destroyed
    // last, so the loader and its entries outlive the nodes that point at them.
    FakeGlobe globe;
    std::unique_ptr<OSMQuadTreeNode> root =
        std::make_unique<OSMQuadTreeNode>(0, 0, 0, 0, 0, 0, 0, 0, nullptr, &globe);

    // With target zoom 0 this leaves the root alone; children appear with the first deeper update.
    Tree() { root->buildQuadTree(); }

    // The range is inclusive and counted in tiles of the target zoom. A minX greater than maxX
    // runs across the seam at 180°: 6 to 1 at zoom 3 means columns 6, 7, 0 and 1.
    void update(int zoom, int minX, int maxX, int minY, int maxY)
    {
        root->updateNodeToTargetZoomLevel(zoom, minX, maxX, minY, maxY);
    }
    // The whole grid of a zoom level.
    void updateAll(int zoom) { update(zoom, 0, (1 << zoom) - 1, 0, (1 << zoom) - 1); }
    // Advances the fades by dt seconds and also reports whether the view is covered opaquely, so
    // calling it just to read the answer changes the tree.
    bool frame(double dt = 0.1) { return root->isFullyOpaqueAndUpdate(dt); }
    // Ten frames make one second, five times the length of a fade, which leaves time for the
    // levels to hand over to each other.
    void settle()
    {
        for (int i = 0; i < 10; ++i)
            frame();
    }

    // A snapshot taken by walking down from the root. Its pointers hold only until an update drops
    // the nodes.
    std::map<Key, const OSMQuadTreeNode *> nodes() const
    {
        std::map<Key, const OSMQuadTreeNode *> all;
        collect(root.get(), all);
        return all;
    }
    std::set<Key> nodesAtZoom(int zoom) const
    {
        std::set<Key> keys;
        for (const auto &[key, node] : nodes()) {
            if (std::get<2>(key) == zoom)
                keys.insert(key);
        }
        return keys;
    }
    const OSMQuadTreeNode *node(int x, int y, int z) const
    {
        // Kept in a variable because the iterator and end() must come from the same map; each call
        // of nodes() builds a new one.
        const auto all = nodes();
        const auto found = all.find({x, y, z});
        return found != all.end() ? found->second : nullptr;
    }

private:
    static void collect(const OSMQuadTreeNode *node, std::map<Key, const OSMQuadTreeNode *> &all)
    {
        all[keyOf(node)] = node;
        for (int which = 0; which < 4; ++which) {
            if (const OSMQuadTreeNode *child = node->child(OSMQuadTreeNode::Child(which))) {
                // The upward link is checked on each walk, so a wrong parent ends the program in
                // whichever test first meets it.
                if (child->parentNode() != node)
                    qFatal("A child does not know its parent");
                collect(child, all);
            }
        }
    }
};

// Columns are listed one by one because a range across the seam has a gap in the middle; rows are
// a plain inclusive range.
std::set<Key> grid(int z, std::initializer_list<int> columns, int firstRow, int lastRow)
{
    std::set<Key> keys;
    for (int x : columns) {
        for (int y = firstRow; y <= lastRow; ++y)
            keys.insert({x, y, z});
    }
    return keys;
}
} // namespace

class TestOSMQuadTree : public QObject
{
    Q_OBJECT

private slots:
    void childrenAreBuiltOnlyWhereTheyOverlapTheRange()
    {
        Tree tree;
        QCOMPARE(tree.nodes().size(), size_t(1));
        QVERIFY(!tree.root->topLeftNode());

        // The children's places: top left (2x, 2y), top right (2x + 1, 2y), and so on.
        tree.updateAll(1);
        QCOMPARE(keyOf(tree.root->topLeftNode()), Key(0, 0, 1));
        QCOMPARE(keyOf(tree.root->topRightNode()), Key(1, 0, 1));
        QCOMPARE(keyOf(tree.root->bottomLeftNode()), Key(0, 1, 1));
        QCOMPARE(keyOf(tree.root->bottomRightNode()), Key(1, 1, 1));

        Tree corner;
        // Columns 0 and 1 of row 0 at zoom 2 share the parent (0, 0) at zoom 1. Its lower two
        // children, in row 1, must not be built.
        corner.update(2, 0, 1, 0, 0);
        QCOMPARE(corner.nodesAtZoom(1), grid(1, {0}, 0, 0));
        QCOMPARE(corner.nodesAtZoom(2), grid(2, {0, 1}, 0, 0));

        // Across the seam: both ends of the columns, none of the middle.
        Tree seam;
        // At zoom 2 the columns halve: 6 and 7 become 3, 0 and 1 become 0. Columns 1 and 2 there
        // lie in the gap.
        seam.update(3, 6, 1, 0, 7);
        QCOMPARE(seam.nodesAtZoom(3), grid(3, {6, 7, 0, 1}, 0, 7));
        QCOMPARE(seam.nodesAtZoom(2), grid(2, {3, 0}, 0, 3));
    }

    void aNarrowerRangeAboveTheTargetDropsTilesAtOnce()
    {
        Tree tree;
        tree.updateAll(3);
        tree.settle();
        QCOMPARE(tree.nodesAtZoom(3).size(), size_t(64));
        // The target zoom stays 3, and no frame runs before the checks: 64 tiles shrink to 16 in
        // the update itself, without fading out.
        tree.update(3, 0, 1, 0, 7);
        QCOMPARE(tree.nodesAtZoom(3), grid(3, {0, 1}, 0, 7));
        QCOMPARE(tree.nodesAtZoom(2), grid(2, {0}, 0, 3));
    }

    void theRootFadesInOverAFifthOfASecond()
    {
        Tree tree;
        // A step of 0.1 s is half of the 0.2 s fade, hence alpha 0.5 and an answer of false; the
        // second step completes it.
        QVERIFY(!tree.frame(0.1));
        QCOMPARE(tree.root->alpha(), 0.5f);
        QVERIFY(tree.root->needsDrawing());
        QVERIFY(tree.frame(0.1));
        QCOMPARE(tree.root->alpha(), 1.0f);
    }

    void zoomingInKeepsParentsDrawnUntilTheirChildrenAreOpaque()
    {
        Tree tree;
        tree.updateAll(2);
        tree.settle();
        tree.globe.loader.neverArriving.insert({5, 5, 3});
        tree.updateAll(3);

        // True although the new tiles are only half faded in, because the opaque zoom 2 tiles
        // still cover the view beneath them.
        QVERIFY(tree.frame(0.1));
        for (const auto &[key, node] : tree.nodes()) {
            if (std::get<2>(key) == 3 && key != Key(5, 5, 3))
                QCOMPARE(node->alpha(), 0.5f);
            if (std::get<2>(key) == 2) {
                QVERIFY(node->needsDrawing());
                QCOMPARE(node->alpha(), 1.0f);
            }
        }
        tree.frame(0.1);
        tree.frame(0.1);
        // Covered parents stop drawing; the parent of the tile that never arrives stays.
        for (const Key &key : tree.nodesAtZoom(2)) {
            const OSMQuadTreeNode *node = tree.node(std::get<0>(key), std::get<1>(key), 2);
            // Tile (5, 5) at zoom 3 has the parent (2, 2) at zoom 2, as 5 / 2 rounds down to 2.
            const bool keptForTheMissingTile = key == Key(2, 2, 2);
            QCOMPARE(node->needsDrawing(), keptForTheMissingTile);
            QCOMPARE(node->alpha(), keptForTheMissingTile ? 1.0f : 0.0f);
        }
        QVERIFY(!tree.root->needsDrawing());
        // It is asked for in every frame.
        const int requests = tree.globe.loader.requests;
        tree.frame(0.1);
        // Exactly one more: tiles that have their texture do not ask again.
        QCOMPARE(tree.globe.loader.requests, requests + 1);
    }

    void zoomingOutMakesParentsOpaqueAndFadesTheChildrenOut()
    {
        Tree tree;
        tree.updateAll(3);
        tree.settle();
        QVERIFY(!tree.node(0, 0, 2)->needsDrawing());

        tree.updateAll(2);
        // The parents must jump to alpha 1; had they faded in, they would stand at 0.5 after this
        // step and the view would show through while the children fade.
        tree.frame(0.1);
        for (const Key &key : tree.nodesAtZoom(2)) {
            const OSMQuadTreeNode *node = tree.node(std::get<0>(key), std::get<1>(key), 2);
            QVERIFY(node->needsDrawing());
            QCOMPARE(node->alpha(), 1.0f);
        }
        const OSMQuadTreeNode *child = tree.node(3, 3, 3);
        QVERIFY(child->needsDrawing());
        QCOMPARE(child->alpha(), 0.5f);
        QCOMPARE(child->targetAlpha(), 0.0f);

        tree.frame(0.1);
        QCOMPARE(tree.node(3, 3, 3)->alpha(), 0.0f);
        QCOMPARE(tree.nodesAtZoom(3).size(), size_t(64)); // dropped at the next update
        tree.updateAll(2);
        QVERIFY(tree.nodesAtZoom(3).empty());
        QVERIFY(tree.frame(0.1));
    }

    void aNodeAndItsCacheEntryLetGoOfEachOther()
    {
        Tree tree;
        tree.updateAll(1);
        tree.settle();
        const Key key {1, 0, 1};
        OSMTileCacheObject *entry = tree.globe.loader.entries.at(key).get();
        QCOMPARE(entry->node(), tree.node(1, 0, 1));

        // An evicted entry takes the texture; the node asks again.
        tree.globe.loader.entries.erase(key);
        QVERIFY(!tree.node(1, 0, 1)->textureLoaded());
        QVERIFY(!tree.node(1, 0, 1)->tileCacheObject());
        tree.frame();
        QVERIFY(tree.node(1, 0, 1)->textureLoaded());

        // A dropped node leaves its entry without a node.
        entry = tree.globe.loader.entries.at(key).get();
        tree.update(1, 0, 0, 0, 1);
        QVERIFY(!tree.node(1, 0, 1));
        QVERIFY(!entry->node());
    }

    void onlyTheVisibleCellsOfATileAreMeshed_data()
    {
        QTest::addColumn<QList<int>>("tile"); // x, y, z
        QTest::addColumn<QList<int>>("range"); // target zoom, minX, maxX, minY, maxY (grid zoom 4)
        // Spans run from the first cell up to, but not including, the second, so equal numbers
        // mean empty. Cells per side are 2^(4 − z): 4 for a tile at zoom 2, 8 at zoom 1, 16 for
        // the root.
        QTest::addColumn<QList<int>>("cells"); // columns, second columns, rows, cells per side
        QTest::newRow("a target tile inside the range")
            << QList {1, 1, 2} << QList {2, 1, 2, 1, 2} << QList {0, 4, 0, 0, 0, 4, 4};
        // The tile covers columns 0 and 1 of zoom 2, and only column 1 is in the range. At four
        // cells per column that leaves cells 4 to 8, and the same for the rows.
        QTest::newRow("an ancestor, the quarter in the range")
            << QList {0, 0, 1} << QList {2, 1, 2, 1, 2} << QList {4, 8, 0, 0, 4, 8, 8};
        QTest::newRow("the eastern end of a range across the seam")
            << QList {3, 0, 2} << QList {2, 3, 0, 0, 3} << QList {0, 4, 0, 0, 0, 4, 4};
        // The part of the range from column 3 eastwards misses this tile and is clamped to the
        // empty span 4 to 4; the part that starts again at column 0 fills the second span.
        QTest::newRow("the western end of a range across the seam")
            << QList {0, 0, 2} << QList {2, 3, 0, 0, 3} << QList {4, 4, 0, 4, 0, 4, 4};
        // The root beneath both ends draws both, not only the western part of the grid.
        QTest::newRow("the root under a range across the seam")
            << QList {0, 0, 0} << QList {2, 3, 0, 0, 3} << QList {12, 16, 0, 4, 0, 16, 16};
        // The range starts at row 2, cell 8, just past this tile's last row, so the row span is
        // empty while the columns stay full.
        QTest::newRow("rows outside")
            << QList {0, 0, 1} << QList {2, 0, 3, 2, 3} << QList {0, 8, 0, 0, 8, 8, 8};
    }
    void onlyTheVisibleCellsOfATileAreMeshed()
    {
        QFETCH(QList<int>, tile);
        QFETCH(QList<int>, range);
        QFETCH(QList<int>, cells);
        const OSMCellSpans spans =
            OSMVisibleCells(tile[0], tile[1], tile[2], range[0], 4, range[1], range[2], range[3], range[4]);
        // The extra parentheses keep the macro from splitting the list at its commas, which braces
        // alone do not prevent.
        QCOMPARE((QList {spans.columns[0].first, spans.columns[0].second, spans.columns[1].first,
                     spans.columns[1].second, spans.rows.first, spans.rows.second, spans.cellsPerSide}),
            cells);
    }

    void tilesFacingAwayAreHidden()
    {
        Tree tree;
        tree.updateAll(3);
        QVERIFY(!tree.root->isHidden());
        // Longitudes −180° … −135° lie behind a globe seen from longitude 0.
        QVERIFY(tree.node(0, 3, 3)->isHidden());
        QVERIFY(!tree.node(4, 3, 3)->isHidden());
        // No update or frame follows, so the hidden state must come from the rotation at the
        // moment it is asked for. Half a turn swaps the two tiles.
        tree.globe.rotationX = 180;
        QVERIFY(!tree.node(0, 3, 3)->isHidden());
        QVERIFY(tree.node(4, 3, 3)->isHidden());
    }
};

KW_TEST_MAIN(TestOSMQuadTree)
#include "tst_osmquadtree.moc"
