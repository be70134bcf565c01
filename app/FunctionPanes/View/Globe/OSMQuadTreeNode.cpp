#include "app/FunctionPanes/View/Globe/OSMQuadTreeNode.h"

#include "app/FunctionPanes/View/Globe/OSMTileLoader.h"

#include <QOpenGLFunctions_2_1>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr float pi = 3.14159265358979f;

// Column and row offsets of the children in the order top left, top right, bottom left, bottom right.
constexpr int childDX[4] = {0, 1, 0, 1};
constexpr int childDY[4] = {0, 0, 1, 1};

float power(int exponent)
{
    return std::pow(2.0f, float(exponent));
}
} // namespace

OSMTileCacheObject::~OSMTileCacheObject()
{
    if (m_node) {
        m_node->setTileCacheObject(nullptr);
        m_node->setTextureLoaded(false);
    }
}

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
    if (m_tileCacheObject)
        m_tileCacheObject->setNode(nullptr);
}

bool OSMQuadTreeNode::childOverlaps(int which) const
{
    return OSMTileOverlapsVisibleRange(2 * m_x + childDX[which], 2 * m_y + childDY[which], m_z + 1,
        m_targetZoomLevel, m_minX, m_maxX, m_minY, m_maxY);
}

std::unique_ptr<OSMQuadTreeNode> OSMQuadTreeNode::makeChild(int which) const
{
    auto child =
        std::make_unique<OSMQuadTreeNode>(2 * m_x + childDX[which], 2 * m_y + childDY[which], m_z + 1,
            m_targetZoomLevel, m_minX, m_maxX, m_minY, m_maxY, const_cast<OSMQuadTreeNode *>(this), m_view);
    child->buildQuadTree();
    return child;
}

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
        if (m_z < t) {
            if (overlaps)
                child->updateNodeToTargetZoomLevel(t, minX, maxX, minY, maxY);
            else
                child.reset();
        } else if (child->alpha() == 0) {
            child.reset();
        } else {
            // Deeper than the target: it stays until it has faded out.
            child->updateNodeToTargetZoomLevel(t, minX, maxX, minY, maxY);
        }
    }
}

void OSMQuadTreeNode::connectTile()
{
    if (m_tileCacheObject || !m_view)
        return;
    if (OSMTileLoader *loader = m_view->tileLoadingController())
        loader->connectTileCacheObjectToNode(this);
}

bool OSMQuadTreeNode::isFullyOpaqueAndUpdate(double dt)
{
    int n = 0, k = 0;
    for (auto &child : m_children) {
        if (!child)
            continue;
        ++n;
        if (child->isFullyOpaqueAndUpdate(dt))
            ++k;
    }
    const bool covered = n > 0 && k == n;
    const int t = m_targetZoomLevel;
    if (m_z <= t && covered) {
        m_needsDrawing = false;
        m_alpha = m_targetAlpha = 0;
    } else if (m_z < t) {
        m_needsDrawing = true;
        connectTile();
        if (m_textureLoaded)
            m_alpha = m_targetAlpha = 1;
        else
            m_targetAlpha = 1;
    } else if (m_z == t) {
        m_needsDrawing = true;
        connectTile();
        if (n > 0 && m_textureLoaded)
            m_alpha = m_targetAlpha = 1;
        else
            m_targetAlpha = 1;
    } else {
        m_needsDrawing = true;
        connectTile();
        m_targetAlpha = 0;
    }
    const float fade = float(5 * dt);
    if (m_targetAlpha - m_alpha > 0)
        m_alpha = std::min(1.0f, m_alpha + fade);
    if (m_targetAlpha - m_alpha < 0)
        m_alpha = std::max(0.0f, m_alpha - fade);
    if (covered)
        return true;
    return m_alpha == 1 && m_textureLoaded;
}

bool OSMQuadTreeNode::isHidden() const
{
    if (m_x == 0 && m_y == 0 && m_z == 0)
        return false;
    const OSMVector3 toViewer = OSMViewDirectionOnGlobe({0, 0, 1}, m_view->xRot(), m_view->yRot());
    const float west = -pi + float(m_x) * 2 * pi / power(m_z);
    const float east = west + 2 * pi / power(m_z);
    const float north = OSMLatitudeForFractionalTileY(m_z, float(m_y));
    const float south = OSMLatitudeForFractionalTileY(m_z, float(m_y + 1));
    for (float longitude : {west, east}) {
        for (float latitude : {north, south}) {
            if (OSMDot3(OSMCartesianFromPolar(1, longitude, latitude), toViewer) >= 0)
                return false;
        }
    }
    return true;
}

int OSMQuadTreeNode::drawNode(QOpenGLFunctions_2_1 *gl)
{
    int quads = 0;
    if (m_needsDrawing && m_textureLoaded && (m_view->intersects() || !isHidden()))
        quads += drawOwnTile(gl);
    for (auto &child : m_children) {
        if (child)
            quads += child->drawNode(gl);
    }
    return quads;
}

OSMCellSpans OSMVisibleCells(
    int x, int y, int z, int targetZoom, int gridZoom, int minX, int maxX, int minY, int maxY)
{
    OSMCellSpans cells;
    const int N = std::max(1, int(power(gridZoom - z)));
    const float k = power(gridZoom - targetZoom);
    const int u = int(float(x) * power(targetZoom - z));
    const int v = int(float(y) * power(targetZoom - z));
    const auto clampCell = [N](float cell) {
        return std::clamp(int(cell), 0, N);
    };
    cells.cellsPerSide = N;
    // A tile that reaches across both ends of a range across the seam (an ancestor drawn beneath
    // them) draws both ends, so no part of the range is left open.
    if (maxX < minX) {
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
    return minX == other.minX && maxX == other.maxX && minY == other.minY && maxY == other.maxY
        && targetZoomLevel == other.targetZoomLevel && gridZoomLevel == other.gridZoomLevel
        && radius == other.radius && sun.x == other.sun.x && sun.y == other.sun.y && sun.z == other.sun.z
        && alpha == other.alpha;
}

int OSMQuadTreeNode::drawOwnTile(QOpenGLFunctions_2_1 *gl)
{
    const MeshKey key {m_minX, m_maxX, m_minY, m_maxY, m_targetZoomLevel, m_view->gridZoomLevel(),
        m_view->earthRadius(), m_view->sunDirectionCart(), m_alpha};
    // The mesh changes only with the range, the camera's grid, the sun or a fade; most frames draw
    // the same vertices again.
    if (!m_meshIsValid || !(key == m_meshKey)) {
        buildMesh(key);
        m_meshKey = key;
        m_meshIsValid = true;
    }
    if (m_mesh.empty())
        return 0;
    gl->glBindTexture(0x0DE1 /* GL_TEXTURE_2D */, m_textureID);
    gl->glEnableClientState(0x8074 /* GL_VERTEX_ARRAY */);
    gl->glEnableClientState(0x8078 /* GL_TEXTURE_COORD_ARRAY */);
    gl->glEnableClientState(0x8076 /* GL_COLOR_ARRAY */);
    const GLsizei stride = sizeof(MeshVertex);
    gl->glVertexPointer(3, 0x1406 /* GL_FLOAT */, stride, &m_mesh.front().x);
    gl->glTexCoordPointer(2, 0x1406, stride, &m_mesh.front().s);
    gl->glColorPointer(4, 0x1406, stride, &m_mesh.front().red);
    gl->glDrawArrays(0x0007 /* GL_QUADS */, 0, GLsizei(m_mesh.size()));
    gl->glDisableClientState(0x8076);
    gl->glDisableClientState(0x8078);
    gl->glDisableClientState(0x8074);
    return int(m_mesh.size() / 4);
}

void OSMQuadTreeNode::buildMesh(const MeshKey &key)
{
    m_mesh.clear();
    const OSMCellSpans cells = OSMVisibleCells(
        m_x, m_y, m_z, key.targetZoomLevel, key.gridZoomLevel, key.minX, key.maxX, key.minY, key.maxY);
    const int N = cells.cellsPerSide;
    const auto [firstRow, endRow] = cells.rows;
    if (firstRow >= endRow)
        return;

    const float radius = key.radius;
    const float tileWidth = 2 * pi / power(m_z);
    const float west = -pi + float(m_x) * tileWidth;
    const auto longitude = [&](int c) {
        return west + float(c) * tileWidth / float(N);
    };
    const auto latitude = [&](int r) {
        return OSMLatitudeForFractionalTileY(m_z, float(m_y) + float(r) / float(N));
    };
    const auto vertex = [&](float lambda, float phi, float s, float tt) {
        const OSMVector3 p = OSMCartesianFromPolar(radius, lambda, phi);
        const OSMShadeColor shade = OSMShadeColorForVertex(p, key.sun, radius);
        m_mesh.push_back({p.x, p.y, p.z, s, tt, shade.red, shade.green, shade.blue, key.alpha});
    };
    const bool northernmost = m_y == 0;
    const bool southernmost = m_y == int(power(m_z)) - 1;
    const float n = float(N);

    for (const auto &[firstColumn, endColumn] : cells.columns) {
        for (int r = firstRow; r < endRow; ++r) {
            const float top = latitude(r), bottom = latitude(r + 1);
            for (int c = firstColumn; c < endColumn; ++c) {
                const float left = longitude(c), right = longitude(c + 1);
                // Counter-clockwise seen from outside; texture row 0 is the image's northern edge.
                vertex(left, bottom, c / n, (r + 1) / n);
                vertex(right, bottom, (c + 1) / n, (r + 1) / n);
                vertex(right, top, (c + 1) / n, r / n);
                vertex(left, top, c / n, r / n);
                // The caps close the gaps to the poles with the outermost cell row, mirrored.
                if (northernmost && r == 0) {
                    vertex(left, top, c / n, 1 / n);
                    vertex(right, top, (c + 1) / n, 1 / n);
                    vertex(right, pi / 2, (c + 1) / n, 0);
                    vertex(left, pi / 2, c / n, 0);
                }
                if (southernmost && r == endRow - 1) {
                    vertex(left, -pi / 2, c / n, (r + 1) / n);
                    vertex(right, -pi / 2, (c + 1) / n, (r + 1) / n);
                    vertex(right, bottom, (c + 1) / n, r / n);
                    vertex(left, bottom, c / n, r / n);
                }
            }
        }
    }
}
