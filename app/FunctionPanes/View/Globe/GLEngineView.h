#pragma once

#include "app/FunctionPanes/View/Globe/GLEngineFullScreenWindow.h"
#include "app/FunctionPanes/View/Globe/GLEngineTexture.h"

#include <QMatrix4x4>
#include <QOpenGLWidget>
#include <QPointer>
#include <QRect>
#include <QVector3D>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DrawingLayer;
class GLEngineString;
class NonRetainingTimer;
class QOpenGLFunctions_2_1;

// The small engine under the 3-D views: an OpenGL view (compatibility profile, so the fixed-function
// calls work) with a frame timer. Each tick advances the subclass's world by the time since the
// last tick (handle) and then redraws it (draw, with the context current). It offers a cache of
// named textures, conversions to backing-store pixels, saved matrices to project vertices to the
// screen, a layer tree painted over the picture, and a full-screen mode left with Escape.
//
// The timer runs at 50 frames a second (foregroundFramesPerSecond) while the application is active
// and at 8 while it is not; it runs while the view is in a window. A window of its own means a
// context of its own: when the view's context goes, its textures go with it and the named ones are
// made again in the next context.
class GLEngineView : public QOpenGLWidget
{
    Q_OBJECT
public:
    // Seconds on a steady clock.
    using Clock = std::function<double()>;
    static constexpr int backgroundFramesPerSecond = 8;

    explicit GLEngineView(QWidget *parent = nullptr);
    ~GLEngineView() override;

    // Whether this display gives the view a context with the fixed-function calls. Ask before
    // making a view: on a platform without OpenGL the window that holds one cannot be drawn.
    static bool openGLIsAvailable();

    // Colour 24, alpha 8, depth 32 (24 where the platform offers no more), 4 samples, double
    // buffered, swap interval 1, compatibility profile.
    static QSurfaceFormat pixelFormat();

    // Backing-store pixels per point.
    qreal hiDPIScaling() const;
    QPointF viewToHiDPIPosition(const QPointF &point) const;
    QPointF hiDPIToViewPosition(const QPointF &point) const;

    int foregroundFramesPerSecond() const { return m_foregroundFramesPerSecond; }
    void setForegroundFramesPerSecond(int framesPerSecond);
    void applicationWillResign();
    void applicationWillActivate();

    // Forgets the previous tick and starts timing again now.
    void resetTiming();
    // Zero or negative: minus the seconds since the start or the last resetTiming.
    double timeSinceStart() const;
    double totalTimeElapsed() const { return timeSinceStart(); }
    // One tick: advance the world and ask for a new frame.
    Q_INVOKABLE void timerFired();
    void stopRendering();
    NonRetainingTimer *frameTimer() const { return m_timer.get(); }
    // Replaces the clock the ticks read (tests).
    void setClock(Clock clock);

    bool isInFullScreenWindow() const { return m_fullScreenWindow != nullptr; }
    GLEngineFullScreenWindow *fullScreenWindow() const { return m_fullScreenWindow; }
    void openAsFullScreen();
    void switchBackToWindowed();
    // The message that tells how to leave full screen, at (10, 10) of the current coordinates.
    void drawPressEscToCloseString();
    // Full screen only: the message at the top left, over the picture, in points from the top. Leaves
    // point coordinates loaded and texturing and face culling off.
    void drawPressEscToCloseStringOverPicture();
    GLEngineString *pressEscToReturnString() const { return m_pressEscToReturnString.get(); }

    // Reads the current model-view and projection matrices and viewport, for screenCoordinatesForVertex.
    void saveModelProjectionAndViewPortMatricesForProjection();
    // Window x, y (backing pixels from the bottom left) and depth (0 … 1) of a vertex.
    QVector3D screenCoordinatesForVertex(const QVector3D &vertex) const;
    QMatrix4x4 savedModelMatrix() const { return m_savedModelMatrix; }
    QMatrix4x4 savedProjectionMatrix() const { return m_savedProjectionMatrix; }
    QRect savedViewPort() const { return m_savedViewPort; }

    // The texture cache. A texture that cannot be made is logged and not cached (none is answered).
    std::shared_ptr<GLEngineTexture> findTextureForFileName(const QString &fileName) const;
    // The cached texture of that name, whatever its mode, or a new one.
    std::shared_ptr<GLEngineTexture> textureForFileName(
        const QString &fileName, unsigned textureMode = GLEngineTexture::rectangleTarget);
    // Always a new texture.
    std::shared_ptr<GLEngineTexture> createTextureForImage(const QImage &image, unsigned textureMode);
    void removeTexture(const std::shared_ptr<GLEngineTexture> &texture);
    void removeAllTextures();
    const std::vector<std::shared_ptr<GLEngineTexture>> &textures() const { return m_textures; }

    // Whether OpenGL could be started for this view (false until it has tried).
    bool hasUsableContext() const;
    // The layers painted over the picture after each frame, when the subclass asks for them.
    DrawingLayer *overlayRootLayer() const { return m_overlayRootLayer.get(); }

signals:
    // OpenGL could not be started: the view stays empty.
    void openGLUnavailable();

protected:
    // Advance the world by step seconds.
    virtual void handle(float step);
    // Render one frame; the context is current.
    virtual void draw();
    virtual bool shouldCallHandleWhenNotVisible() const { return true; }
    virtual bool useCALayerOverlay() const { return false; }
    // Subclasses call the base first.
    virtual void frameDidChange();
    virtual void viewDidChangeBackingProperties();
    // The context is about to go (current): free what the subclass made in it.
    virtual void releaseOpenGLResources() { }
    // The fixed-function calls of the current context (while it is current).
    QOpenGLFunctions_2_1 *gl() const { return m_gl; }

    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    class ContextScope;
    bool isInWindow() const;
    void reshape();
    void reshapeOverlayLayer();
    void addOverlayLayerIfNecessary();
    void contextWillEnd();
    void leftWindow();
    void checkContext();
    double now() const;

    std::vector<std::shared_ptr<GLEngineTexture>> m_textures;
    std::vector<std::pair<QString, unsigned>> m_texturesToRemake;
    std::unique_ptr<NonRetainingTimer> m_timer;
    Clock m_clock;
    bool m_hasLastTick = false;
    double m_lastTick = 0;
    double m_startTime = 0;
    int m_foregroundFramesPerSecond = 50;
    QMatrix4x4 m_savedModelMatrix;
    QMatrix4x4 m_savedProjectionMatrix;
    QRect m_savedViewPort;
    bool m_handling = false;
    bool m_drawing = false;
    QPointer<GLEngineFullScreenWindow> m_fullScreenWindow;
    QPointer<QWidget> m_previousSuperView;
    QPointer<QWidget> m_placeholder;
    QRect m_previousGeometry;
    std::unique_ptr<GLEngineString> m_pressEscToReturnString;
    std::unique_ptr<DrawingLayer> m_overlayRootLayer;
    QOpenGLFunctions_2_1 *m_gl = nullptr;
    QMetaObject::Connection m_contextConnection;
    bool m_reportedUnavailable = false;
};
