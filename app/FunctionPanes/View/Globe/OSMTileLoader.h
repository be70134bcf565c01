#pragma once

#include <QImage>
#include <QString>

class OSMQuadTreeNode;

// A tile's entry in a loader's cache. It and the node that shows it point to each other: the node
// lets go of the entry when it is destroyed, and an entry that goes takes the node's texture with
// it (the node asks for its tile again).
class OSMTileCacheObject
{
public:
    OSMTileCacheObject() = default;
    virtual ~OSMTileCacheObject();
    OSMTileCacheObject(const OSMTileCacheObject &) = delete;
    OSMTileCacheObject &operator=(const OSMTileCacheObject &) = delete;

    OSMQuadTreeNode *node() const { return m_node; }
    void setNode(OSMQuadTreeNode *node) { m_node = node; }

    // What a caching loader keeps of the tile: its key, the decoded picture (none until decoded),
    // the texture made from it (0 while there is none; the loader deletes it with its context
    // current), whether the entry may never be evicted, and its neighbours in the recency list.
    QString tileKey;
    QImage imageData;
    unsigned textureID = 0;
    // Every pixel of the picture is opaque: once faded in, the tile needs no blending.
    bool opaque = false;
    bool locked = false;
    OSMTileCacheObject *prevObject = nullptr;
    OSMTileCacheObject *nextObject = nullptr;

private:
    OSMQuadTreeNode *m_node = nullptr;
};

// No pixel of the image lets anything beneath show through.
bool OSMImageIsOpaque(const QImage &image);

// Where the tile quadtree gets the textures of its tiles.
class OSMTileLoader
{
public:
    virtual ~OSMTileLoader() = default;
    // Returns at once. Either connects a cache entry now (the node's tileCacheObject and textureID,
    // and textureLoaded once the image is there), or starts loading and connects later, or does
    // nothing (the node asks again in a later frame). Called with the view's context current.
    virtual void connectTileCacheObjectToNode(OSMQuadTreeNode *node) = 0;
};
