// Turns a globe of solid-colour tiles: a checker of colours per zoom level, drawn by the OpenGL
// engine and the tile quadtree. Keys: + and − change the zoom level, the arrows turn the globe,
// F opens full screen and Esc leaves it.

#include "app/FunctionPanes/View/Globe/GLEngineView.h"
#include "app/FunctionPanes/View/Globe/OSMQuadTreeNode.h"
#include "app/FunctionPanes/View/Globe/SolidColorTileLoader.h"

#include "KinweaveCore/Drawing/TextLayer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMatrix4x4>
#include <QOpenGLFunctions_2_1>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Tiles that share an edge differ in the parity of x + y, so one is light and the other dark. The
// hue moves on by 47 per level: level 1 has 47, level 6 has 282, and the remainder would wrap 376
// at level 8 to 16.
QColor checkerColor(int x, int y, int z)
{
    const int hue = (z * 47) % 360;
    const bool light = (x + y) % 2 == 0;
    return QColor::fromHsv(hue, 160, light ? 230 : 170);
}
} // namespace

class DemoGlobeView : public GLEngineView, public OSMQuadTreeHost
{
public:
    // The node is handed this before the constructor body runs. m_loader is declared ahead of
    // m_root, so it already exists then and outlives the tree on destruction. The tree is built in
    // the body, when the zoom and the angles have their starting values too.
    DemoGlobeView()
        : m_loader(checkerColor)
        , m_root(std::make_unique<OSMQuadTreeNode>(0, 0, 0, 0, 0, 0, 0, 0, nullptr, this))
    {
        m_root->buildQuadTree();
    }
    ~DemoGlobeView() override
    {
        // The tiles are released while this view's context is current and before the members are
        // destroyed.
        makeCurrent();
        m_loader.releaseTiles();
        doneCurrent();
    }

    float xRot() const override { return m_xRot; }
    float yRot() const override { return m_yRot; }
    bool intersects() const override { return false; }
    // Stays at 6 up to zoom level 3, then keeps three levels ahead: 7 at level 4, 9 at level 6.
    int gridZoomLevel() const override { return std::max(6, m_zoom + 3); }
    float earthRadius() const override { return 2; }
    OSMVector3 sunDirectionCart() const override { return OSMNormalize3({0.6f, 0.3f, 0.7f}); }
    OSMTileLoader *tileLoadingController() const override
    {
        return const_cast<SolidColorTileLoader *>(&m_loader);
    }

protected:
    bool useCALayerOverlay() const override { return true; }

    void handle(float step) override
    {
        // Eight degrees per unit of step, so a full turn takes 45 units. The remainder also brings
        // back an angle that the arrow keys pushed past 360.
        m_xRot = std::fmod(m_xRot + 8 * step, 360.0f);
        // Adds up, since several steps may pass between two draws; draw() hands over the sum and
        // clears it.
        m_step += step;
    }

    void draw() override
    {
        QOpenGLFunctions_2_1 *f = gl();
        f->glClearColor(0, 0, 0, 1);
        f->glClear(0x4000 | 0x0100);
        QMatrix4x4 projection;
        // A view of height 0 would divide by zero without the max. With the globe's radius of 2,
        // its surface stays between the planes: the eye is 8 from the centre at level 0 and 2.75
        // from level 3 on, which leaves 0.75 to the surface.
        projection.perspective(40, float(width()) / float(std::max(1, height())), 0.3f, 20);
        f->glMatrixMode(0x1701);
        f->glLoadMatrixf(projection.constData());
        f->glMatrixMode(0x1700);
        f->glLoadIdentity();
        // Nearer the surface at larger zoom levels.
        f->glTranslatef(0, 0, -(2 + 6.0f / float(1 << std::min(m_zoom, 3))));
        f->glRotatef(m_xRot, 0, 1, 0);
        // The tilt axis is given in the frame already turned by m_xRot, where (cos, 0, sin) is the
        // viewer's horizontal axis. At 90 degrees that is (0, 0, 1), so up and down tilt the same
        // way however far the globe has turned.
        const float rx = m_xRot * 3.14159265f / 180;
        f->glRotatef(-m_yRot, std::cos(rx), 0, std::sin(rx));
        f->glEnable(0x0DE1);
        f->glEnable(0x0B44);
        f->glCullFace(0x0405);
        f->glEnable(0x0BE2);
        f->glBlendFunc(0x0302, 0x0303);
        // The range has to be fresh before the tree is updated with it, and the tree updated
        // before it is drawn.
        updateVisibleRange();
        m_root->updateNodeToTargetZoomLevel(m_zoom, m_minX, m_maxX, m_minY, m_maxY);
        m_root->isFullyOpaqueAndUpdate(m_step);
        m_step = 0;
        m_root->drawNode(f);
        drawPressEscToCloseStringOverPicture();
        showZoom();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            m_zoom = std::min(6, m_zoom + 1);
            break;
        case Qt::Key_Minus:
            m_zoom = std::max(0, m_zoom - 1);
            break;
        case Qt::Key_Left:
            m_xRot += 10;
            break;
        case Qt::Key_Right:
            m_xRot -= 10;
            break;
        case Qt::Key_Up:
            // Held to 80 degrees either way, so the globe cannot tip over a pole.
            m_yRot = std::min(80.0f, m_yRot + 10);
            break;
        case Qt::Key_Down:
            m_yRot = std::max(-80.0f, m_yRot - 10);
            break;
        case Qt::Key_F:
            openAsFullScreen();
            break;
        default:
            GLEngineView::keyPressEvent(event);
        }
    }

    void releaseOpenGLResources() override { m_loader.releaseTiles(); }

private:
    // The tiles around the point facing the viewer: a few columns and rows each way.
    void updateVisibleRange()
    {
        const int n = 1 << m_zoom;
        // Up to level 2 there are at most 4 tiles a side, fewer than the 7 columns picked below,
        // so the whole level is used.
        if (m_zoom <= 2) {
            m_minX = m_minY = 0;
            m_maxX = m_maxY = n - 1;
            return;
        }
        const OSMPolarPoint facing =
            OSMPolarFromCartesian(OSMViewDirectionOnGlobe({0, 0, 1}, m_xRot, m_yRot));
        const int column = OSMTileXForLongitude(m_zoom, facing.phi);
        const int row = OSMTileYForLatitude(m_zoom, facing.theta);
        const int reach = 3;
        // Columns wrap round the globe, so m_minX may be greater than m_maxX: at level 3 with
        // column 1 the range runs from 6 through 7 and 0 to 4. Rows end at the poles and are
        // clamped instead.
        m_minX = ((column - reach) % n + n) % n;
        m_maxX = (column + reach) % n;
        m_minY = std::max(0, row - reach);
        m_maxY = std::min(n - 1, row + reach);
    }

    void showZoom()
    {
        DrawingLayer *overlay = overlayRootLayer();
        if (!overlay)
            return;
        // Made on the first draw that has an overlay and reused from then on.
        if (!m_zoomText) {
            m_zoomText = new TextLayer(overlay);
            m_zoomText->setForegroundColor(Qt::white);
            overlay->addSublayer(m_zoomText);
        }
        m_zoomText->setFrame(QRectF(10, 10, 240, 24));
        m_zoomText->setString(QStringLiteral("Zoom level %1").arg(m_zoom));
    }

    SolidColorTileLoader m_loader;
    std::unique_ptr<OSMQuadTreeNode> m_root;
    TextLayer *m_zoomText = nullptr;
    int m_zoom = 0;
    int m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
    float m_xRot = 0;
    float m_yRot = 20;
    double m_step = 0;
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (!GLEngineView::openGLIsAvailable()) {
        std::fprintf(stderr, "This display offers no OpenGL\n");
        return 1;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Globe"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new DemoGlobeView;
    // The layout makes the view a child of window, which deletes it.
    layout->addWidget(view);
    window.resize(1000, 700);
    window.show();
    // Key presses reach the view only while it has the focus.
    view->setFocus();
    return app.exec();
}
