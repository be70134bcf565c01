#pragma once

#include "app/FunctionPanes/View/Globe/GLEngineView.h"

#include "KinweaveCore/Geo/VirtualTreeController.h"

#include <QPointer>

class VirtualTreeDiagramPane_MainViewController;

// The OpenGL view of the 3-D tree: hands each frame, the elapsed time and every mouse and wheel
// event to the pane's VirtualTreeController (locations in backing-store pixels), answers the
// controller's questions about the view and opens the editor of a double-clicked card. Keys do
// nothing here, Escape included. 50 frames a second while the scene flies, 30 otherwise.
class VirtualTreeDiagramPane_MainOpenGLView : public GLEngineView,
                                              public VirtualTreeControllerViewDelegateProtocol
{
    Q_OBJECT
public:
    static constexpr int animatingFramesPerSecond = 50;
    static constexpr int restingFramesPerSecond = 30;
    static constexpr double wheelFactor = 1.1;
    static constexpr double preciseWheelFactor = 1.03;

    explicit VirtualTreeDiagramPane_MainOpenGLView(QWidget *parent = nullptr);
    ~VirtualTreeDiagramPane_MainOpenGLView() override;

    void setMainViewController(VirtualTreeDiagramPane_MainViewController *controller);
    VirtualTreeController *virtualTreeController() const { return m_virtualTreeController; }
    void setVirtualTreeController(VirtualTreeController *controller) { m_virtualTreeController = controller; }
    QPointF hiDPiLocation(const QPointF &point) const { return point * hiDPIScaling(); }

    // VirtualTreeControllerViewDelegateProtocol.
    QRectF hiDPiBounds() const override { return m_hiDPiBounds; }
    DrawingLayer *rootLayerFromView() const override { return overlayRootLayer(); }
    bool makeOpenGLContextCurrent() override;
    QObject *getWindow() const override { return window(); }
    void didStartAnimation() override { setForegroundFramesPerSecond(animatingFramesPerSecond); }
    void didStopAnimation() override { setForegroundFramesPerSecond(restingFramesPerSecond); }
    void didDoubleClickTreeObject(VirtualTreeObject *object) override;

protected:
    void draw() override;
    void handle(float step) override;
    bool useCALayerOverlay() const override { return true; }
    void frameDidChange() override;
    void viewDidChangeBackingProperties() override;
    void releaseOpenGLResources() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void refreshHiDPiBounds();

    QPointer<VirtualTreeDiagramPane_MainViewController> m_mainViewController;
    QPointer<VirtualTreeController> m_virtualTreeController;
    QRectF m_hiDPiBounds;
    QPointF m_lastMouse;
    bool m_doubleClick = false;
};
