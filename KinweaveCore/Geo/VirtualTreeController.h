#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QVector3D>

#include <memory>
#include <optional>
#include <vector>

class DrawingLayer;
class Family;
class ManagedObjectContext;
class Person;
class VirtualTreeController;
class VirtualTreeRenderer;
struct ObjectsChange;

class VirtualTreeDisjunctTree;

// One object of the scene: a person's card, a family's joint. Positions are scene units, centred.
class VirtualTreeObject
{
public:
    // Person types (0–2) first; the pane treats any of them as a person.
    enum Type { PersonType = 0, RootPersonType = 1, BookmarkedPersonType = 2, FamilyType = 3 };

    virtual ~VirtualTreeObject() = default;
    virtual int treeObjectType() const = 0;
    bool isPersonObject() const { return treeObjectType() <= BookmarkedPersonType; }

    QVector3D position;
    // Half the extent along x, y and z: the card's box, which picking meets.
    QVector3D halfSize;
    QColor color;
    // Relative to the root person: 0 the root's layer, −1 its parents', +1 its children's.
    int relativeGeneration = 0;
};

class VirtualTreePersonObject : public VirtualTreeObject
{
public:
    int treeObjectType() const override { return m_type; }
    Person *representedPerson() const { return m_person; }
    VirtualTreeDisjunctTree *disjunctTree() const { return m_tree; }
    // The layer counted from the top of the person's connected part: 0 its oldest generation.
    int absoluteGeneration() const;
    // −1 the father's side of the root, 1 the mother's, 2 the root's descendants, 0 the root and the rest.
    int lineage = 0;
    QImage picture;

private:
    friend class VirtualTreeController;
    Person *m_person = nullptr;
    VirtualTreeDisjunctTree *m_tree = nullptr;
    int m_type = PersonType;
};

class VirtualTreeFamilyObject : public VirtualTreeObject
{
public:
    int treeObjectType() const override { return FamilyType; }
    Family *representedFamily() const { return m_family; }

private:
    friend class VirtualTreeController;
    Family *m_family = nullptr;
};

// A line between a person and a family joint (a partner's or a child's).
struct VirtualTreeConnection
{
    VirtualTreeObject *from = nullptr;
    VirtualTreeObject *to = nullptr;
    QColor color;
};

// One connected part of the family in the scene, laid out apart from the others.
class VirtualTreeDisjunctTree
{
public:
    int minRelativeGeneration = 0;
    int maxRelativeGeneration = 0;
    QList<VirtualTreePersonObject *> persons;
};

// What the scene asks of the view it draws in. Locations and bounds are backing-store pixels, y from
// the top.
class VirtualTreeControllerViewDelegateProtocol
{
public:
    virtual ~VirtualTreeControllerViewDelegateProtocol() = default;
    virtual QRectF hiDPiBounds() const = 0;
    virtual DrawingLayer *rootLayerFromView() const = 0;
    // Makes the view's context current; false when it has none.
    virtual bool makeOpenGLContextCurrent() = 0;
    virtual QObject *getWindow() const = 0;
    virtual void didStartAnimation() = 0;
    virtual void didStopAnimation() = 0;
    virtual void didDoubleClickTreeObject(VirtualTreeObject *object) = 0;
};

class VirtualTreeControllerDelegateProtocol
{
public:
    virtual ~VirtualTreeControllerDelegateProtocol() = default;
    // The user selected an object in the scene.
    virtual void mainOpenGLViewDidChangeSelection() = 0;
    virtual void virtualTreeControllerDidChangeScaleTo(VirtualTreeController *controller, double scale) = 0;
};

// The 3-D tree: the persons and families around a root person as solid cards and joints in layers
// by generation (older generations above), with lines between them. The user turns it (xRot, yRot in
// degrees: xRot about the upright axis, yRot the tilt within ±89), zooms it (mouseScale within minScale …
// maxScale) and picks cards; a picked card is selected and the scene flies to it. It draws with the
// fixed-function OpenGL calls in the view's context (draw) and advances its flights by the time given
// (handleWithTimeDelta).
//
// The options (values the pane stores):
// - personObjectRepresentation: 0 flat cards, 1 cubes, 2 tall pillars.
// - personColorRepresentation: 0 one neutral colour, 1 by generation, 2 by lineage (father's side,
//   mother's side, descendants), 3 pale colours by gender, 4 colours by gender.
// - enlargeBookmarkedPersons / enlargeBookmarkedFamilies: bookmarked ones 1.5 times as large.
// - showDeadPersonsDarker: persons who are not living at 60 % brightness.
// - viewPersonPictures: the first picture of a person on the left of the card (a picture that cannot
//   be read leaves the card plain).
// - familyObjectRepresentation: 0 no joints (partners and children joined at a hidden point), 1 small
//   cubes, 2 large cubes.
// - familyColorRepresentation: 0 neutral, 1 by the parents' generation, 2 gold.
// - connectionColorRepresentation: 0 white, 1 grey, 2 by the child's generation, 3 by the person's
//   gender.
// - connectionThickness: 0 one pixel, 1 two, 2 four.
// - lightingMode: 0 flat colours, 1 one light from the front above, 2 that and a second from below.
// - backgroundColorMode: 0 black, 1 white, 2 midnight blue, 3 grey.
// - collectMode: 0 everyone connected to the root (through parents, partners and children), 1 those
//   connected to it through persons within two generations of the root, 2 within three.
class VirtualTreeController : public QObject
{
    Q_OBJECT
public:
    static constexpr double layerHeight = 3.0;
    static constexpr double cardWidth = 2.4;
    static constexpr double cardHeight = 0.8;
    static constexpr double cardSpacing = 0.4;
    static constexpr double flightSeconds = 0.6;

    explicit VirtualTreeController(ManagedObjectContext *context, QObject *parent = nullptr);
    ~VirtualTreeController() override;

    void setVirtualTreeControllerViewDelegate(VirtualTreeControllerViewDelegateProtocol *delegate);
    void setVirtualTreeControllerDelegate(VirtualTreeControllerDelegateProtocol *delegate);

    // Options (see above). A change that alters the scene's content rebuilds it around the same root.
    void setPersonObjectRepresentation(int value);
    void setPersonColorRepresentation(int value);
    void setEnlargeBookmarkedPersons(bool value);
    void setShowDeadPersonsDarker(bool value);
    void setViewPersonPictures(bool value);
    void setFamilyObjectRepresentation(int value);
    void setFamilyColorRepresentation(int value);
    void setEnlargeBookmarkedFamilies(bool value);
    void setConnectionColorRepresentation(int value);
    void setConnectionThickness(int value);
    void setLightingMode(int value);
    void setBackgroundColorMode(int value);
    void setCollectMode(int value);
    int collectMode() const { return m_collectMode; }
    int personObjectRepresentation() const { return m_personObjectRepresentation; }
    int personColorRepresentation() const { return m_personColorRepresentation; }
    bool viewPersonPictures() const { return m_viewPersonPictures; }
    int familyObjectRepresentation() const { return m_familyObjectRepresentation; }
    int connectionThickness() const { return m_connectionThickness; }
    int lightingMode() const { return m_lightingMode; }
    int backgroundColorMode() const { return m_backgroundColorMode; }
    QColor backgroundColor() const;

    // The scene around the person (none: an empty scene); the root is selected and centred.
    void rebuildForPerson(Person *person);
    Person *rootPerson() const { return m_root; }
    // How often the scene has been built (an option that changes the content builds it again).
    int rebuildCount() const { return m_rebuildCount; }
    VirtualTreeObject *selectedObject() const { return m_selected; }
    // Selects the person's card and flies to it; a person outside the scene becomes its new root.
    void selectProperPersonObjectForPerson(Person *person);
    VirtualTreePersonObject *objectForPerson(const Person *person) const;

    const std::vector<std::unique_ptr<VirtualTreePersonObject>> &personObjects() const { return m_persons; }
    const std::vector<std::unique_ptr<VirtualTreeFamilyObject>> &familyObjects() const { return m_families; }
    const std::vector<VirtualTreeConnection> &connections() const { return m_connections; }
    const std::vector<std::unique_ptr<VirtualTreeDisjunctTree>> &disjunctTrees() const { return m_trees; }

    // The camera.
    double minScale() const { return 0.05; }
    double maxScale() const { return 4.0; }
    double mouseScale() const { return m_mouseScale; }
    void setMouseScale(double scale);
    double xRot() const { return m_xRot; }
    void setXRot(double degrees);
    double yRot() const { return m_yRot; }
    void setYRot(double degrees);
    QVector3D focus() const { return m_focus; }
    bool isAnimating() const { return m_flight.has_value(); }
    QMatrix4x4 projectionMatrix() const;
    QMatrix4x4 modelViewMatrix() const;
    // Backing pixels (y from the top) of a scene point, and the object under a point (none).
    QPointF projectedPoint(const QVector3D &point) const;
    VirtualTreeObject *objectAt(const QPointF &hiDPiLocation) const;

    // Frames and input.
    void draw();
    void handleWithTimeDelta(double seconds);
    void downAt(const QPointF &location);
    void movedTo(const QPointF &location, const QPointF &delta);
    void alternateMovedTo(const QPointF &location, const QPointF &delta);
    void upAt(const QPointF &location);
    void doubleClickUpAt(const QPointF &location);
    void scaleBy(double factor);
    void alternateScaleBy(double delta);

    // Stops flights and frees what the scene holds in the view's context.
    void prepareForClose();
    // The view's context is going (and current): what was made in it goes too.
    void releaseOpenGLResources();

private:
    void rebuild();
    void collect(Person *root);
    void layout();
    void recolor();
    void select(VirtualTreeObject *object, bool report);
    void flyTo(const QVector3D &target);
    void setAnimating(bool animating);
    void contextChanged(const ObjectsChange &change);
    QRectF bounds() const;
    void sceneChanged();

    ManagedObjectContext *m_context;
    VirtualTreeControllerViewDelegateProtocol *m_viewDelegate = nullptr;
    VirtualTreeControllerDelegateProtocol *m_delegate = nullptr;
    std::unique_ptr<VirtualTreeRenderer> m_renderer;

    int m_personObjectRepresentation = 0;
    int m_personColorRepresentation = 4;
    bool m_enlargeBookmarkedPersons = false;
    bool m_showDeadPersonsDarker = false;
    bool m_viewPersonPictures = false;
    int m_familyObjectRepresentation = 1;
    int m_familyColorRepresentation = 1;
    bool m_enlargeBookmarkedFamilies = false;
    int m_connectionColorRepresentation = 2;
    int m_connectionThickness = 0;
    int m_lightingMode = 1;
    int m_backgroundColorMode = 2;
    int m_collectMode = 0;

    Person *m_root = nullptr;
    std::vector<std::unique_ptr<VirtualTreePersonObject>> m_persons;
    std::vector<std::unique_ptr<VirtualTreeFamilyObject>> m_families;
    std::vector<VirtualTreeConnection> m_connections;
    std::vector<std::unique_ptr<VirtualTreeDisjunctTree>> m_trees;
    QHash<const Person *, VirtualTreePersonObject *> m_byPerson;
    VirtualTreeObject *m_selected = nullptr;

    double m_mouseScale = 1.0;
    double m_xRot = -20;
    double m_yRot = 12;
    QVector3D m_focus;
    struct Flight
    {
        QVector3D from, to;
        double elapsed = 0;
    };
    std::optional<Flight> m_flight;
    QPointF m_downLocation;
    bool m_movedSinceDown = false;
    bool m_sceneChanged = true;
    int m_rebuildCount = 0;
};
