#pragma once

#include "app/FunctionPanes/View/Globe/OSMGeometry.h"
#include "app/FunctionPanes/View/Globe/OSMOpenGLView.h"

#include "KinweaveCore/Geo/PinMeshNames.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMatrix4x4>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Event;
class GLEngine3DSMeshImporter;
class GLEngine3DSMeshObject;
class ManagedObject;
class OSMPinController;
class OSMPinQuadTreeNode;
class QOpenGLFunctions_2_1;
class QOpenGLShaderProgram;

// A person or an event as the globe's lists hold it. Wrappers compare by identity only: the list's
// person rows and its all-persons row hold wrappers of their own for the same events, and the globe
// finds the selected event's pin by its wrapper.
class OSMCoreDataObject
{
public:
    explicit OSMCoreDataObject(ManagedObject *object)
        : m_managedObject(object)
    {
    }
    static std::shared_ptr<OSMCoreDataObject> objectWithManagedObject(ManagedObject *object)
    {
        return std::make_shared<OSMCoreDataObject>(object);
    }
    ManagedObject *managedObject() const { return m_managedObject; }
    // The event's date (none for a person), read once: a wrapper lives as long as the list that
    // holds it, and the lists are made anew after any change to the records.
    const QDateTime &eventDate() const;
    // Where the event sits (OSMEventLocation), read once likewise.
    bool eventLocation(float *longitude, float *latitude) const;

private:
    ManagedObject *m_managedObject;
    mutable QDateTime m_eventDate;
    mutable float m_longitude = 0, m_latitude = 0;
    mutable bool m_eventDateRead = false, m_locationRead = false, m_located = false;
};
using OSMObjectPtr = std::shared_ptr<OSMCoreDataObject>;

// One row of the person list: a person (none for the all-persons row) with the events it lists,
// date ordered.
struct PersonEventsDict
{
    OSMObjectPtr person;
    QList<OSMObjectPtr> events;
};
using PersonEventsDictPtr = std::shared_ptr<PersonEventsDict>;
// A list of records; handed around as one object, so that setting the same list again is seen.
using PersonEventsDictList = std::shared_ptr<const QList<PersonEventsDictPtr>>;

// Where an event sits on the globe: its place's coordinate in radians, when it has one.
bool OSMEventLocation(ManagedObject *event, float *longitude, float *latitude);
bool OSMEventLocation(Event *event, float *longitude, float *latitude);
QDateTime OSMEventDate(ManagedObject *event);

// One event's pin. The per-frame fields (visibility, cluster links, selection) are set by each pass
// of OSMPinController::getPinsForQueryRadius.
struct OSMPinDrawState;

// One connection line as it looks: its two drawn positions (radians) and the years its colour runs
// between. Lines alike in these are drawn alike, so a frame draws each once.
struct OSMPinLineKey
{
    float fromPhi, fromTheta, toPhi, toTheta;
    int fromYear, toYear;
    bool operator==(const OSMPinLineKey &) const = default;
};
size_t qHash(const OSMPinLineKey &key, size_t seed = 0);

// Where a pin's line was last found among the kept vertices, so that a frame finds it again
// without a look-up as long as the line looks the same and the vertices are those it was found in.
struct OSMPinLineHint
{
    OSMPinLineKey key {};
    int strip = -1;
    quint64 generation = 0;
};

class OSMPin : public OSMGlobePin
{
public:
    OSMPin(const OSMPolarPoint &location, OSMPinController *controller, float earthRadius);

    void setLocation(const OSMPolarPoint &location);
    void setDate(const QDateTime &date);
    QDateTime date() const { return m_date; }
    int year() const { return m_year; }
    void handle(double step) { time += step; }
    bool overlappsPin(const OSMPin *other, float queryRadius) const;
    bool isClusterPin() const { return !representedPins.isEmpty(); }

    // The persons of this pin and of those it stands for, each once, with the events it stands for.
    QList<PersonEventsDict> pinInformation() const;
    QList<OSMObjectPtr> getAllPersonObjects() const;
    QString description() const;

    void drawPin(QOpenGLFunctions_2_1 *gl, OSMPinDrawState &state);
    // Adds the line from the previous pin to this one to the controller's lines of the frame.
    void drawConnectionWithCulling(bool culling);
    // The number of pieces of a line spanning d radians at the host's scale.
    static int lineSegments(float d, float scale);

    OSMPinController *pinController = nullptr;
    OSMPin *prevPin = nullptr;
    OSMPin *nextPin = nullptr;
    double time = 0;
    QList<OSMPin *> representedPins;
    OSMPin *representingPin = nullptr;
    bool visibleOnScreen = true;
    bool isOverlapped = false;
    bool isSelected = false;
    // The frame of the controller's lines that last took this pin's line: a frame reaches a line
    // from each of its two pins and their clusters' members, and takes it once.
    quint64 lineFrame = 0;
    OSMPinLineHint lineHint;
    OSMObjectPtr eventWrapper;
    OSMObjectPtr personWrapper;
    float earthRadius = 2;

private:
    QDateTime m_date;
    int m_year = 0;
};

// The connection lines' vertices, kept between frames in one buffer: a line is made once for a
// scale and year range, and a frame only picks its lines and, zoomed in, their visible stretch.
// The brightness wave runs in a small shader program, so the buffer stays as it is while it moves.
struct OSMPinLineCache
{
    struct Strip
    {
        int first = 0;
        // The two places the line runs between, whichever way (courseIDs).
        int course = 0;
        quint64 frame = 0;
    };
    // Vertex positions, base colours and each vertex's place along its wave.
    std::vector<float> positions, colors, waveOffsets;
    // The kept lines and where each is found.
    std::vector<Strip> strips;
    QHash<OSMPinLineKey, int> stripIndex;
    // Counts the makings of the vertices anew, so that a pin's hint from before is not taken.
    quint64 generation = 1;
    // What the vertices were made for.
    float scale = -1, height = -1, earthRadius = -1;
    int firstYear = 0, lastYear = 0;
    // This frame's strips, and which of them runs between two places.
    std::vector<int> firsts, counts;
    // The two vertices of each piece of this frame's strips.
    std::vector<unsigned> indices;
    struct Course
    {
        float phi0, theta0, phi1, theta1;
        bool operator==(const Course &) const = default;
        friend size_t qHash(const Course &c, size_t seed = 0)
        {
            return qHashMulti(seed, c.phi0, c.theta0, c.phi1, c.theta1);
        }
    };
    QHash<Course, int> courseIDs;
    // For each course, the frame that last drew a line along it and that line's index in this
    // frame's strips.
    std::vector<quint64> courseFrames;
    std::vector<int> courseStrips;
    quint64 frame = 0;
    qsizetype linesInFrame = 0;
    // How often the buffer was filled: once a change, not once a frame.
    int uploads = 0;
    unsigned bufferID = 0;
    bool bufferStale = true;
    // Leaves out this frame's strips covered by a later one and lists the others' pieces.
    void takePieces();
    void clear();
};

// The mesh a pin is drawn with: its buffer and the byte lengths of the buffer's parts.
struct OSMPinMeshInfo
{
    unsigned vboID = 0, normalLength = 0, colorLength = 0, vertexLength = 0, texLength = 0;
};

// What a frame's run of pin meshes has set, so that each pin sets only its own; and where the eye
// is, to choose each pin's mesh by the angle it is seen at.
struct OSMPinDrawState
{
    bool inMeshes = false;
    unsigned boundMesh = 0;
    // The eye in the globe's space; none until fromCurrentMatrices.
    bool hasEye = false;
    OSMVector3 eye;
    QMatrix4x4 modelView;
    // With heads, a pin is drawn as its needle's mesh here, and its head's balls are added to heads to be
    // drawn together by a shader (OSMPinHeads).
    std::vector<float> *heads = nullptr;
    // Reads the model-view matrix the frame draws the pins with.
    void fromCurrentMatrices(QOpenGLFunctions_2_1 *gl);
    void setModelView(const QMatrix4x4 &modelView);
    // The copy of PinMeshNames for the direction the eye sees a pin standing at longitude phi and
    // latitude theta (radians) from, with head its head's centre; −1 for none, or without an eye.
    int view(float phi, float theta, const OSMVector3 &head) const;
    // Adds the head's balls of a pin at longitude phi and latitude theta whose mesh space is
    // scaled by unit and stands at baseRadius.
    void addHead(float phi, float theta, float baseRadius, float unit, bool cluster, bool selected);
    void enterMeshes(QOpenGLFunctions_2_1 *gl);
    void useMesh(QOpenGLFunctions_2_1 *gl, const OSMPinMeshInfo &mesh);
    void leaveMeshes(QOpenGLFunctions_2_1 *gl);
};

// The pins' heads as balls: each a square facing the eye, on which a shader finds the point of the
// ball each pixel sees and the mesh's facet there, lights the facet as the fixed-function light
// lights the meshes and writes the ball's depth. Two triangles a ball instead of the mesh's
// hundred, which a software renderer lights and sets up one by one.
namespace OSMPinHeads {
// A ball in eye space: its centre, radius and colour, and its mesh's y and x axis (the needle's
// direction and the direction from its first segment).
struct Ball
{
    QVector3D centre;
    float radius;
    QVector3D color, up, side;
};
// The floats of one corner of a ball's square: the ball's centre, the corner (±1, ±1), the radius,
// the colour and the two axes.
inline constexpr int floatsPerCorner = 15;
// The pins' material's shininess, the meshes' and the balls'.
inline constexpr float shininess = 10;
// Adds a ball's square to vertices.
void addBall(std::vector<float> &vertices, const Ball &ball);
// The shader program; none where it does not build.
std::unique_ptr<QOpenGLShaderProgram> makeProgram();
// Draws the squares with the program, the light and material of the meshes being set.
void draw(QOpenGLFunctions_2_1 *gl, QOpenGLShaderProgram &program, const std::vector<float> &vertices);
} // namespace OSMPinHeads

// The pins of the chosen persons' placed events, the lines joining each person's pins in date
// order and the year range of their events. Pins close together on screen are drawn as one.
class OSMPinController : public OSMGlobePinSource
{
public:
    static constexpr int maxPinsPerQuad = 20;

    explicit OSMPinController(OSMPinHost *host);
    ~OSMPinController() override;

    void setPersonDicts(const PersonEventsDictList &dicts);
    PersonEventsDictList personDicts() const { return m_personDicts; }
    void setSelectedEventObject(const OSMObjectPtr &event);
    OSMObjectPtr selectedEventObject() const { return m_selectedEventObject; }
    int firstEventYear() const { return m_firstEventYear; }
    int lastEventYear() const { return m_lastEventYear; }
    const QList<OSMPin *> &pins() const { return m_pins; }
    OSMPinQuadTreeNode *rootPinQuadTreeNode() const { return m_root.get(); }
    OSMPinHost *host() const { return m_host; }
    bool animateConnectionLines() const { return m_animateConnectionLines; }
    float phiMin() const { return m_phiMin; }
    float phiMax() const { return m_phiMax; }
    float thetaMin() const { return m_thetaMin; }
    float thetaMax() const { return m_thetaMax; }
    // view as OSMPinDrawState::view gives; the selected pin has its whole mesh only.
    const OSMPinMeshInfo &meshInfo(bool cluster, bool selected, int view = -1) const;
    const OSMPinMeshInfo &needleMeshInfo() const { return m_needleInfo; }
    // Whether the heads are drawn as balls by a shader (else each pin as its whole mesh).
    bool drawsHeadsAsBalls() const { return m_headProgram && m_headsAsBalls; }
    // Off draws every pin as its mesh, to compare the two.
    void setHeadsAsBalls(bool on) { m_headsAsBalls = on; }
    // Adds the vertices from begin to end of a line of n pieces to this frame's lines, each line once.
    void addLine(
        const OSMPinLineKey &key, float d, int n, int begin, int end, OSMPinLineHint *hint = nullptr);
    // Draws the lines gathered since the last flush.
    void flushLines(QOpenGLFunctions_2_1 *gl);
    // The lines' vertices kept so far (for checking what a frame made).
    const OSMPinLineCache &lineCache() const { return m_lineCache; }

    void rebuildPinsArray();
    void addPin(OSMPin *pin);
    void removeAllPins();
    // Culling and clustering for this frame: the pins to draw, in order.
    QList<OSMPin *> getPinsForQueryRadius(float radius);
    // Sets the pin size for the host's scale, as each frame does first.
    void updatePinSize();
    // Releases the meshes; the globe's context is current.
    void prepareForClose();
    // A click on a pin or the timeline chooses this event of this person in the person list.
    void setSelectionHandler(std::function<void(const OSMObjectPtr &, const OSMObjectPtr &)> handler)
    {
        m_selectionHandler = std::move(handler);
    }
    void selectEventInPersonSelection(const OSMObjectPtr &event, const OSMObjectPtr &person);

    // OSMGlobePinSource.
    void handle(float step) override;
    void drawPins(QOpenGLFunctions_2_1 *gl) override;
    float pinHeight() const override { return m_pinHeight; }
    float pinRadius() const override { return m_pinRadius; }
    QList<const OSMGlobePin *> pinsWithin(const OSMPolarPoint &point, float radius) const override;
    std::optional<OSMAngularBounds> boxForPersons() const override;
    void selectEventObject(ManagedObject *event, ManagedObject *person) override;
    void selectPin(const OSMGlobePin *pin) override;

    // West and east longitude, south and north latitude of the records' placed events (radians);
    // all 0 without any.
    static OSMAngularBounds boxForPersons(const QList<PersonEventsDictPtr> &dicts);

private:
    void loadMeshes();

    OSMPinHost *m_host;
    QList<OSMPin *> m_pins;
    PersonEventsDictList m_personDicts;
    std::unique_ptr<OSMPinQuadTreeNode> m_root;
    int m_firstEventYear = 0, m_lastEventYear = 0;
    float m_pinRadius = 0.06f, m_pinHeight = 0.12f;
    OSMObjectPtr m_selectedEventObject;
    bool m_animateConnectionLines = true;
    float m_phiMin = 0, m_phiMax = 0, m_thetaMin = 0, m_thetaMax = 0;
    std::unique_ptr<GLEngine3DSMeshImporter> m_meshImporter;
    // Each look's whole mesh, then the plain and the cluster pin's copies for each cell of views.
    static constexpr int meshCount = 4 + 2 * PinMeshNames::viewCount;
    std::unique_ptr<GLEngine3DSMeshObject> m_meshes[meshCount];
    OSMPinMeshInfo m_meshInfo[meshCount];
    std::unique_ptr<GLEngine3DSMeshObject> m_needleMesh;
    OSMPinMeshInfo m_needleInfo;
    std::unique_ptr<QOpenGLShaderProgram> m_headProgram;
    std::vector<float> m_headVertices;
    bool m_headsAsBalls = true;
    bool m_initialized = false;
    OSMPinLineCache m_lineCache;
    std::unique_ptr<QOpenGLShaderProgram> m_lineProgram;
    bool m_lineProgramTried = false;
    double m_lineTime = 0;
    std::function<void(const OSMObjectPtr &, const OSMObjectPtr &)> m_selectionHandler;
};

// A node of the pins' index by longitude and latitude: a leaf holds the pins of at most maxPins
// distinct locations and splits into four at one more; pins at one location never split it.
class OSMPinQuadTreeNode
{
public:
    OSMPinQuadTreeNode(int maxPins, float phiMin, float phiMax, float thetaMin, float thetaMax,
        OSMPinQuadTreeNode *parentNode, OSMPinController *controller);
    ~OSMPinQuadTreeNode();

    void addPin(OSMPin *pin);
    void markAllOverlappedPinsForPin(OSMPin *pin, float queryRadius);
    void findAllPinsForPseudoPin(const OSMPin *probe, float queryRadius, QList<OSMPin *> &foundPins) const;

    bool hasChildren() const { return m_topLeft != nullptr; }
    OSMPinQuadTreeNode *child(int i) const;
    const QList<OSMPin *> &nodePins() const { return m_nodePins; }
    int differentPins() const { return m_differentPins; }
    OSMPinQuadTreeNode *parentNode() const { return m_parent; }
    float phiMin() const { return m_phiMin; }
    float phiMax() const { return m_phiMax; }
    float thetaMin() const { return m_thetaMin; }
    float thetaMax() const { return m_thetaMax; }

private:
    OSMPinQuadTreeNode *childForPin(const OSMPin *pin) const;
    template<class Visit>
    void visitChildrenMeetingBoxAround(const OSMPin *pin, float queryRadius, Visit visit) const;

    OSMPinController *m_controller;
    std::unique_ptr<OSMPinQuadTreeNode> m_topLeft, m_topRight, m_bottomLeft, m_bottomRight;
    OSMPinQuadTreeNode *m_parent;
    QList<OSMPin *> m_nodePins;
    int m_maxPins;
    int m_differentPins = 0;
    float m_phiMin, m_phiMax, m_thetaMin, m_thetaMax;
};
