#pragma once

#include "KinweaveCore/InteractiveTree/InteractiveTreeCamera.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeScene.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewBaseInfo.h"

#include "platform/KeyValueCoding.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

class InteractiveTreeEngine;
class InteractiveTreeViewBaseInfo;
class Person;
class QToolButton;

// Draws the scene of an interactive tree through its camera, with QPainter: the rows of the
// generations as bands, the lines of the families, a card per person (name, dates, picture, kinship
// and icons as set), the selection and the card under the pointer; and turns the user's clicks,
// drags, wheel and keys into camera moves and into the engine's acts. Cards are drawn once per size
// step and kept, so moving the camera only places pictures.
//
// Observable key: "zoom".
class InteractiveTreeView3DViewer : public QWidget, public KeyValueCoding
{
    Q_OBJECT
public:
    // How the background is lit.
    enum LightingMode { DaylightLighting = 0, NightLighting = 1 };
    // How persons are drawn.
    enum PersonStyle { DetailedCards = 0, NameBadges = 1 };
    // What marks the generations.
    enum GenerationBandMode { NoGenerationBands = 0, PlainGenerationBands = 1, NamedGenerationBands = 2 };

    explicit InteractiveTreeView3DViewer(QWidget *parent = nullptr);
    ~InteractiveTreeView3DViewer() override;

    QObject *asQObject() override { return this; }
    QVariant valueForKey(const QString &key) const override;

    void setEngine(InteractiveTreeEngine *engine);
    InteractiveTreeEngine *engine() const { return m_engine; }
    void teardown();

    static float defaultZoom() { return InteractiveTreeCamera::defaultZoom; }
    static float minimumZoom() { return InteractiveTreeCamera::minimumZoom; }
    static float maximumZoom() { return InteractiveTreeCamera::maximumZoom; }

    float zoom() const { return m_camera.zoom(); }
    void setZoom(float zoom);
    // Animated only while the interface animates.
    void setZoom(float zoom, bool animated);
    int cameraMode() const { return m_camera.mode(); }
    void setCameraMode(int mode);

    int personStyle() const { return m_personStyle; }
    void setPersonStyle(int style);
    bool displayBirthDate() const { return m_displayBirthDate; }
    void setDisplayBirthDate(int on) { setDisplay(m_displayBirthDate, on != 0, true); }
    bool displayDeathDate() const { return m_displayDeathDate; }
    void setDisplayDeathDate(int on) { setDisplay(m_displayDeathDate, on != 0, true); }
    bool displayKinships() const { return m_displayKinships; }
    void setDisplayKinships(int on) { setDisplay(m_displayKinships, on != 0, true); }
    bool displayLabels() const { return m_displayLabels; }
    void setDisplayLabels(bool on) { setDisplay(m_displayLabels, on, false); }
    bool displayNotesIcon() const { return m_displayNotesIcon; }
    void setDisplayNotesIcon(bool on) { setDisplay(m_displayNotesIcon, on, false); }
    bool displayMediaIcon() const { return m_displayMediaIcon; }
    void setDisplayMediaIcon(bool on) { setDisplay(m_displayMediaIcon, on, false); }
    bool displayPersonImages() const { return m_displayPersonImages; }
    void setDisplayPersonImages(int on) { setDisplay(m_displayPersonImages, on != 0, true); }
    // FamilySearch's ordinance marks; they need a signed-in document to be known.
    int ordinancesMode() const { return m_ordinancesMode; }
    void setOrdinancesMode(int mode);
    int lightingMode() const { return m_lightingMode; }
    void setLightingMode(int mode);
    bool enlargeNameBadgesOnMouseOver() const { return m_enlargeOnHover; }
    void setEnlargeNameBadgesOnMouseOver(bool on);
    bool shadowsEnabled() const { return m_shadowsEnabled; }
    void setShadowsEnabled(bool on) { setDisplay(m_shadowsEnabled, on, false); }
    double widthFactorForPersons() const { return m_widthFactor; }
    void setWidthFactorForPersons(double factor);
    double parentsChildsSpacingFactor() const { return m_parentsChildsSpacingFactor; }
    void setParentsChildsSpacingFactor(double factor);
    double partnersSpacingFactor() const { return m_partnersSpacingFactor; }
    void setPartnersSpacingFactor(double factor);
    // Multiplies the length of every camera move.
    double animationSpeedFactor() const { return m_animationSpeedFactor; }
    void setAnimationSpeedFactor(double factor);
    int generationBandMode() const { return m_generationBandMode; }
    void setGenerationBandMode(int mode);
    bool showZoomButtons() const { return m_showZoomButtons; }
    void setShowZoomButtons(bool show);

    // The camera's focus on the ground, relative to the root's card.
    QVector3D cameraFocusPositionInSceneRelativeToRootObject() const;
    void setCameraFocusPositionInSceneRelativeToRootObject(const QVector3D &position);
    // Moves the focus to the ground point under a point of the screen (global coordinates).
    void setCameraFocusPositionFromScreenPoint(const QPointF &screenPoint, double duration);
    const InteractiveTreeCamera &camera() const { return m_camera; }
    // When the root's own family (the rows of its parents, its own with partners and siblings, and
    // its children) reaches past the view's edges, zooms out (never in) and centres the camera
    // until the family fits, right of the rows' names.
    // Never below smallestZoom: a family too wide for the view at it stays legible around the root,
    // and the user pans to the rest.
    void zoomOutToFitFamilyOfRoot(float smallestZoom = InteractiveTreeCamera::minimumZoom);
    // Where the cards of the root's own family are drawn, together; empty without a root.
    QRectF rectOfFamilyOfRoot() const;
    // The part of the view cards are meant to stay in: inside a margin, right of the rows' names.
    QRectF roomForCards() const;
    bool isAnimating() const { return m_animationTimer.isActive(); }

    QWidget *viewForFirstResponder() { return this; }
    // The card under the pointer is found again (after the pane moved in).
    void updateTrackingAreas();
    // Hides what floats over the tree (zoom buttons, the enlarged card) while a menu is open.
    void forceHideOverlayViews();
    void reshowOverlayViews();
    bool areOverlayViewsHidden() const { return m_overlaysHidden; }

    // The sizes the builder places the cards with, from the display settings.
    InteractiveTreeLayoutMetrics layoutMetrics() const;

    // The item at a point of the viewer (a card, or a family's joint), if any.
    InteractiveTreeViewBaseInfo *infoAtPoint(const QPointF &point) const;
    // Where the first card of an info (or the joint of a family) is drawn; empty when off screen.
    QRectF rectOfInfo(InteractiveTreeViewBaseInfo *info) const;
    // The button on the selected card that makes it the root; empty when there is none.
    QRectF focusButtonRect() const;
    InteractiveTreeViewBaseInfo *hoveredInfo() const { return m_hoveredInfo; }

    // Draws one frame as paintEvent does (benchmarks, pictures).
    void renderFrame(QPainter *painter);
    // Cards drawn from the kept pictures and newly drawn, in the last frame.
    int lastFrameCardCount() const { return m_lastFrameCards; }

signals:
    void zoomDidChange(float zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Palette;
    void setDisplay(bool &field, bool value, bool changesLayout);
    void layoutChanged();
    void appearanceChanged();
    void sceneDidChange();
    QVector3D preferredFocus() const;
    // The screen rectangle of the root's family through a camera; empty when a card is behind it.
    QRectF familyOfRootThrough(const InteractiveTreeCamera &camera) const;
    void setCameraState(const InteractiveTreeCamera::State &state);
    void animateTo(const InteractiveTreeCamera::State &state, double seconds);
    void animationStep();
    void announceZoom(float previous);
    void zoomAroundPoint(float zoom, const QPointF &point);
    void setHoveredInfo(InteractiveTreeViewBaseInfo *info);
    void placeZoomButtons();
    void moveSelection(int key);

    // Drawing.
    Palette palette() const;
    QRectF cardRect(int card) const;
    QRectF familyJointRect(int family) const;
    void drawBackground(QPainter &painter, const Palette &colors);
    // The rows' bands under everything, or their names over everything.
    void drawBands(QPainter &painter, const Palette &colors, bool labels);
    void drawLines(QPainter &painter, const Palette &colors);
    void drawCards(QPainter &painter);
    void drawCardPicture(QPainter &painter, int card, const QRectF &plate);
    void drawSelection(QPainter &painter, const Palette &colors);
    const QPixmap &cardPicture(int card, qreal width);
    QPixmap renderCard(int card, const QSizeF &size, const Palette &colors);
    QImage personImage(Person *person);

    QPointer<InteractiveTreeEngine> m_engine;
    InteractiveTreeCamera m_camera;
    // Card indices from the far rows to the near ones: the order they are drawn in.
    QVector<int> m_drawOrder;
    QHash<quint64, QPixmap> m_cardPictures;
    QHash<Person *, QImage> m_personImages;
    QHash<Person *, QVector3D> m_previousPositions;
    QVariant m_previousRoot;

    InteractiveTreeCameraAnimation m_animation;
    QElapsedTimer m_animationClock;
    QTimer m_animationTimer;

    int m_personStyle = DetailedCards;
    bool m_displayBirthDate = true;
    bool m_displayDeathDate = false;
    bool m_displayKinships = false;
    bool m_displayLabels = false;
    bool m_displayNotesIcon = false;
    bool m_displayMediaIcon = false;
    bool m_displayPersonImages = true;
    int m_ordinancesMode = 1;
    int m_lightingMode = DaylightLighting;
    bool m_enlargeOnHover = true;
    bool m_shadowsEnabled = true;
    double m_widthFactor = 1.0;
    double m_parentsChildsSpacingFactor = 1.0;
    double m_partnersSpacingFactor = 1.0;
    double m_animationSpeedFactor = 1.0;
    int m_generationBandMode = NamedGenerationBands;
    bool m_showZoomButtons = false;
    bool m_overlaysHidden = false;
    QPointer<QToolButton> m_zoomInButton;
    QPointer<QToolButton> m_zoomOutButton;

    // The pointer.
    QPointer<InteractiveTreeViewBaseInfo> m_hoveredInfo;
    QPointF m_pressPoint;
    QPointF m_lastDragPoint;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    bool m_dragging = false;
    bool m_doubleClickPending = false;
    int m_lastFrameCards = 0;
};
