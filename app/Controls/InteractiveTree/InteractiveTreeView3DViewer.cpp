/*
 * Draws the engine's scene as cards on a ground plane seen through m_camera, and turns mouse,
 * wheel and key input into camera moves or engine calls. Settings become layout metrics handed to
 * the engine; when its scene changes, sceneDidChange() rebuilds the draw order and drops the kept
 * pictures, and the next paint projects the cards through the camera. Hit testing walks the same
 * rectangles and draw order as the painting, so the two must be changed together. Scene measures
 * are in units on the x/z plane, with larger z nearer to the viewer; pixels appear only after
 * projection. Card pictures are cached by card index and size step alone, so whatever else alters
 * their look has to clear that cache.
 */
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"

#include "app/Controls/GUIAnimations.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewBaseInfo.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "KinweaveCore/Kinship/KinshipNames.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QHash>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

// InteractiveTreeView looks its viewer up by class name and holds this one as
// DefaultViewerClassName, so the name here and that constant have to stay equal.
KW_REGISTER_CLASS(InteractiveTreeView3DViewer, InteractiveTreeView3DViewer)

namespace {

// Card measures are in scene units, not pixels: layoutMetrics() passes them to the engine and
// renderCard() scales them by its pixels per unit. A card with a name and two further lines is 2 *
// 7 + 16 + 2 * 13 = 56 deep, just the depth a picture asks for.
constexpr float fullCardWidth = 184;
constexpr float badgeWidth = 136;
constexpr float cardPadding = 7;
constexpr float nameLine = 16;
constexpr float extraLine = 13;
constexpr float pictureDepth = 56;
constexpr float badgeDepth = 26;
// In pixels from the press point: a hand that trembles by up to 4 pixels still makes a click,
// anything beyond becomes a drag.
constexpr qreal dragThreshold = 4;
// Cards narrower than this on screen are drawn as plain coloured plates.
constexpr qreal smallestDetailedCard = 30;
// Length of the slide to a new root before animateTo() multiplies it by the speed factor.
constexpr double reRootSeconds = 0.6;

QString text(const char *key)
{
    return L(InteractiveTreeEngine::TextTable, key);
}

// The kept pictures of cards come in size steps a quarter octave apart.
int sizeStep(qreal width)
{
    // Rounds up, so a kept picture is shrunk when drawn and not blown up. A card 184 wide gives
    // log2 = 7.52, times 4 = 30.1, step 31, which is 215 pixels. The lower bound of 1 keeps the
    // logarithm away from zero and makes step 0 the smallest.
    return int(std::ceil(std::log2(std::max<qreal>(width, 1)) * 4));
}

qreal widthOfStep(int step)
{
    // The inverse of sizeStep(): neighbouring steps differ by a factor of about 1.19. Pictures are
    // rendered at exactly this width, and drawCardPicture() relies on that to find the shadow's
    // margin.
    return std::pow(2.0, step / 4.0);
}

// Straight blend of each channel, alpha included: share 0 gives a, share 1 gives b. Mixing a
// colour with black at 0.25 leaves three quarters of its red, green and blue.
QColor mixed(const QColor &a, const QColor &b, qreal share)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
        float(a.greenF() + (b.greenF() - a.greenF()) * share),
        float(a.blueF() + (b.blueF() - a.blueF()) * share),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * share));
}

} // namespace

// The colours of one lighting mode, filled by palette() for each frame and again for each card
// picture made. The pictures have them baked in, which is why a change of lighting must drop the
// pictures.
struct InteractiveTreeView3DViewer::Palette
{
    QColor backgroundTop;
    QColor backgroundBottom;
    QColor band;
    QColor bandLabel;
    QColor labelChip;
    QColor line;
    QColor card;
    QColor cardText;
    QColor cardSubtext;
    QColor kinship;
    QColor accent;
    QColor root;
    QColor shadow;
    QColor living;
};

InteractiveTreeView3DViewer::InteractiveTreeView3DViewer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InteractiveTreeView3DViewer"));
    setFocusPolicy(Qt::StrongFocus);
    // Without this, Qt reports moves only while a button is held, and hovering would find no
    // cards.
    setMouseTracking(true);
    // Qt no longer clears the widget before a paint, so renderFrame() has to cover every pixel;
    // drawBackground() does that first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_camera.setViewportSize(size());
    // About 60 ticks a second. The camera's place comes from m_animationClock and not from
    // counting ticks, so a late tick skips ahead instead of slowing the move.
    m_animationTimer.setInterval(16);
    connect(&m_animationTimer, &QTimer::timeout, this, &InteractiveTreeView3DViewer::animationStep);
}

InteractiveTreeView3DViewer::~InteractiveTreeView3DViewer()
{
    teardown();
}

// Can run more than once, and does when the owner calls it before the destructor. The drawing,
// hit-test and input methods test m_engine and do nothing with it once it is null, so a late paint
// shows just the background.
void InteractiveTreeView3DViewer::teardown()
{
    m_animationTimer.stop();
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = nullptr;
    m_hoveredInfo = nullptr;
    m_cardPictures.clear();
    m_personImages.clear();
    m_previousPositions.clear();
    m_drawOrder.clear();
}

QVariant InteractiveTreeView3DViewer::valueForKey(const QString &key) const
{
    // The reading half of the observable zoom: announceZoom() tells observers that the key
    // changed, and they fetch the value here.
    if (key == QLatin1String("zoom"))
        return double(zoom());
    return KeyValueCoding::valueForKey(key);
}

void InteractiveTreeView3DViewer::setEngine(InteractiveTreeEngine *engine)
{
    // Drops the connections to the former engine. Setting the same engine again would otherwise
    // connect it twice and run each update twice.
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine) {
        connect(engine, &InteractiveTreeEngine::sceneDidChange, this,
            &InteractiveTreeView3DViewer::sceneDidChange);
        // The selection is drawn over the cards and is no part of their pictures, so a repaint is
        // enough.
        connect(engine, &InteractiveTreeEngine::selectionDidChange, this, qOverload<>(&QWidget::update));
        // The engine needs this viewer's card sizes and spacings for its layout; a different
        // viewer may have left others there.
        engine->setLayoutMetrics(layoutMetrics());
    }
    // Called directly because the engine may already hold a scene and have nothing to announce.
    // With a null engine it empties the lists and repaints.
    sceneDidChange();
}

// Settings.

void InteractiveTreeView3DViewer::setDisplay(bool &field, bool value, bool changesLayout)
{
    // Setting the value it already has costs nothing: no new layout and no lost pictures.
    if (field == value)
        return;
    // Stored before the follow-up, since layoutMetrics() reads the fields while layoutChanged()
    // runs. Pass changesLayout as true for a field that layoutMetrics() uses, otherwise the cards
    // keep a depth that does not match their text.
    field = value;
    if (changesLayout)
        layoutChanged();
    else
        appearanceChanged();
}

void InteractiveTreeView3DViewer::layoutChanged()
{
    // Without an engine the metrics are not lost: setEngine() computes them again from the same
    // settings.
    if (m_engine)
        m_engine->setLayoutMetrics(layoutMetrics());
    appearanceChanged();
}

void InteractiveTreeView3DViewer::appearanceChanged()
{
    // The cache key knows the card and its size step but no setting, so a stale picture would go
    // on being used after a change of style, colours or shown fields.
    m_cardPictures.clear();
    update();
}

void InteractiveTreeView3DViewer::setPersonStyle(int style)
{
    // Any value other than NameBadges means detailed cards, so an unknown number from stored
    // settings still gives a drawable style.
    const int value = style == NameBadges ? NameBadges : DetailedCards;
    if (value == m_personStyle)
        return;
    m_personStyle = value;
    layoutChanged();
}

void InteractiveTreeView3DViewer::setOrdinancesMode(int mode)
{
    if (mode == m_ordinancesMode)
        return;
    m_ordinancesMode = mode;
    appearanceChanged();
}

void InteractiveTreeView3DViewer::setLightingMode(int mode)
{
    // Falls back to daylight for any value other than NightLighting.
    const int value = mode == NightLighting ? NightLighting : DaylightLighting;
    if (value == m_lightingMode)
        return;
    m_lightingMode = value;
    appearanceChanged();
}

void InteractiveTreeView3DViewer::setEnlargeNameBadgesOnMouseOver(bool on)
{
    // No picture needs to go: the enlarged card is the same drawing at a larger size step, made by
    // cardPicture() when asked for.
    m_enlargeOnHover = on;
    update();
}

void InteractiveTreeView3DViewer::setWidthFactorForPersons(double factor)
{
    // The test for a finite number comes first because clamp would let a NaN through, and a NaN
    // differs even from itself, so the check below could not stop repeated layouts. Infinity
    // becomes 1, not the upper limit. A factor of 5 is held at 3, which makes a detailed card 184
    // * 3 = 552 units wide.
    const double value = std::clamp(std::isfinite(factor) ? factor : 1.0, 0.5, 3.0);
    if (value == m_widthFactor)
        return;
    m_widthFactor = value;
    layoutChanged();
}

void InteractiveTreeView3DViewer::setParentsChildsSpacingFactor(double factor)
{
    // Scales only the room between generations; the depth of the cards stays. The same guard
    // against NaN and infinity as for the width applies, with limits of a quarter and four times.
    const double value = std::clamp(std::isfinite(factor) ? factor : 1.0, 0.25, 4.0);
    if (value == m_parentsChildsSpacingFactor)
        return;
    m_parentsChildsSpacingFactor = value;
    layoutChanged();
}

void InteractiveTreeView3DViewer::setPartnersSpacingFactor(double factor)
{
    // Affects the gap between partners and not the width of their cards.
    const double value = std::clamp(std::isfinite(factor) ? factor : 1.0, 0.25, 4.0);
    if (value == m_partnersSpacingFactor)
        return;
    m_partnersSpacingFactor = value;
    layoutChanged();
}

void InteractiveTreeView3DViewer::setAnimationSpeedFactor(double factor)
{
    // The factor multiplies the duration, so larger means slower: at 2 the 0.35 second zoom takes
    // 0.7 seconds. Zero, negative and non-finite values become 1, and 20 is the upper limit.
    m_animationSpeedFactor = std::isfinite(factor) && factor > 0 ? std::min(factor, 20.0) : 1.0;
}

void InteractiveTreeView3DViewer::setGenerationBandMode(int mode)
{
    // The clamp relies on NoGenerationBands and NamedGenerationBands being the lowest and highest
    // enumerators. A repaint is enough, since the bands are drawn anew in each frame.
    const int value = std::clamp(mode, int(NoGenerationBands), int(NamedGenerationBands));
    if (value == m_generationBandMode)
        return;
    m_generationBandMode = value;
    update();
}

void InteractiveTreeView3DViewer::setShowZoomButtons(bool show)
{
    m_showZoomButtons = show;
    // The buttons are made the first time they are wanted and then only shown or hidden. As
    // children of the viewer they are deleted with it.
    if (show && !m_zoomInButton) {
        const auto make = [this](const QString &label, const QString &tip, float factor) {
            auto *button = new QToolButton(this);
            button->setText(label);
            button->setToolTip(tip);
            button->setAutoRaise(false);
            button->setFixedSize(26, 26);
            // A click on a zoom button must not take the keyboard focus, or the arrow keys would
            // stop moving the selection.
            button->setFocusPolicy(Qt::NoFocus);
            // The zoom is read at the click, not when the button is made. The two factors are each
            // other's inverse, 1.25 * 0.8 = 1, so one step in and one out lead back to the same
            // zoom unless a limit cut in.
            connect(button, &QToolButton::clicked, this, [this, factor] { setZoom(zoom() * factor, true); });
            return button;
        };
        m_zoomInButton = make(QStringLiteral("+"), text("_InteractiveTreeView3DViewer_ZoomIn"), 1.25f);
        m_zoomOutButton = make(QStringLiteral("\u2212"), text("_InteractiveTreeView3DViewer_ZoomOut"), 0.8f);
    }
    placeZoomButtons();
}

void InteractiveTreeView3DViewer::placeZoomButtons()
{
    // Both buttons are made together, so testing one of them covers both.
    if (!m_zoomInButton)
        return;
    const bool visible = m_showZoomButtons && !m_overlaysHidden;
    // A button 26 wide placed 36 from the right edge leaves a margin of 10. The second starts at
    // 40, which is 10 + 26 plus a gap of 4.
    m_zoomInButton->move(width() - 36, 10);
    m_zoomOutButton->move(width() - 36, 40);
    m_zoomInButton->setVisible(visible);
    m_zoomOutButton->setVisible(visible);
}

InteractiveTreeLayoutMetrics InteractiveTreeView3DViewer::layoutMetrics() const
{
    // A fresh struct each time, so the spacing factors below multiply the default spacings and do
    // not pile up from call to call.
    InteractiveTreeLayoutMetrics metrics;
    if (m_personStyle == NameBadges) {
        metrics.cardWidth = float(badgeWidth * m_widthFactor);
        metrics.cardDepth = badgeDepth;
    } else {
        // Counts the text lines that renderCard() may draw: the name, one line shared by birth and
        // death, one for the kinship. Birth and kinship shown give 3 lines, and so a depth of 14 +
        // 16 + 26 = 56; the name alone gives 30. A new kind of line has to be counted here too.
        const int lines =
            1 + ((m_displayBirthDate || m_displayDeathDate) ? 1 : 0) + (m_displayKinships ? 1 : 0);
        float depth = 2 * cardPadding + nameLine + float(lines - 1) * extraLine;
        if (m_displayPersonImages)
            depth = std::max(depth, pictureDepth);
        metrics.cardWidth = float(fullCardWidth * m_widthFactor);
        metrics.cardDepth = depth;
    }
    metrics.partnersSpacing = float(metrics.partnersSpacing * m_partnersSpacingFactor);
    metrics.generationsSpacing = float(metrics.generationsSpacing * m_parentsChildsSpacingFactor);
    return metrics;
}

// The camera.

void InteractiveTreeView3DViewer::setCameraMode(int mode)
{
    if (mode == m_camera.mode())
        return;
    m_camera.setMode(mode);
    update();
}

// The caller takes the old zoom before it touches the camera. Nothing is announced when only the
// focus moved, which keeps panning quiet and stops two linked observers from answering each other
// forever.
void InteractiveTreeView3DViewer::announceZoom(float previous)
{
    if (qFuzzyCompare(previous, zoom()))
        return;
    didChangeValueForKey(QStringLiteral("zoom"));
    emit zoomDidChange(zoom());
}

// Leaves a running animation alone, because animationStep() itself comes through here. Callers
// that mean to jump have to stop the timer first, or the next tick overwrites their state.
void InteractiveTreeView3DViewer::setCameraState(const InteractiveTreeCamera::State &state)
{
    const float previous = zoom();
    m_camera.setState(state);
    announceZoom(previous);
    update();
}

void InteractiveTreeView3DViewer::setZoom(float zoom)
{
    // The zoom it has already (an echo of its own move) leaves a camera move running.
    if (qFuzzyCompare(InteractiveTreeCamera::clampedZoom(zoom), this->zoom()))
        return;
    // The next tick would otherwise put the animated zoom back.
    m_animationTimer.stop();
    // Starting from the present state keeps the focus and whatever else the camera holds; only the
    // zoom is replaced.
    InteractiveTreeCamera::State state = m_camera.state();
    state.zoom = zoom;
    setCameraState(state);
}

void InteractiveTreeView3DViewer::setZoom(float zoom, bool animated)
{
    InteractiveTreeCamera::State state = m_camera.state();
    // Clamped before the animation is built, so that it runs to a zoom the camera can reach
    // instead of standing at the limit for its last part.
    state.zoom = InteractiveTreeCamera::clampedZoom(zoom);
    if (animated)
        animateTo(state, 0.35);
    else
        setZoom(zoom);
}

void InteractiveTreeView3DViewer::animateTo(const InteractiveTreeCamera::State &state, double seconds)
{
    const double duration = seconds * m_animationSpeedFactor;
    // Jumps straight to the end when animations are off, when no time is given, or while the
    // viewer is hidden and nobody could see the move.
    if (!GUIAnimations::animateGUIElements() || duration <= 0 || !isVisible()) {
        m_animationTimer.stop();
        setCameraState(state);
        return;
    }
    // Starts from where the camera is now, also in the middle of another move, so a second zoom
    // click carries on smoothly from the point reached.
    m_animation = InteractiveTreeCameraAnimation(m_camera.state(), state, duration);
    m_animationClock.start();
    m_animationTimer.start();
}

void InteractiveTreeView3DViewer::animationStep()
{
    // Read once and used for both questions below, so the tick that stops the timer is also the
    // one that has set the final state.
    const double elapsed = m_animationClock.nsecsElapsed() / 1e9;
    setCameraState(m_animation.stateAt(elapsed));
    if (m_animation.isFinishedAt(elapsed))
        m_animationTimer.stop();
}

QVector3D InteractiveTreeView3DViewer::cameraFocusPositionInSceneRelativeToRootObject() const
{
    // Stays at the origin while the scene has no root card, so the focus is then given as it is.
    QVector3D root;
    if (m_engine && m_engine->scene().rootCard >= 0)
        root = m_engine->scene().cards[m_engine->scene().rootCard].position;
    // Measured from the root card, so the value still fits after a new layout has moved the root.
    // With the focus at x 120 and the root at x 100, the result is 20; the setter below adds the
    // root's position again.
    return m_camera.focus() - root;
}

void InteractiveTreeView3DViewer::setCameraFocusPositionInSceneRelativeToRootObject(const QVector3D &position)
{
    QVector3D root;
    if (m_engine && m_engine->scene().rootCard >= 0)
        root = m_engine->scene().cards[m_engine->scene().rootCard].position;
    // Placing the camera is a jump, so a move still under way has to end here.
    m_animationTimer.stop();
    InteractiveTreeCamera::State state = m_camera.state();
    state.focus = root + position;
    setCameraState(state);
}

void InteractiveTreeView3DViewer::setCameraFocusPositionFromScreenPoint(
    const QPointF &screenPoint, double duration)
{
    // The point comes in global screen coordinates, while the camera works in those of this
    // widget.
    const QPointF local = mapFromGlobal(screenPoint);
    const InteractiveTreeCamera::State target = m_camera.stateFocusingViewportPoint(local);
    // While a move is running its goal is the base, not the point reached so far: a zoom from 1 to
    // 1.25 still ends at 1.25 and only the focus gets a new target.
    InteractiveTreeCamera::State state = m_animationTimer.isActive() ? m_animation.to() : m_camera.state();
    state.focus = target.focus;
    animateTo(state, duration);
}

void InteractiveTreeView3DViewer::zoomAroundPoint(float newZoom, const QPointF &point)
{
    // The ground point under the pointer stays under it.
    const std::optional<QVector3D> before = m_camera.groundPointAtViewportPoint(point);
    // Kept for announceZoom(), which compares it with the zoom after the change.
    const float previous = zoom();
    m_animationTimer.stop();
    m_camera.setZoom(newZoom);
    // Either point may be missing, when no ground lies under that spot of the view; the zoom then
    // changes around the old focus. Example: the pointer was over x 100 and after the zoom lies
    // over x 90, so the focus moves by 10 and the pointer is over 100 again.
    if (before) {
        if (const std::optional<QVector3D> after = m_camera.groundPointAtViewportPoint(point))
            m_camera.setFocus(m_camera.focus() + (*before - *after));
    }
    announceZoom(previous);
    update();
}

void InteractiveTreeView3DViewer::updateTrackingAreas()
{
    // Asks for the cursor's real place, so the hover can be brought up to date without a mouse
    // event, for instance after the tree has moved under a resting pointer.
    setHoveredInfo(infoAtPoint(mapFromGlobal(QCursor::pos())));
}

void InteractiveTreeView3DViewer::forceHideOverlayViews()
{
    // Kept apart from m_showZoomButtons, so showing the overlays again restores the owner's
    // choice. It also holds back the enlarged card and the round button on the selected card.
    m_overlaysHidden = true;
    placeZoomButtons();
    update();
}

void InteractiveTreeView3DViewer::reshowOverlayViews()
{
    m_overlaysHidden = false;
    placeZoomButtons();
    update();
}

// The scene.

void InteractiveTreeView3DViewer::sceneDidChange()
{
    // The keys of the kept pictures and the entries of the draw order are card indices of the
    // former scene. They have to go before anything draws or hit-tests with the new one.
    m_cardPictures.clear();
    // Pictures of persons are fetched again too, so a changed thumbnail shows up with the next
    // scene.
    m_personImages.clear();
    m_drawOrder.clear();
    if (!m_engine) {
        update();
        return;
    }
    const InteractiveTreeScene &scene = m_engine->scene();
    m_drawOrder.reserve(scene.cards.size());
    for (int i = 0; i < scene.cards.size(); ++i)
        m_drawOrder.append(i);
    // Far rows first, so nearer cards are painted over them, and infoAtPoint() walks the list
    // backwards to find the topmost one. Being stable, the sort keeps the engine's order within a
    // row.
    std::stable_sort(m_drawOrder.begin(), m_drawOrder.end(),
        [&scene](int a, int b) { return scene.cards[a].position.z() < scene.cards[b].position.z(); });

    // A new root slides to the middle from where its card was; otherwise the camera stays.
    const QVariant root = m_engine->rootObject();
    // Two tests, because a root may be an object or just a text: the pointers tell objects apart,
    // the strings tell apart roots that have no object.
    const bool rootChanged =
        kvcObject(root) != kvcObject(m_previousRoot) || root.toString() != m_previousRoot.toString();
    if (rootChanged) {
        Person *person = m_engine->rootPerson();
        // Looks in the positions of the former scene, so this has to run before they are cleared
        // and refilled further down. A root without a Person, or one that had no card before, is
        // not found and the camera jumps.
        auto it = person ? m_previousPositions.constFind(person) : m_previousPositions.cend();
        InteractiveTreeCamera::State target = m_camera.state();
        target.focus = preferredFocus();
        if (it != m_previousPositions.cend() && isVisible()) {
            // Shifts the camera so that the new root first appears where its card just was. With
            // the root at the origin, a person who stood 300 to the right of the old root makes
            // the focus x go from 0 to -300, and the card is seen 300 to the right of the middle
            // before it slides in.
            InteractiveTreeCamera::State start = m_camera.state();
            start.focus = m_camera.focus() - *it;
            // Set on the camera directly: the zoom is unchanged, so there is nothing to announce,
            // and animateTo() takes this state as its starting point.
            m_camera.setState(start);
            animateTo(target, reRootSeconds);
        } else {
            m_animationTimer.stop();
            setCameraState(target);
        }
    }
    m_previousRoot = root;
    // Rebuilt for the next change of root, measured from the present root. A person with several
    // cards is remembered at the first one.
    m_previousPositions.clear();
    const QVector3D rootPosition = scene.rootCard >= 0 ? scene.cards[scene.rootCard].position : QVector3D();
    for (const InteractiveTreeSceneCard &card : scene.cards) {
        if (card.person && !m_previousPositions.contains(card.person))
            m_previousPositions.insert(card.person, card.position - rootPosition);
    }
    // The infos may have been replaced along with the scene, and the hover must not point to one
    // the container no longer holds.
    if (m_hoveredInfo && !m_engine->infoContainer()->allInfos().contains(m_hoveredInfo))
        m_hoveredInfo = nullptr;
    update();
}

// Returns the focus measured from the root card, to be used with the present zoom. Depth is
// settled first, in the steps on the screen, and then the place across; an empty scene or a very
// low view gives zero.
QVector3D InteractiveTreeView3DViewer::preferredFocus() const
{
    // The rows in the middle of the view, as far as the root's card stays well inside it: a tree of
    // ancestors only is not drawn half empty. Perspective squeezes the far rows, so the middle is
    // found on the screen, in a few steps.
    if (!m_engine || m_engine->scene().bands.isEmpty() || height() < 40)
        return QVector3D();
    const InteractiveTreeScene &scene = m_engine->scene();
    const QVector3D root = scene.rootCard >= 0 ? scene.cards[scene.rootCard].position : QVector3D();
    // Takes the bands to run from the nearest row to the farthest, so the first and last give the
    // tree's extent in depth.
    const float nearZ = scene.bands.first().nearZ, farZ = scene.bands.last().farZ;
    InteractiveTreeCamera probe = m_camera;
    probe.setFocus(root);
    const qreal middle = height() / 2.0;
    // Each round measures how far the tree's middle is from the view's and moves the focus by that
    // distance on the ground. In a view 600 high with edges at y 100 and 400 the tree's middle is
    // 250, so the offset is -50 and the focus moves to the ground 50 pixels farther up.
    // Perspective changes the outcome a little, hence the repetition.
    for (int step = 0; step < 4; ++step) {
        const InteractiveTreeCamera::Projection top = probe.project(QVector3D(root.x(), 0, farZ));
        const InteractiveTreeCamera::Projection bottom = probe.project(QVector3D(root.x(), 0, nearZ));
        // A row's edge behind the camera has no usable place on the screen; the focus reached so
        // far is kept.
        if (!top.inFront || !bottom.inFront)
            break;
        const qreal offset = (top.point.y() + bottom.point.y()) / 2 - middle;
        const std::optional<QVector3D> from =
            probe.groundPointAtViewportPoint(QPointF(width() / 2.0, middle));
        const std::optional<QVector3D> to =
            probe.groundPointAtViewportPoint(QPointF(width() / 2.0, middle + offset));
        if (!from || !to)
            break;
        probe.setFocus(probe.focus() + QVector3D(0, 0, to->z() - from->z()));
    }
    // Keep the root's card a card's height away from the edges.
    const InteractiveTreeCamera::Projection rootOnScreen = probe.project(root);
    // For a card 56 deep at one pixel per unit this is 56 * 1.5 + 20 = 104. The limit of half the
    // height keeps the lower bound of the clamp below from passing the upper one, which std::clamp
    // does not allow.
    const qreal margin = std::min(middle, scene.metrics.cardDepth * rootOnScreen.pixelsPerUnit * 1.5 + 20.0);
    if (rootOnScreen.inFront
        && (rootOnScreen.point.y() > height() - margin || rootOnScreen.point.y() < margin)) {
        const qreal wanted = std::clamp(rootOnScreen.point.y(), margin, height() - margin);
        const std::optional<QVector3D> from =
            probe.groundPointAtViewportPoint(QPointF(width() / 2.0, wanted));
        const std::optional<QVector3D> to = probe.groundPointAtViewportPoint(rootOnScreen.point);
        // Moves the focus by the ground distance between the place the root has and the one it
        // should have. At y 580 in a view 600 high, with a margin of 104, the root goes up to 496.
        if (from && to)
            probe.setFocus(probe.focus() + QVector3D(0, 0, to->z() - from->z()));
    }
    // Across: a tree that fits beside the rows' names is shown whole, in the middle of the room it
    // has; a wider one puts the root in the middle of that room, its own family around it.
    const float unitsPerPixel = 1.0f / std::max(0.05f, zoom());
    // Pixels set aside on the left for the names of the rows, or just a small margin when no names
    // are drawn.
    const float labels = m_generationBandMode == NamedGenerationBands ? 200 : 20;
    // The room in scene units. At a width of 1000, a zoom of 0.5 and named bands it is (1000 -
    // 200) * 2 = 1600, and the room's middle below is -100 * 2 = -200: a focus to the left of the
    // root shows the root to the right of the middle.
    const float room = std::max(0.0f, float(width()) - labels) * unitsPerPixel;
    // The room's middle lies half the names' width right of the view's.
    const float roomMiddle = -labels / 2 * unitsPerPixel;
    if (float(scene.bounds.width()) > room)
        return QVector3D(roomMiddle, 0, probe.focus().z() - root.z());
    const float half = float(width() / 2.0) * unitsPerPixel;
    const float card = scene.metrics.cardWidth / 2;
    // How far the focus may go right of the root before the root's card slides under the names. In
    // the same example with a card 184 wide this is 1000 - 92 - 400 = 508, which leaves the card's
    // left edge at pixel 200.
    const float towardsRight = std::max(0.0f, half - card - labels * unitsPerPixel);
    // The same for the other side, where 20 pixels stay free at the right edge: 1000 - 92 - 40 =
    // 868.
    const float towardsLeft = std::max(0.0f, half - card - 20 * unitsPerPixel);
    // The middle of the tree in the middle of the room, as far as the two limits allow.
    const float centreX = float(scene.bounds.center().x()) - root.x() + roomMiddle;
    return QVector3D(std::clamp(centreX, -towardsLeft, towardsRight), 0, probe.focus().z() - root.z());
}

// The screen rectangle around the root's row and the rows next to it, with every card in them and
// not just relatives of the root. The camera is a parameter so that zoomOutToFitFamilyOfRoot() can
// try out zooms without moving the view.
QRectF InteractiveTreeView3DViewer::familyOfRootThrough(const InteractiveTreeCamera &camera) const
{
    if (!m_engine)
        return QRectF();
    const InteractiveTreeScene &scene = m_engine->scene();
    if (scene.rootCard < 0 || scene.rootCard >= scene.cards.size())
        return QRectF();
    const int rootRow = scene.cards[scene.rootCard].generation;
    // Starts inside out, with left at the largest number and right at the smallest, so the first
    // corner sets all four sides.
    qreal left = std::numeric_limits<qreal>::max(), top = left, right = -left, bottom = -left;
    for (const InteractiveTreeSceneCard &card : scene.cards) {
        if (std::abs(card.generation - rootRow) > 1)
            continue;
        const float w = card.width(scene.metrics) / 2, d = card.depth(scene.metrics) / 2;
        for (const QVector3D &corner :
            {card.position + QVector3D(-w, 0, -d), card.position + QVector3D(w, 0, -d),
                card.position + QVector3D(w, 0, d), card.position + QVector3D(-w, 0, d)}) {
            const InteractiveTreeCamera::Projection p = camera.project(corner);
            // With one corner behind the camera the extent is unknown. The null rectangle says so,
            // and the callers treat it as not fitting.
            if (!p.inFront)
                return QRectF();
            left = std::min(left, p.point.x());
            right = std::max(right, p.point.x());
            top = std::min(top, p.point.y());
            bottom = std::max(bottom, p.point.y());
        }
    }
    return right >= left ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
}

QRectF InteractiveTreeView3DViewer::rectOfFamilyOfRoot() const
{
    return familyOfRootThrough(m_camera);
}

QRectF InteractiveTreeView3DViewer::roomForCards() const
{
    // The names of the rows need more room at the left. A named view of 1000 by 600 leaves the
    // cards the area from 110, 12 to 988, 588.
    const qreal labels = m_generationBandMode == NamedGenerationBands ? 110 : 12;
    return QRectF(QPointF(labels, 12), QPointF(width() - 12, height() - 12));
}

void InteractiveTreeView3DViewer::zoomOutToFitFamilyOfRoot(float smallestZoom)
{
    const QRectF room = roomForCards();
    if (!m_engine || room.width() < 40 || room.height() < 40)
        return;
    const QRectF shown = rectOfFamilyOfRoot();
    // Nothing moves when the family is already seen whole, so a view the user has arranged stays
    // as it is.
    if (!shown.isNull() && room.contains(shown))
        return;
    // The family in the middle of the room at a zoom, in a few steps: perspective squeezes the far
    // rows, so the middle is found on the screen.
    const auto centred = [this, &room](float zoom) {
        InteractiveTreeCamera probe = m_camera;
        InteractiveTreeCamera::State state = probe.state();
        state.zoom = zoom;
        probe.setState(state);
        for (int step = 0; step < 3; ++step) {
            const QRectF extent = familyOfRootThrough(probe);
            if (extent.isNull())
                break;
            // Moves the ground under the family's centre to the centre of the room. The extent is
            // measured again each time because the pan changes the perspective.
            probe.panFromViewportPoint(extent.center(), room.center());
        }
        return probe;
    };
    // Compares sizes only; the probe has been centred already, so a family that is small enough
    // also lies inside the room.
    const auto fits = [this, &room](const InteractiveTreeCamera &probe) {
        const QRectF extent = familyOfRootThrough(probe);
        return !extent.isNull() && extent.width() <= room.width() && extent.height() <= room.height();
    };
    const float smallest = std::max(smallestZoom, InteractiveTreeCamera::minimumZoom);
    // The present zoom is the upper end, so this method zooms out or pans but does not zoom in. If
    // the zoom is already below the smallest one asked for, both ends are equal.
    float low = std::min(smallest, zoom()), high = zoom();
    // The size is fine and only the place is wrong: keep the zoom and centre the family.
    if (fits(centred(high))) {
        low = high;
    } else if (!fits(centred(low))) {
        // Too wide to show whole at a size one can read: the root in the middle at that size.
        InteractiveTreeCamera probe = m_camera;
        InteractiveTreeCamera::State state = probe.state();
        state.zoom = low;
        probe.setState(state);
        const InteractiveTreeScene &scene = m_engine->scene();
        if (scene.rootCard >= 0) {
            const InteractiveTreeCamera::Projection root =
                probe.project(scene.cards[scene.rootCard].position);
            if (root.inFront)
                probe.panFromViewportPoint(root.point, room.center());
        }
        m_animationTimer.stop();
        setCameraState(probe.state());
        return;
    } else {
        // Halves the range 16 times with low always fitting and high always too large. Between 0.2
        // and 1, a middle of 0.6 that fits becomes low and 0.8 is tried next. In the end the range
        // is a 65536th of its first width.
        for (int step = 0; step < 16; ++step) {
            const float middle = (low + high) / 2;
            (fits(centred(middle)) ? low : high) = middle;
        }
    }
    m_animationTimer.stop();
    // Built once more from low, since the last zoom tried may have been one that did not fit.
    setCameraState(centred(low).state());
}

// An upright rectangle around the projected middle of the card, also when the view is tilted: only
// its size follows the distance. At 0.5 pixels per unit a card 184 wide is 92 pixels wide. Null
// when the card is behind the camera; the index has to be one of the present scene.
QRectF InteractiveTreeView3DViewer::cardRect(int card) const
{
    if (!m_engine)
        return QRectF();
    const InteractiveTreeScene &scene = m_engine->scene();
    const InteractiveTreeSceneCard &c = scene.cards[card];
    const InteractiveTreeCamera::Projection p = m_camera.project(c.position);
    if (!p.inFront)
        return QRectF();
    const qreal w = c.width(scene.metrics) * p.pixelsPerUnit, h = c.depth(scene.metrics) * p.pixelsPerUnit;
    return QRectF(p.point.x() - w / 2, p.point.y() - h / 2, w, h);
}

QRectF InteractiveTreeView3DViewer::familyJointRect(int family) const
{
    if (!m_engine)
        return QRectF();
    const InteractiveTreeSceneFamily &f = m_engine->scene().families[family];
    const InteractiveTreeCamera::Projection p = m_camera.project(f.position);
    if (!p.inFront)
        return QRectF();
    // At least 6 pixels in radius, so a joint can still be hit when the tree is small. It is
    // larger than the dot that drawLines() paints: at scale 1 and 0.5 pixels per unit the dot has
    // a radius of 2, this area one of 6.
    const qreal r = std::max<qreal>(6, 6 * f.scale * p.pixelsPerUnit);
    return QRectF(p.point.x() - r, p.point.y() - r, 2 * r, 2 * r);
}

InteractiveTreeViewBaseInfo *InteractiveTreeView3DViewer::infoAtPoint(const QPointF &point) const
{
    if (!m_engine)
        return nullptr;
    const InteractiveTreeViewInfoContainer *infos = m_engine->infoContainer();
    // The enlarged card lies over everything.
    if (m_hoveredInfo && m_enlargeOnHover && !m_overlaysHidden && !m_hoveredInfo->sceneIndices().isEmpty()
        && qobject_cast<InteractiveTreeViewBaseInfo *>(m_hoveredInfo) && !m_dragging) {
        // An info's indices may mean cards or family joints, and the number alone does not tell
        // which. Asking the container who owns the card with that index settles it.
        for (int card : m_hoveredInfo->sceneIndices()) {
            if (card < m_engine->scene().cards.size() && infos->infoOfCard(card) == m_hoveredInfo) {
                const QRectF r = cardRect(card);
                const QPointF c = r.center();
                // Half of 1.25 is 0.625. The factors have to match those in drawCards(), or the
                // pointer would leave the enlarged card before its visible edge.
                const QRectF enlarged(c.x() - r.width() * 0.625, c.y() - r.height() * 0.625, r.width() * 1.25,
                    r.height() * 1.25);
                if (enlarged.contains(point))
                    return m_hoveredInfo;
            }
        }
    }
    // From the last drawn to the first, so of two overlapping cards the one in front is found.
    // Joints come after all cards, so a card that covers a joint gets the click.
    for (int i = int(m_drawOrder.size()) - 1; i >= 0; --i) {
        if (cardRect(m_drawOrder[i]).contains(point))
            return infos->infoOfCard(m_drawOrder[i]);
    }
    for (int f = 0; f < m_engine->scene().families.size(); ++f) {
        if (familyJointRect(f).contains(point))
            return infos->infoOfFamilyJoint(f);
    }
    return nullptr;
}

QRectF InteractiveTreeView3DViewer::rectOfInfo(InteractiveTreeViewBaseInfo *info) const
{
    if (!m_engine || !info || info->sceneIndices().isEmpty())
        return QRectF();
    // Only the first index counts: a person with several cards is found at one place, from which
    // moveSelection() starts and where the round button sits.
    const int index = info->sceneIndices().first();
    const InteractiveTreeViewInfoContainer *infos = m_engine->infoContainer();
    // The same number is tried as a card and then as a joint, and counts only where the container
    // names this very info as the owner.
    if (index < m_engine->scene().cards.size() && infos->infoOfCard(index) == info)
        return cardRect(index);
    if (index < m_engine->scene().families.size() && infos->infoOfFamilyJoint(index) == info)
        return familyJointRect(index);
    return QRectF();
}

QRectF InteractiveTreeView3DViewer::focusButtonRect() const
{
    // The button makes one info the root, so there has to be exactly one selected, and one that is
    // not the root already.
    if (!m_engine || m_engine->selectedInfos().size() != 1)
        return QRectF();
    InteractiveTreeViewBaseInfo *info = m_engine->selectedInfos().first();
    if (info == m_engine->rootObjectInfo())
        return QRectF();
    const QRectF card = rectOfInfo(info);
    // Cards too small to show detail get no button, and neither do infos that stand for something
    // other than a person or a text identifier, such as a family joint.
    const QVariant object = info->objectForSelection();
    if (card.width() < smallestDetailedCard
        || !(kvcObjectAs<Person>(object) || object.typeId() == QMetaType::QString))
        return QRectF();
    // A card 50 pixels high gives 21, one of 30 gives 12.6 and is raised to 16. The button then
    // hangs over the top right corner by 0.3 of its size on both sides.
    const qreal size = std::clamp(card.height() * 0.42, 16.0, 24.0);
    return QRectF(card.right() - size * 0.7, card.top() - size * 0.3, size, size);
}

// Drawing.

InteractiveTreeView3DViewer::Palette InteractiveTreeView3DViewer::palette() const
{
    Palette p;
    if (m_lightingMode == NightLighting) {
        p.backgroundTop = QColor(0x26, 0x2d, 0x37);
        p.backgroundBottom = QColor(0x17, 0x1b, 0x21);
        p.band = QColor(255, 255, 255, 14);
        p.bandLabel = QColor(0xa8, 0xb4, 0xc2);
        p.labelChip = QColor(0x1e, 0x24, 0x2c, 200);
        p.line = QColor(0x7d, 0x8a, 0x99);
        p.card = QColor(0x33, 0x3c, 0x48);
        p.cardText = QColor(0xf1, 0xf4, 0xf7);
        p.cardSubtext = QColor(0xb7, 0xc1, 0xcc);
        p.kinship = QColor(0x9c, 0xc8, 0xff);
        p.shadow = QColor(0, 0, 0, 110);
    } else {
        p.backgroundTop = QColor(0xf1, 0xf4, 0xf8);
        p.backgroundBottom = QColor(0xdf, 0xe5, 0xec);
        p.band = QColor(255, 255, 255, 120);
        p.bandLabel = QColor(0x6f, 0x7c, 0x8b);
        p.labelChip = QColor(0xf4, 0xf6, 0xf9, 215);
        p.line = QColor(0x8e, 0x9a, 0xa8);
        p.card = QColor(0xff, 0xff, 0xff);
        p.cardText = QColor(0x22, 0x28, 0x30);
        p.cardSubtext = QColor(0x5e, 0x68, 0x74);
        p.kinship = QColor(0x2f, 0x6f, 0xb8);
        p.shadow = QColor(20, 30, 45, 60);
    }
    // These marks are the same by day and by night.
    p.accent = QColor(0x2a, 0x7a, 0xe2);
    p.root = QColor(0xe0, 0x9a, 0x2b);
    p.living = QColor(0x3c, 0xb3, 0x71);
    return p;
}

void InteractiveTreeView3DViewer::drawBackground(QPainter &painter, const Palette &colors)
{
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, colors.backgroundTop);
    gradient.setColorAt(1, colors.backgroundBottom);
    painter.fillRect(rect(), gradient);
}

// Called twice in a frame: without labels it paints the strips beneath lines and cards, with
// labels it writes the names on top of everything.
void InteractiveTreeView3DViewer::drawBands(QPainter &painter, const Palette &colors, bool labels)
{
    if (!m_engine || m_generationBandMode == NoGenerationBands)
        return;
    const InteractiveTreeScene &scene = m_engine->scene();
    // A single row needs nothing to set it apart.
    if (scene.bands.size() < 2 || (labels && m_generationBandMode != NamedGenerationBands))
        return;
    // Wide enough to reach past the edges of the view wherever the camera is.
    const float left = float(scene.bounds.left()) - 4000, right = float(scene.bounds.right()) + 4000;
    QFont labelFont = font();
    labelFont.setPixelSize(10);
    labelFont.setBold(true);
    labelFont.setCapitalization(QFont::AllUppercase);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    const QFontMetricsF metrics(labelFont);
    painter.setPen(Qt::NoPen);
    // The cards on screen, row by row: a row's name goes where none of them is.
    QHash<int, QVector<QRectF>> cardsOfRow;
    if (labels) {
        const QRectF view = rect();
        for (int i = 0; i < scene.cards.size(); ++i) {
            // Empty for cards behind the camera, and those out of view cannot be in the way of a
            // name.
            const QRectF card = cardRect(i);
            if (!card.isNull() && card.intersects(view))
                cardsOfRow[scene.cards[i].generation].append(card);
        }
        // The search for a gap below moves only to the right, so it needs the cards from left to
        // right.
        for (QVector<QRectF> &row : cardsOfRow)
            std::sort(
                row.begin(), row.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
    }
    for (const InteractiveTreeSceneBand &band : scene.bands) {
        const auto corner = [&](float x, float z) {
            return m_camera.project(QVector3D(x, 0, z));
        };
        const InteractiveTreeCamera::Projection a = corner(left, band.farZ), b = corner(right, band.farZ),
                                                c = corner(right, band.nearZ), d = corner(left, band.nearZ);
        if (!a.inFront || !b.inFront || !c.inFront || !d.inFront)
            continue;
        if (!labels) {
            // Every other row is shaded. The absolute value matters because in C++ -3 % 2 is -1,
            // which would leave the odd rows on the negative side plain.
            if (std::abs(band.generation) % 2 == 1) {
                painter.setBrush(colors.band);
                painter.drawPolygon(QPolygonF({a.point, b.point, c.point, d.point}));
            }
            continue;
        }
        // The names of the rows stay readable: on a chip at the left edge, clear of the cards.
        const QString name = band.generation == 0 ? text("_InteractiveTreeView3DViewer_RootGeneration")
                                                  : KinshipNames::nameOfGeneration(band.generation);
        const qreal y = (a.point.y() + d.point.y()) / 2;
        // No name for a row outside the view, or one so flat that a chip 20 high would spill over
        // its neighbours.
        if (y < -20 || y > height() + 20 || std::abs(d.point.y() - a.point.y()) < 14)
            continue;
        QRectF chip(8, y - 10, metrics.horizontalAdvance(name) + 14, 20);
        // At the left edge unless a card is there; then in the first gap of the row wide enough,
        // and not at all while the row is full of cards across the view.
        const QVector<QRectF> row = cardsOfRow.value(band.generation);
        const auto onACard = [&row](const QRectF &place) {
            return std::any_of(row.begin(), row.end(),
                [&place](const QRectF &card) { return card.adjusted(-4, -4, 4, 4).intersects(place); });
        };
        // A chip from 8 to 108 with cards at 0 to 90 and 120 to 210 moves to 98, meets the second
        // card and ends at 218. It lands 8 behind a card while the test asks for 4, so the card
        // just passed no longer counts.
        for (int i = 0; onACard(chip) && i <= row.size(); ++i) {
            if (i == row.size()) {
                chip = QRectF();
                break;
            }
            chip.moveLeft(row[i].right() + 8);
        }
        // A gap that begins too near the right edge would cut the name off, so the row goes
        // without.
        if (chip.isNull() || chip.right() > width() - 8)
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.labelChip);
        painter.drawRoundedRect(chip, 10, 10);
        painter.setFont(labelFont);
        painter.setPen(colors.bandLabel);
        painter.drawText(chip, Qt::AlignCenter, name);
        painter.setPen(Qt::NoPen);
    }
}

void InteractiveTreeView3DViewer::drawLines(QPainter &painter, const Palette &colors)
{
    if (!m_engine)
        return;
    const InteractiveTreeScene &scene = m_engine->scene();
    const InteractiveTreeLayoutMetrics &m = scene.metrics;
    QVector<QLineF> lines;
    lines.reserve(scene.families.size() * 8);
    const auto segment = [&](const QVector3D &from, const QVector3D &to) {
        // A line with one end behind the camera is left out whole, as that end has no usable point
        // on the screen.
        const InteractiveTreeCamera::Projection a = m_camera.project(from), b = m_camera.project(to);
        if (a.inFront && b.inFront)
            lines.append(QLineF(a.point, b.point));
    };
    QVector<QRectF> joints;
    for (const InteractiveTreeSceneFamily &family : scene.families) {
        const QVector3D joint = family.position;
        // Between the partners, from card edge to card edge through the joint.
        for (int partner : {family.man, family.woman}) {
            if (partner < 0)
                continue;
            const InteractiveTreeSceneCard &card = scene.cards[partner];
            // The side of the card that faces the joint: with the card at x 0, 184 wide, and the
            // joint at 120, the line runs from 92 to 120.
            const float edge =
                card.position.x() + (card.position.x() < joint.x() ? 1 : -1) * card.width(m) / 2;
            segment(QVector3D(edge, 0, joint.z()), joint);
        }
        if (!family.children.isEmpty()) {
            const float parentNear = joint.z() + m.cardDepth * family.scale / 2;
            float childFar = std::numeric_limits<float>::max();
            // Starting at the joint makes the cross line reach it even when all the children stand
            // to one side.
            float lowX = joint.x(), highX = joint.x();
            for (int child : family.children) {
                const InteractiveTreeSceneCard &card = scene.cards[child];
                childFar = std::min(childFar, card.position.z() - card.depth(m) / 2);
                lowX = std::min(lowX, card.position.x());
                highX = std::max(highX, card.position.x());
            }
            // The cross line lies halfway between the parents' near edge and the children's far
            // edge. With the joint at z 0, cards 56 deep and children at z 150 the edges are 28
            // and 122, so the line is at 75.
            const float bus = (parentNear + childFar) / 2;
            segment(joint, QVector3D(joint.x(), 0, bus));
            segment(QVector3D(lowX, 0, bus), QVector3D(highX, 0, bus));
            for (int child : family.children) {
                const InteractiveTreeSceneCard &card = scene.cards[child];
                segment(QVector3D(card.position.x(), 0, bus),
                    QVector3D(card.position.x(), 0, card.position.z() - card.depth(m) / 2));
            }
        }
        const InteractiveTreeCamera::Projection p = m_camera.project(joint);
        if (p.inFront) {
            const qreal r = std::max<qreal>(2, 3.6 * family.scale * p.pixelsPerUnit);
            joints.append(QRectF(p.point.x() - r, p.point.y() - r, 2 * r, 2 * r));
        }
    }
    // Where the tree stops although the family goes on: a short dotted line.
    QVector<QLineF> stubs;
    for (const InteractiveTreeSceneCard &card : scene.cards) {
        if (!card.hasHiddenParents && !card.hasHiddenChildren)
            continue;
        // About a third of the way to the next row, shrunk with the card, so the stub ends in open
        // ground and does not seem to lead to another card.
        const float half = card.depth(m) / 2, reach = m.generationsSpacing * card.scale * 0.35f;
        const auto stub = [&](float from, float to) {
            const InteractiveTreeCamera::Projection a =
                m_camera.project(QVector3D(card.position.x(), 0, from));
            const InteractiveTreeCamera::Projection b = m_camera.project(QVector3D(card.position.x(), 0, to));
            if (a.inFront && b.inFront)
                stubs.append(QLineF(a.point, b.point));
        };
        // Parents lie towards smaller z, farther away, and children towards larger z, so each stub
        // leaves the card on the side where the hidden relatives would be.
        if (card.hasHiddenParents)
            stub(card.position.z() - half, card.position.z() - half - reach);
        if (card.hasHiddenChildren)
            stub(card.position.z() + half, card.position.z() + half + reach);
    }
    // Lines thicken with the zoom but stay between 1 and 2.5 pixels, so they neither vanish far
    // out nor grow heavy close up.
    const qreal width = std::clamp<qreal>(1.5 * m_camera.zoom(), 1.0, 2.5);
    painter.setRenderHint(QPainter::Antialiasing, m_camera.mode() != InteractiveTreeCamera::TopDown);
    painter.setPen(QPen(colors.line, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(lines);
    painter.setPen(QPen(colors.line, width, Qt::DotLine, Qt::FlatCap));
    painter.drawLines(stubs);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.line);
    for (const QRectF &joint : std::as_const(joints))
        painter.drawEllipse(joint);
}

QImage InteractiveTreeView3DViewer::personImage(Person *person)
{
    auto it = m_personImages.find(person);
    // A null image is kept as well, so a person without a picture is asked once per scene and not
    // each time a card is rendered.
    if (it == m_personImages.end())
        it = m_personImages.insert(person, person->bestThumbnailImageWithSize(QSize(128, 128)));
    return *it;
}

QPixmap InteractiveTreeView3DViewer::renderCard(int index, const QSizeF &size, const Palette &colors)
{
    const InteractiveTreeScene &scene = m_engine->scene();
    const InteractiveTreeSceneCard &card = scene.cards[index];
    // The margin around the plate in which the shadow is painted; without shadows the picture is
    // just the plate.
    const qreal shadow = m_shadowsEnabled ? std::max<qreal>(2, size.height() * 0.12) : 0;
    const qreal ratio = devicePixelRatioF();
    // In device pixels and rounded up. A plate of 200 by 60 has a shadow of 7.2; on a display with
    // ratio 2 the picture is 429 by 149.
    QPixmap pixmap(QSize(int(std::ceil((size.width() + 2 * shadow) * ratio)),
        int(std::ceil((size.height() + 2 * shadow) * ratio))));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Less of the margin is above than below, since the shadow falls downwards. drawCardPicture()
    // uses the same 0.6 to put the plate where it belongs.
    const QRectF plate(shadow, shadow * 0.6, size.width(), size.height());
    // One scene unit of this card in pixels.
    const qreal u = size.width() / (scene.metrics.cardWidth);
    const qreal radius = std::max<qreal>(2, 6 * u);
    const QColor tint = card.color.isValid() ? card.color : QColor(0xcc, 0xcc, 0xcc);
    if (shadow > 0) {
        // Three plates laid over each other, the widest first with a quarter of the shadow's
        // opacity and the narrowest last with half, which fades the shadow out towards its edge.
        for (int i = 3; i >= 1; --i) {
            QColor c = colors.shadow;
            c.setAlphaF(colors.shadow.alphaF() / (i + 1));
            painter.setPen(Qt::NoPen);
            painter.setBrush(c);
            painter.drawRoundedRect(
                plate.translated(0, shadow * 0.5)
                    .adjusted(-i * shadow / 3, -i * shadow / 4, i * shadow / 3, i * shadow / 3),
                radius + i, radius + i);
        }
    }
    QPainterPath outline;
    outline.addRoundedRect(plate, radius, radius);
    // Clipping lets the coloured strip follow the rounded corners of the plate.
    painter.setClipPath(outline);
    painter.fillRect(
        plate, card.isDuplicate ? mixed(colors.card, colors.backgroundBottom, 0.45) : colors.card);
    // The colour of the person along the left edge.
    const qreal strip = std::max<qreal>(2, 5 * u);
    painter.fillRect(QRectF(plate.left(), plate.top(), strip, plate.height()), tint);
    painter.setClipping(false);

    // A small card stops at plate, strip and border, which saves loading names and pictures for
    // text nobody could read.
    const bool small = size.width() < smallestDetailedCard;
    if (!small) {
        Person *person = card.person;
        QString name;
        if (person) {
            name = person->fullName();
            if (name.trimmed().isEmpty())
                name = text("_InteractiveTreeView3DViewer_UnnamedPerson");
        } else {
            // A card without a Person shows the name it carries itself, or its identifier when
            // that name is blank.
            name = card.familySearchDisplayName.trimmed().isEmpty() ? card.familySearchID
                                                                    : card.familySearchDisplayName;
        }
        const qreal pad = cardPadding * u;
        QRectF content = plate.adjusted(strip + pad, pad, -pad, -pad);
        if (m_personStyle == DetailedCards && m_displayPersonImages) {
            const qreal side = content.height();
            const QRectF picture(content.left(), content.top(), side, side);
            QPainterPath frame;
            frame.addRoundedRect(picture, radius * 0.7, radius * 0.7);
            painter.setClipPath(frame);
            const QImage image = person ? personImage(person) : QImage();
            if (!image.isNull()) {
                // Fill the square, cut what does not fit.
                const QSizeF scaled =
                    QSizeF(image.size()).scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
                // An image of 128 by 96 in a square of 40 is scaled to 53.3 by 40, and the clip
                // cuts 6.7 from either side.
                painter.drawImage(
                    QRectF(picture.center().x() - scaled.width() / 2,
                        picture.center().y() - scaled.height() / 2, scaled.width(), scaled.height()),
                    image);
            } else {
                painter.fillRect(picture, mixed(tint, colors.card, 0.55));
                // A silhouette in the person's colour.
                painter.setPen(Qt::NoPen);
                painter.setBrush(mixed(tint, QColor(0, 0, 0), 0.18));
                const qreal s = side;
                painter.drawEllipse(
                    QPointF(picture.center().x(), picture.top() + s * 0.38), s * 0.18, s * 0.18);
                QPainterPath body;
                body.moveTo(picture.left() + s * 0.16, picture.bottom());
                body.cubicTo(picture.left() + s * 0.18, picture.top() + s * 0.62, picture.right() - s * 0.18,
                    picture.top() + s * 0.62, picture.right() - s * 0.16, picture.bottom());
                body.closeSubpath();
                painter.drawPath(body);
            }
            // The clip has to end here, or the text and icons to the right of the picture would
            // not appear.
            painter.setClipping(false);
            content.setLeft(picture.right() + 6 * u);
        }
        // Icons at the top right, label dots at the bottom right.
        qreal iconsRight = content.right();
        const qreal icon = 10 * u;
        const auto drawIcon = [&](const char *imageName) {
            const QImage image = BRDrawing_ImagesHelper::imageNamed(QLatin1String(imageName));
            const QRectF r(iconsRight - icon, content.top() + 1 * u, icon, icon);
            painter.setOpacity(0.55);
            painter.drawImage(r, image);
            painter.setOpacity(1);
            // Each icon moves the limit to the left, so the next one stands beside it. What
            // remains is also the room for the name, so the icons have to be drawn first.
            iconsRight -= icon + 3 * u;
        };
        if (person && m_personStyle == DetailedCards) {
            if (card.isHighlighted) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colors.living);
                painter.drawEllipse(
                    QRectF(iconsRight - icon * 0.8, content.top() + 2 * u, icon * 0.8, icon * 0.8));
                iconsRight -= icon + 3 * u;
            }
            if (m_displayNotesIcon && person->hasNote())
                drawIcon("HasNoteTableHeader");
            if (m_displayMediaIcon && person->hasMedia())
                drawIcon("HasMediaTableHeader");
        }
        QFont nameFont = font();
        // Never below 1, because a font cannot have a pixel size of zero.
        nameFont.setPixelSize(std::max(1, int(std::round((m_personStyle == NameBadges ? 11.5 : 12.5) * u))));
        nameFont.setBold(true);
        QFont lineFont = font();
        lineFont.setPixelSize(std::max(1, int(std::round(10 * u))));
        QStringList lines;
        if (person && m_personStyle == DetailedCards) {
            const QString birth = person->cached_birthDate(), death = person->cached_deathDate();
            QStringList dates;
            if (m_displayBirthDate && !birth.isEmpty())
                dates.append(Localization::format(text("_InteractiveTreeView3DViewer_BirthFormat"), {birth}));
            if (m_displayDeathDate && !death.isEmpty())
                dates.append(Localization::format(text("_InteractiveTreeView3DViewer_DeathFormat"), {death}));
            if (!dates.isEmpty())
                lines.append(dates.join(QStringLiteral("  ")));
        } else if (!person && m_personStyle == DetailedCards) {
            if (m_displayBirthDate && !card.familySearchDisplayBirthDate.isEmpty())
                lines.append(Localization::format(
                    text("_InteractiveTreeView3DViewer_BirthFormat"), {card.familySearchDisplayBirthDate}));
            lines.append(text("_InteractiveTreeView3DViewer_FamilySearchPerson"));
        }
        QString kinship;
        if (person && m_displayKinships && m_personStyle == DetailedCards)
            kinship = m_engine->kinshipNameOfPerson(person);
        painter.setPen(colors.cardText);
        painter.setFont(nameFont);
        const QFontMetricsF nameMetrics(nameFont);
        if (m_personStyle == NameBadges) {
            painter.drawText(
                content, Qt::AlignCenter, nameMetrics.elidedText(name, Qt::ElideRight, content.width()));
        } else {
            // The name ends where the icons begin; the lines below it may use the full width.
            const qreal nameWidth = std::max<qreal>(0, iconsRight - content.left());
            const qreal lineHeight = extraLine * u;
            // Lines without text take no room: the rest stands in the middle of the card.
            const int otherLines = int(lines.size()) + (kinship.isEmpty() ? 0 : 1);
            // A long name takes two lines where the card has the room, else it is shortened.
            QStringList nameLines {name};
            QFont shownNameFont = nameFont;
            qreal nameHeight = nameLine * u;
            if (nameMetrics.horizontalAdvance(name) > nameWidth) {
                shownNameFont.setPixelSize(std::max(1, int(std::round(11.5 * u))));
                const QFontMetricsF smaller(shownNameFont);
                const qreal twoLines = 2 * 12.5 * u;
                // A content height of 42 units with one other line leaves 29, enough for two name
                // lines of 12.5 each. With two other lines only 16 are left, so the name stays on
                // one line and is shortened.
                if (content.height() - otherLines * lineHeight >= twoLines
                    && name.contains(QLatin1Char(' '))) {
                    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    QString first;
                    int used = 0;
                    // Takes words while they fit and leaves the rest to the second line. The first
                    // word is taken even when it is too wide, so the loop gets on and the line is
                    // shortened when drawn.
                    for (; used < words.size(); ++used) {
                        const QString candidate =
                            first.isEmpty() ? words[used] : first + QLatin1Char(' ') + words[used];
                        if (!first.isEmpty() && smaller.horizontalAdvance(candidate) > nameWidth)
                            break;
                        first = candidate;
                    }
                    const QString rest = words.mid(used).join(QLatin1Char(' '));
                    nameLines = rest.isEmpty() ? QStringList {first} : QStringList {first, rest};
                    nameHeight = 12.5 * u;
                }
            }
            const qreal textHeight = nameLines.size() * nameHeight + otherLines * lineHeight;
            // Centres the lines that are there. If they need more than the height, they start at
            // the top, so that the name is the part that stays visible.
            qreal y = content.top() + std::max<qreal>(0, (content.height() - textHeight) / 2);
            painter.setFont(shownNameFont);
            const QFontMetricsF shownMetrics(shownNameFont);
            for (const QString &line : std::as_const(nameLines)) {
                painter.drawText(QRectF(content.left(), y, nameWidth, nameHeight),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    shownMetrics.elidedText(line, Qt::ElideRight, nameWidth));
                y += nameHeight;
            }
            const QFontMetricsF lineMetrics(lineFont);
            painter.setFont(lineFont);
            for (const QString &line : std::as_const(lines)) {
                painter.setPen(colors.cardSubtext);
                painter.drawText(QRectF(content.left(), y, content.width(), lineHeight),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    lineMetrics.elidedText(line, Qt::ElideRight, content.width()));
                y += lineHeight;
            }
            if (!kinship.isEmpty()) {
                QFont kinshipFont = lineFont;
                kinshipFont.setItalic(true);
                painter.setFont(kinshipFont);
                painter.setPen(colors.kinship);
                painter.drawText(QRectF(content.left(), y, content.width(), lineHeight),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetricsF(kinshipFont).elidedText(kinship, Qt::ElideRight, content.width()));
            }
        }
        // Dots run from the right edge to the left, beginning with the last label, and stop before
        // they would leave the content area. They overlap by a fifth of their size, and the pen in
        // the card's colour keeps them apart.
        if (person && m_displayLabels) {
            const QList<Label *> labels = person->assignedLabels();
            qreal x = plate.right() - pad;
            const qreal dot = 6 * u;
            painter.setPen(QPen(colors.card, std::max<qreal>(0.5, u)));
            for (int i = int(labels.size()) - 1; i >= 0 && x - dot > content.left(); --i) {
                const QColor color =
                    BRDrawing_ColorsHelper::plattformColorFromString(labels[i]->colorString());
                painter.setBrush(color.isValid() ? color : QColor(0x99, 0x99, 0x99));
                painter.drawEllipse(QRectF(x - dot, plate.bottom() - pad - dot * 0.4, dot, dot));
                x -= dot * 0.8;
            }
        }
    }
    // The border: dashed for a person shown a second time.
    painter.setBrush(Qt::NoBrush);
    // A darker shade of the person's own colour, so the edge shows on a plate that resembles the
    // background.
    QPen border(mixed(tint, QColor(0, 0, 0), 0.25), std::max<qreal>(0.6, 0.8 * u));
    if (card.isDuplicate)
        border.setStyle(Qt::DashLine);
    painter.setPen(border);
    painter.drawRoundedRect(plate.adjusted(0.4, 0.4, -0.4, -0.4), radius, radius);
    return pixmap;
}

// Returns the kept picture for this card at the next size step up, rendering it when missing. The
// reference points into the hash, so it is good only until the next call, which may insert or
// clear. The cache holds at least 2000 pictures; from about 667 cards on the limit is three per
// card.
const QPixmap &InteractiveTreeView3DViewer::cardPicture(int card, qreal width)
{
    const int step = sizeStep(width);
    // The card goes into the upper bits and the step into the lowest 16, so neither can touch the
    // other. Card 5 at step 31 gives 5 * 65536 + 1031 = 328711.
    const quint64 key = (quint64(quint32(card)) << 16) | quint64(quint16(step + 1000));
    auto it = m_cardPictures.find(key);
    if (it == m_cardPictures.end()) {
        const InteractiveTreeScene &scene = m_engine->scene();
        // Zooming through many sizes would keep a picture of each: past a few per card, start over.
        if (m_cardPictures.size() > std::max<qsizetype>(2000, 3 * scene.cards.size()))
            m_cardPictures.clear();
        const InteractiveTreeSceneCard &c = scene.cards[card];
        const qreal w = widthOfStep(step);
        // The height follows from the card's proportions in the scene, not from the rectangle on
        // screen, so one picture serves each plate that falls into this step.
        const qreal h = w * c.depth(scene.metrics) / c.width(scene.metrics);
        it = m_cardPictures.insert(key, renderCard(card, QSizeF(w, h), palette()));
    }
    return *it;
}

void InteractiveTreeView3DViewer::drawCardPicture(QPainter &painter, int card, const QRectF &plate)
{
    // The kept picture holds the plate at its size step plus the shadow's margin around it.
    const QPixmap &picture = cardPicture(card, plate.width());
    const qreal ratio = picture.devicePixelRatio();
    const qreal pictureWidth = picture.width() / ratio, pictureHeight = picture.height() / ratio;
    const qreal stepWidth = widthOfStep(sizeStep(plate.width()));
    // At most 1 for plates a pixel wide or more. A plate of 184 uses the picture for 215, so the
    // scale is 0.855.
    const qreal scale = plate.width() / stepWidth;
    // Recovers the margin renderCard() added on both sides: what the picture has beyond the
    // plate's own width, halved.
    const qreal shadow = (pictureWidth - stepWidth) / 2;
    // The target is in logical pixels, the source in the picture's own device pixels, which is why
    // the size there is not divided by the ratio.
    painter.drawPixmap(QRectF(plate.left() - shadow * scale, plate.top() - shadow * 0.6 * scale,
                           pictureWidth * scale, pictureHeight * scale),
        picture, QRectF(QPointF(0, 0), QSizeF(picture.size())));
}

void InteractiveTreeView3DViewer::drawCards(QPainter &painter)
{
    m_lastFrameCards = 0;
    if (!m_engine)
        return;
    const InteractiveTreeScene &scene = m_engine->scene();
    // A little more than the view, so the shadow of a card just outside still shows at the edge.
    const QRectF visible = QRectF(rect()).adjusted(-20, -20, 20, 20);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // No enlargement during a drag, when the cards run along beneath the pointer. infoAtPoint()
    // uses the same conditions.
    InteractiveTreeViewBaseInfo *hovered =
        m_enlargeOnHover && !m_overlaysHidden && !m_dragging ? m_hoveredInfo : nullptr;
    int hoveredCard = -1;
    for (int index : std::as_const(m_drawOrder)) {
        const QRectF r = cardRect(index);
        if (r.isEmpty() || !visible.intersects(r))
            continue;
        ++m_lastFrameCards;
        // Only the first card met of the hovered info is enlarged, even if the person has several.
        if (hovered && hoveredCard < 0 && m_engine->infoContainer()->infoOfCard(index) == hovered)
            hoveredCard = index;
        // Too narrow for a picture to tell anything; a filled rectangle avoids rendering and
        // keeping one for each card of a large tree.
        if (r.width() < 6) {
            // Far away: a dot of the person's colour.
            painter.fillRect(r, scene.cards[index].color);
            continue;
        }
        drawCardPicture(painter, index, r);
    }
    // The card under the pointer, larger, over its neighbours.
    if (hoveredCard >= 0) {
        // Drawn again after the loop so that it lies over the cards in front of it. Below 18
        // pixels (30 * 0.6) enlarging would not make the card readable, so it is left as it is.
        const QRectF r = cardRect(hoveredCard);
        if (r.width() >= smallestDetailedCard * 0.6)
            drawCardPicture(painter, hoveredCard,
                QRectF(r.center().x() - r.width() * 0.625, r.center().y() - r.height() * 0.625,
                    r.width() * 1.25, r.height() * 1.25));
    }
}

void InteractiveTreeView3DViewer::drawSelection(QPainter &painter, const Palette &colors)
{
    if (!m_engine)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const auto outline = [&](const QRectF &r, const QColor &color, qreal width) {
        if (r.isEmpty())
            return;
        const qreal radius = std::max<qreal>(2, r.height() * 0.12);
        painter.setPen(QPen(color, width));
        // The frame lies outside the card by half the pen's width plus one, so it covers none of
        // the card.
        painter.drawRoundedRect(
            r.adjusted(-width / 2 - 1, -width / 2 - 1, width / 2 + 1, width / 2 + 1), radius + 1, radius + 1);
    };
    const InteractiveTreeScene &scene = m_engine->scene();
    // The root's frame comes first: when the root is also selected, the wider accent frame is
    // drawn over it.
    if (scene.rootCard >= 0)
        outline(cardRect(scene.rootCard), colors.root, 2.0);
    for (InteractiveTreeViewBaseInfo *info : m_engine->selectedInfos()) {
        // All cards of a selected person are framed, duplicates too. As in infoAtPoint(), the
        // owner decides whether an index means a card or a joint.
        for (int index : info->sceneIndices()) {
            if (index < scene.cards.size() && m_engine->infoContainer()->infoOfCard(index) == info)
                outline(cardRect(index), colors.accent, 2.6);
            else if (index < scene.families.size()
                && m_engine->infoContainer()->infoOfFamilyJoint(index) == info)
                outline(familyJointRect(index), colors.accent, 2.2);
        }
    }
    // The button that makes the selected person the root.
    const QRectF button = focusButtonRect();
    if (!button.isEmpty() && !m_overlaysHidden) {
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(colors.accent);
        painter.drawEllipse(button);
        const QPointF c = button.center();
        const qreal r = button.width() * 0.22;
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(c, r, r);
        painter.drawLine(QPointF(c.x(), button.top() + 3), QPointF(c.x(), c.y() - r));
        painter.drawLine(QPointF(c.x(), c.y() + r), QPointF(c.x(), button.bottom() - 3));
        painter.drawLine(QPointF(button.left() + 3, c.y()), QPointF(c.x() - r, c.y()));
        painter.drawLine(QPointF(c.x() + r, c.y()), QPointF(button.right() - 3, c.y()));
    }
}

void InteractiveTreeView3DViewer::renderFrame(QPainter *painter)
{
    // One palette for the whole frame. The order of the calls is the order of the layers: lines
    // must lie under the cards, the frames over them, and the names of the rows come last.
    const Palette colors = palette();
    drawBackground(*painter, colors);
    drawBands(*painter, colors, false);
    drawLines(*painter, colors);
    drawCards(*painter);
    drawSelection(*painter, colors);
    drawBands(*painter, colors, true);
}

void InteractiveTreeView3DViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    renderFrame(&painter);
}

void InteractiveTreeView3DViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The camera needs the new size before the next projection, and the zoom buttons have to
    // follow the right edge.
    m_camera.setViewportSize(size());
    placeZoomButtons();
}

// The user.

void InteractiveTreeView3DViewer::setHoveredInfo(InteractiveTreeViewBaseInfo *info)
{
    // Mouse moves arrive in great numbers; the engine hears only about real changes of the info
    // under the pointer.
    if (info == m_hoveredInfo)
        return;
    m_hoveredInfo = info;
    if (m_engine)
        m_engine->hoverInfo(info);
    update();
}

void InteractiveTreeView3DViewer::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // Two points: the first stays to measure how far the pointer has gone, the second follows the
    // drag step by step.
    m_pressPoint = m_lastDragPoint = event->position();
    m_pressButton = event->button();
    m_dragging = false;
    // A press begins a new click; the release of a double click that never came is forgotten.
    m_doubleClickPending = false;
    if (!m_engine)
        return;
    // Right and middle buttons act on the press. The left one waits for the release, since only
    // then is it clear whether it was a click or a drag.
    if (event->button() == Qt::RightButton) {
        InteractiveTreeViewBaseInfo *info = infoAtPoint(event->position());
        if (info)
            m_engine->rightClickOnInfo(info, 1);
        else
            m_engine->rightClickIntoEmptySpace(1);
    } else if (event->button() == Qt::MiddleButton) {
        if (InteractiveTreeViewBaseInfo *info = infoAtPoint(event->position()))
            m_engine->forceTouchOnInfo(info, mapToParent(event->position()));
    }
}

void InteractiveTreeView3DViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        // Measured from the press point and remembered once passed, so going back to the start
        // does not turn a drag into a click.
        if (!m_dragging && QLineF(m_pressPoint, event->position()).length() > dragThreshold)
            m_dragging = true;
        if (m_dragging) {
            m_animationTimer.stop();
            // The first pan starts at the press point, so the few pixels used up by the threshold
            // are made good and the ground stays under the pointer.
            m_camera.panFromViewportPoint(m_lastDragPoint, event->position());
            m_lastDragPoint = event->position();
            setCursor(Qt::ClosedHandCursor);
            update();
        }
        // With the left button held the hover is left alone, also before the threshold is reached.
        return;
    }
    setHoveredInfo(infoAtPoint(event->position()));
}

void InteractiveTreeView3DViewer::mouseReleaseEvent(QMouseEvent *event)
{
    // Reads and resets in one step, before any return, so the next press finds a clean state. The
    // release at the end of a drag must not count as a click.
    const bool wasDragging = std::exchange(m_dragging, false);
    unsetCursor();
    if (event->button() != Qt::LeftButton || wasDragging || !m_engine)
        return;
    // Qt sends press, release, double click, release. The engine gets a click of 1 for the first
    // release and of 2 for the double click; this second release has been dealt with already.
    if (std::exchange(m_doubleClickPending, false))
        return;
    // Tested before the cards, because the button lies over the card's corner and the card would
    // otherwise take the click.
    if (focusButtonRect().contains(event->position())) {
        if (!m_engine->selectedInfos().isEmpty())
            m_engine->clickOnFocusOfInfo(m_engine->selectedInfos().first());
        return;
    }
    if (InteractiveTreeViewBaseInfo *info = infoAtPoint(event->position()))
        m_engine->clickOnInfo(info, 1, mapToParent(event->position()));
    else
        m_engine->clickIntoEmptySpace(1, event->globalPosition());
}

void InteractiveTreeView3DViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_engine)
        return;
    m_doubleClickPending = true;
    if (InteractiveTreeViewBaseInfo *info = infoAtPoint(event->position()))
        m_engine->clickOnInfo(info, 2, mapToParent(event->position()));
    else
        m_engine->clickIntoEmptySpace(2, event->globalPosition());
}

void InteractiveTreeView3DViewer::wheelEvent(QWheelEvent *event)
{
    // A mouse wheel (or any wheel with Ctrl) zooms around the pointer; a touchpad's scroll pans.
    if (!event->pixelDelta().isNull() && !(event->modifiers() & Qt::ControlModifier)) {
        const QPointF from = event->position();
        m_animationTimer.stop();
        m_camera.panFromViewportPoint(from, from + QPointF(event->pixelDelta()));
        update();
    } else if (event->angleDelta().y() != 0) {
        // One notch of 120 gives 1.0015 to the power of 120, about 1.2; a notch back gives the
        // inverse, so the two cancel out. Finer wheels send smaller angles and zoom in smaller
        // steps.
        zoomAroundPoint(zoom() * float(std::pow(1.0015, event->angleDelta().y())), event->position());
    }
    // Accepted even when nothing moved, so that a scrolling parent does not scroll along with it.
    event->accept();
}

// Picks the card an arrow key leads to, measured between centres on the screen, so it follows what
// the user sees in each camera mode. The caller has made sure of an engine; with neither a
// selection nor a root there is no starting rectangle and nothing happens.
void InteractiveTreeView3DViewer::moveSelection(int key)
{
    const QList<InteractiveTreeViewBaseInfo *> selected = m_engine->selectedInfos();
    InteractiveTreeViewBaseInfo *current = selected.isEmpty() ? m_engine->rootObjectInfo() : selected.first();
    const QRectF from = rectOfInfo(current);
    if (from.isEmpty())
        return;
    // The nearest card in the direction of the key, straight ahead counting more than sideways.
    InteractiveTreeViewBaseInfo *best = nullptr;
    qreal bestScore = std::numeric_limits<qreal>::max();
    for (int index : std::as_const(m_drawOrder)) {
        InteractiveTreeViewBaseInfo *info = m_engine->infoContainer()->infoOfCard(index);
        if (!info || info == current)
            continue;
        const QPointF d = cardRect(index).center() - from.center();
        qreal along = 0, across = 0;
        switch (key) {
        case Qt::Key_Left:
            along = -d.x(), across = d.y();
            break;
        case Qt::Key_Right:
            along = d.x(), across = d.y();
            break;
        case Qt::Key_Up:
            along = -d.y(), across = d.x();
            break;
        default:
            along = d.y(), across = d.x();
            break;
        }
        // Leaves out cards behind the starting one and those level with it, which would otherwise
        // win with a distance of almost nothing.
        if (along <= 1)
            continue;
        // A card 200 ahead in a straight line scores 200; one only 100 ahead but 50 aside scores
        // 100 + 3 * 50 = 250 and loses.
        const qreal score = along + 3 * std::abs(across);
        if (score < bestScore) {
            bestScore = score;
            best = info;
        }
    }
    if (best)
        m_engine->clickOnInfo(best, 1, mapToParent(rectOfInfo(best).center()));
}

void InteractiveTreeView3DViewer::keyPressEvent(QKeyEvent *event)
{
    if (!m_engine) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Keys not handled here go to QWidget, which leaves them to the parent, so shortcuts of the
    // surrounding window keep working.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_engine->selectedInfos().isEmpty())
            m_engine->pressReturnOnInfo(m_engine->selectedInfos().first());
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveSelection(event->key());
        break;
    case Qt::Key_Plus:
    // On many keyboards the plus sign is the shifted equals key, so zooming in works without
    // Shift.
    case Qt::Key_Equal:
        setZoom(zoom() * 1.25f, true);
        break;
    case Qt::Key_Minus:
        setZoom(zoom() * 0.8f, true);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void InteractiveTreeView3DViewer::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // No further move event will come once the pointer is outside, so the enlarged card would stay
    // large without this.
    setHoveredInfo(nullptr);
}

bool InteractiveTreeView3DViewer::event(QEvent *event)
{
    // The arrows move through the tree rather than to the next control.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
            // Called directly and reported as handled, so QWidget's own key treatment does not see
            // the arrows; keyPressEvent() still passes them on when there is no engine.
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QWidget::event(event);
}
