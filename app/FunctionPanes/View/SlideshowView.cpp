/*
 * Runs a slideshow from stacked drawing layers, with pictures decoded in background tasks. The
 * controller picks an object and emits objectShown; showObject then presents the cached picture or
 * requests it, and a finished one comes back on the main thread through pictureDecoded. The
 * pending object, the decoded and requested sets and the generation number together decide whether
 * an arriving picture is shown, kept or dropped. Closing takes two steps: closeFullscreenWindow
 * fades to black, and finishClosing then emits the signal and closes the window.
 */
#include "app/FunctionPanes/View/SlideshowView.h"

#include "app/Controls/GUIAnimations.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/FunctionPanes/View/SlideshowBackgroundLayer.h"
#include "app/FunctionPanes/View/SlideshowController.h"
#include "app/FunctionPanes/View/SlideshowControllerLayer.h"
#include "app/FunctionPanes/View/SlideshowInformationLayer.h"
#include "app/FunctionPanes/View/SlideshowPictureLayer.h"
#include "app/FunctionPanes/View/SlideshowViewFullscreenWindow.h"

#include "KinweaveCore/Media/MediaPictureReading.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Parallel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QSet>
#include <QTimer>

#include <cmath>

namespace {
constexpr int controllerWidth = 300;
constexpr int controllerHeight = 100;
constexpr int hideControllerAfterMs = 5000;
constexpr int hideControllerFadeMs = 2000;
constexpr int screenFadeMs = 500;
constexpr int entryMs = 1500;
constexpr int entryOpacityMs = 500;
constexpr int removeFadeMs = 2000;

// A picture layer's tilt: a few degrees either way.
qreal randomTilt()
{
    // In radians: bounded(25) gives 0 to 24, so the result runs from 0.125 down to -0.115, about
    // 7.2 to -6.6 degrees. pictureLayerMarginForSize relies on this range, so a larger tilt needs
    // a larger margin there.
    return -(QRandomGenerator::global()->bounded(25) / 100.0 - 0.125);
}
} // namespace

struct SlideshowView::Private
{
    // Pictures decoded at screen size: those asked for, and those that came back.
    QHash<BaseObject *, QImage> decoded;
    // An object stays in here after its picture has arrived. Taking it out makes pictureDecoded
    // ignore a result still on its way, and lets the object be requested again.
    QSet<BaseObject *> requested;
    // A new round of decoding (a new screen size, new objects) drops what an older one brings.
    quint64 generation = 0;
    // Invalid until the first request; after that it is replaced only when the screen outgrows it.
    QSize decodeSize;
    // The object to come on screen once its picture is decoded.
    BaseObject *pending = nullptr;
    // Null while no countdown to hiding the control panel is running.
    QPointer<QTimer> hideTimer;
    QPointer<ManagedObjectContext> context;
    // The connections made by setObjects for the present context, kept so that they can be cut
    // when other objects come or the view goes.
    QList<QMetaObject::Connection> contextConnections;
};

SlideshowView::SlideshowView(const QRect &frame, QWidget *parent)
    : BaseCALayerNSView(parent)
    , m_controller(new SlideshowController(this))
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("SlideshowView"));
    setGeometry(frame);
    // A view not yet shown gets no resize event: its layers take the frame now.
    layer()->setFrame(QRectF(QPointF(), frame.size()));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt not to clear the widget before painting; the opaque black root layer covers the
    // whole area instead.
    setAttribute(Qt::WA_OpaquePaintEvent);
    layer()->setBackgroundColor(Qt::black);

    m_backgroundLayer = new SlideshowBackgroundLayer(this);
    layer()->addSublayer(m_backgroundLayer);

    m_slideshowLayerContainer = new DrawingLayer(this);
    // The z positions fix the stacking whatever the order of adding: pictures at 10, the
    // information panel at 90, the controls at 100 and the fade at 1000.
    m_slideshowLayerContainer->setZPosition(10);
    layer()->addSublayer(m_slideshowLayerContainer);

    m_informationLayer = new SlideshowInformationLayer(this);
    m_informationLayer->setZPosition(90);
    layer()->addSublayer(m_informationLayer);

    m_controllerLayer = new SlideshowControllerLayer(this);
    m_controllerLayer->setZPosition(100);
    layer()->addSublayer(m_controllerLayer);
    m_controllerLayer->buildButtonLayers();

    // The screen's fade to and from black, over everything.
    m_fadeLayer = new DrawingLayer(this);
    m_fadeLayer->setBackgroundColor(Qt::black);
    m_fadeLayer->setZPosition(1000);
    m_fadeLayer->setOpacity(0);
    // Hidden while clear, so clicks reach the controls beneath it.
    m_fadeLayer->setHidden(true);
    layer()->addSublayer(m_fadeLayer);

    // Needs all the layers above to exist, since it sets a frame on each of them.
    layoutLayers();

    connect(m_controller, &SlideshowController::objectShown, this, &SlideshowView::showObject);
    connect(m_controller, &SlideshowController::stateChanged, m_controllerLayer,
        &SlideshowControllerLayer::update);
    // The control panel starts visible, with its countdown already running.
    resetTimeToHideControllerLayerTimer();
}

SlideshowView::~SlideshowView()
{
    stopTimeToHideControllerLayerTimer();
    m_controller->stopNextObjectTimer();
    // Cut by hand because the lambdas use d, and d is destroyed before QObject's own destructor
    // would cut the connections.
    for (const QMetaObject::Connection &connection : std::as_const(d->contextConnections))
        disconnect(connection);
    // The picture layers are children of the view and go with it.
}

double SlideshowView::secondsToNextObject() const
{
    return m_controller->secondsToNextObject();
}

void SlideshowView::setSecondsToNextObject(double seconds)
{
    m_controller->setSecondsToNextObject(seconds);
}

int SlideshowView::sortingOrder() const
{
    return m_controller->sortingOrder();
}

void SlideshowView::setSortingOrder(int order)
{
    m_controller->setSortingOrder(order);
}

void SlideshowView::setUpscaleImages(bool upscale)
{
    m_upscaleImages = upscale;
    // A redraw is enough: the layer asks for this setting each time it works out its mount.
    for (SlideshowPictureLayer *layer : pictureLayers())
        layer->setNeedsDisplay();
}

void SlideshowView::setBackground(int background)
{
    m_background = background;
    m_backgroundLayer->setNeedsDisplay();
}

void SlideshowView::setObjects(const QList<BaseObject *> &objects)
{
    for (const QMetaObject::Connection &connection : std::as_const(d->contextConnections))
        disconnect(connection);
    d->contextConnections.clear();
    // The first object's context stands for the whole list, so the objects are expected to share
    // one context.
    d->context = objects.isEmpty() ? nullptr : objects.first()->managedObjectContext();
    if (d->context) {
        // Pictures deleted during the show leave it; a database that closes ends it.
        d->contextConnections.append(connect(
            d->context, &ManagedObjectContext::objectsDidChange, this, [this](const ObjectsChange &change) {
                // Collected first and removed afterwards, so the controller's list does not change
                // while it is being walked.
                QList<BaseObject *> gone;
                for (BaseObject *object : m_controller->objects()) {
                    if (change.deleted.contains(object) || !object->isAlive())
                        gone.append(object);
                }
                if (gone.isEmpty())
                    return;
                // Forgotten before the controller drops them, so a decode still running for a
                // deleted object finds no request and is ignored.
                for (BaseObject *object : gone) {
                    d->decoded.remove(object);
                    d->requested.remove(object);
                    if (d->pending == object)
                        d->pending = nullptr;
                }
                m_controller->removeObjects(gone);
                if (m_controller->objects().isEmpty())
                    closeFullscreenWindow();
            }));
        d->contextConnections.append(
            connect(d->context, &ManagedObjectContext::willBeDestroyed, this, [this] {
                // Everything that holds an object pointer lets go of it while the context is still
                // there: the timer, the picture layers, the information panel, the controller and
                // the caches.
                m_controller->stopNextObjectTimer();
                removeAllPictureLayersBut(nullptr);
                m_informationLayer->setObject(nullptr);
                // A copy, because removeObjects changes the list it is taken from.
                const QList<BaseObject *> all = m_controller->objects();
                m_controller->removeObjects(all);
                d->pending = nullptr;
                d->decoded.clear();
                d->requested.clear();
                closeFullscreenWindow();
            }));
    }
    // The new generation and the empty caches must be in place before the controller gets the
    // objects, because the first one shown requests its picture under the current generation.
    ++d->generation;
    d->decoded.clear();
    d->requested.clear();
    d->pending = nullptr;
    m_controller->setObjects(objects);
}

bool SlideshowView::showNextObject()
{
    return m_controller->showNextObject();
}

bool SlideshowView::showPreviousObject()
{
    return m_controller->showPreviousObject();
}

bool SlideshowView::showFirstObject()
{
    return m_controller->showFirstObject();
}

void SlideshowView::playPause()
{
    m_controller->playPause();
}

QList<SlideshowPictureLayer *> SlideshowView::pictureLayers() const
{
    // Layers may have been deleted meanwhile, which leaves null pointers in the list; those are
    // skipped.
    QList<SlideshowPictureLayer *> layers;
    for (const QPointer<SlideshowPictureLayer> &layer : m_layersCurrentlyRemoving) {
        if (layer)
            layers.append(layer);
    }
    if (m_currentLayer)
        layers.append(m_currentLayer);
    return layers;
}

bool SlideshowView::isAnimating() const
{
    for (SlideshowPictureLayer *layer : pictureLayers()) {
        if (layer->hasAnimations())
            return true;
    }
    return m_fadeLayer->hasAnimations();
}

qreal SlideshowView::pictureLayerMarginForSize(const QSizeF &layerSize)
{
    // Enough for the largest tilt (about seven degrees) of a mount as large as the space.
    return std::ceil(0.07 * std::max(layerSize.width(), layerSize.height()) + 8);
}

// Pictures.

void SlideshowView::showObject(BaseObject *object)
{
    if (!object)
        return;
    // Set before the lookup, so that a picture which has to be decoded first is recognised when it
    // arrives. Stepping on replaces it, and the earlier picture is then only cached.
    d->pending = object;
    const auto found = d->decoded.constFind(object);
    if (found != d->decoded.constEnd())
        presentPicture(object, *found);
    else
        requestPicture(object);
    // The next picture is decoded while this one shows.
    const QList<BaseObject *> &objects = m_controller->objects();
    // Only the following object is prepared; after the last one there is nothing to request.
    const int index = m_controller->currentObjectIndex();
    if (index + 1 < objects.size())
        requestPicture(objects.at(index + 1));
    // Only the pictures near the one shown stay decoded.
    for (auto it = d->decoded.begin(); it != d->decoded.end();) {
        // With index 5, the pictures at 4, 5 and 6 stay. A dropped one also leaves the requested
        // set, or requestPicture would refuse to decode it again. Requests still running are not
        // in this table; their pictures are looked at on a later pass.
        const qsizetype at = objects.indexOf(it.key());
        if (at < index - 1 || at > index + 1) {
            d->requested.remove(it.key());
            it = d->decoded.erase(it);
        } else {
            ++it;
        }
    }
}

QSize SlideshowView::decodeSize() const
{
    QScreen *screen = window() && window()->windowHandle() ? window()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The larger of screen and view in each direction, then scaled to device pixels: 1440 by 900
    // at a ratio of 2 gives 2880 by 1800.
    const QSize points = screen ? screen->geometry().size().expandedTo(size()) : size();
    const qreal ratio = screen ? screen->devicePixelRatio() : devicePixelRatioF();
    return (QSizeF(points) * ratio).toSize();
}

void SlideshowView::requestPicture(BaseObject *object)
{
    // Each object is decoded once per generation, however often it is asked for.
    if (d->decoded.contains(object) || d->requested.contains(object))
        return;
    d->requested.insert(object);
    auto *picture = dynamic_cast<MediaPicture *>(object);
    // Data and path are read from the entity here, before the task starts; the task itself carries
    // the object only as a key and never reads from it. The path is looked up only when there are
    // no bytes.
    const QByteArray bytes = picture ? picture->pictureData() : QByteArray();
    const QString path = picture && bytes.isEmpty() ? picture->pictureFilePath() : QString();
    if (!d->decodeSize.isValid())
        d->decodeSize = decodeSize();
    const QSize box = d->decodeSize;
    // Copied now, so the result can be matched against the generation that is current when it
    // arrives.
    const quint64 generation = d->generation;
    QPointer<SlideshowView> self(this);
    Parallel::submit([self, object, bytes, path, box, generation] {
        // An object without bytes or a path, or one that is not a MediaPicture, yields a null
        // image. It still goes through pictureDecoded, so the show puts up an empty mount instead
        // of waiting.
        QImage image =
            bytes.isEmpty() && path.isEmpty() ? QImage() : MediaPictureReading::read(bytes, path, box);
        // Posted to the application object because the view may be gone by then. The lambda runs
        // on the main thread, where testing self and using it cannot be interrupted by the view's
        // deletion.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, object, generation, image = std::move(image)] {
                if (self && self->d->generation == generation)
                    self->pictureDecoded(object, image);
            },
            Qt::QueuedConnection);
    });
}

void SlideshowView::pictureDecoded(BaseObject *object, const QImage &picture)
{
    // The request was withdrawn, for instance because the object was deleted from the database.
    if (!d->requested.contains(object))
        return;
    d->decoded.insert(object, picture);
    if (d->pending == object)
        presentPicture(object, picture);
    else if (m_currentLayer && m_currentLayer->object() == object)
        m_currentLayer->setPicture(picture); // decoded again for a larger screen
}

void SlideshowView::presentPicture(BaseObject *object, const QImage &picture)
{
    // Cleared first, so a later decode of the same object updates the layer in place and does not
    // present it a second time.
    d->pending = nullptr;
    // Kept aside, since m_currentLayer is about to point to the new layer while the old one still
    // has to fade or go.
    SlideshowPictureLayer *previous = m_currentLayer;
    auto *current = new SlideshowPictureLayer(object, this, randomTilt());
    current->setZPosition(50);
    // The space comes before the picture is drawn, because mount and picture are fitted into the
    // layer's bounds.
    current->setSpace(m_slideshowLayerContainer->bounds());
    current->setAndPropagateContentsScaleToSublayers(layer()->contentsScale());
    current->setPicture(picture);
    // Drawn now, before its animation starts, so the first frames of the transition are not the
    // ones that wait for it.
    current->display();
    m_slideshowLayerContainer->addSublayer(current);
    m_currentLayer = current;
    m_informationLayer->setObject(object);
    m_controllerLayer->update();

    // Both the show's own setting and the application-wide one must allow animation.
    const bool animate = m_animateSlideshow && GUIAnimations::animateGUIElements();
    if (previous) {
        if (animate) {
            // Stepping quickly leaves a trail of fading pictures; beyond two, the oldest goes at once.
            m_layersCurrentlyRemoving.removeAll(nullptr);
            // With two layers fading and a third about to join, the oldest is deleted and the new
            // one appended, so the list never holds more than two.
            while (m_layersCurrentlyRemoving.size() >= 2)
                delete m_layersCurrentlyRemoving.takeFirst().data();
            m_layersCurrentlyRemoving.append(previous);
            // Below the new picture's 50, so that one flies in over it.
            previous->setZPosition(1);
            QPointer<SlideshowPictureLayer> leaving(previous);
            // The layer is held through a QPointer because it may be deleted before the fade ends.
            // deleteLater is used since this callback belongs to an animation of that same layer.
            previous->animate(DrawingLayer::AnimatedProperty::Opacity, 1.0, 0.0,
                {removeFadeMs, QEasingCurve::InQuad, true}, [this, leaving](bool) {
                    // The oldest fading picture goes first.
                    m_layersCurrentlyRemoving.removeAll(leaving);
                    m_layersCurrentlyRemoving.removeAll(nullptr);
                    if (leaving)
                        leaving->deleteLater();
                });
        } else {
            delete previous;
        }
    }
    if (animate) {
        // The new picture comes in from above, twice as large and turned, and settles on its mount.
        LayerTransform from;
        // The random part runs from -0.49 to 0.5 radians. The tilt, which the layer paints into
        // its own contents, is taken off: a draw of 20 with a tilt of 0.1 gives 0.3 - 0.1 = 0.2.
        from.rotationZ = -(QRandomGenerator::global()->bounded(100) / 100.0 - 0.5) - current->tilt();
        from.scale = QPointF(2, 2);
        // One fifth of the view's height upwards, 200 in a view 1000 high.
        from.translation = QPointF(0, -height() / 5.0);
        current->animate(DrawingLayer::AnimatedProperty::Transform, QVariant::fromValue(from),
            QVariant::fromValue(LayerTransform::identity()), {entryMs, QEasingCurve::OutCubic, true});
        current->animate(DrawingLayer::AnimatedProperty::Opacity, 0.0, 1.0,
            {entryOpacityMs, QEasingCurve::OutCubic, true});
    }
}

void SlideshowView::removeAllPictureLayersBut(SlideshowPictureLayer *keep)
{
    // The list is copied before the members are cleared, so the fading layers are still found. A
    // deleted current layer sets m_currentLayer to null by itself, as that is a QPointer.
    const QList<SlideshowPictureLayer *> layers = pictureLayers();
    m_layersCurrentlyRemoving.clear();
    for (SlideshowPictureLayer *layer : layers) {
        if (layer != keep)
            delete layer;
    }
}

// Layout and events.

void SlideshowView::layoutLayers()
{
    // All frames follow from the root layer's bounds. In a view of 1440 by 900 the control panel
    // lands at x = 720 - 150 = 570 and y = 900 - 50 - 100 = 750.
    const QRectF bounds = layer()->bounds();
    m_backgroundLayer->setFrame(bounds);
    m_fadeLayer->setFrame(bounds);
    m_slideshowLayerContainer->setFrame(bounds.adjusted(50, 50, -50, -50));
    // Fading layers are moved too, so old and new pictures keep a common centre during a
    // transition.
    for (SlideshowPictureLayer *picture : pictureLayers())
        picture->setSpace(m_slideshowLayerContainer->bounds());
    // Centred, 50 above the bottom.
    m_controllerLayer->setFrame(QRectF(std::round(bounds.width() / 2 - controllerWidth / 2.0),
        bounds.height() - 50 - controllerHeight, controllerWidth, controllerHeight));
    // 16 from the left and the top.
    QRectF information = m_informationLayer->frame();
    // Only the position changes; the size belongs to the panel's own updateContentsAndSize.
    information.moveTopLeft(QPointF(16, 16));
    m_informationLayer->setFrame(information);
}

void SlideshowView::viewFrameDidChange()
{
    layoutLayers();
    // The panel's room follows the screen.
    if (m_informationLayer->object())
        m_informationLayer->updateContentsAndSize();
    // A larger screen than the pictures were decoded for: decode them again.
    const QSize size = decodeSize();
    // Before the first request there is nothing to renew. Pictures decoded for 2880 by 1800 also
    // serve 1920 by 1080, but 3840 by 1600 is wider and starts a new round.
    if (!d->decodeSize.isValid()
        || (size.width() <= d->decodeSize.width() && size.height() <= d->decodeSize.height()))
        return;
    d->decodeSize = size;
    // Raised before the requests below, so results at the old size are dropped while the new ones
    // count.
    ++d->generation;
    d->decoded.clear();
    d->requested.clear();
    // The picture on screen is sharpened in place once decoded again, and the one waiting for its
    // picture is decoded at the new size.
    if (d->pending)
        requestPicture(d->pending);
    // The layer keeps its old picture until pictureDecoded hands it the new one, so the screen
    // does not go blank.
    if (m_currentLayer)
        requestPicture(m_currentLayer->object());
}

void SlideshowView::keyPressEvent(QKeyEvent *event)
{
    // While the screen fades out, keys are swallowed so they cannot step or restart the show.
    if (m_closing) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        showNextObject();
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        showPreviousObject();
        break;
    case Qt::Key_Space:
        playPause();
        break;
    case Qt::Key_Escape:
        closeFullscreenWindow();
        break;
    default:
        // Other keys are left to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
}

void SlideshowView::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking is on, so this also runs while no button is pressed.
    resetTimeToHideControllerLayerTimer();
    BaseCALayerNSView::mouseMoveEvent(event);
}

// The control panel.

void SlideshowView::resetTimeToHideControllerLayerTimer()
{
    stopTimeToHideControllerLayerTimer();
    // A fade still running is taken off first, or it would go on changing the opacity set below.
    m_controllerLayer->removeAnimation(DrawingLayer::AnimatedProperty::Opacity);
    m_controllerLayer->setHidden(false);
    m_controllerLayer->setOpacity(1);
    unsetCursor();
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(hideControllerAfterMs);
    connect(timer, &QTimer::timeout, this, &SlideshowView::hideControllerTimerFired);
    timer->start();
    d->hideTimer = timer;
}

void SlideshowView::stopTimeToHideControllerLayerTimer()
{
    // May be called with no timer running. The timer is released with deleteLater because
    // hideControllerTimerFired comes here from the timer's own signal.
    if (d->hideTimer) {
        d->hideTimer->stop();
        d->hideTimer->deleteLater();
    }
    d->hideTimer = nullptr;
}

void SlideshowView::hideControllerTimerFired()
{
    stopTimeToHideControllerLayerTimer();
    // The pointer goes with the panel, so nothing stands over the pictures.
    setCursor(Qt::BlankCursor);
    // Starts from the present opacity, and hides the layer only if the fade ran to its end; a
    // mouse move in between keeps it visible.
    m_controllerLayer->animate(DrawingLayer::AnimatedProperty::Opacity, 0.0,
        {hideControllerFadeMs, QEasingCurve::Linear, GUIAnimations::animateGUIElements()},
        [this](bool finished) {
            if (finished)
                m_controllerLayer->setHidden(true);
        });
}

// The window.

void SlideshowView::openInFullscreenWindow(QWidget *reference)
{
    // One window at a time: a second call while it is open does nothing.
    if (m_windowForFullScreen)
        return;
    QScreen *screen = reference && reference->window() ? reference->window()->screen() : nullptr;
    auto *window = new SlideshowViewFullscreenWindow(screen);
    m_windowForFullScreen = window;
    WidgetUsageStatistics::countUseOf(this);
    window->setContentView(this);
    const bool fade = GUIAnimations::animateGUIElements();
    // The black layer is made opaque before the window appears, so the show does not flash up
    // ahead of its fade.
    m_fadeLayer->setOpacity(fade ? 1 : 0);
    m_fadeLayer->setHidden(!fade);
    window->showFullScreen();
    window->raise();
    window->activateWindow();
    // The arrow keys, space and Escape reach keyPressEvent only while the view has the focus.
    setFocus(Qt::ActiveWindowFocusReason);
    if (fade) {
        m_fadeLayer->animate(DrawingLayer::AnimatedProperty::Opacity, 1.0, 0.0,
            {screenFadeMs, QEasingCurve::InOutQuad, true}, [this](bool finished) {
                // A fade cut short by closing must not hide the layer, which by then is turning
                // black again.
                if (finished)
                    m_fadeLayer->setHidden(true);
            });
    }
}

void SlideshowView::closeFullscreenWindow()
{
    if (!m_windowForFullScreen || m_closing)
        return;
    // Stays set from here on, so a second Escape or a closing database cannot start the ending
    // twice.
    m_closing = true;
    m_controller->stopNextObjectTimer();
    stopTimeToHideControllerLayerTimer();
    // From wherever an opening fade got to, to black; then the window goes.
    m_fadeLayer->setHidden(false);
    // The callback ignores whether the fade finished, so an interrupted one still closes the
    // window.
    m_fadeLayer->animate(DrawingLayer::AnimatedProperty::Opacity, 1.0,
        {screenFadeMs, QEasingCurve::InOutQuad, GUIAnimations::animateGUIElements()},
        [this](bool) { finishClosing(); });
}

void SlideshowView::finishClosing()
{
    // A local copy taken before the signal: a receiver might delete the view, and after the signal
    // only this copy is used.
    QPointer<SlideshowViewFullscreenWindow> window = m_windowForFullScreen;
    emit slideshowDidClose();
    // The window owns the view: both go once the window has closed.
    if (window)
        window->close();
}
