/*
 * Keeps a quadtree of map tiles matched to the visible range and draws it on the globe with
 * fixed-function OpenGL. The range is pushed down from the root, and nodes create or drop children
 * by it. A bottom-up pass then decides from the children's coverage which nodes draw, moves their
 * alphas and asks the loader for missing textures. Drawing relies on the flags and alphas that
 * pass left, so a frame runs updateNodeToTargetZoomLevel, isFullyOpaqueAndUpdate, then drawNode. A
 * node keeps its mesh under a key, in memory and in buffer objects, and redoes only the part whose
 * inputs changed.
 */
#include "app/FunctionPanes/View/Globe/OSMQuadTreeNode.h"

#include "app/FunctionPanes/View/Globe/OSMTileLoader.h"

#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {
constexpr float pi = 3.14159265358979f;

// Column and row offsets of the children in the order top left, top right, bottom left, bottom right.
constexpr int childDX[4] = {0, 1, 0, 1};
// The index order must match the Child enum: BottomLeft is 2 and has the offsets (0, 1).
constexpr int childDY[4] = {0, 0, 1, 1};

// Negative exponents give fractions, power(-1) being 0.5; OSMVisibleCells uses that for tiles
// deeper than the target.
float power(int exponent)
{
    return std::pow(2.0f, float(exponent));
}
} // namespace

// Runs on the decoding workers, so it must touch nothing but its argument. A null image is not
// opaque, and a format without alpha is answered without looking at the pixels.
bool OSMImageIsOpaque(const QImage &image)
{
    if (image.isNull())
        return false;
    if (!image.hasAlphaChannel())
        return true;
    // RGBA8888 fixes the byte order in memory on every platform, which puts alpha at byte 4 * x +
    // 3.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar *row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            if (row[4 * x + 3] != 255)
                return false;
    }
    return true;
}

OSMTileCacheObject::~OSMTileCacheObject()
{
    // With the pointer cleared, connectTile asks the loader again; with the flag cleared, the node
    // is not drawn with a texture that has gone.
    if (m_node) {
        m_node->setTileCacheObject(nullptr);
        m_node->setTextureLoaded(false);
    }
}

// Creates the node alone; makeChild calls buildQuadTree afterwards to fill in the subtree.
OSMQuadTreeNode::OSMQuadTreeNode(int x, int y, int z, int targetZoomLevel, int minX, int maxX, int minY,
    int maxY, OSMQuadTreeNode *parentNode, OSMQuadTreeHost *view)
    : m_view(view)
    , m_parentNode(parentNode)
    , m_x(x)
    , m_y(y)
    , m_z(z)
    , m_minX(minX)
    , m_maxX(maxX)
    , m_minY(minY)
    , m_maxY(maxY)
    , m_targetZoomLevel(targetZoomLevel)
{
}

OSMQuadTreeNode::~OSMQuadTreeNode()
{
    // The cache entry can outlive the node and would otherwise keep a dangling pointer to it.
    if (m_tileCacheObject)
        m_tileCacheObject->setNode(nullptr);
}

// The children of tile (x, y) start at (2x, 2y) one level deeper: the bottom right child of (1, 0)
// at zoom 1 is (3, 1) at zoom 2.
bool OSMQuadTreeNode::childOverlaps(int which) const
{
    return OSMTileOverlapsVisibleRange(2 * m_x + childDX[which], 2 * m_y + childDY[which], m_z + 1,
        m_targetZoomLevel, m_minX, m_maxX, m_minY, m_maxY);
}

std::unique_ptr<OSMQuadTreeNode> OSMQuadTreeNode::makeChild(int which) const
{
    // The child inherits this node's range, so the members must be up to date before this call.
    // The cast is needed because the child stores a non-const pointer to its parent.
    auto child =
        std::make_unique<OSMQuadTreeNode>(2 * m_x + childDX[which], 2 * m_y + childDY[which], m_z + 1,
            m_targetZoomLevel, m_minX, m_maxX, m_minY, m_maxY, const_cast<OSMQuadTreeNode *>(this), m_view);
    child->buildQuadTree();
    return child;
}

// Recurses through makeChild, which calls it on each new child, until the target level is reached.
void OSMQuadTreeNode::buildQuadTree()
{
    // Below the target no child overlaps the range either; stopping there keeps that certain.
    if (m_z >= m_targetZoomLevel)
        return;
    for (int which = 0; which < 4; ++which) {
        if (childOverlaps(which))
            m_children[which] = makeChild(which);
    }
}

void OSMQuadTreeNode::updateNodeToTargetZoomLevel(int targetZoomLevel, int minX, int maxX, int minY, int maxY)
{
    // Stored before anything else, since childOverlaps and makeChild read the members and not the
    // arguments.
    m_targetZoomLevel = targetZoomLevel;
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
    const int t = targetZoomLevel;
    if (m_z == t) {
        for (auto &child : m_children) {
            if (child && child->alpha() == 0)
                child.reset();
        }
    }
    for (int which = 0; which < 4; ++which) {
        auto &child = m_children[which];
        const bool overlaps = childOverlaps(which);
        if (!child && overlaps)
            child = makeChild(which);
        if (!child)
            continue;
        // Above the target level a child outside the range goes at once, without a fade.
        if (m_z < t) {
            if (overlaps)
                child->updateNodeToTargetZoomLevel(t, minX, maxX, minY, maxY);
            else
                child.reset();
        } else if (child->alpha() == 0) {
            // An alpha of exactly 0 marks the end of the fade-out; the child takes its whole
            // subtree with it.
            child.reset();
        } else {
            // Deeper than the target: it stays until it has faded out.
            child->updateNodeToTargetZoomLevel(t, minX, maxX, minY, maxY);
        }
    }
}

// Does nothing once an entry is attached. The loader may decline a request, so
// isFullyOpaqueAndUpdate calls this again in later frames.
void OSMQuadTreeNode::connectTile()
{
    if (m_tileCacheObject || !m_view)
        return;
    if (OSMTileLoader *loader = m_view->tileLoadingController())
        loader->connectTileCacheObjectToNode(this);
}

bool OSMQuadTreeNode::isFullyOpaqueAndUpdate(double dt)
{
    // n counts the existing children and k those that report their area covered. Children go
    // first, so the parent decides by this frame's alphas. The loop must not stop at the first
    // uncovered child, as the others need their update too.
    int n = 0, k = 0;
    for (auto &child : m_children) {
        if (!child)
            continue;
        ++n;
        if (child->isFullyOpaqueAndUpdate(dt))
            ++k;
    }
    // A node without children is not covered, though k == n holds at 0 == 0. Absent children do
    // not count against it.
    const bool covered = n > 0 && k == n;
    const int t = m_targetZoomLevel;
    if (m_z <= t && covered) {
        // No fade is needed here: the opaque children already hide this tile.
        m_needsDrawing = false;
        m_alpha = m_targetAlpha = 0;
    } else if (m_z < t) {
        // A loaded tile jumps to full alpha, because it must fill the gap under children that are
        // not yet opaque; fading it in would let the background show.
        m_needsDrawing = true;
        connectTile();
        if (m_textureLoaded)
            m_alpha = m_targetAlpha = 1;
        else
            m_targetAlpha = 1;
    } else if (m_z == t) {
        // Remaining children are deeper than the target and fading out, so this tile must stand
        // opaque beneath them at once. Without children it fades in.
        m_needsDrawing = true;
        connectTile();
        if (n > 0 && m_textureLoaded)
            m_alpha = m_targetAlpha = 1;
        else
            m_targetAlpha = 1;
    } else {
        // Deeper than the target: the tile fades to 0, and the next range update then removes it.
        m_needsDrawing = true;
        connectTile();
        m_targetAlpha = 0;
    }
    // A full fade takes a summed dt of 0.2: with dt = 0.016 alpha moves by 0.08 a call and arrives
    // after 13 calls. The clamps make it land on exactly 0 or 1, which the equality tests on alpha
    // depend on.
    const float fade = float(5 * dt);
    if (m_targetAlpha - m_alpha > 0)
        m_alpha = std::min(1.0f, m_alpha + fade);
    if (m_targetAlpha - m_alpha < 0)
        m_alpha = std::max(0.0f, m_alpha - fade);
    if (covered)
        return true;
    // Alpha alone is not enough, as it also rises while the texture is still loading.
    return m_alpha == 1 && m_textureLoaded;
}

bool OSMQuadTreeNode::isHidden() const
{
    // The root's west and east edges are the same meridian, so its corners say nothing about the
    // rest of the globe.
    if (m_x == 0 && m_y == 0 && m_z == 0)
        return false;
    // The view direction is expressed in the globe's own frame, so the corners can be compared
    // without rotating them.
    const OSMVector3 toViewer = OSMViewDirectionOnGlobe({0, 0, 1}, m_view->xRot(), m_view->yRot());
    // Longitude runs from -π eastwards: column 3 at zoom 2 spans π/2 to π.
    const float west = -pi + float(m_x) * 2 * pi / power(m_z);
    const float east = west + 2 * pi / power(m_z);
    const float north = OSMLatitudeForFractionalTileY(m_z, float(m_y));
    const float south = OSMLatitudeForFractionalTileY(m_z, float(m_y + 1));
    // One corner on the viewer's side, or exactly on the rim where the product is 0, is enough to
    // keep the tile.
    for (float longitude : {west, east}) {
        for (float latitude : {north, south}) {
            if (OSMDot3(OSMCartesianFromPolar(1, longitude, latitude), toViewer) >= 0)
                return false;
        }
    }
    return true;
}

// Example: tile (1, 0) at zoom 1 with target 3, grid 5, columns 5 to 6 and rows 0 to 1. N is 16, a
// target tile is k = 4 cells wide and u = 4, so the columns are [4, 12) and the rows [0, 8).
OSMCellSpans OSMVisibleCells(
    int x, int y, int z, int targetZoom, int gridZoom, int minX, int maxX, int minY, int maxY)
{
    OSMCellSpans cells;
    // At least 1, because buildMesh divides by it.
    const int N = std::max(1, int(power(gridZoom - z)));
    const float k = power(gridZoom - targetZoom);
    // The target-level column in which the tile starts. For a tile deeper than the target the cast
    // rounds down to the tile containing it: x = 5 at zoom 3 gives 2 at zoom 2.
    const int u = int(float(x) * power(targetZoom - z));
    const int v = int(float(y) * power(targetZoom - z));
    // A range beside the tile collapses to an empty span, [0, 0) or [N, N), instead of leaving the
    // mesh.
    const auto clampCell = [N](float cell) {
        return std::clamp(int(cell), 0, N);
    };
    cells.cellsPerSide = N;
    // A tile that reaches across both ends of a range across the seam (an ancestor drawn beneath
    // them) draws both ends, so no part of the range is left open.
    if (maxX < minX) {
        // Example: for the root with target 2, grid 4 and columns 3 to 0, N is 16 and the spans
        // are [12, 16) and [0, 4).
        cells.columns[0] = {clampCell(k * float(minX - u)), N};
        cells.columns[1] = {0, clampCell(k * float(maxX - u + 1))};
    } else {
        cells.columns[0] = {clampCell(k * float(minX - u)), clampCell(k * float(maxX - u + 1))};
    }
    cells.rows = {clampCell(k * float(minY - v)), clampCell(k * float(maxY - v + 1))};
    return cells;
}

bool OSMQuadTreeNode::MeshKey::operator==(const MeshKey &other) const
{
    return sameGeometry(other) && sun.x == other.sun.x && sun.y == other.sun.y && sun.z == other.sun.z;
}

// The node's own x, y and z are not part of the key, since they stay as constructed.
bool OSMQuadTreeNode::MeshKey::sameGeometry(const MeshKey &other) const
{
    return minX == other.minX && maxX == other.maxX && minY == other.minY && maxY == other.maxY
        && targetZoomLevel == other.targetZoomLevel && gridZoomLevel == other.gridZoomLevel
        && radius == other.radius;
}

struct OSMQuadTreeNode::MeshBuffers
{
    // Points, then colours, in one buffer: a fade rewrites the colours only.
    QOpenGLBuffer vertices {QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer indices {QOpenGLBuffer::IndexBuffer};
    // The contexts the buffers live in. A buffer whose contexts have all gone reads as not created.
    QOpenGLContextGroup *group = nullptr;
    // While this is false the next upload writes points, colours and indices together, so
    // colorsUploaded matters only once it is true.
    bool geometryUploaded = false;
    bool colorsUploaded = false;
};

int OSMQuadTreeNode::drawNode(QOpenGLFunctions_2_1 *gl)
{
    DrawPass pass;
    const int quads = drawSubtree(gl, pass);
    // Blending is on again for the caller if the last tile drawn had turned it off; a pass that
    // drew nothing leaves it alone.
    if (pass.blending == 0)
        gl->glEnable(GL_BLEND);
    if (pass.arraysEnabled) {
        gl->glDisableClientState(GL_COLOR_ARRAY);
        gl->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl->glDisableClientState(GL_VERTEX_ARRAY);
        // Whatever is drawn next with arrays of its own must not read them from these buffers.
        QOpenGLBuffer::release(QOpenGLBuffer::VertexBuffer);
        QOpenGLBuffer::release(QOpenGLBuffer::IndexBuffer);
    }
    return quads;
}

// A node draws before its children, so that they blend over it. Skipping its own tile does not
// skip the subtree.
int OSMQuadTreeNode::drawSubtree(QOpenGLFunctions_2_1 *gl, DrawPass &pass)
{
    int quads = 0;
    if (m_needsDrawing && m_textureLoaded && (m_view->intersects() || !isHidden()))
        quads += drawOwnTile(gl, pass);
    for (auto &child : m_children) {
        if (child)
            quads += child->drawSubtree(gl, pass);
    }
    return quads;
}

int OSMQuadTreeNode::drawOwnTile(QOpenGLFunctions_2_1 *gl, DrawPass &pass)
{
    const MeshKey key {m_minX, m_maxX, m_minY, m_maxY, m_targetZoomLevel, m_view->gridZoomLevel(),
        m_view->earthRadius(), m_view->sunDirectionCart()};
    // The mesh changes only with the range or the camera's grid, its colours with the sun or a
    // fade; most frames draw the buffers of an earlier one. The sun follows the view unless the
    // globe shows the time of day, so a turning globe is shaded anew in every frame.
    if (!m_meshIsValid || !key.sameGeometry(m_meshKey)) {
        // An empty mesh is remembered under its key too, so a tile outside the range is not
        // rebuilt in every frame.
        buildMesh(key);
        m_meshKey = key;
        m_meshIsValid = true;
        // Real alphas lie between 0 and 1, so -1 forces the alpha step below to run.
        m_meshAlpha = -1;
        if (m_buffers)
            m_buffers->geometryUploaded = false;
    } else if (!(key == m_meshKey)) {
        shadeMesh(key);
        m_meshKey = key;
        if (m_buffers)
            m_buffers->colorsUploaded = false;
    }
    if (m_meshIndices.empty())
        return 0;
    if (m_meshAlpha != m_alpha) {
        for (MeshColor &color : m_meshColors)
            color.alpha = m_alpha;
        m_meshAlpha = m_alpha;
        if (m_buffers)
            m_buffers->colorsUploaded = false;
    }

    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context)
        return 0;
    if (!m_buffers)
        m_buffers = std::make_unique<MeshBuffers>();
    MeshBuffers &buffers = *m_buffers;
    // New buffers on the first draw and in a context that cannot see the old ones (another window).
    if (!buffers.vertices.isCreated() || !buffers.indices.isCreated()
        || buffers.group != context->shareGroup()) {
        // Also clears up after a draw in which only one of the two buffers could be created.
        buffers.vertices.destroy();
        buffers.indices.destroy();
        if (!buffers.vertices.create() || !buffers.indices.create())
            return 0;
        buffers.group = context->shareGroup();
        // The new buffers are empty; clearing this flag alone is enough, as a full upload includes
        // the colours.
        buffers.geometryUploaded = false;
    }
    const qsizetype pointBytes = qsizetype(m_meshPoints.size() * sizeof(MeshPoint));
    const qsizetype colorBytes = qsizetype(m_meshColors.size() * sizeof(MeshColor));
    buffers.vertices.bind();
    buffers.indices.bind();
    if (!buffers.geometryUploaded) {
        // Reserves room for both parts before writing them: 9 corners take 180 bytes of points,
        // with 144 bytes of colours from offset 180.
        buffers.vertices.allocate(int(pointBytes + colorBytes));
        buffers.vertices.write(0, m_meshPoints.data(), int(pointBytes));
        buffers.vertices.write(int(pointBytes), m_meshColors.data(), int(colorBytes));
        buffers.indices.allocate(m_meshIndices.data(), int(m_meshIndices.size() * sizeof(unsigned)));
        buffers.geometryUploaded = buffers.colorsUploaded = true;
    } else if (!buffers.colorsUploaded) {
        // The corner count has not changed since the full upload, so the colours fit exactly where
        // the old ones lie.
        buffers.vertices.write(int(pointBytes), m_meshColors.data(), int(colorBytes));
        buffers.colorsUploaded = true;
    }

    if (!pass.arraysEnabled) {
        gl->glEnableClientState(GL_VERTEX_ARRAY);
        gl->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl->glEnableClientState(GL_COLOR_ARRAY);
        pass.arraysEnabled = true;
    }
    // An opaque tile that has faded in covers what lies beneath: blending it would give the same
    // picture, and costs the software renderer a read of every sample beneath.
    const int blending = m_alpha < 1 || !m_tileCacheObject || !m_tileCacheObject->opaque;
    if (pass.blending != blending) {
        if (blending)
            gl->glEnable(GL_BLEND);
        else
            gl->glDisable(GL_BLEND);
        pass.blending = blending;
    }
    // The separate flag is needed because 0 is also a possible texture ID; without it a first tile
    // with ID 0 would not be bound.
    if (!pass.textureBound || pass.boundTexture != m_textureID) {
        gl->glBindTexture(GL_TEXTURE_2D, m_textureID);
        pass.boundTexture = m_textureID;
        pass.textureBound = true;
    }
    const auto offset = [](qsizetype bytes) {
        // While a vertex buffer is bound, OpenGL reads these pointers as byte offsets into it, so
        // the binding above must still hold here.
        return reinterpret_cast<const void *>(bytes);
    };
    gl->glVertexPointer(3, GL_FLOAT, sizeof(MeshPoint), offset(offsetof(MeshPoint, x)));
    gl->glTexCoordPointer(2, GL_FLOAT, sizeof(MeshPoint), offset(offsetof(MeshPoint, s)));
    gl->glColorPointer(4, GL_FLOAT, sizeof(MeshColor), offset(pointBytes));
    gl->glDrawElements(GL_TRIANGLES, GLsizei(m_meshIndices.size()), GL_UNSIGNED_INT, nullptr);
    // addQuad adds six indices for each quad.
    return int(m_meshIndices.size() / 6);
}

void OSMQuadTreeNode::addGridVertex(float longitude, float latitude, float s, float t, const MeshKey &key)
{
    const OSMVector3 p = OSMCartesianFromPolar(key.radius, longitude, latitude);
    const OSMShadeColor shade = OSMShadeColorForVertex(p, key.sun, key.radius);
    // Points and colours grow in step, so that one index names the same corner in both; shadeMesh
    // relies on it.
    m_meshPoints.push_back({p.x, p.y, p.z, s, t});
    m_meshColors.push_back({shade.red, shade.green, shade.blue, m_alpha});
}

// Recomputes the colours from the stored points, so it is valid only while the geometry part of
// the key is unchanged.
void OSMQuadTreeNode::shadeMesh(const MeshKey &key)
{
    for (size_t i = 0; i < m_meshPoints.size(); ++i) {
        const MeshPoint &p = m_meshPoints[i];
        const OSMShadeColor shade = OSMShadeColorForVertex({p.x, p.y, p.z}, key.sun, key.radius);
        m_meshColors[i] = {shade.red, shade.green, shade.blue, m_alpha};
    }
    m_meshAlpha = m_alpha;
}

// Corners 0, 1, 2, 3 become the triangles 0, 1, 3 and 1, 2, 3, both wound the same way.
void OSMQuadTreeNode::addQuad(unsigned leftBottom, unsigned rightBottom, unsigned rightTop, unsigned leftTop)
{
    // The two triangles the renderer makes of such a quad, corner for corner, so the picture is the
    // one quads gave.
    m_meshIndices.insert(
        m_meshIndices.end(), {leftBottom, rightBottom, leftTop, rightBottom, rightTop, leftTop});
}

void OSMQuadTreeNode::buildMesh(const MeshKey &key)
{
    // Cleared before the early return, so an empty range leaves no indices and drawOwnTile draws
    // nothing.
    m_meshPoints.clear();
    m_meshColors.clear();
    m_meshIndices.clear();
    const OSMCellSpans cells = OSMVisibleCells(
        m_x, m_y, m_z, key.targetZoomLevel, key.gridZoomLevel, key.minX, key.maxX, key.minY, key.maxY);
    const int N = cells.cellsPerSide;
    const auto [firstRow, endRow] = cells.rows;
    if (firstRow >= endRow)
        return;

    const float tileWidth = 2 * pi / power(m_z);
    const float west = -pi + float(m_x) * tileWidth;
    const auto longitude = [&](int c) {
        return west + float(c) * tileWidth / float(N);
    };
    // Rows are evenly spaced in tile y, not in latitude, which lets r / N serve as the texture row
    // as well.
    const auto latitude = [&](int r) {
        return OSMLatitudeForFractionalTileY(m_z, float(m_y) + float(r) / float(N));
    };
    const bool northernmost = m_y == 0;
    // The last row at zoom 3 is 7. At zoom 0 the single tile is both northernmost and southernmost
    // and gets both caps.
    const bool southernmost = m_y == int(power(m_z)) - 1;
    const float n = float(N);

    for (const auto &[firstColumn, endColumn] : cells.columns) {
        if (firstColumn >= endColumn)
            continue;
        // One more than the cells: the span [4, 12) has 9 corners per row.
        const int columns = endColumn - firstColumn + 1; // corners per row
        // A row of corners with the texture row t at latitude phi; answers the index of its first.
        const auto addRow = [&](float phi, float t) {
            const auto first = unsigned(m_meshPoints.size());
            for (int c = firstColumn; c <= endColumn; ++c)
                addGridVertex(longitude(c), phi, c / n, t, key);
            return first;
        };
        // The corners shared by neighbouring cells, row by row from the north.
        const unsigned grid = unsigned(m_meshPoints.size());
        for (int r = firstRow; r <= endRow; ++r)
            addRow(latitude(r), r / n);
        const auto corner = [&](int r, int c) {
            // Counted from the start of the span: with first row 0, first column 4 and 9 corners
            // per row, corner(1, 5) is grid + 10.
            return grid + unsigned((r - firstRow) * columns + (c - firstColumn));
        };
        for (int r = firstRow; r < endRow; ++r) {
            for (int c = firstColumn; c < endColumn; ++c)
                // Counter-clockwise seen from outside; texture row 0 is the image's northern edge.
                addQuad(corner(r + 1, c), corner(r + 1, c + 1), corner(r, c + 1), corner(r, c));
        }
        // The caps close the gaps to the poles with the outermost cell row, mirrored.
        if (northernmost && firstRow == 0) {
            // The cap needs its own edge corners: it shows the texture rows 0 to 1 / n again, so
            // its edge carries 1 / n where the grid's corners at that latitude carry 0.
            const unsigned edge = addRow(latitude(0), 1 / n);
            // The pole is one point, but it gets a corner per column so that each keeps its own s.
            const unsigned pole = addRow(pi / 2, 0);
            // Here c is an offset into the two rows just added, not a column of the tile.
            for (int c = 0; c < endColumn - firstColumn; ++c)
                addQuad(
                    edge + unsigned(c), edge + unsigned(c + 1), pole + unsigned(c + 1), pole + unsigned(c));
        }
        if (southernmost) {
            // The pole is now the lower side of the quads and so comes first in addQuad, which
            // keeps the winding. With endRow = n = 16 the cap shows the texture rows from 15/16 to
            // 1.
            const unsigned pole = addRow(-pi / 2, endRow / n);
            const unsigned edge = addRow(latitude(endRow), (endRow - 1) / n);
            for (int c = 0; c < endColumn - firstColumn; ++c)
                addQuad(
                    pole + unsigned(c), pole + unsigned(c + 1), edge + unsigned(c + 1), edge + unsigned(c));
        }
    }
}
