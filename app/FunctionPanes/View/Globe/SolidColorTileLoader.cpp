/*
 * Gives a node its tile at once: the colour function picks a colour, a small texture is made or
 * reused for it, and the node's cache entry and texture ID are set in the same call. Entries are
 * kept per column, row and zoom level, textures per colour, until releaseTiles drops both.
 */
#include "app/FunctionPanes/View/Globe/SolidColorTileLoader.h"

#include "app/FunctionPanes/View/Globe/GLEngineTexture.h"
#include "app/FunctionPanes/View/Globe/OSMQuadTreeNode.h"

#include <QImage>
#include <QOpenGLContext>

SolidColorTileLoader::SolidColorTileLoader(ColorForTile colorForTile)
    : m_colorForTile(std::move(colorForTile))
{
}

SolidColorTileLoader::~SolidColorTileLoader()
{
    releaseTiles();
}

void SolidColorTileLoader::connectTileCacheObjectToNode(OSMQuadTreeNode *node)
{
    // A texture needs a context; without one the node asks again in a later frame.
    if (!node || !QOpenGLContext::currentContext())
        return;
    const QColor color = m_colorForTile(node->nodeX(), node->nodeY(), node->nodeZ());
    // The key includes alpha, so equal RGB values with alpha 255 and 128 get two textures.
    std::shared_ptr<GLEngineTexture> &texture = m_textures[color.rgba()];
    if (!texture) {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(color);
        texture = GLEngineTexture::fromImage(image, GLEngineTexture::texture2DTarget);
        if (!texture) {
            m_textures.remove(color.rgba());
            return;
        }
    }
    auto &entry = m_entries[{node->nodeX(), node->nodeY(), node->nodeZ()}];
    if (!entry)
        entry = std::make_unique<OSMTileCacheObject>();
    // An entry serves one node at a time, so a different node that held it must let go first.
    if (OSMQuadTreeNode *previous = entry->node(); previous && previous != node)
        previous->setTileCacheObject(nullptr);
    entry->setNode(node);
    entry->opaque = color.alpha() == 255;
    node->setTileCacheObject(entry.get());
    node->setTextureID(texture->glTextureID());
    node->setTextureLoaded(true);
}

void SolidColorTileLoader::releaseTiles()
{
    m_entries.clear();
    m_textures.clear();
}
