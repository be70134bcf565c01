#pragma once

#include "app/FunctionPanes/View/Globe/GLEngineView.h"
#include "app/FunctionPanes/View/Globe/OSMQuadTreeNode.h"
#include "app/FunctionPanes/View/Globe/SolidColorTileLoader.h"

#include <QMatrix4x4>
#include <QOpenGLFunctions_2_1>

#include <array>
#include <memory>
#include <vector>

// A globe of solid-colour tiles on the engine view, looked at straight along −z (longitude 0 and
// latitude 0 in the middle), with a camera and a tile range set by the test. Each tick's step goes
// into the next frame, which updates the quadtree and draws it.
class GlobeTestView : public GLEngineView, public OSMQuadTreeHost
{
public:
    explicit GlobeTestView(SolidColorTileLoader::ColorForTile colorForTile, QWidget *parent = nullptr)
        : GLEngineView(parent)
        , m_loader(std::move(colorForTile))
        , m_root(std::make_unique<OSMQuadTreeNode>(0, 0, 0, 0, 0, 0, 0, 0, nullptr, this))
    {
        m_root->buildQuadTree();
    }
    ~GlobeTestView() override
    {
        // The tiles' textures belong to the context.
        makeCurrent();
        m_loader.releaseTiles();
        doneCurrent();
    }

    float xRot() const override { return 0; }
    float yRot() const override { return 0; }
    bool intersects() const override { return m_intersects; }
    int gridZoomLevel() const override { return m_gridZoomLevel; }
    float earthRadius() const override { return 2; }
    OSMVector3 sunDirectionCart() const override { return m_sun; }
    OSMTileLoader *tileLoadingController() const override
    {
        return const_cast<SolidColorTileLoader *>(&m_loader);
    }

    void setTarget(int zoom, int minX, int maxX, int minY, int maxY)
    {
        m_target = {zoom, minX, maxX, minY, maxY};
    }
    void setCamera(double distance, bool intersects, int gridZoomLevel)
    {
        m_distance = distance;
        m_intersects = intersects;
        m_gridZoomLevel = gridZoomLevel;
    }
    void setSun(const OSMVector3 &sun) { m_sun = sun; }
    OSMQuadTreeNode *root() const { return m_root.get(); }
    const std::vector<float> &steps() const { return m_steps; }
    int lastQuads() const { return m_lastQuads; }

    // One frame into the bound framebuffer; the context is current.
    int renderFrame(double dt)
    {
        QOpenGLFunctions_2_1 *f = gl();
        f->glClearColor(0.1f, 0.2f, 0.3f, 1);
        // With the stencil, as a frame through the view starts: the depth alone clears slowly.
        f->glClear(0x4000 /* COLOR */ | 0x0100 /* DEPTH */ | 0x0400 /* STENCIL */);
        QMatrix4x4 projection;
        projection.perspective(40, float(width()) / float(std::max(1, height())), 0.3f, 20);
        f->glMatrixMode(0x1701 /* GL_PROJECTION */);
        f->glLoadMatrixf(projection.constData());
        f->glMatrixMode(0x1700 /* GL_MODELVIEW */);
        f->glLoadIdentity();
        f->glTranslatef(0, 0, float(-m_distance));
        f->glEnable(0x0DE1 /* GL_TEXTURE_2D */);
        f->glEnable(0x0B44 /* GL_CULL_FACE */);
        f->glCullFace(0x0405 /* GL_BACK */);
        f->glEnable(0x0BE2 /* GL_BLEND */);
        f->glBlendFunc(0x0302, 0x0303);
        m_root->updateNodeToTargetZoomLevel(m_target[0], m_target[1], m_target[2], m_target[3], m_target[4]);
        m_root->isFullyOpaqueAndUpdate(dt);
        m_lastQuads = m_root->drawNode(f);
        drawPressEscToCloseStringOverPicture();
        return m_lastQuads;
    }

protected:
    void handle(float step) override
    {
        m_steps.push_back(step);
        m_pendingStep += step;
    }
    void draw() override
    {
        renderFrame(m_pendingStep);
        m_pendingStep = 0;
    }
    void releaseOpenGLResources() override { m_loader.releaseTiles(); }

private:
    SolidColorTileLoader m_loader;
    std::unique_ptr<OSMQuadTreeNode> m_root;
    std::array<int, 5> m_target {0, 0, 0, 0, 0};
    double m_distance = 8;
    bool m_intersects = false;
    int m_gridZoomLevel = 6;
    OSMVector3 m_sun {0, 0, 1};
    double m_pendingStep = 0;
    std::vector<float> m_steps;
    int m_lastQuads = 0;
};
