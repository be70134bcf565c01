/*
 * Drives a frame loop over an OpenGL widget and owns what lives in its context. The timer calls
 * timerFired, which works out the elapsed time, lets the subclass advance in handle and requests a
 * repaint; Qt then calls paintGL, which runs draw and paints the overlay layers on top. m_gl is
 * set in initializeGL and cleared in contextWillEnd, and drawing code tests it before use.
 * Textures are made and deleted inside a ContextScope, because their names can be freed only with
 * a fitting context current. Going to full screen and back reparents the widget, which can replace
 * the context.
 */
#include "app/FunctionPanes/View/Globe/GLEngineView.h"

#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/View/Globe/GLEngineFullScreenWindow.h"
#include "app/FunctionPanes/View/Globe/GLEngineString.h"
#include "app/FunctionPanes/View/Globe/GlobeLogging.h"

#include "KinweaveCore/Drawing/DrawingLayer.h"
#include "KinweaveCore/Support/NonRetainingTimer.h"
#include "platform/Localization.h"
#include "platform/Widgets/WindowCompositing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <chrono>

namespace {
constexpr int fadeMilliseconds = 500;

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Fades a window's opacity where the window system shows it; elsewhere it lands at once.
void fadeWindow(QWidget *window, qreal from, qreal to, std::function<void()> done)
{
    if (!GUIAnimations::animateGUIElements() || !WindowCompositing::isCompositing()) {
        window->setWindowOpacity(to);
        if (done)
            done();
        return;
    }
    // The window owns the animation and is the receiver of both connections, so if it is destroyed
    // during the fade, neither callback runs on a dead window.
    auto *animation = new QVariantAnimation(window);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(fadeMilliseconds);
    QObject::connect(animation, &QVariantAnimation::valueChanged, window,
        [window](const QVariant &value) { window->setWindowOpacity(value.toReal()); });
    QObject::connect(animation, &QVariantAnimation::finished, window, [done] {
        if (done)
            done();
    });
    // The start value is set by hand so that the window does not show its old opacity before the
    // first animation step.
    window->setWindowOpacity(from);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

// Makes the view's context current for the scope when another (or none) is, and gives the previous
// state back at its end. Does nothing while the view has no context.
class GLEngineView::ContextScope
{
public:
    explicit ContextScope(GLEngineView *view)
        : m_view(view)
    {
        QOpenGLContext *own = view->context();
        if (own && own->isValid() && QOpenGLContext::currentContext() != own) {
            view->makeCurrent();
            // Scopes may nest: an inner one finds the context already current, leaves this flag
            // false and so does not release the context under the outer one.
            m_madeCurrent = true;
        }
    }
    ~ContextScope()
    {
        if (m_madeCurrent)
            m_view->doneCurrent();
    }

private:
    GLEngineView *m_view;
    bool m_madeCurrent = false;
};

GLEngineView::GLEngineView(QWidget *parent)
    : QOpenGLWidget(parent)
    , m_clock(steadySeconds)
{
    setObjectName(QStringLiteral("GLEngineView"));
    // The format has to be set before the widget is first shown, because the context is created
    // from it then.
    setFormat(pixelFormat());
    setFocusPolicy(Qt::StrongFocus);
    m_startTime = now();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationWillActivate();
        else
            applicationWillResign();
    });
    // The timer is given its target by name, which is why timerFired is Q_INVOKABLE; renaming the
    // method means changing this string too.
    m_timer = std::make_unique<NonRetainingTimer>("timerFired", this);
    m_timer->startTimer();
}

GLEngineView::~GLEngineView()
{
    // The context's last signal must not reach a view that is half gone.
    disconnect(m_contextConnection);
    if (m_fullScreenWindow)
        m_fullScreenWindow->deleteLater();
    m_timer->stopTimer();
    {
        // The block ends the scope while the view is still whole. GLEngineString deletes its
        // texture only with a context current, so the message is released here and not left to the
        // member destructors.
        ContextScope scope(this);
        if (QOpenGLContext::currentContext() == context() && context()) {
            releaseOpenGLResources();
            removeAllTextures();
            m_pressEscToReturnString.reset();
        }
    }
}

QSurfaceFormat GLEngineView::pixelFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    // The window system lowers the depth to 24 where it offers no 32.
    format.setDepthBufferSize(32);
    format.setSamples(4);
    format.setSwapInterval(1);
    return format;
}

bool GLEngineView::openGLIsAvailable()
{
    // The probe runs once and its answer is kept for the rest of the program, so later calls cost
    // nothing.
    static const bool available = [] {
        QOpenGLContext context;
        context.setFormat(pixelFormat());
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        // The order matters: the function table can be fetched only from a context that has been
        // created and made current on a valid surface, and the chain stops at the first failure.
        const bool usable = context.create() && surface.isValid() && context.makeCurrent(&surface)
            && QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(&context);
        if (usable)
            context.doneCurrent();
        else
            qCWarning(lcGlobe) << "This display offers no OpenGL with the fixed-function calls";
        return usable;
    }();
    return available;
}

double GLEngineView::now() const
{
    return m_clock();
}

void GLEngineView::setClock(Clock clock)
{
    // An empty clock brings back the steady one. Times read from the old clock mean nothing on the
    // new one, so the last tick is forgotten and the start is read again.
    m_clock = clock ? std::move(clock) : Clock(steadySeconds);
    m_hasLastTick = false;
    m_startTime = now();
}

qreal GLEngineView::hiDPIScaling() const
{
    return devicePixelRatioF();
}

QPointF GLEngineView::viewToHiDPIPosition(const QPointF &point) const
{
    return point * hiDPIScaling();
}

QPointF GLEngineView::hiDPIToViewPosition(const QPointF &point) const
{
    return point / hiDPIScaling();
}

void GLEngineView::setForegroundFramesPerSecond(int framesPerSecond)
{
    if (framesPerSecond == m_foregroundFramesPerSecond)
        return;
    m_foregroundFramesPerSecond = framesPerSecond;
    m_timer->setNewFrameRate(framesPerSecond);
}

void GLEngineView::applicationWillResign()
{
    m_timer->setNewFrameRate(backgroundFramesPerSecond);
}

void GLEngineView::applicationWillActivate()
{
    m_timer->setNewFrameRate(m_foregroundFramesPerSecond);
}

void GLEngineView::resetTiming()
{
    // With no last tick, the next timerFired takes its own time as the previous one and hands
    // handle a step of 0.
    m_hasLastTick = false;
    m_lastTick = 0;
    m_startTime = now();
}

double GLEngineView::timeSinceStart() const
{
    // The sign is negative on purpose of the callers: a start at 10 read at 12.5 gives -2.5, and
    // timerFired compares against -1 to mean one second after the start.
    return m_startTime - now();
}

bool GLEngineView::isInWindow() const
{
    // A view without a parent is a window of its own, and counts only while it is shown.
    return parentWidget() != nullptr || isVisible();
}

void GLEngineView::timerFired()
{
    if (!isInWindow())
        return;
    if (!shouldCallHandleWhenNotVisible() && !isVisible())
        return;
    // If handle runs a nested event loop, the timer can fire again inside it; such a tick is
    // dropped so that the subclass's world is not advanced halfway through a step.
    if (m_handling)
        return;
    m_handling = true;
    const double current = now();
    if (!m_hasLastTick) {
        m_lastTick = current;
        m_hasLastTick = true;
    }
    // With a start at 100 and a last tick at 100.1, a tick at 100.6 has a step of 0.5 but is only
    // 0.6 seconds in, so it becomes 0. The same gap at 103 is passed on as 0.5. Regular steps,
    // 0.02 at 50 frames a second and 0.125 at 8, stay below the threshold.
    double step = current - m_lastTick;
    // A long step soon after the start is the start itself (loading, a switch of window), not motion.
    if (step > 0.21 && timeSinceStart() > -1)
        step = 0;
    handle(float(step));
    // This is the time read before handle ran, so the time handle itself takes is part of the next
    // step.
    m_lastTick = current;
    update();
    m_handling = false;
}

void GLEngineView::stopRendering()
{
    m_timer->stopTimer();
}

void GLEngineView::handle(float) { }

void GLEngineView::draw() { }

void GLEngineView::initializeGL()
{
    QOpenGLContext *context = this->context();
    m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context);
    if (!m_gl) {
        qCWarning(lcGlobe) << "The OpenGL context offers no fixed-function calls:" << context->format();
        // Without the function table the context counts as unusable, and this is where a visible
        // view reports it.
        checkContext();
        return;
    }
    m_gl->glEnable(0x0B20 /* GL_LINE_SMOOTH */);
    // Qt calls initializeGL again for each new context, so the link to the previous one is cut
    // first. The connection is direct because the handler needs the context while it still exists.
    disconnect(m_contextConnection);
    m_contextConnection = connect(context, &QOpenGLContext::aboutToBeDestroyed, this,
        &GLEngineView::contextWillEnd, Qt::DirectConnection);
    // A new window brought a new context: the named textures of the last one are made again here.
    const auto names = std::exchange(m_texturesToRemake, {});
    // The list was emptied before the loop, so a name that fails to load now is not tried again
    // with the next context. A name listed twice is loaded once, since the second request finds
    // the first in the cache.
    for (const auto &[fileName, mode] : names)
        textureForFileName(fileName, mode);
    addOverlayLayerIfNecessary();
}

void GLEngineView::contextWillEnd()
{
    // The signal can arrive while another context, or none, is current, and the deletions below
    // need this one.
    makeCurrent();
    releaseOpenGLResources();
    // The names have to be collected before removeAllTextures, because deleteTexture clears the
    // file name. Textures without a name, such as those made from an image, cannot be loaded again
    // and are not listed.
    for (const auto &texture : m_textures) {
        if (!texture->fileName().isEmpty())
            m_texturesToRemake.emplace_back(texture->fileName(), texture->textureMode());
    }
    removeAllTextures();
    // Only the texture goes; the message object stays and makes a new texture at its next draw.
    if (m_pressEscToReturnString)
        m_pressEscToReturnString->deleteTexture();
    // The function table belongs to the ending context. Clearing the pointer makes paintGL and the
    // other drawing methods return early until initializeGL sets it again.
    m_gl = nullptr;
    doneCurrent();
}

void GLEngineView::resizeGL(int, int)
{
    reshape();
}

void GLEngineView::reshape()
{
    if (m_gl) {
        // The viewport is in backing pixels while the widget's size is in points: 800 by 600 at a
        // ratio of 1.5 gives 1200 by 900.
        const QSize pixels = size() * devicePixelRatioF();
        m_gl->glViewport(0, 0, pixels.width(), pixels.height());
    }
    // The layers and the subclass are told even without OpenGL, as neither step here depends on
    // m_gl.
    reshapeOverlayLayer();
    frameDidChange();
}

void GLEngineView::frameDidChange() { }

void GLEngineView::viewDidChangeBackingProperties()
{
    if (m_overlayRootLayer)
        m_overlayRootLayer->setAndPropagateContentsScaleToSublayers(devicePixelRatioF());
    update();
}

void GLEngineView::paintGL()
{
    // The flag keeps a repaint triggered from within draw or the overlay from starting a second
    // frame inside the first.
    if (m_drawing || !m_gl)
        return;
    m_drawing = true;
    // The painter of the overlay leaves its program bound; the fixed-function pipeline needs none.
    m_gl->glUseProgram(0);
    // Every frame starts with empty depth and stencil. Where the two share one buffer (the view's
    // framebuffer) a clear of both is a plain fill, and the frame's own clear of the depth joins it;
    // a clear of the depth alone must keep the stencil of each sample and costs about as much as
    // drawing the globe.
    m_gl->glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    draw();
    if (m_overlayRootLayer && !m_overlayRootLayer->sublayers().isEmpty()) {
        // The painter's triangles face either way and lie over everything: a frame that left face
        // culling or the depth test on would lose them.
        m_gl->glDisable(0x0B44 /* GL_CULL_FACE */);
        m_gl->glDisable(0x0B71 /* GL_DEPTH_TEST */);
        QPainter painter(this);
        m_overlayRootLayer->render(&painter, QRectF(rect()));
    }
    m_drawing = false;
}

void GLEngineView::addOverlayLayerIfNecessary()
{
    // Called from both initializeGL and showEvent; whichever comes first creates the layer. The
    // constructor could not do it, because the subclass's answer to useCALayerOverlay is not
    // reachable from there.
    if (m_overlayRootLayer || !useCALayerOverlay())
        return;
    m_overlayRootLayer = std::make_unique<DrawingLayer>();
    m_overlayRootLayer->setObjectName(QStringLiteral("overlayRootLayer"));
    connect(m_overlayRootLayer.get(), &DrawingLayer::needsRepaint, this, qOverload<>(&QWidget::update));
    reshapeOverlayLayer();
    viewDidChangeBackingProperties();
}

void GLEngineView::reshapeOverlayLayer()
{
    if (!m_overlayRootLayer)
        return;
    // Layers are laid out in points, unlike the viewport; the pixel ratio reaches them through
    // their contents scale.
    m_overlayRootLayer->setFrame(QRectF(rect()));
}

void GLEngineView::showEvent(QShowEvent *event)
{
    QOpenGLWidget::showEvent(event);
    addOverlayLayerIfNecessary();
    if (m_previousSuperView || parentWidget())
        m_timer->startTimer();
    // The context is made when the view is first shown at a size; look once the size has settled.
    QTimer::singleShot(0, this, &GLEngineView::checkContext);
}

bool GLEngineView::hasUsableContext() const
{
    return context() && context()->isValid() && m_gl;
}

void GLEngineView::checkContext()
{
    // A hidden or empty view has had no chance to get a context, so that is not a failure yet. The
    // flag is not reset, so the signal is sent at most once for a view.
    if (!isVisible() || size().isEmpty() || hasUsableContext() || m_reportedUnavailable)
        return;
    m_reportedUnavailable = true;
    qCWarning(lcGlobe) << "OpenGL is not available: the 3-D view stays empty";
    emit openGLUnavailable();
}

bool GLEngineView::event(QEvent *event)
{
    const bool result = QOpenGLWidget::event(event);
    switch (event->type()) {
    // A move from one parent straight to another only restarts the timer; losing the parent
    // altogether stops it and drops the textures.
    case QEvent::ParentChange:
        if (parentWidget())
            m_timer->startTimer();
        else
            leftWindow();
        break;
    case QEvent::ScreenChangeInternal:
        viewDidChangeBackingProperties();
        break;
    default:
        break;
    }
    return result;
}

void GLEngineView::leftWindow()
{
    m_timer->stopTimer();
    // With the names forgotten, a later context does not reload them by itself; textures are then
    // made again when they are next asked for.
    m_texturesToRemake.clear();
    ContextScope scope(this);
    // The scope may not have been able to make the context current. In that case the cache is left
    // alone, because the names could not be freed.
    if (context() && QOpenGLContext::currentContext() == context())
        removeAllTextures();
}

void GLEngineView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape is consumed even outside full screen, where this call returns at once.
        switchBackToWindowed();
        return;
    }
    QOpenGLWidget::keyPressEvent(event);
}

void GLEngineView::openAsFullScreen()
{
    if (m_fullScreenWindow)
        return;
    QWidget *superView = parentWidget();
    // Parent and geometry are noted before setContentView takes the view over, since both are
    // needed to put it back.
    m_previousSuperView = superView;
    m_previousGeometry = geometry();
    // A placeholder keeps the view's place in its superview's layout until it comes back.
    if (superView && superView->layout() && superView->layout()->indexOf(this) >= 0) {
        m_placeholder = new QWidget(superView);
        m_placeholder->setObjectName(QStringLiteral("GLEngineViewPlaceholder"));
        superView->layout()->replaceWidget(this, m_placeholder);
    }
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    m_fullScreenWindow = new GLEngineFullScreenWindow(screen);
    // Set before the window is shown, so that it does not flash up opaque ahead of the fade.
    m_fullScreenWindow->setWindowOpacity(0);
    m_fullScreenWindow->setContentView(this);
    m_fullScreenWindow->showFullScreen();
    m_fullScreenWindow->raise();
    m_fullScreenWindow->activateWindow();
    setFocus(Qt::OtherFocusReason);
    fadeWindow(m_fullScreenWindow, 0, 1, {});
    frameDidChange();

    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(24);
    // No context is needed here, because the string makes its texture at its first draw.
    m_pressEscToReturnString =
        std::make_unique<GLEngineString>(L("Localizable", "_GLEngineView_PressEscToQuitFullscreen"), font);
    // The switch of windows takes long; that step is no motion.
    resetTiming();
    update();
}

void GLEngineView::switchBackToWindowed()
{
    if (!m_fullScreenWindow)
        return;
    // The member is cleared before the view moves, so isInFullScreenWindow is already false during
    // the move and a second call returns at once. The local pointer keeps hold of the window for
    // the fade.
    QPointer<GLEngineFullScreenWindow> window = m_fullScreenWindow;
    m_fullScreenWindow = nullptr;
    // The placeholder's layout slot is preferred; without one, the old parent and geometry are
    // restored. Both pointers turn null if their widget was destroyed in the meantime, and with no
    // parent left the view becomes a window of its own.
    if (m_placeholder && m_previousSuperView && m_previousSuperView->layout()) {
        m_previousSuperView->layout()->replaceWidget(m_placeholder, this);
        delete m_placeholder;
    } else if (m_previousSuperView) {
        setParent(m_previousSuperView);
        setGeometry(m_previousGeometry);
    } else {
        setParent(nullptr);
    }
    // Reparenting a widget hides it, so it has to be shown again.
    show();
    update();
    {
        ContextScope scope(this);
        m_pressEscToReturnString.reset();
    }
    // The empty black window fades away over the windows it covered.
    fadeWindow(window, 1, 0, [window] {
        // The window may be destroyed before the fade ends, which turns this guarded pointer null.
        if (window)
            window->close();
    });
}

void GLEngineView::drawPressEscToCloseString()
{
    if (!m_pressEscToReturnString || !m_gl)
        return;
    m_gl->glEnable(0x0BE2 /* GL_BLEND */);
    m_gl->glBlendFunc(0x0302 /* GL_SRC_ALPHA */, 0x0303 /* GL_ONE_MINUS_SRC_ALPHA */);
    // The string is drawn in the current colour, so white keeps a colour left over from the
    // picture from tinting it.
    m_gl->glColor4f(1, 1, 1, 1);
    m_pressEscToReturnString->drawAtPoint(QPointF(10, 10));
}

void GLEngineView::drawPressEscToCloseStringOverPicture()
{
    if (!isInFullScreenWindow() || !m_gl)
        return;
    QMatrix4x4 points;
    // Top and bottom are swapped so that y runs downward from the top left, in points: the message
    // at (10, 10) lies ten points in from both edges at any pixel ratio.
    points.ortho(0, float(width()), float(height()), 0, -1, 1);
    m_gl->glMatrixMode(0x1701 /* GL_PROJECTION */);
    m_gl->glLoadMatrixf(points.constData());
    m_gl->glMatrixMode(0x1700 /* GL_MODELVIEW */);
    m_gl->glLoadIdentity();
    m_gl->glDisable(GLEngineTexture::texture2DTarget);
    // Turning y upside down also reverses the winding of the quad, so face culling left on by the
    // picture could drop it.
    m_gl->glDisable(0x0B44 /* GL_CULL_FACE */);
    drawPressEscToCloseString();
    m_gl->glDisable(GLEngineTexture::rectangleTarget);
}

void GLEngineView::saveModelProjectionAndViewPortMatricesForProjection()
{
    if (!m_gl)
        return;
    GLdouble model[16], projection[16];
    GLint viewport[4];
    m_gl->glGetDoublev(0x0BA6 /* GL_MODELVIEW_MATRIX */, model);
    m_gl->glGetDoublev(0x0BA7 /* GL_PROJECTION_MATRIX */, projection);
    m_gl->glGetIntegerv(0x0BA2 /* GL_VIEWPORT */, viewport);
    float modelF[16], projectionF[16];
    std::copy(model, model + 16, modelF);
    std::copy(projection, projection + 16, projectionF);
    // OpenGL keeps its matrices column by column.
    m_savedModelMatrix = QMatrix4x4(modelF).transposed();
    // The constructor reads its 16 values row by row. Without the transposition, a translation,
    // which OpenGL stores at indices 12 to 14, would land in the bottom row instead of the last
    // column.
    m_savedProjectionMatrix = QMatrix4x4(projectionF).transposed();
    m_savedViewPort = QRect(viewport[0], viewport[1], viewport[2], viewport[3]);
}

QVector3D GLEngineView::screenCoordinatesForVertex(const QVector3D &vertex) const
{
    // The result follows the matrices of the last save, not the current ones, so save again after
    // the camera or the viewport changes.
    return vertex.project(m_savedModelMatrix, m_savedProjectionMatrix, m_savedViewPort);
}

std::shared_ptr<GLEngineTexture> GLEngineView::findTextureForFileName(const QString &fileName) const
{
    const auto found = std::find_if(m_textures.begin(), m_textures.end(),
        [&](const std::shared_ptr<GLEngineTexture> &texture) { return texture->fileName() == fileName; });
    return found != m_textures.end() ? *found : nullptr;
}

std::shared_ptr<GLEngineTexture> GLEngineView::textureForFileName(
    const QString &fileName, unsigned textureMode)
{
    if (auto cached = findTextureForFileName(fileName))
        return cached;
    // Making a texture fails without a current context, and callers may ask from outside draw, for
    // instance from handle.
    ContextScope scope(this);
    auto texture = GLEngineTexture::fromFileName(fileName, textureMode);
    if (texture)
        m_textures.push_back(texture);
    return texture;
}

std::shared_ptr<GLEngineTexture> GLEngineView::createTextureForImage(
    const QImage &image, unsigned textureMode)
{
    ContextScope scope(this);
    auto texture = GLEngineTexture::fromImage(image, textureMode);
    if (texture)
        m_textures.push_back(texture);
    return texture;
}

void GLEngineView::removeTexture(const std::shared_ptr<GLEngineTexture> &texture)
{
    // The last owner deletes the texture, which needs the context.
    ContextScope scope(this);
    // This drops only the cache's share. The OpenGL texture lives on while someone else holds the
    // pointer.
    std::erase(m_textures, texture);
}

void GLEngineView::removeAllTextures()
{
    ContextScope scope(this);
    while (!m_textures.empty()) {
        // Unlike removeTexture, this deletes the OpenGL texture even when others still hold the
        // object; they can tell from hasBeenDeleted.
        m_textures.front()->deleteTexture();
        m_textures.erase(m_textures.begin());
    }
}

#include "moc_GLEngineView.cpp"
