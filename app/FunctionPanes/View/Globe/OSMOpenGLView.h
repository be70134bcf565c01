#pragma once

#include "app/FunctionPanes/View/Globe/GLEngineView.h"
#include "app/FunctionPanes/View/Globe/OSMGeometry.h"
#include "app/FunctionPanes/View/Globe/OSMQuadTreeNode.h"
#include "app/FunctionPanes/View/Globe/OSMTileLoadingController.h"
#include "app/FunctionPanes/View/Globe/VirtualGlobePane_MainView.h"

#include <QDateTime>
#include <QList>
#include <QMatrix4x4>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ManagedObject;
class OSMCoreDataObject;
class ObjectInfoLayer;
class OSMOverlayLayers;
class PreferenceSavingPaneController;
class VirtualGlobePane;

// One pin of the globe as the view sees it: where it stands, what a click on it selects and whose
// names its name layer lists.
struct OSMGlobePin
{
    OSMPolarPoint location;
    ManagedObject *relatedEventObject = nullptr;
    ManagedObject *relatedPersonObject = nullptr;
    QList<ManagedObject *> namedObjects;
};

// What the globe view asks of the pins it shows. The view works without any: no pin is hovered or
// framed.
class OSMGlobePinSource
{
public:
    virtual ~OSMGlobePinSource() = default;
    virtual void handle(float step) = 0;
    virtual void drawPins(QOpenGLFunctions_2_1 *gl) = 0;
    // Height of a pin's head above the ground in globe radii, and the radius pins are searched in.
    virtual float pinHeight() const = 0;
    virtual float pinRadius() const = 0;
    // The pins within radius of a point, in the order they were found; the source owns them.
    virtual QList<const OSMGlobePin *> pinsWithin(const OSMPolarPoint &point, float radius) const = 0;
    // The box around the persons' events (western, eastern longitude, southern, northern latitude);
    // none without events.
    virtual std::optional<OSMAngularBounds> boxForPersons() const = 0;
    // A click on a pin selects its event in the person list.
    virtual void selectEventObject(ManagedObject *event, ManagedObject *person) = 0;
    virtual void selectPin(const OSMGlobePin *pin)
    {
        if (pin)
            selectEventObject(pin->relatedEventObject, pin->relatedPersonObject);
    }
};

class OSMPinController;
class OSMTimelineLayer;

// What the pins ask of the globe they stand on; the globe view answers, a test may too.
class OSMPinHost
{
public:
    virtual ~OSMPinHost() = default;
    virtual float earthRadius() const = 0;
    virtual float scale() const = 0;
    virtual float hiDPiScale() const = 0;
    virtual float xRot() const = 0;
    virtual float yRot() const = 0;
    virtual bool intersects() const = 0;
    virtual float phiMin() const = 0;
    virtual float phiMax() const = 0;
    virtual float thetaMin() const = 0;
    virtual float thetaMax() const = 0;
    virtual int pinOption(const char *key, int fallback) const = 0;
    // Whether this frame hands each part of the picture to the renderer once it is set up (the
    // tiles, then the pins, then their lines), so a software renderer's threads draw one part
    // while the next is set up.
    virtual bool handsOverPartsEarly() const { return false; }
    // Hidden with an empty text.
    virtual void setPinInfoText(const QString &text) = 0;
    // The pins or the selected event changed: the timeline and the Touch Bar follow.
    virtual void pinsDidChange() { }
    virtual void selectedEventDidChange() { }
};

// The 3-D globe: a sphere of map tiles under a sky of stars, turned by dragging, zoomed by the wheel
// and by double clicks, gliding on after a quick release. Rotations are degrees: the centre of the
// view shows longitude −xRot and latitude −yRot. The tiles' level follows how many of their texels
// fall on one point. While nothing moves and the picture is complete, no frame is drawn at all.
class OSMOpenGLView : public GLEngineView,
                      public OSMQuadTreeHost,
                      public OSMTileLoadingView,
                      public OSMPinHost
{
    Q_OBJECT
public:
    static constexpr int foregroundFramerate = 50;
    static constexpr int backgroundFramerate = 20;
    static constexpr int maxZoomLevel = 12;
    static constexpr int minGridZoomLevel = 6;
    static constexpr float zNear = 0.3f;
    static constexpr float zFar = 20;
    static constexpr float offsetToEarthSurface = 10;
    // Backing pixels of one model unit at the near plane (so about 180 at the globe's nearest point).
    static constexpr double frustumK = 5984.251953125;
    static constexpr double inertiaCutOff = 0.1;
    static constexpr int nameLayerDelayMs = 800;

    explicit OSMOpenGLView(QWidget *parent = nullptr);
    ~OSMOpenGLView() override;

    // Options: read from this pane every frame ("showLights", "showStars", "mapLanguage").
    void setOptionsPane(PreferenceSavingPaneController *pane);
    void setMainView(VirtualGlobePane_MainView *mainView) { m_mainView = mainView; }
    VirtualGlobePane_MainView *mainView() const { return m_mainView; }
    void setPinSource(OSMGlobePinSource *pins);
    OSMGlobePinSource *pinSource() const { return m_pins; }
    // The pins of the person list's choice; the pin source unless another was set.
    OSMPinController *pinController() const { return m_pinController.get(); }
    OSMTimelineLayer *timelineLayer() const { return m_timelineLayer; }
    // Whether a drag that began on the timeline goes on.
    bool timelineDragging() const { return m_timelineDragging; }
    void setTimelineDragging(bool dragging) { m_timelineDragging = dragging; }
    // The timeline and the Touch Bar choose an event through the person list.
    void selectEventObjectInPersonSelectionPane(
        const std::shared_ptr<OSMCoreDataObject> &event, const std::shared_ptr<OSMCoreDataObject> &person);

    // Camera.
    float xRot() const override { return m_xRot; }
    void setXRot(float degrees);
    float yRot() const override { return m_yRot; }
    void setYRot(float degrees);
    float zRot() const { return 0; }
    float scale() const override { return m_scale; }
    void setScale(float scale);
    void setScaleT(float target, double duration);
    // Centres longitude a and latitude b (degrees) over duration seconds, the short way round.
    void setXRotTYRotT(float a, float b, double duration);
    void moveToLocation(const OSMPolarPoint &location);
    void stopAllAnimations();
    void zoomIn();
    void zoomOut();
    void adjustViewToShowAllPins();
    // The camera of a pane description ("rotationX", "rotationY", "scale"); scale 0 or none frames
    // all pins in the first frame.
    void restoreCamera(const QVariantMap &attributes);
    bool isAnimating() const { return m_animatingXRot || m_animatingYRot || m_animatingScale; }
    bool isGliding() const;
    bool firstRunInThisSession() const { return m_firstRunInThisSession; }
    float lastDeltaX() const { return m_lastDeltaX; }
    float lastDeltaY() const { return m_lastDeltaY; }

    // Limits and level of detail, set by each frame.
    bool intersects() const override { return m_intersects; }
    bool handsOverPartsEarly() const override { return m_handsOverPartsEarly; }
    bool maxScaleReached() const { return m_maxScaleReached; }
    bool minScaleReached() const { return m_minScaleReached; }
    void setLimitsReached(bool maxReached, bool minReached);
    int zoomLevel() const { return m_zoomLevel; }
    void setZoomLevel(int level);
    int gridZoomLevel() const override { return m_gridZoomLevel; }
    void setGridZoomLevel(int level);
    float texelsPerPixel() const { return m_texelsPerPixel; }
    // One step of the level from a measure: up below 0.6, down above 1.4.
    void applyLevelOfDetail(float texelsPerPixel);
    float phiMin() const override { return m_phiMin; }
    float phiMax() const override { return m_phiMax; }
    float thetaMin() const override { return m_thetaMin; }
    float thetaMax() const override { return m_thetaMax; }

    // Sky and light.
    float earthRadius() const override { return m_earthRadius; }
    float hiDPiScale() const override { return float(devicePixelRatioF()); }
    bool viewCurrentTime() const { return m_viewCurrentTime; }
    void setViewCurrentTime(bool on) { m_viewCurrentTime = on; }
    OSMPolarPoint sunDirectionPolar() const { return m_sunDirectionPolar; }
    OSMVector3 sunDirectionCart() const override;
    void updateEarthShadowForDate(const QDateTime &date);
    // The longitude the sun stands over at that local time and offset from GMT (seconds).
    static float sunLongitudeForLocalTime(int hour, int minute, int offsetFromGmtSeconds);
    float starfieldRotX() const { return m_starfieldRotX; }
    // The sky's picture: stars from a fixed seed, the same in every run.
    static QImage starfieldImage();

    // Picking. Positions are view points (y down); the matrices are the last frame's.
    void setupProjectionAndViewport();
    QMatrix4x4 projectionMatrix() const;
    QMatrix4x4 savedModelview() const { return m_savedModelview; }
    // Picking follows the camera as it is now (each frame does this).
    void updateSavedModelview() { m_savedModelview = globeModelview(); }
    // The model-view with the globe's rotation for the current camera.
    QMatrix4x4 globeModelview() const;
    OSMVector3 getOGLPositionForXY(const QPointF &point, float depth) const;
    // View x and y (points) and window depth of a point of the globe.
    QVector3D getViewPositionForXYZ(const OSMVector3 &point) const;
    // [0] the farther and [1] the nearer point; false (output untouched) when the ray misses.
    bool intersectionPoints(
        OSMVector3 output[2], const QPointF &viewPosition, const OSMVector3 &centre, float radius) const;
    float texelsPerPixelForViewBounds(const QRectF &bounds) const;
    bool mapBoundsForViewBounds(const QRectF &bounds);

    // Pins under the pointer.
    const OSMGlobePin *findPinAt(const OSMPolarPoint &point) const;
    const OSMGlobePin *pinUnderMouse() const { return m_pinUnderMouse; }
    void checkPinUnderMouse();
    ObjectInfoLayer *nameLayer() const { return m_nameLayer.get(); }
    void forgetPinUnderMouse();

    OSMTileLoadingController *tileLoadingController() const override { return m_tileLoadingController.get(); }
    OSMQuadTreeNode *quadTreeRootNode() const { return m_quadTreeRootNode.get(); }
    OSMOverlayLayers *overlays() const { return m_overlays; }
    unsigned starfieldTexture() const;
    // Whether the last frame drew the globe (its visible tiles were opaque).
    bool drewGlobe() const { return m_drewGlobe; }
    double lastDelta() const { return m_lastDelta; }

    // Frames run again (after input or a change of what is shown).
    void wake();
    bool isIdle() const;
    // Seconds on the view's clock.
    double viewTime() const;

    // OSMTileLoadingView.
    bool makeTileContextCurrent() override;
    int maximumTextureSize() const override { return m_maximumTextureSize; }
    OSMConnectionProblemLayer *connectionProblemLayer() const override;

    // OSMPinHost.
    int pinOption(const char *key, int fallback) const override { return option(key, fallback); }
    void setPinInfoText(const QString &text) override;
    void pinsDidChange() override;
    void selectedEventDidChange() override;

    // Before the pane removes the view: pending work stops and the textures go.
    void prepareForClose();

protected:
    void handle(float step) override;
    void draw() override;
    bool useCALayerOverlay() const override { return true; }
    void frameDidChange() override;
    void releaseOpenGLResources() override;
    void initializeGL() override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    VirtualGlobePane *globePane() const;
    void advanceAnimationsBy(double dt);
    bool acceptsPointerAt(const QPointF &point) const;
    void doubleClickAt(const QPointF &point, bool shift);
    void updateNameLayer();
    void delayedShowNameLayer();
    void renderSetup();
    void setupLighting();
    void drawStarfield(bool behindGlobe);
    // The radius in window pixels of the disk about the view's centre that the globe's tiles cover
    // wholly; 0 for none.
    float globeInnerScreenRadius() const;
    void drawAtmosphere();
    void makeOverlays();
    int option(const char *key, int fallback) const;
    bool pictureIsSettled() const;

    float m_earthRadius = 2;
    float m_xRot = -170;
    float m_yRot = -45;
    float m_scale = 0.1f;
    float m_lastDeltaX = 0, m_lastDeltaY = 0;
    double m_lastDelta = 0;
    // The ticks' steps since the last frame (a frame may follow several ticks, or none).
    double m_frameDelta = 0;
    float m_texelsPerPixel = 1;
    float m_phiMin = 0, m_phiMax = 0, m_thetaMin = 0, m_thetaMax = 0;
    double m_xRot_tc = 0, m_xRot_T = 0;
    float m_xRot0 = 0, m_xRotT = 0;
    double m_yRot_tc = 0, m_yRot_T = 0;
    float m_yRot0 = 0, m_yRotT = 0;
    double m_scale_tc = 0, m_scale_T = 0;
    float m_scale0 = 0, m_scaleT = 0;
    bool m_animatingXRot = false, m_animatingYRot = false, m_animatingScale = false;
    bool m_intersects = false, m_maxScaleReached = false, m_minScaleReached = false;
    int m_zoomLevel = 0;
    int m_gridZoomLevel = minGridZoomLevel;
    bool m_handsOverPartsEarly = false;
    float m_starfieldRotX = 0;
    std::shared_ptr<GLEngineTexture> m_starfield;
    std::unique_ptr<OSMTileLoadingController> m_tileLoadingController;
    std::unique_ptr<OSMQuadTreeNode> m_quadTreeRootNode;
    bool m_shiftModifierKeyPressed = false;
    bool m_dragging = false;
    bool m_pressed = false;
    bool m_doubleClickPending = false;
    double m_lastDragged = 0;
    QPointF m_lastDragPoint;
    OSMPolarPoint m_sunDirectionPolar {1, 0, 0};
    bool m_viewCurrentTime = false;
    QPointer<PreferenceSavingPaneController> m_optionsPane;
    QPointer<VirtualGlobePane_MainView> m_mainView;
    OSMGlobePinSource *m_pins = nullptr;
    std::unique_ptr<OSMPinController> m_pinController;
    OSMTimelineLayer *m_timelineLayer = nullptr;
    bool m_timelineDragging = false;
    std::unique_ptr<ObjectInfoLayer> m_nameLayer;
    const OSMGlobePin *m_pinUnderMouse = nullptr;
    const OSMGlobePin *m_lastPinUnderMouse = nullptr;
    QPointF m_pinUnderMouseLocation, m_lastPinUnderMouseLocation;
    std::optional<QPointF> m_pointer;
    QMatrix4x4 m_savedModelview;
    OSMOverlayLayers *m_overlays = nullptr;
    bool m_firstRunInThisSession = true;
    bool m_drewGlobe = false;
    int m_maximumTextureSize = 2048;
    int m_quietFrames = 0;
    bool m_zoomChangedThisFrame = false;
    double m_timeBase = 0;
    std::array<float, 3> m_savedCamera {0, 0, 0};
};
