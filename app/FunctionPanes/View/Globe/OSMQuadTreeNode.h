#pragma once

#include "app/FunctionPanes/View/Globe/OSMGeometry.h"

#include <memory>
#include <utility>
#include <vector>

class OSMTileCacheObject;
class OSMTileLoader;
class QOpenGLFunctions_2_1;

// What the tile quadtree reads of the globe that draws it.
class OSMQuadTreeHost
{
public:
    virtual ~OSMQuadTreeHost() = default;
    // The globe's rotation, degrees.
    virtual float xRot() const = 0;
    virtual float yRot() const = 0;
    // The globe covers the whole view.
    virtual bool intersects() const = 0;
    // The zoom level whose tile size sets the mesh density.
    virtual int gridZoomLevel() const = 0;
    virtual float earthRadius() const = 0;
    virtual OSMVector3 sunDirectionCart() const = 0;
    virtual OSMTileLoader *tileLoadingController() const = 0;
};

// The cells of a tile's mesh (cellsPerSide along each side, set by the grid zoom level) that lie
// in the visible range of the target level: spans [first, end) of columns, two where the range
// crosses the seam, and one span of rows.
struct OSMCellSpans
{
    std::pair<int, int> columns[2] = {{0, 0}, {0, 0}};
    std::pair<int, int> rows = {0, 0};
    int cellsPerSide = 1;
};
OSMCellSpans OSMVisibleCells(
    int x, int y, int z, int targetZoom, int gridZoom, int minX, int maxX, int minY, int maxY);

// One map tile of the globe's surface and its subtree: up to four children one level deeper, only
// where they overlap the visible tile range of the target zoom level. Each frame the globe updates
// the root to the wanted level and range (the tree grows there and shrinks elsewhere), lets it fade
// its tiles and ask for their textures, and draws it as a shaded, textured mesh on the sphere. A
// parent is drawn beneath its children until they are all opaque, so the surface shows no holes.
class OSMQuadTreeNode
{
public:
    enum Child { TopLeft, TopRight, BottomLeft, BottomRight };

    OSMQuadTreeNode(int x, int y, int z, int targetZoomLevel, int minX, int maxX, int minY, int maxY,
        OSMQuadTreeNode *parentNode, OSMQuadTreeHost *view);
    ~OSMQuadTreeNode();
    OSMQuadTreeNode(const OSMQuadTreeNode &) = delete;
    OSMQuadTreeNode &operator=(const OSMQuadTreeNode &) = delete;

    void buildQuadTree();
    // The range is inclusive, in tiles of the target level; minX > maxX crosses the ±π seam.
    void updateNodeToTargetZoomLevel(int targetZoomLevel, int minX, int maxX, int minY, int maxY);
    // Fades, drawing flags and tile requests of the subtree; whether its area is covered by opaque tiles.
    bool isFullyOpaqueAndUpdate(double dt);
    // The whole tile faces away from the viewer.
    bool isHidden() const;
    // Draws the subtree with the current context's fixed-function calls; answers the quads drawn.
    // Leaves the vertex arrays off and no buffer object bound.
    int drawNode(QOpenGLFunctions_2_1 *gl);

    OSMQuadTreeHost *openGLMapView() const { return m_view; }
    OSMQuadTreeNode *parentNode() const { return m_parentNode; }
    OSMQuadTreeNode *child(Child which) const { return m_children[which].get(); }
    OSMQuadTreeNode *topLeftNode() const { return child(TopLeft); }
    OSMQuadTreeNode *topRightNode() const { return child(TopRight); }
    OSMQuadTreeNode *bottomLeftNode() const { return child(BottomLeft); }
    OSMQuadTreeNode *bottomRightNode() const { return child(BottomRight); }
    int nodeX() const { return m_x; }
    int nodeY() const { return m_y; }
    int nodeZ() const { return m_z; }
    int targetZoomLevel() const { return m_targetZoomLevel; }
    bool textureLoaded() const { return m_textureLoaded; }
    void setTextureLoaded(bool loaded) { m_textureLoaded = loaded; }
    unsigned textureID() const { return m_textureID; }
    void setTextureID(unsigned textureID) { m_textureID = textureID; }
    OSMTileCacheObject *tileCacheObject() const { return m_tileCacheObject; }
    void setTileCacheObject(OSMTileCacheObject *object) { m_tileCacheObject = object; }
    float alpha() const { return m_alpha; }
    float targetAlpha() const { return m_targetAlpha; }
    void setTargetAlpha(float alpha) { m_targetAlpha = alpha; }
    bool needsDrawing() const { return m_needsDrawing; }

private:
    bool childOverlaps(int which) const;
    std::unique_ptr<OSMQuadTreeNode> makeChild(int which) const;
    void connectTile();
    // What the geometry and shading of the node's own tile depend on; the alpha is applied apart,
    // so a fade rewrites only the colours.
    struct MeshKey
    {
        int minX, maxX, minY, maxY;
        int targetZoomLevel;
        int gridZoomLevel;
        float radius;
        OSMVector3 sun;
        bool operator==(const MeshKey &other) const;
        // Alike in all but the sun: the same mesh, shaded otherwise.
        bool sameGeometry(const MeshKey &other) const;
    };
    struct MeshPoint
    {
        float x, y, z;
        float s, t;
    };
    struct MeshColor
    {
        float red, green, blue, alpha;
    };
    // The mesh in buffer objects of the drawing context, made again when the mesh or the context changes.
    struct MeshBuffers;
    // What one pass over the subtree has set up already.
    struct DrawPass
    {
        bool arraysEnabled = false;
        unsigned boundTexture = 0;
        bool textureBound = false;
        int blending = -1; // unknown until the first tile sets it
    };
    int drawSubtree(QOpenGLFunctions_2_1 *gl, DrawPass &pass);
    int drawOwnTile(QOpenGLFunctions_2_1 *gl, DrawPass &pass);
    void buildMesh(const MeshKey &key);
    // The colours of the mesh's corners for the key's sun.
    void shadeMesh(const MeshKey &key);
    void addGridVertex(float longitude, float latitude, float s, float t, const MeshKey &key);
    void addQuad(unsigned leftBottom, unsigned rightBottom, unsigned rightTop, unsigned leftTop);

    OSMQuadTreeHost *m_view;
    std::unique_ptr<OSMQuadTreeNode> m_children[4];
    OSMQuadTreeNode *m_parentNode;
    int m_x, m_y, m_z;
    int m_minX, m_maxX, m_minY, m_maxY;
    int m_targetZoomLevel;
    unsigned m_textureID = 0;
    bool m_textureLoaded = false;
    OSMTileCacheObject *m_tileCacheObject = nullptr;
    float m_alpha = 0;
    float m_targetAlpha = 0;
    bool m_needsDrawing = false;
    std::vector<MeshPoint> m_meshPoints;
    std::vector<MeshColor> m_meshColors;
    std::vector<unsigned> m_meshIndices;
    MeshKey m_meshKey {};
    bool m_meshIsValid = false;
    float m_meshAlpha = -1;
    std::unique_ptr<MeshBuffers> m_buffers;
};
