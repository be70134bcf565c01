/*
 * Shows a turning, zooming globe of map tiles with pins, stars and an atmosphere, and lets the
 * pointer drag, zoom and pick on it. Input handlers and animations change only the camera (two
 * rotations in degrees and a scale); each tick in handle advances it, and draw then picks the
 * level of detail, updates the tile tree and paints sky, tiles, pins and rim in that order of
 * need. Picking reuses the matrix saved in the last frame. Frames stop once the picture has
 * settled, so code that changes what is shown has to call wake. Objects holding textures must be
 * released with the view's context current.
 */
#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"

#include "app/FunctionPanes/View/Globe/GlobeLogging.h"
#include "app/FunctionPanes/View/Globe/OSMOverlayLayers.h"
#include "app/FunctionPanes/View/Globe/OSMPinController.h"
#include "app/FunctionPanes/View/Globe/OSMTimelineLayer.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_MainView.h"
#include "app/MainWindow/PreferenceSavingPaneController.h"

#include "KinweaveCore/Drawing/ObjectInfoLayer.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Support/NonRetainingTimer.h"

#include "platform/Deferred.h"
#include "platform/KeyValueCoding.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QPainter>
#include <QTimeZone>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr float degreesPerRadian = float(180 / pi);
const QString nameLayerCall = QStringLiteral("delayedShowNameLayer");

// Corrects by one turn only, enough for the small steps and sums made here: 190 becomes −170. Both
// 180 and −180 stay as they are.
float wrapDegrees(float v)
{
    if (v > 180)
        v -= 360;
    if (v < -180)
        v += 360;
    return v;
}

OSMVector3 toOSM(const QVector3D &v)
{
    return {v.x(), v.y(), v.z()};
}

QVector3D toQt(const OSMVector3 &v)
{
    return {v.x, v.y, v.z};
}

// The globe's turn (degrees), as each frame applies it after moving to the globe's centre.
void rotateGlobe(QMatrix4x4 &m, float xRot, float yRot)
{
    m.rotate(xRot, 0, 1, 0);
    const float x = xRot / degreesPerRadian;
    // The tilt axis is given in the globe's frame. The turn about y carries it onto the view's x
    // axis, so the tilt follows the screen's horizontal. OSMSunDirectionInViewSpace makes the same
    // two turns and has to stay in step with this.
    m.rotate(-yRot, std::cos(x), 0, std::sin(x));
}

ObjectInfoLayer::Row rowForObject(ManagedObject *object)
{
    // An object that is no BaseObject still gets a row, with its icon and an empty text.
    auto *record = dynamic_cast<BaseObject *>(object);
    return {ListDisplayKeys::objectIcon(object), record ? record->objectDescription() : QString()};
}
} // namespace

OSMOpenGLView::OSMOpenGLView(QWidget *parent)
    : GLEngineView(parent)
{
    setObjectName(QStringLiteral("OSMOpenGLView"));
    setMouseTracking(true);
    setForegroundFramesPerSecond(foregroundFramerate);
    updateEarthShadowForDate(QDateTime::currentDateTime());
    m_tileLoadingController = std::make_unique<OSMTileLoadingController>(this);
    // A tile that arrives changes the picture: frames run again until it has faded in.
    connect(m_tileLoadingController.get(), &OSMTileLoadingController::tileStored, this, &OSMOpenGLView::wake);
    // The root is tile 0/0/0, the whole world at zoom 0; draw refines the tree from it.
    m_quadTreeRootNode = std::make_unique<OSMQuadTreeNode>(0, 0, 0, 0, 0, 0, 0, 0, nullptr, this);
    m_quadTreeRootNode->buildQuadTree();
    m_pinController = std::make_unique<OSMPinController>(this);
    // The view's own controller is the pin source until setPinSource puts another in its place.
    // The pointer does not own what it points to.
    m_pins = m_pinController.get();
}

OSMOpenGLView::~OSMOpenGLView()
{
    // Deferred calls go first, so that none runs on a half-destroyed view. The layers follow while
    // the base class's root layer, in which they hang, still exists.
    Deferred::cancelAll(this);
    m_nameLayer.reset();
    delete m_timelineLayer;
    delete m_overlays;
    // A texture is deleted only with its context current, so the context comes before the pins,
    // the tile tree, the tile loader and the stars are let go.
    makeTileContextCurrent();
    m_pinController.reset();
    m_quadTreeRootNode.reset();
    m_tileLoadingController->prepareForClose();
    m_tileLoadingController.reset();
    m_starfield.reset();
    if (context() && QOpenGLContext::currentContext() == context())
        doneCurrent();
}

void OSMOpenGLView::setOptionsPane(PreferenceSavingPaneController *pane)
{
    m_optionsPane = pane;
    wake();
}

void OSMOpenGLView::setPinSource(OSMGlobePinSource *pins)
{
    // The remembered pin came from the old source and must not be used once that is replaced.
    forgetPinUnderMouse();
    m_pins = pins;
    wake();
}

// Without a pane, or without a value for the key, the fallback is used. A value that is there but
// cannot be read as a number gives 0, not the fallback.
int OSMOpenGLView::option(const char *key, int fallback) const
{
    if (!m_optionsPane)
        return fallback;
    const QVariant value = m_optionsPane->valueForKey(QString::fromLatin1(key));
    if (!value.isValid())
        return fallback;
    return value.typeId() == QMetaType::Bool ? int(value.toBool()) : value.toInt();
}

// MARK: camera

void OSMOpenGLView::setXRot(float degrees)
{
    m_xRot = wrapDegrees(degrees);
}

// Stopping at 85° keeps the globe from tipping over a pole, where left and right would swap. An
// animation aimed beyond the limit still ends, because it is judged by its own value and time and
// not by m_yRot.
void OSMOpenGLView::setYRot(float degrees)
{
    m_yRot = std::clamp(degrees, -85.0f, 85.0f);
}

void OSMOpenGLView::setScale(float scale)
{
    // The limits come from the last frame's level of detail. Each one blocks a single direction,
    // so the user can always move back from it.
    if (scale > m_scale && m_maxScaleReached)
        return;
    if (scale < m_scale && m_minScaleReached)
        return;
    m_scale = scale;
}

void OSMOpenGLView::setLimitsReached(bool maxReached, bool minReached)
{
    m_maxScaleReached = maxReached;
    m_minScaleReached = minReached;
}

// Starts from the scale of this moment, so a new target given during an animation takes over
// without a jump.
void OSMOpenGLView::setScaleT(float target, double duration)
{
    m_scale0 = m_scale;
    m_scaleT = target;
    m_scale_tc = 0;
    m_scale_T = duration;
    m_animatingScale = true;
    wake();
}

// Takes the longitude and latitude, in degrees, that are to come to the middle. The globe turns
// against them, hence the signs: a place at 90° east needs an m_xRot of −90.
void OSMOpenGLView::setXRotTYRotT(float a, float b, double duration)
{
    m_xRot0 = m_xRot;
    m_xRotT = -a;
    m_xRot_tc = 0;
    m_xRot_T = duration;
    m_animatingXRot = true;
    m_yRot0 = m_yRot;
    m_yRotT = -b;
    m_yRot_tc = 0;
    m_yRot_T = duration;
    m_animatingYRot = true;
    wake();
}

void OSMOpenGLView::moveToLocation(const OSMPolarPoint &location)
{
    // Raises the frame rate at once instead of after the next tick. Of the location only the two
    // angles count; its radius is not used.
    setForegroundFramesPerSecond(foregroundFramerate);
    setXRotTYRotT(location.phi * degreesPerRadian, location.theta * degreesPerRadian, 1);
}

void OSMOpenGLView::stopAllAnimations()
{
    // Values stay where the animations have brought them. The glide after a drag is separate and
    // ends when its deltas are cleared or have died away.
    m_animatingXRot = m_animatingYRot = m_animatingScale = false;
}

void OSMOpenGLView::zoomIn()
{
    setScaleT(m_scale * 2, 1);
}

void OSMOpenGLView::zoomOut()
{
    setScaleT(m_scale * 0.5f, 1);
}

bool OSMOpenGLView::isGliding() const
{
    // During a drag the deltas hold the latest pointer step, so they count as a glide only after
    // the button is released.
    return !m_dragging && (std::fabs(m_lastDeltaX) > 0.001f || std::fabs(m_lastDeltaY) > 0.001f);
}

void OSMOpenGLView::restoreCamera(const QVariantMap &attributes)
{
    // A missing scale reads as 0 and means that no camera was saved. The first frame then frames
    // the pins instead.
    const float s = attributes.value(QStringLiteral("scale")).toFloat();
    if (s == 0) {
        m_firstRunInThisSession = true;
        return;
    }
    const float rotationX = attributes.value(QStringLiteral("rotationX")).toFloat();
    const float rotationY = attributes.value(QStringLiteral("rotationY")).toFloat();
    m_firstRunInThisSession = false;
    // The globe turns from the longitude mirrored at the prime meridian to the saved one, keeps the
    // saved tilt and zooms in from afar, all in one second.
    setXRot(-rotationX);
    setYRot(rotationY);
    // setXRotTYRotT negates what it is given, so these arguments make the saved rotations
    // themselves the targets. With a saved rotationX of 30 the globe turns from −30 to 30.
    setXRotTYRotT(-rotationX, -rotationY, 1);
    setScaleT(s, 1);
}

void OSMOpenGLView::adjustViewToShowAllPins()
{
    // Scale 1 is the target unless a closer one is worked out below; it also stands when there are
    // no pins to frame.
    setScaleT(1, 1);
    const std::optional<OSMAngularBounds> box = m_pins ? m_pins->boxForPersons() : std::nullopt;
    if (!box)
        return;
    const float phiMin = box->west, phiMax = box->east, thetaMin = box->south, thetaMax = box->north;
    float centreLongitude;
    if (phiMax >= phiMin) {
        centreLongitude = (phiMax - phiMin) * 0.5f + phiMin;
    } else {
        // The box crosses ±π. From 170° east to 150° west the span is 40°, so the middle is first
        // 190° and, one turn less, 170° west.
        centreLongitude = OSMLongitudeSpan(phiMin, phiMax) * 0.5f + phiMin;
        if (centreLongitude > float(pi))
            centreLongitude -= float(2 * pi);
    }
    const float centreLatitude = (thetaMax - thetaMin) * 0.5f + thetaMin;
    // The visible range is known only if the last frame found the globe filling the view.
    // Otherwise the scale stays on its way to 1.
    if (m_intersects) {
        const float visibleWidth = OSMEastwardAngleSpan(m_phiMin, m_phiMax);
        const float visibleHeight = m_thetaMax - m_thetaMin;
        const float f = std::max(visibleWidth > 0 ? OSMEastwardAngleSpan(phiMin, phiMax) / visibleWidth : 0,
            visibleHeight > 0 ? (thetaMax - thetaMin) / visibleHeight : 0);
        // f tells how many times the box exceeds the view in its worse direction. Dividing by 2f
        // leaves a margin as wide again: at scale 8, a box twice as large as the view leads to
        // scale 2.
        if (f > 1)
            setScaleT(std::max(1.0f, m_scale / (2 * f)), 1);
    }
    moveToLocation({m_earthRadius, centreLongitude, centreLatitude});
}

void OSMOpenGLView::advanceAnimationsBy(double dt)
{
    bool busy = false;
    if (isGliding()) {
        // The deltas were stored without the zoom, so dividing by the scale here makes the globe
        // glide as fast on the screen as it was dragged, even if the zoom changes meanwhile.
        setXRot(m_xRot + m_lastDeltaX / m_scale);
        setYRot(m_yRot - m_lastDeltaY / m_scale);
        // At a step of 0.02 s each tick keeps 92% of the speed. A step of a quarter second or more
        // would make the factor negative, so it stops at 0 and the glide ends.
        const float decay = float(std::max(0.0, 1 - 4 * dt));
        m_lastDeltaX *= decay;
        m_lastDeltaY *= decay;
        busy = true;
    }
    // Each animation lands exactly on its target once its time is up: a value that only comes close
    // (after wrapping round ±180) would keep the animation, and the frames, going for good.
    if (m_animatingScale) {
        m_scale_tc += dt;
        const float v = OSMSmoothstepInterpolate(m_scale0, m_scaleT, m_scale_tc, m_scale_T);
        // setScale may refuse the value at a zoom limit. The end is therefore judged by v and the
        // time, not by m_scale.
        setScale(v);
        if (v == m_scaleT || m_scale_tc >= m_scale_T)
            m_animatingScale = false;
        busy = true;
    }
    if (m_animatingXRot) {
        m_xRot_tc += dt;
        // The turn goes the short way round: from 170 to −170 it is +20, and the interpolation
        // runs to 190 before wrapping. The helper takes radians, hence the conversions.
        const float d =
            OSMShortestAngleDelta(m_xRot0 / degreesPerRadian, m_xRotT / degreesPerRadian) * degreesPerRadian;
        float v = wrapDegrees(OSMSmoothstepInterpolate(m_xRot0, m_xRot0 + d, m_xRot_tc, m_xRot_T));
        if (m_xRot_tc >= m_xRot_T)
            v = m_xRotT;
        setXRot(v);
        if (v == m_xRotT)
            m_animatingXRot = false;
        busy = true;
    }
    if (m_animatingYRot) {
        m_yRot_tc += dt;
        const float v = OSMSmoothstepInterpolate(m_yRot0, m_yRotT, m_yRot_tc, m_yRot_T);
        setYRot(v);
        if (v == m_yRotT || m_yRot_tc >= m_yRot_T)
            m_animatingYRot = false;
        busy = true;
    }
    // While the application is in the background the engine keeps its own slower rate.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        setForegroundFramesPerSecond(busy || m_pinUnderMouse ? foregroundFramerate : backgroundFramerate);
}

// MARK: ticks and idling

double OSMOpenGLView::viewTime() const
{
    // timeSinceStart is zero or negative, so subtracting it counts upwards. m_timeBase holds the
    // time from before the last restart, which keeps this clock from jumping back.
    return m_timeBase - timeSinceStart();
}

void OSMOpenGLView::wake()
{
    // Starts the count of quiet ticks again, so the timer runs on for a few ticks even if nothing
    // else changes.
    m_quietFrames = 0;
    if (!frameTimer()->isRunning() && (parentWidget() || isVisible())) {
        // The pause is no motion: the first tick after it starts from now.
        m_timeBase = viewTime();
        // The elapsed time has to be saved in m_timeBase before this call sets it back to zero.
        // After 12 seconds the base becomes 12 and viewTime goes on from there.
        resetTiming();
        frameTimer()->startTimer();
    }
    update();
}

// Says whether another frame would look the same. It walks the tile tree with a stack of its own
// and gives up at the first node that is still fading or waiting for its picture.
bool OSMOpenGLView::pictureIsSettled() const
{
    // After a change of zoom level, the next frame may well choose another level, so the picture
    // cannot count as finished yet.
    if (!m_drewGlobe || m_zoomChangedThisFrame)
        return false;
    const OSMTileLoadingController *tiles = m_tileLoadingController.get();
    if (tiles->pendingConnectionCount() || tiles->runningDecodeCount() || tiles->waitingDecodeCount())
        return false;
    std::vector<const OSMQuadTreeNode *> nodes {m_quadTreeRootNode.get()};
    while (!nodes.empty()) {
        const OSMQuadTreeNode *node = nodes.back();
        nodes.pop_back();
        // A node off its target opacity is in the middle of fading and needs further frames.
        if (node->needsDrawing() && node->alpha() != node->targetAlpha())
            return false;
        // A tile still to come is asked for again by a later frame.
        if (node->needsDrawing() && node->targetAlpha() > 0 && !node->textureLoaded()
            && !tiles->tilesNotAvailable().contains(
                OSMTileLoadingController::tileKeyForXYZ(node->nodeX(), node->nodeY(), node->nodeZ())))
            return false;
        for (int i = 0; i < 4; ++i)
            if (const OSMQuadTreeNode *child = node->child(OSMQuadTreeNode::Child(i)))
                nodes.push_back(child);
    }
    return true;
}

// A pin under the pointer keeps the frames going, since each frame looks again at what lies there.
// A name layer waiting for its delay counts too.
bool OSMOpenGLView::isIdle() const
{
    return !isAnimating() && !isGliding() && !m_dragging && !m_pinUnderMouse
        && !Deferred::isPending(const_cast<OSMOpenGLView *>(this), nameLayerCall) && pictureIsSettled();
}

void OSMOpenGLView::handle(float step)
{
    m_lastDelta = step;
    // Several ticks may pass before one paint. Their steps add up here until draw uses them for
    // the fades and the drift of the sky, then sets the sum to 0.
    m_frameDelta += step;
    advanceAnimationsBy(step);
    if (m_pins)
        m_pins->handle(step);
    // The history keeps copies of the path taken as the user moves on, before this view goes: the
    // description holds the camera as it is, so Back finds it.
    if (m_mainView && !m_firstRunInThisSession) {
        // Exact comparison is enough: a camera at rest keeps identical values, so the description
        // is written only when something moved. Before the first frame has placed the camera there
        // is nothing worth saving.
        const std::array<float, 3> camera {m_xRot, m_yRot, m_scale};
        if (camera != m_savedCamera) {
            m_savedCamera = camera;
            m_mainView->saveCameraIntoDescription();
        }
    }
    // A still globe whose picture is complete needs no frames: a frame of the software renderer
    // costs the processor a good part of its time. Input and arriving tiles start them again.
    if (isIdle()) {
        // The third quiet tick in a row stops the timer, which leaves time for the last change to
        // be painted.
        if (++m_quietFrames > 2)
            frameTimer()->stopTimer();
    } else {
        m_quietFrames = 0;
    }
}

void OSMOpenGLView::showEvent(QShowEvent *event)
{
    GLEngineView::showEvent(event);
    // Also tried in initializeGL. Whichever call first finds the root layer does the work, and
    // later ones return at once.
    makeOverlays();
    wake();
}

bool OSMOpenGLView::event(QEvent *event)
{
    const bool result = GLEngineView::event(event);
    switch (event->type()) {
    case QEvent::WindowDeactivate:
    case QEvent::FocusOut:
        // Names of a pin the pointer may never come back to would stay up for good.
        forgetPinUnderMouse();
        break;
    case QEvent::WindowActivate:
        wake();
        break;
    default:
        break;
    }
    return result;
}

void OSMOpenGLView::frameDidChange()
{
    GLEngineView::frameDidChange();
    if (m_overlays)
        m_overlays->adjustLayerFrames();
    if (m_timelineLayer && !m_timelineLayer->timelineHidden()) {
        m_timelineLayer->setFrame(m_timelineLayer->frameForViewBounds(QRectF(rect())));
        m_timelineLayer->layoutSublayers();
    }
    wake();
}

void OSMOpenGLView::makeOverlays()
{
    if (m_overlays || !overlayRootLayer())
        return;
    m_overlays = new OSMOverlayLayers(this, overlayRootLayer(), this);
    OSMCopyrightLayer *copyright = m_overlays->copyrightLayer();
    // The signal reports only later changes, so the present state is handed over first.
    copyright->setTilesFromServer(m_tileLoadingController->usesTileServer());
    connect(m_tileLoadingController.get(), &OSMTileLoadingController::tileServerChanged, copyright,
        &OSMCopyrightLayer::setTilesFromServer);
    m_overlays->adjustLayerFrames();
    // The years come from the view's own pin controller, even if setPinSource has named another
    // source for the pins.
    m_timelineLayer =
        new OSMTimelineLayer(m_pinController->firstEventYear(), m_pinController->lastEventYear(), this, this);
    overlayRootLayer()->addSublayer(m_timelineLayer);
    m_timelineLayer->setFrame(m_timelineLayer->frameForViewBounds(QRectF(rect())));
    m_timelineLayer->updateLayer();
}

void OSMOpenGLView::setPinInfoText(const QString &text)
{
    if (m_overlays)
        m_overlays->infoLayer()->setInfoText(text);
}

VirtualGlobePane *OSMOpenGLView::globePane() const
{
    return m_mainView ? qobject_cast<VirtualGlobePane *>(m_mainView->functionPane()) : nullptr;
}

void OSMOpenGLView::pinsDidChange()
{
    if (m_timelineLayer)
        m_timelineLayer->updateLayer();
    if (VirtualGlobePane *pane = globePane())
        pane->updateTouchBar();
    // The pin remembered under the pointer may be among those just replaced, so it is dropped
    // before the next frame can use it.
    forgetPinUnderMouse();
    wake();
}

void OSMOpenGLView::selectedEventDidChange()
{
    if (m_timelineLayer)
        m_timelineLayer->updateLayer();
    if (VirtualGlobePane *pane = globePane())
        pane->redrawTouchBarAndUpdatePointerPosition(true);
    wake();
}

void OSMOpenGLView::selectEventObjectInPersonSelectionPane(
    const std::shared_ptr<OSMCoreDataObject> &event, const std::shared_ptr<OSMCoreDataObject> &person)
{
    m_pinController->selectEventInPersonSelection(event, person);
}

OSMConnectionProblemLayer *OSMOpenGLView::connectionProblemLayer() const
{
    return m_overlays ? m_overlays->connectionProblemLayer() : nullptr;
}

// Leaves the view's context current for the caller to work in, and does not release it. A false
// result means that there is no usable context and OpenGL calls must be skipped.
bool OSMOpenGLView::makeTileContextCurrent()
{
    QOpenGLContext *own = context();
    if (!own || !own->isValid())
        return false;
    if (QOpenGLContext::currentContext() != own)
        makeCurrent();
    return true;
}

void OSMOpenGLView::initializeGL()
{
    GLEngineView::initializeGL();
    // Without the fixed-function calls nothing is set up, and draw returns early in the same way.
    if (!gl())
        return;
    int size = 0;
    // The query leaves size at 0 if it fails; the previous limit then remains.
    gl()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    if (size > 0)
        m_maximumTextureSize = size;
    makeOverlays();
    renderSetup();
}

void OSMOpenGLView::releaseOpenGLResources()
{
    // The tiles' textures belong to the context that goes; the next one asks for them again.
    m_tileLoadingController->clearTileCache();
    if (m_starfield)
        m_starfield->deleteTexture();
    m_starfield.reset();
}

// Quiets the view before taking it apart: no deferred call, no name layer and no tick may run
// while the loader and the pins shut down. The parts that need OpenGL are passed over if no
// context can be made current.
void OSMOpenGLView::prepareForClose()
{
    Deferred::cancelAll(this);
    forgetPinUnderMouse();
    stopRendering();
    m_tileLoadingController->prepareForClose();
    if (makeTileContextCurrent())
        m_pinController->prepareForClose();
    if (makeTileContextCurrent() && m_starfield) {
        removeTexture(m_starfield);
        m_starfield.reset();
    }
}

// MARK: input

bool OSMOpenGLView::acceptsPointerAt(const QPointF &p) const
{
    // Points on the border itself count as outside.
    if (!(p.x() > 0 && p.y() > 0 && p.x() < width() && p.y() < height()))
        return false;
    // A window in the background takes no hover nor double click, the full-screen one excepted.
    return window()->isActiveWindow() || isInFullScreenWindow();
}

void OSMOpenGLView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        GLEngineView::mousePressEvent(event);
        return;
    }
    wake();
    // A press catches a moving globe: the running animations end and the glide is cleared, so it
    // stays under the pointer.
    stopAllAnimations();
    setForegroundFramesPerSecond(foregroundFramerate);
    m_lastDeltaX = m_lastDeltaY = 0;
    m_lastDragged = 0;
    m_pressed = true;
    m_lastDragPoint = event->position();
}

void OSMOpenGLView::mouseMoveEvent(QMouseEvent *event)
{
    // Kept even without a button held, because checkPinUnderMouse looks up this position at the
    // end of each frame.
    m_pointer = event->position();
    wake();
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = event->position() - m_lastDragPoint;
    m_lastDragPoint = event->position();
    stopAllAnimations();
    setForegroundFramesPerSecond(foregroundFramerate);
    // From the first movement with the button down, the gesture is a drag, and its release no
    // longer selects a pin.
    m_dragging = true;
    const float s = float(hiDPIScaling());
    const float dx = float(delta.x()), dy = float(delta.y());
    // Turns one degree for each five backing pixels, less when zoomed in: 10 points at two pixels
    // per point and scale 4 give 20 / 5 / 4 = 1 degree.
    setXRot(m_xRot + s * dx / 5 / m_scale);
    setYRot(m_yRot - s * dy / 5 / m_scale);
    // Left undivided by the scale on purpose; the glide divides by the scale of its own moment.
    m_lastDeltaX = s * dx / 5;
    m_lastDeltaY = s * dy / 5;
    m_lastDragged = viewTime();
}

void OSMOpenGLView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        GLEngineView::mouseDoubleClickEvent(event);
        return;
    }
    // The release that follows handles it, as it does a single click.
    mousePressEvent(event);
    // The flag is taken and cleared by the next release, so it acts once.
    m_doubleClickPending = true;
}

void OSMOpenGLView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        GLEngineView::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    wake();
    stopAllAnimations();
    setForegroundFramesPerSecond(foregroundFramerate);
    const QPointF p = event->position();
    // Comes before the pin selection and returns, so a double click zooms and does not select a
    // second time. A release outside the view uses up the flag and goes on as an ordinary one.
    if (std::exchange(m_doubleClickPending, false) && p.x() > 0 && p.y() > 0 && p.x() < width()
        && p.y() < height()) {
        if (window()->isActiveWindow() || isInFullScreenWindow())
            doubleClickAt(p, event->modifiers() & Qt::ShiftModifier);
        m_dragging = false;
        return;
    }
    // Still the value the moves left, so this runs only for a press without movement.
    if (!m_dragging && m_pinUnderMouse && m_pins)
        m_pins->selectPin(m_pinUnderMouse);
    // A pointer that rested before the release lets the globe stop where it is.
    if (viewTime() - m_lastDragged > inertiaCutOff)
        m_lastDeltaX = m_lastDeltaY = 0;
    // Cleared last. From here on isGliding can be true, and any deltas kept above carry the globe
    // on.
    m_dragging = false;
}

void OSMOpenGLView::doubleClickAt(const QPointF &p, bool shift)
{
    m_shiftModifierKeyPressed = shift;
    OSMVector3 hits[2];
    // The ray is met with a sphere raised by the height of the pins instead of the ground. A click
    // that misses it, in the sky, does nothing.
    const float height = m_pins ? m_pins->pinHeight() : 0;
    if (!intersectionPoints(hits, p, {0, 0, 0}, (1 + height) * m_earthRadius))
        return;
    // The second point is the one nearer the eye; the first lies on the back of the globe.
    moveToLocation(OSMPolarFromCartesian(hits[1]));
    setScaleT(shift ? m_scale * 0.5f : m_scale * 2, 1);
}

void OSMOpenGLView::wheelEvent(QWheelEvent *event)
{
    wake();
    setForegroundFramesPerSecond(foregroundFramerate);
    // Devices that report pixels send many events for one gesture, so each changes the scale by
    // 2%, against 10% for a notch of a wheel.
    const bool precise = !event->pixelDelta().isNull();
    const int delta = precise ? event->pixelDelta().y() : event->angleDelta().y();
    const float factor = precise ? 1.02f : 1.1f;
    // One step per event, whatever its size.
    if (delta < 0)
        setScale(m_scale / factor);
    else if (delta > 0)
        setScale(m_scale * factor);
    event->accept();
}

void OSMOpenGLView::leaveEvent(QEvent *event)
{
    GLEngineView::leaveEvent(event);
    // Without this the next frame would go on searching for a pin at the place where the pointer
    // left.
    m_pointer.reset();
    forgetPinUnderMouse();
}

// MARK: picking

QMatrix4x4 OSMOpenGLView::projectionMatrix() const
{
    const qreal s = hiDPIScaling();
    const double w = width() * s, h = height() * s;
    QMatrix4x4 projection;
    // The near plane is sized from the backing pixels by a fixed factor. A larger window therefore
    // shows more around the globe instead of enlarging it, and globeInnerScreenRadius can use the
    // same factor to turn lengths into pixels.
    projection.frustum(float(-0.5 * w / frustumK), float(0.5 * w / frustumK), float(-0.5 * h / frustumK),
        float(0.5 * h / frustumK), zNear, zFar);
    return projection;
}

void OSMOpenGLView::setupProjectionAndViewport()
{
    if (!gl())
        return;
    const qreal s = hiDPIScaling();
    gl()->glViewport(0, 0, int(std::lround(width() * s)), int(std::lround(height() * s)));
    gl()->glMatrixMode(GL_PROJECTION);
    gl()->glLoadMatrixf(projectionMatrix().constData());
    // Later matrix calls in draw expect the model-view matrix to be the selected one.
    gl()->glMatrixMode(GL_MODELVIEW);
}

QMatrix4x4 OSMOpenGLView::globeModelview() const
{
    QMatrix4x4 m;
    // The same steps in the same order as the matrix calls in draw; if the two differ, picking
    // misses what is on the screen. Scaling happens about the point of the surface nearest the
    // eye, so that point stays at offsetToEarthSurface at any zoom.
    m.translate(0, 0, -offsetToEarthSurface);
    m.scale(m_scale);
    m.translate(0, 0, -m_earthRadius);
    rotateGlobe(m, m_xRot, m_yRot);
    return m;
}

// Depth 0 gives the point on the near plane and 1 the one on the far plane, in the globe's own
// frame because the saved matrix includes its rotation.
OSMVector3 OSMOpenGLView::getOGLPositionForXY(const QPointF &point, float depth) const
{
    const qreal s = hiDPIScaling();
    const QRect viewport(0, 0, int(std::lround(width() * s)), int(std::lround(height() * s)));
    // Window coordinates count from the bottom.
    const QVector3D window(float(point.x() * s), float((height() - point.y()) * s), depth);
    return toOSM(window.unproject(m_savedModelview, projectionMatrix(), viewport));
}

// The opposite of getOGLPositionForXY: x and y are in points from the top left, and z is the
// window depth, smaller when nearer.
QVector3D OSMOpenGLView::getViewPositionForXYZ(const OSMVector3 &point) const
{
    const qreal s = hiDPIScaling();
    const QRect viewport(0, 0, int(std::lround(width() * s)), int(std::lround(height() * s)));
    const QVector3D window = toQt(point).project(m_savedModelview, projectionMatrix(), viewport);
    return {float(window.x() / s), float(height() - window.y() / s), window.z()};
}

// Meets the line through a view point with a sphere, by solving a·t² + b·t + c = 0 for points n +
// t·d. The output is left untouched if there is no hit.
bool OSMOpenGLView::intersectionPoints(
    OSMVector3 output[2], const QPointF &viewPosition, const OSMVector3 &centre, float radius) const
{
    const QVector3D n = toQt(getOGLPositionForXY(viewPosition, 0));
    const QVector3D f = toQt(getOGLPositionForXY(viewPosition, 1));
    const QVector3D d = f - n;
    const QVector3D w = toQt(centre) - n;
    const double a = QVector3D::dotProduct(d, d);
    const double b = -2.0 * QVector3D::dotProduct(w, d);
    const double c = double(QVector3D::dotProduct(w, w)) - double(radius) * radius;
    const double D = b * b - 4 * a * c;
    // A negative discriminant means that the line passes the sphere by. A zero a means that it has
    // no direction, and a divides below.
    if (D < 0 || a == 0)
        return false;
    const double root = std::sqrt(D);
    // As t grows from the near plane to the far one, the larger root is the far side and the
    // smaller, in output[1], the near side. Callers rely on this order.
    output[0] = toOSM(n + d * float((-b + root) / (2 * a)));
    output[1] = toOSM(n + d * float((-b - root) / (2 * a)));
    return true;
}

float OSMOpenGLView::texelsPerPixelForViewBounds(const QRectF &bounds) const
{
    const QPointF c = bounds.center();
    OSMVector3 hit0[2], hit1[2];
    // The camera looks at the globe's centre and the zoom-out limit keeps the globe dozens of points
    // across, so these hit; should they not, the last measure stands.
    if (!intersectionPoints(hit0, c, {0, 0, 0}, m_earthRadius)
        || !intersectionPoints(hit1, c + QPointF(1, 0), {0, 0, 0}, m_earthRadius))
        return m_texelsPerPixel;
    const OSMPolarPoint p0 = OSMPolarFromCartesian(hit0[1]);
    const OSMPolarPoint p1 = OSMPolarFromCartesian(hit1[1]);
    // Measures how far one point to the right moves over the globe, as a share of the width of the
    // tile in the middle. If that is 1/256 of a tile 256 pixels wide, the result is 1.
    const OSMAngularBounds tile = OSMTileAngularBounds(
        OSMTileXForLongitude(m_zoomLevel, p0.phi), OSMTileYForLatitude(m_zoomLevel, p0.theta), m_zoomLevel);
    const float W = tile.east - tile.west;
    if (W <= 0)
        return m_texelsPerPixel;
    return std::fabs(OSMShortestAngleDelta(p0.phi, p1.phi)) / W
        * float(m_tileLoadingController->tileSize().width());
}

// Finds the map range on view by casting the four corners and the middles of the top and bottom
// edges. If one of them misses, the globe does not fill the view, and the old range stays
// unchanged.
bool OSMOpenGLView::mapBoundsForViewBounds(const QRectF &r)
{
    // View coordinates grow downwards: the top edge is r.top().
    const QPointF points[6] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(),
        QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom())};
    OSMPolarPoint polar[6];
    for (int i = 0; i < 6; ++i) {
        OSMVector3 hits[2];
        if (!intersectionPoints(hits, points[i], {0, 0, 0}, m_earthRadius))
            return false;
        polar[i] = OSMPolarFromCartesian(hits[1]);
    }
    enum { TopLeft, TopRight, BottomLeft, BottomRight, TopMiddle, BottomMiddle };
    // The left edge runs slanted over the map, so its more western end counts, as the more eastern
    // one does on the right. The pair functions keep this right across ±π.
    m_phiMin = OSMWesternLongitudeOfPair(polar[TopLeft].phi, polar[BottomLeft].phi);
    m_phiMax = OSMEasternLongitudeOfPair(polar[BottomRight].phi, polar[TopRight].phi);
    // Parallels appear curved, so the middle of an edge may reach further north or south than its
    // corners.
    m_thetaMin = std::min({polar[BottomLeft].theta, polar[BottomRight].theta, polar[BottomMiddle].theta});
    m_thetaMax = std::max({polar[TopLeft].theta, polar[TopRight].theta, polar[TopMiddle].theta});
    return true;
}

// MARK: pins under the pointer

const OSMGlobePin *OSMOpenGLView::findPinAt(const OSMPolarPoint &q) const
{
    if (!m_pins)
        return nullptr;
    const OSMGlobePin *best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    // Meridians draw together towards the poles: at 60° latitude a difference of 0.1 in longitude
    // counts as only 0.05.
    const float cosine = std::cos(q.theta);
    // The search reaches 30% beyond the pin's radius, which makes small heads easier to hit; the
    // nearest pin wins among several.
    for (const OSMGlobePin *pin : m_pins->pinsWithin(q, m_pins->pinRadius() * 1.3f)) {
        const float dTheta = q.theta - pin->location.theta;
        const float dPhi = q.phi - pin->location.phi;
        const float distance = std::sqrt(dTheta * dTheta + dPhi * dPhi * cosine * cosine) * m_earthRadius;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = pin;
        }
    }
    return best;
}

// Runs at the end of each frame, so a pin is found both when the pointer moves and when the globe
// turns beneath a resting pointer.
void OSMOpenGLView::checkPinUnderMouse()
{
    if (m_overlays && m_pointer) {
        OSMConnectionProblemLayer *problem = m_overlays->connectionProblemLayer();
        problem->setShowInfoText(problem->frame().contains(*m_pointer));
    }
    if (!m_pointer || !acceptsPointerAt(*m_pointer))
        return;
    const float height = m_pins ? m_pins->pinHeight() : 0;
    // The ray is met at four fifths of the pin height above the ground, and the point for the name
    // layer is taken at the same height below.
    const float radius = (1 + 0.8f * height) * m_earthRadius;
    OSMVector3 hits[2];
    const OSMGlobePin *pin = nullptr;
    if (intersectionPoints(hits, *m_pointer, {0, 0, 0}, radius))
        pin = findPinAt(OSMPolarFromCartesian(hits[1]));
    if (pin && !m_dragging) {
        // The previous pin is kept beside the present one so that updateNameLayer can tell a
        // change from a pointer that rests on the same pin.
        m_lastPinUnderMouse = m_pinUnderMouse;
        m_lastPinUnderMouseLocation = m_pinUnderMouseLocation;
        m_pinUnderMouse = pin;
        const QVector3D head =
            getViewPositionForXYZ(OSMCartesianFromPolar(radius, pin->location.phi, pin->location.theta));
        m_pinUnderMouseLocation = head.toPointF();
    } else {
        m_lastPinUnderMouse = m_pinUnderMouse;
        m_pinUnderMouse = nullptr;
    }
    updateNameLayer();
}

void OSMOpenGLView::forgetPinUnderMouse()
{
    // A pending call would otherwise find the pin gone or, worse for the user, show names for a
    // pin met later before its own delay is over.
    Deferred::cancel(this, nameLayerCall);
    m_pinUnderMouse = m_lastPinUnderMouse = nullptr;
    if (m_nameLayer) {
        m_nameLayer.reset();
        update();
    }
}

void OSMOpenGLView::updateNameLayer()
{
    // The same pin as before: its names are shown already or on their way, and starting again each
    // frame would put them off for good.
    if (m_pinUnderMouse && m_pinUnderMouse == m_lastPinUnderMouse)
        return;
    if (m_nameLayer) {
        m_nameLayer.reset();
        update();
    }
    // A call already waiting needs no cancelling here, because delayedShowNameLayer returns when
    // there is no pin.
    if (!m_pinUnderMouse)
        return;
    QPointer<OSMOpenGLView> self(this);
    // The guarded pointer keeps the call harmless if the view is gone by the time the delay ends.
    Deferred::call(this, nameLayerCall, nameLayerDelayMs, [self] {
        if (self)
            self->delayedShowNameLayer();
    });
}

void OSMOpenGLView::delayedShowNameLayer()
{
    // Conditions are checked again, since the pointer may have moved on during the delay.
    if (m_nameLayer || !m_pinUnderMouse || !overlayRootLayer())
        return;
    // An object named more than once by the pin gets a single row, at the place of its first
    // mention.
    QList<ManagedObject *> objects;
    for (ManagedObject *object : m_pinUnderMouse->namedObjects)
        if (!objects.contains(object))
            objects << object;
    QList<ObjectInfoLayer::Row> rows;
    for (ManagedObject *object : objects)
        rows << rowForObject(object);
    m_nameLayer = std::make_unique<ObjectInfoLayer>(rows);
    DrawingLayer *root = overlayRootLayer();
    m_nameLayer->setMaximumHeight(int(root->bounds().height() - 32));
    m_nameLayer->presentInfoLayerInSuperlayer(root, root->bounds(), m_pinUnderMouseLocation);
    wake();
}

// MARK: level of detail

void OSMOpenGLView::setZoomLevel(int level)
{
    m_zoomLevel = std::clamp(level, 0, maxZoomLevel);
    // The grid is three levels finer than the tiles, so each tile is split into eight cells a
    // side, which rounds the globe at low zoom. Both levels have to change together, hence this
    // call.
    setGridZoomLevel(m_zoomLevel + 3);
}

void OSMOpenGLView::setGridZoomLevel(int level)
{
    m_gridZoomLevel = std::max(level, minGridZoomLevel);
}

// Moves by one level a frame at most. One level halves or doubles t, so from just over 1.4 it
// falls to about 0.7 and from just under 0.6 it rises to about 1.2. Both lie between the limits,
// which keeps the level from swinging to and fro.
void OSMOpenGLView::applyLevelOfDetail(float t)
{
    m_texelsPerPixel = t;
    const int before = m_zoomLevel;
    if (t > 1.4f)
        setZoomLevel(m_zoomLevel - 1);
    else if (t < 0.6f)
        setZoomLevel(m_zoomLevel + 1);
    m_zoomChangedThisFrame = before != m_zoomLevel;
    // At the finest level, with less than one texel to a pixel, going closer would only enlarge
    // the blur. The next line does the same for zooming out at level 0. setScale reads both.
    m_maxScaleReached = m_zoomLevel == maxZoomLevel && m_texelsPerPixel < 1;
    m_minScaleReached = m_zoomLevel == 0 && m_texelsPerPixel > 1;
}

// MARK: sun

float OSMOpenGLView::sunLongitudeForLocalTime(int hour, int minute, int offsetFromGmtSeconds)
{
    // The sun stands over longitude 0 at noon UTC and moves 15° west each hour: 18:00 UTC gives
    // −π/2, and noon at one hour east of UTC gives +15°.
    const double tz = offsetFromGmtSeconds / 60.0 / 60.0;
    const double t = hour + minute / 60.0;
    double phi = -t / 24 * 2 * pi + tz / 24 * 2 * pi + pi;
    if (phi > pi)
        phi -= 2 * pi;
    if (phi < -pi)
        phi += 2 * pi;
    return float(phi);
}

void OSMOpenGLView::updateEarthShadowForDate(const QDateTime &date)
{
    // With day and night switched off, the sun is placed behind the viewer, so the visible side is
    // lit however the globe is turned.
    if (!m_viewCurrentTime) {
        m_sunDirectionPolar = OSMPolarFromCartesian(OSMViewDirectionOnGlobe({0, 0, 1}, m_xRot, m_yRot));
        return;
    }
    // Hour and offset are taken from the same local time, so the result does not depend on the
    // zone. The latitude is always 0; seasons play no part.
    const QDateTime local = date.toLocalTime();
    m_sunDirectionPolar = {
        1, sunLongitudeForLocalTime(local.time().hour(), local.time().minute(), local.offsetFromUtc()), 0};
}

OSMVector3 OSMOpenGLView::sunDirectionCart() const
{
    return OSMNormalize3(OSMCartesianFromPolar(m_sunDirectionPolar));
}

// MARK: the frame

QImage OSMOpenGLView::starfieldImage()
{
    QImage image(512, 512, QImage::Format_RGBA8888);
    image.fill(Qt::black);
    // A fixed seed gives the same sky each time the texture has to be made again.
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> unit(0, 1);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 700; ++i) {
        const float x = unit(random) * 512, y = unit(random) * 512;
        // Most stars faint and small, a few bright, some a little blue or yellow.
        const float brightness = std::pow(unit(random), 3.0f);
        const float size = 0.5f + 1.3f * brightness;
        const float tint = unit(random) - 0.5f;
        // Ranges from 90 for the faintest to 255 for the brightest. The tint then moves red and
        // blue apart by up to 15 each way, which needs the clamp.
        const int v = int(90 + 165 * brightness);
        painter.setBrush(
            QColor(std::clamp(int(v + 30 * tint), 0, 255), v, std::clamp(int(v - 30 * tint), 0, 255)));
        painter.drawEllipse(QPointF(x, y), size, size);
    }
    return image;
}

unsigned OSMOpenGLView::starfieldTexture() const
{
    return m_starfield ? m_starfield->glTextureID() : 0;
}

// Done at the start of each frame and not only once, because drawing the sky, tiles and rim
// changes these settings and does not put all of them back.
void OSMOpenGLView::renderSetup()
{
    auto *f = gl();
    f->glEnable(GL_DEPTH_TEST);
    f->glDepthFunc(GL_LEQUAL);
    f->glEnable(GL_MULTISAMPLE);
    f->glEnable(GL_BLEND);
    f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    f->glEnable(GL_CULL_FACE);
    f->glCullFace(GL_BACK);
    f->glFrontFace(GL_CCW);
}

void OSMOpenGLView::setupLighting()
{
    auto *f = gl();
    f->glEnable(GL_LIGHTING);
    const GLfloat white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
    const OSMVector3 sun = sunDirectionCart();
    // OpenGL transforms a light's position by the model-view matrix in force at this call. draw
    // calls it with the globe's rotation loaded, so the sun keeps its place over the map as the
    // globe turns.
    const GLfloat position[4] = {sun.x * 5000, sun.y * 5000, sun.z * 5000, 1};
    f->glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    f->glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    f->glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    f->glLightfv(GL_LIGHT0, GL_POSITION, position);
    f->glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0);
    f->glEnable(GL_LIGHT0);
    f->glDisable(GL_LIGHT1);
    f->glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
}

void OSMOpenGLView::drawStarfield(bool behindGlobe)
{
    auto *f = gl();
    // Made on first use, and again after the context has changed, since releaseOpenGLResources
    // drops it.
    if (!m_starfield)
        m_starfield = createTextureForImage(starfieldImage(), GLEngineTexture::texture2DTarget);
    if (!m_starfield)
        return;
    if (behindGlobe) {
        // At the far plane, where only the cleared depth lets it through; it leaves the depth as it is.
        f->glDepthRange(1, 1);
        f->glDepthFunc(GL_LEQUAL);
        f->glDepthMask(GL_FALSE);
    } else {
        f->glDepthFunc(GL_ALWAYS);
    }
    f->glEnable(GL_TEXTURE_2D);
    f->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The sky is opaque, lies behind everything and has no edge in view of its own (the globe's
    // samples hold their depth): blending it or sampling each pixel several times would only cost.
    f->glDisable(GL_BLEND);
    f->glDisable(GL_MULTISAMPLE);
    // The inside of the sphere faces the eye.
    f->glCullFace(GL_FRONT);
    f->glPushMatrix();
    // The sky turns with the camera, as the globe does, plus a slow drift of its own. The tilt
    // axis follows the summed angle so that it remains horizontal on the screen.
    const float turn = m_starfieldRotX + m_xRot;
    const QVector3D tilt(std::cos(turn / degreesPerRadian), 0, std::sin(turn / degreesPerRadian));
    f->glRotatef(turn, 0, 1, 0);
    f->glRotatef(-m_yRot, tilt.x(), tilt.y(), tilt.z());
    f->glBindTexture(GL_TEXTURE_2D, m_starfield->glTextureID());
    f->glColor4f(1, 1, 1, 1);
    // Each quad of the sphere shows the whole texture.
    constexpr int n = 16;
    constexpr float radius = 10;
    // Worked out once and kept: 16 × 16 quads on a sphere around the eye, in an order that faces
    // outwards.
    static const auto corners = [] {
        std::array<std::array<OSMVector3, 4>, n * n> quads;
        for (int i = 0; i < n; ++i) {
            const float lat0 = float(i * pi / n - pi / 2), lat1 = float((i + 1) * pi / n - pi / 2);
            for (int j = 0; j < n; ++j) {
                const float lon0 = float(j * 2 * pi / n - pi), lon1 = float((j + 1) * 2 * pi / n - pi);
                quads[size_t(i * n + j)] = {OSMCartesianFromPolar(radius, lon0, lat0),
                    OSMCartesianFromPolar(radius, lon1, lat0), OSMCartesianFromPolar(radius, lon1, lat1),
                    OSMCartesianFromPolar(radius, lon0, lat1)};
            }
        }
        return quads;
    }();
    const auto drawQuads = [&](const auto &wanted) {
        static constexpr float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        f->glBegin(GL_QUADS);
        for (size_t q = 0; q < corners.size(); ++q) {
            if (!wanted(q))
                continue;
            for (int k = 0; k < 4; ++k) {
                f->glTexCoord2f(st[k][0], st[k][1]);
                f->glVertex3f(corners[q][size_t(k)].x, corners[q][size_t(k)].y, corners[q][size_t(k)].z);
            }
        }
        f->glEnd();
    };
    const qreal s = hiDPIScaling();
    const int width = int(std::lround(this->width() * s)), height = int(std::lround(this->height() * s));
    const float inner = behindGlobe ? globeInnerScreenRadius() : 0;
    // No part of the view is certain to be hidden, so the whole sphere is drawn.
    if (inner <= 0) {
        drawQuads([](size_t) { return true; });
    } else {
        // Behind the globe the sky is drawn only outside the disk the globe's tiles cover wholly:
        // the renderer tests the depth of every pixel a quad covers, and the globe covers most of
        // a zoomed-in view. Within each rectangle only the quads that reach into it are drawn.
        QMatrix4x4 toWindow;
        // From the clip range −1 … 1 to window pixels counted from the bottom left, as glScissor
        // expects. The matrix that follows must repeat the turns given to OpenGL above, or quads
        // would be left out where they are needed.
        toWindow.translate(0.5f * float(width), 0.5f * float(height));
        toWindow.scale(0.5f * float(width), 0.5f * float(height));
        QMatrix4x4 sky;
        sky.translate(0, 0, -offsetToEarthSurface);
        sky.rotate(turn, 0, 1, 0);
        sky.rotate(-m_yRot, tilt);
        toWindow *= projectionMatrix() * sky;
        std::array<QRectF, n * n> extents;
        const QRectF everywhere(-1, -1, width + 2, height + 2);
        for (size_t q = 0; q < corners.size(); ++q) {
            float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            bool inFront = true;
            for (size_t k = 0; k < 4 && inFront; ++k) {
                const OSMVector3 &c = corners[q][k];
                const QVector4D at = toWindow * QVector4D(c.x, c.y, c.z, 1);
                // Dividing by a w of zero or less gives no usable position, so one such corner
                // ends the loop and the quad is drawn in each rectangle.
                inFront = at.w() > 0;
                const float x = at.x() / at.w(), y = at.y() / at.w();
                x0 = k ? std::min(x0, x) : x;
                x1 = k ? std::max(x1, x) : x;
                y0 = k ? std::min(y0, y) : y;
                y1 = k ? std::max(y1, y) : y;
            }
            // A quad reaching behind the eye may cover any part of the view.
            extents[q] = inFront ? QRectF(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2) : everywhere;
        }
        f->glEnable(GL_SCISSOR_TEST);
        const QList<QRect> rects = OSMRectsOutsideDisk(
            width, height, QPointF(0.5 * width, 0.5 * height), inner, std::max(16, height / 16));
        // The rectangles do not overlap, so no pixel of the sky is drawn twice for two of them.
        for (const QRect &rect : rects) {
            f->glScissor(rect.x(), rect.y(), rect.width(), rect.height());
            const QRectF area(rect);
            drawQuads([&](size_t q) { return extents[q].intersects(area); });
        }
        f->glDisable(GL_SCISSOR_TEST);
    }
    f->glPopMatrix();
    // Puts back what the globe needs, but not the depth function, which the callers in draw set
    // for their next step.
    f->glCullFace(GL_BACK);
    f->glEnable(GL_BLEND);
    f->glEnable(GL_MULTISAMPLE);
    if (behindGlobe) {
        f->glDepthRange(0, 1);
        f->glDepthMask(GL_TRUE);
    }
}

// Radius, in backing pixels, of the disk that the tiles are certain to cover. It is kept small
// rather than large: a value too high would leave gaps in the sky around the globe.
float OSMOpenGLView::globeInnerScreenRadius() const
{
    // The tiles' facets have their corners on the sphere, so they lie no nearer its centre than
    // the radius times the cosine of the widest angle a facet spans: a grid cell, or the caps'
    // rows to the poles, about 3°.
    const double widest = std::max(2 * pi / std::ldexp(1.0, m_gridZoomLevel), 3 / double(degreesPerRadian));
    const double rho = double(m_scale) * m_earthRadius * std::cos(widest);
    const double distance = offsetToEarthSurface + double(m_scale) * m_earthRadius;
    // The eye would be inside the sphere, and the square root below would have no real value.
    if (rho <= 0 || distance <= rho)
        return 0;
    // Two pixels spare for the smoothed edge's samples.
    const double pixels = frustumK * zNear * rho / std::sqrt(distance * distance - rho * rho) - 2;
    return float(std::max(0.0, pixels));
}

void OSMOpenGLView::drawAtmosphere()
{
    auto *f = gl();
    f->glDepthFunc(GL_ALWAYS);
    f->glEnable(GL_BLEND);
    f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    f->glDisable(GL_LIGHTING);
    f->glDisable(GL_TEXTURE_2D);
    // The rim faces the viewer whichever way the quads wind.
    f->glDisable(GL_CULL_FACE);
    // The globe's rotation is already off the matrix stack when the rim is drawn, so the sun has
    // to be turned into the view's frame by hand.
    const OSMVector3 v = OSMSunDirectionInViewSpace(sunDirectionCart(), m_xRot, m_yRot);
    const float R = m_earthRadius;
    // From the eye, the visible edge is a circle a little in front of the centre. alpha gives its
    // radius m and its distance J towards the viewer, so the rim sits on the edge at any zoom.
    const float alpha = std::asin(m_scale * R / (zNear + offsetToEarthSurface + m_scale * R));
    const float m = R * std::cos(alpha), J = R * std::sin(alpha);
    // Brightness at angle a of the rim, measured clockwise from the top. With the sun to the right
    // it is sin 60° ≈ 0.87 there and 0 on the left; with the sun behind the viewer it is 0.87 all
    // round.
    const auto L = [&v](float a) {
        return float(std::sin((1 + v.x * std::sin(a) + v.y * std::cos(a) + std::fabs(v.z)) / 3 * pi / 2));
    };
    const auto vertex = [&](float rho, float a, float r, float g, float b, float al) {
        f->glColor4f(r, g, b, al);
        f->glVertex3f(rho * std::sin(a), rho * std::cos(a), J);
    };
    const float br = 0.5294118f, bg = 0.6901961f, bb = 1;
    constexpr int segments = 64;
    f->glBegin(GL_QUADS);
    for (int i = 1; i <= segments; ++i) {
        const float a0 = float((i - 1) * 2 * pi / segments), a1 = float(i * 2 * pi / segments);
        const float l0 = L(a0), l1 = L(a1);
        // Three rings: from clear to white up to the edge, from white to pale blue just outside
        // it, and from there to nothing. Neighbouring rings use the same colour where they meet,
        // so no seam shows.
        vertex(0.9f * m, a0, 1, 1, 1, 0);
        vertex(0.9f * m, a1, 1, 1, 1, 0);
        vertex(m, a1, 1, 1, 1, 0.5f * l1);
        vertex(m, a0, 1, 1, 1, 0.5f * l0);
        vertex(m, a0, 1, 1, 1, 0.5f * l0);
        vertex(m, a1, 1, 1, 1, 0.5f * l1);
        vertex(1.0625f * m, a1, br, bg, bb, 0.4f * l1);
        vertex(1.0625f * m, a0, br, bg, bb, 0.4f * l0);
        vertex(1.0625f * m, a0, br, bg, bb, 0.4f * l0);
        vertex(1.0625f * m, a1, br, bg, bb, 0.4f * l1);
        vertex(1.3625f * m, a1, 0, 0, 0, 0);
        vertex(1.3625f * m, a0, 0, 0, 0, 0);
    }
    f->glEnd();
    f->glEnable(GL_CULL_FACE);
}

// Paints one frame: it settles the camera and the level of detail, chooses the visible tiles, then
// draws. The order matters, because the tile range depends on the level, and the level on the
// matrix saved in this frame.
void OSMOpenGLView::draw()
{
    auto *f = gl();
    if (!f)
        return;
    // Left until the first frame, when the view has its size and the pins can be asked for their
    // box.
    if (m_firstRunInThisSession) {
        adjustViewToShowAllPins();
        m_firstRunInThisSession = false;
    }
    // Read again in each frame, so a changed option shows without further notice.
    m_viewCurrentTime = option("showLights", 0) != 0;
    m_tileLoadingController->setSelectedTileServer(option("mapLanguage", 0));
    renderSetup();
    setupProjectionAndViewport();
    f->glClearColor(0, 0, 0, 1);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The picture stays opaque: the window composes the view with its alpha, and blended sky would
    // show through to whatever lies beneath.
    f->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    f->glDisable(GL_LIGHTING);
    f->glLoadIdentity();
    f->glTranslatef(0, 0, -offsetToEarthSurface);
    // m_frameDelta is in seconds, so the stars drift by 0.2° a second, at the same pace whatever
    // the frame rate.
    m_starfieldRotX = wrapDegrees(m_starfieldRotX + float(m_frameDelta) * 0.2f);
    f->glScalef(m_scale, m_scale, m_scale);
    f->glTranslatef(0, 0, -m_earthRadius);
    // Keeps the matrix without the rotation; it is popped again before the rim, which has to face
    // the viewer.
    f->glPushMatrix();
    QMatrix4x4 rotation;
    rotateGlobe(rotation, m_xRot, m_yRot);
    f->glMultMatrixf(rotation.constData());
    // Picking in this frame uses this frame's camera.
    updateSavedModelview();

    const QRectF bounds(rect());
    float t = texelsPerPixelForViewBounds(bounds);
    if (hiDPIScaling() == 2)
        t /= 1.5f;
    applyLevelOfDetail(t);
    const bool wasIntersecting = m_intersects;
    // Comes after the level of detail, which may use the last range only through its scale limits;
    // from here on m_phiMin and its companions describe this frame.
    m_intersects = mapBoundsForViewBounds(bounds);
    if (wasIntersecting != m_intersects)
        m_zoomChangedThisFrame = true;
    // The whole globe is never drawn finer than level 4, and day and night only up to level 5.
    if (!m_intersects && m_zoomLevel >= 5) {
        setZoomLevel(4);
        m_zoomChangedThisFrame = true;
    }
    if (m_zoomLevel >= 6)
        m_viewCurrentTime = false;

    f->glColor4f(1, 1, 1, 1);
    f->glEnable(GL_TEXTURE_2D);
    f->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    f->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    const int z = m_zoomLevel, n = 1 << z;
    int minX = 0, maxX = n - 1, minY = 0, maxY = n - 1;
    if (m_intersects) {
        // Rows count southwards, so the northern limit gives minY. Across ±π the first column
        // exceeds the last: from 170° east to 170° west at level 4, minX is 15 and maxX is 0.
        minX = OSMTileXForLongitude(z, m_phiMin);
        maxX = OSMTileXForLongitude(z, m_phiMax);
        minY = OSMTileYForLatitude(z, m_thetaMax);
        maxY = OSMTileYForLatitude(z, m_thetaMin);
        const QVector3D north = getViewPositionForXYZ({0, m_earthRadius, 0});
        const QVector3D south = getViewPositionForXYZ({0, -m_earthRadius, 0});
        // A pole inside the view's outline may still be on the back; it is in front when it is
        // nearer than the other pole.
        const bool northVisible = bounds.contains(north.toPointF()) && north.z() < south.z();
        const bool southVisible = bounds.contains(south.toPointF()) && south.z() < north.z();
        if (northVisible)
            minY = 0;
        if (southVisible)
            maxY = n - 1;
        // All meridians meet at a pole, so with one in view each column is needed, and the
        // corners' longitudes say nothing useful.
        if (northVisible || southVisible) {
            minX = 0;
            maxX = n - 1;
        }
    }
    // Waits until m_viewCurrentTime is final and the camera is set, since both decide where the
    // sun stands.
    updateEarthShadowForDate(QDateTime::currentDateTime());
    m_quadTreeRootNode->updateNodeToTargetZoomLevel(z, minX, maxX, minY, maxY);
    // The nodes have to be marked for the new range first. The time since the last frame moves
    // their fades on, and the result decides below whether the globe appears.
    m_drewGlobe = m_quadTreeRootNode->isFullyOpaqueAndUpdate(m_frameDelta);
    // The stars lie behind everything. Where the opaque globe fills the view they would all be
    // covered, and a full view of sampled texture is the largest part of a software renderer's frame.
    const bool showStars = option("showStars", 1) != 0 && !(m_drewGlobe && m_intersects);
    // The sky is drawn without the globe's scale, so zooming does not enlarge it. The white colour
    // is set again for the textured tiles that follow.
    const auto drawSky = [&](bool behindGlobe) {
        f->glPushMatrix();
        f->glLoadIdentity();
        f->glTranslatef(0, 0, -offsetToEarthSurface);
        drawStarfield(behindGlobe);
        f->glPopMatrix();
        f->glColor4f(1, 1, 1, 1);
    };
    if (showStars && !m_drewGlobe)
        drawSky(false);
    if (m_drewGlobe) {
        f->glEnable(GL_TEXTURE_2D);
        // Drawing order alone decides: ancestors, then descendants, then pins.
        f->glDepthFunc(GL_ALWAYS);
        // Where the globe fills the view its tiles have no edge in it: they meet one another on
        // shared corners, so sampling each pixel several times gives the same picture and costs
        // the software renderer a good part of the frame.
        if (m_intersects)
            f->glDisable(GL_MULTISAMPLE);
        m_quadTreeRootNode->drawNode(f);
        f->glEnable(GL_MULTISAMPLE);
        // The sky after the globe, only where the globe left the depth empty: the globe covers
        // most of a zoomed-in view, and the pixels it covers need no stars sampled beneath it.
        if (showStars)
            drawSky(true);
        // A software renderer starts on what it was given only once that is flushed. Where the
        // globe fills most of the view its tiles are a good share of the renderer's work, and its
        // threads fill them while this one sets up the pins; a small globe gains less than the
        // extra hand-overs cost.
        const qreal s = hiDPIScaling();
        m_handsOverPartsEarly =
            globeInnerScreenRadius() > 0.5 * std::min(std::lround(width() * s), std::lround(height() * s));
        if (m_handsOverPartsEarly)
            f->glFlush();
        if (m_pins) {
            // Must come while the globe's rotation is loaded, which places the light; the tiles
            // before it are drawn unlit.
            setupLighting();
            m_pins->drawPins(f);
            f->glDisable(GL_LIGHTING);
        }
        f->glPopMatrix();
        drawAtmosphere();
    } else {
        // Until the visible tiles are opaque nothing of the globe is drawn.
        f->glPopMatrix();
    }
    f->glDisable(GL_TEXTURE_2D);
    f->glDisable(GL_CULL_FACE);
    // The alpha channel becomes writable again for whatever is painted over the picture.
    f->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // After the drawing, so the pin is looked up with the matrices the user sees.
    checkPinUnderMouse();
    drawPressEscToCloseStringOverPicture();
    // The time is used up. Ticks add to it anew until the next frame.
    m_frameDelta = 0;
}
