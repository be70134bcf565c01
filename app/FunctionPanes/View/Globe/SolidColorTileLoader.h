#pragma once

#include "app/FunctionPanes/View/Globe/OSMTileLoader.h"

#include <QColor>
#include <QHash>

#include <functional>
#include <map>
#include <memory>
#include <tuple>

class GLEngineTexture;

// A tile loader whose tiles are plain colours, made at once: a globe without map tiles, and tiles
// of a known look to test the drawing with. The colour of a tile comes from a function of its
// column, row and zoom level; tiles of one colour share one texture.
class SolidColorTileLoader : public OSMTileLoader
{
public:
    using ColorForTile = std::function<QColor(int x, int y, int z)>;

    explicit SolidColorTileLoader(ColorForTile colorForTile);
    ~SolidColorTileLoader() override;

    void connectTileCacheObjectToNode(OSMQuadTreeNode *node) override;
    // Forgets every entry and texture (with the context they were made in current); the nodes
    // ask for their tiles again.
    void releaseTiles();
    int entryCount() const { return int(m_entries.size()); }

private:
    ColorForTile m_colorForTile;
    std::map<std::tuple<int, int, int>, std::unique_ptr<OSMTileCacheObject>> m_entries;
    QHash<QRgb, std::shared_ptr<GLEngineTexture>> m_textures;
};
