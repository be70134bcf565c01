/*
 * Turns the events of the chosen persons into pins on the globe, merges pins that lie close
 * together into clusters, and draws them with the lines that join a person's successive events.
 * setPersonDicts rebuilds the pins and the quadtree that indexes them. drawPins runs a frame in
 * order: pin size, clustering through the tree, meshes, ball heads, then lines. Clustering leaves
 * its result in the pins themselves (representingPin, representedPins, visibleOnScreen), and both
 * the line code and pinsWithin read it there, so picking answers for the last frame drawn. Line
 * vertices are kept between frames in one cache and one vertex buffer.
 */
#include "app/FunctionPanes/View/Globe/OSMPinController.h"

#include "app/FunctionPanes/View/Globe/GlobeLogging.h"

#include "KinweaveCore/Geo/GLEngine3DSMeshImporter.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"

#include "platform/Localization.h"

#include <QCollator>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLShaderProgram>
#include <QVector2D>

#include <algorithm>
#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr float piF = 3.1415927f;
constexpr float halfPiF = 1.5707964f;
constexpr float degreesPerRadian = float(180 / pi);
// Slots 0 to 3 are the whole meshes: single, cluster, selected single, selected cluster. The
// copies for a view follow, first those of single pins, then those of clusters, so a cluster's
// view 2 is at 4 + viewCount + 2. A selected pin has no copies: its view is ignored and the whole
// mesh's slot comes back.
int meshIndex(bool cluster, bool selected, int view)
{
    if (selected || view < 0)
        return (cluster ? 1 : 0) + (selected ? 2 : 0);
    return 4 + (cluster ? PinMeshNames::viewCount : 0) + view;
}

// Null for an empty wrapper as well as for an object that is not an event.
Event *eventOf(const OSMObjectPtr &wrapper)
{
    return wrapper ? dynamic_cast<Event *>(wrapper->managedObject()) : nullptr;
}
} // namespace

// An object that is null or no event becomes a null event in the cast, which the overload below
// answers with false.
bool OSMEventLocation(ManagedObject *object, float *longitude, float *latitude)
{
    return OSMEventLocation(dynamic_cast<Event *>(object), longitude, latitude);
}

// Gives radians from the place's degrees: a longitude of 90 becomes 1.5708. An event without a
// place, or with a place that has no coordinate, returns false and leaves both outputs untouched,
// so callers must test the result before they read them.
bool OSMEventLocation(Event *event, float *longitude, float *latitude)
{
    Place *place = event ? event->assignedPlace() : nullptr;
    Coordinate *coordinate = place ? place->coordinate() : nullptr;
    if (!coordinate)
        return false;
    *longitude = float(coordinate->longitude() * pi / 180);
    *latitude = float(coordinate->latitude() * pi / 180);
    return true;
}

// An object that is no event yields an invalid date, the same answer callers must expect of an
// undated event.
QDateTime OSMEventDate(ManagedObject *object)
{
    auto *event = dynamic_cast<Event *>(object);
    return event ? event->dateAsDate() : QDateTime();
}

// Reads the date on the first call and keeps it for the wrapper's life; a later change of the
// event is not seen through this wrapper. The separate flag lets an invalid date count as read, so
// undated events are not asked again. The reference returned points into the wrapper and lasts as
// long as it does.
const QDateTime &OSMCoreDataObject::eventDate() const
{
    if (!m_eventDateRead) {
        m_eventDate = OSMEventDate(m_managedObject);
        m_eventDateRead = true;
    }
    return m_eventDate;
}

// Kept after the first call like the date, a missing location included. Unlike OSMEventLocation
// this writes both outputs even when it returns false, so only the result tells whether they mean
// anything.
bool OSMCoreDataObject::eventLocation(float *longitude, float *latitude) const
{
    if (!m_locationRead) {
        m_located = OSMEventLocation(m_managedObject, &m_longitude, &m_latitude);
        m_locationRead = true;
    }
    *longitude = m_longitude;
    *latitude = m_latitude;
    return m_located;
}

// MARK: pin

OSMPin::OSMPin(const OSMPolarPoint &at, OSMPinController *controller, float radius)
    : pinController(controller)
    , earthRadius(radius)
{
    setLocation(at);
}

// Keeps the pin inside the area that the quadtree's root covers. Longitudes are clamped, not
// wrapped: 3.2 becomes π and not −3.08, so callers pass angles already brought into ±π.
void OSMPin::setLocation(const OSMPolarPoint &at)
{
    location = {at.r, std::clamp(at.phi, -piF, piF), std::clamp(at.theta, -halfPiF, halfPiF)};
}

// The year is worked out once here because the lines' colours and cache keys ask for it in each
// frame.
void OSMPin::setDate(const QDateTime &date)
{
    m_date = date;
    m_year = Event::yearOfDate(date);
}

// Measures the distance as if the ground were flat, which is close enough over the short reach of
// a cluster. On a globe of radius 2, two pins on the equator 0.03 radians apart in longitude are
// 0.06 apart; at 60 degrees of latitude the same difference counts for only 0.03.
bool OSMPin::overlappsPin(const OSMPin *other, float queryRadius) const
{
    // The longitudes are not wrapped, so pins on the two sides of the date line never overlap; the
    // cosine is this pin's latitude's, so the test is not symmetric.
    const float dTheta = location.theta - other->location.theta;
    const float dPhi = (location.phi - other->location.phi) * std::cos(location.theta);
    return std::sqrt(dTheta * dTheta + dPhi * dPhi) * earthRadius <= queryRadius;
}

// Lists the pin's own person first, then those of the pins it stands for, without repeats. Looking
// one level down is enough, since a pin that is taken into a cluster has its own list of
// represented pins emptied.
QList<OSMObjectPtr> OSMPin::getAllPersonObjects() const
{
    QList<OSMObjectPtr> persons;
    if (personWrapper)
        persons.append(personWrapper);
    for (const OSMPin *pin : representedPins)
        if (pin->personWrapper && !persons.contains(pin->personWrapper))
            persons.append(pin->personWrapper);
    return persons;
}

// Groups the events of the whole cluster by person. A pin of person A that stands for one pin of B
// and another of A gives two entries: A with two events, this pin's own first, and B with one. The
// entries are then sorted by name.
QList<PersonEventsDict> OSMPin::pinInformation() const
{
    QList<PersonEventsDict> result;
    for (const OSMObjectPtr &person : getAllPersonObjects()) {
        PersonEventsDict dict {person, {}};
        if (person == personWrapper)
            dict.events.append(eventWrapper);
        for (const OSMPin *pin : representedPins)
            if (pin->personWrapper == person)
                dict.events.append(pin->eventWrapper);
        result.append(dict);
    }
    QCollator collator;
    const auto sortName = [](const PersonEventsDict &d) {
        auto *p = d.person ? dynamic_cast<Person *>(d.person->managedObject()) : nullptr;
        return p ? p->cached_fullNameForSorting() : QString();
    };
    // The sort is stable, so persons whose names compare equal keep the order in which the
    // cluster's pins brought them. A person without a usable object sorts by an empty name.
    std::stable_sort(result.begin(), result.end(), [&](const PersonEventsDict &a, const PersonEventsDict &b) {
        return collator.compare(sortName(a), sortName(b)) < 0;
    });
    return result;
}

QString OSMPin::description() const
{
    Event *event = eventOf(eventWrapper);
    return QString::asprintf("Pin %p location [%f %f] EventObject %p Description ",
               static_cast<const void *>(this), double(location.phi), double(location.theta),
               static_cast<const void *>(eventWrapper.get()))
        + (event ? event->objectDescription() : QString());
}

// Draws one pin in one of four ways. Without its whole mesh it is a point. With ball heads on, the
// needle mesh is drawn here and its head is only queued in state. Otherwise it is the reduced copy
// for the angle it is seen from, or the whole mesh if there is no such copy. The current
// model-view matrix must already hold the globe's rotation.
void OSMPin::drawPin(QOpenGLFunctions_2_1 *gl, OSMPinDrawState &state)
{
    location.r = earthRadius;
    const float pinRadius = pinController->pinRadius();
    // The pulse of a selected pin swings between 0 and 0.1 once per unit of time: 0.05 at time 0,
    // 0.1 at 0.25 and 0 at 0.75. It feeds the size, the colour and the fallback point alike; other
    // pins get 0 and stay still.
    const float a = isSelected ? float(0.05 * std::sin(2 * pi * time) + 0.05) : 0.0f;
    const float s = pinRadius * (1 + a);
    const bool cluster = isClusterPin();
    // Single pins are a dark yellow of 0.8, 0.8, 0. A selected cluster brightens with the pulse,
    // up to 0.9, 0.9, 0.1 at its peak.
    const GLfloat material[4] = {
        cluster ? 0.8f + a : 0.8f, cluster ? 0.8f + a : 0.8f, cluster ? a : 0.0f, 1.0f};
    // The head's centre, as the mesh below is placed: the mesh's base stands at baseRadius.
    const float unit = 2 * s * earthRadius;
    // This is the same distance as the translation along y further down. The queued head is placed
    // from it, so if one of the two changes without the other, the balls part from their needles.
    const float baseRadius = earthRadius * (1 + s);
    // A copy, or a needle with a ball for a head, stands in for a whole mesh that is there: without
    // it a pin is a point in every view.
    const OSMPinMeshInfo &whole = pinController->meshInfo(cluster, isSelected);
    const OSMPinMeshInfo &needle = pinController->needleMeshInfo();
    const bool ball = state.heads && whole.vboID && needle.vboID;
    // With ball heads the view does not matter, and −1 skips the work of finding it. Otherwise the
    // angle is judged at the head's centre, headY units above the mesh's base.
    const int view = ball
        ? -1
        : state.view(location.phi, location.theta,
            OSMCartesianFromPolar(baseRadius + PinMeshNames::headY * unit, location.phi, location.theta));
    // For view −1, or for a selected pin, this is the very same entry as the whole mesh.
    const OSMPinMeshInfo &copy = pinController->meshInfo(cluster, isSelected, view);
    const OSMPinMeshInfo &mesh = ball ? needle : whole.vboID && copy.vboID ? copy : whole;
    // The head queue plays no part here, because ball is false whenever the whole mesh is absent.
    // Leaving the mesh state first matters: lighting and the bound buffer's arrays would otherwise
    // stay on for the point, and the next pin with a mesh would take the state as still set up.
    if (!mesh.vboID) {
        // Without its mesh a pin is a plain point at its head, pulsing like the mesh would.
        state.leaveMeshes(gl);
        gl->glDisable(GL_LIGHTING);
        gl->glDisable(GL_TEXTURE_2D);
        gl->glEnable(GL_POINT_SMOOTH);
        // At a display scale of 1 a single pin is a point of 12 pixels and a cluster one of 16.8.
        // The pulse widens a selected one by up to 1.4 times, since 4 × 0.1 is added to 1.
        gl->glPointSize(
            std::max(3.0f, 12 * pinController->host()->hiDPiScale() * (1 + 4 * a) * (cluster ? 1.4f : 1)));
        gl->glColor4fv(material);
        const OSMVector3 head =
            OSMCartesianFromPolar(earthRadius * (1 + 2 * s), location.phi, location.theta);
        gl->glBegin(GL_POINTS);
        gl->glVertex3f(head.x, head.y, head.z);
        gl->glEnd();
        gl->glEnable(GL_TEXTURE_2D);
        return;
    }
    // Costs nothing after the first mesh of a run: both calls return at once when the state, or
    // the mesh, is already the current one.
    state.enterMeshes(gl);
    state.useMesh(gl, mesh);
    // Meshes with a colour for each vertex take their material from those colours instead; see
    // useMesh.
    if (mesh.colorLength != mesh.vertexLength)
        gl->glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, material);
    gl->glPushMatrix();
    // OpenGL applies the last of these calls to the vertices first: the mesh is scaled, moved out
    // along y, tipped from the pole to its latitude and then turned to its longitude. At longitude
    // 0 and latitude 0 the tip is 90 degrees and the needle points along +z, which is what PinAxes
    // gives for the same angles.
    gl->glRotatef(location.phi * degreesPerRadian, 0, 1, 0);
    gl->glRotatef(90 - location.theta * degreesPerRadian, 1, 0, 0);
    gl->glTranslatef(0, (s + 1) * earthRadius, 0);
    gl->glScalef(unit, unit, unit);
    // vertexLength counts bytes, and a position is three floats, 12 bytes.
    gl->glDrawArrays(GL_TRIANGLES, 0, GLsizei(mesh.vertexLength / 12));
    gl->glPopMatrix();
    if (ball)
        state.addHead(location.phi, location.theta, baseRadius, unit, cluster, isSelected);
}

// Reading a matrix back from OpenGL makes the processor wait for it with some drivers, so drawPins
// does it once before the first pin, and the pins share the copy.
void OSMPinDrawState::fromCurrentMatrices(QOpenGLFunctions_2_1 *gl)
{
    GLfloat modelView[16];
    gl->glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // OpenGL's matrices are column-major, QMatrix4x4's constructor takes rows.
    setModelView(QMatrix4x4(modelView).transposed());
}

// The eye sits at the origin of eye space, so the inverse matrix maps the origin to the eye's
// place in the globe's own coordinates, where the pins' heads are given too. A matrix without an
// inverse leaves hasEye false, and view then answers −1, which means whole meshes.
void OSMPinDrawState::setModelView(const QMatrix4x4 &matrix)
{
    modelView = matrix;
    bool invertible = false;
    const QVector3D at = modelView.inverted(&invertible).map(QVector3D(0, 0, 0));
    hasEye = invertible;
    eye = {at.x(), at.y(), at.z()};
}

namespace {
// The mesh's axes on the globe as drawPin turns it: y along the needle, x and z across it.
struct PinAxes
{
    // The three are perpendicular and of length 1. They restate the two rotations of drawPin as
    // vectors and must change with them. At longitude 0 and latitude 0, x is (1, 0, 0), y is (0,
    // 0, 1) and z is (0, −1, 0).
    QVector3D x, y, z;
    PinAxes(float phi, float theta)
    {
        const float cosPhi = std::cos(phi), sinPhi = std::sin(phi);
        const float cosTheta = std::cos(theta), sinTheta = std::sin(theta);
        x = {cosPhi, 0, -sinPhi};
        y = {cosTheta * sinPhi, sinTheta, cosTheta * cosPhi};
        z = {sinTheta * sinPhi, -cosTheta, sinTheta * cosPhi};
    }
};

// A colour as the mesh files keep it, in 8 bits a channel.
QVector3D storedColor(const QVector3D &color)
{
    // Rounding as the files do keeps a ball's colour equal to that of a mesh's head: 0.5 becomes
    // 128/255, about 0.502.
    return {std::round(color.x() * 255) / 255, std::round(color.y() * 255) / 255,
        std::round(color.z() * 255) / 255};
}
} // namespace

// Queues the head in eye space, where the shader works: a single pin gets one ball, a cluster two,
// moved headApart units to either side along the mesh's x axis. heads must be set; drawPin calls
// this only when it is.
void OSMPinDrawState::addHead(
    float phi, float theta, float baseRadius, float unit, bool cluster, bool selected)
{
    const PinAxes axes(phi, theta);
    const QVector3D base = axes.y * baseRadius;
    const QVector3D color = storedColor(PinMeshNames::headColor(cluster, selected));
    // The mesh's ball of ten facets around is seen as a polygon inside its sphere, of the area of a
    // circle 0.967 times as wide; the model-view matrix turns and scales alike in every direction.
    const float radius = 0.967f * PinMeshNames::headRadius * unit * modelView.mapVector(axes.x).length();
    // The centre must lie where drawPin assumes it when it picks a view: headY units above the
    // base, measured along the needle.
    const QVector3D centre = base + axes.y * (PinMeshNames::headY * unit);
    const QVector3D up = modelView.mapVector(axes.y).normalized(),
                    side = modelView.mapVector(axes.x).normalized();
    if (!cluster) {
        OSMPinHeads::addBall(*heads, {modelView.map(centre), radius, color, up, side});
        return;
    }
    const QVector3D apart = axes.x * (PinMeshNames::headApart * unit);
    OSMPinHeads::addBall(*heads, {modelView.map(centre - apart), radius, color, up, side});
    OSMPinHeads::addBall(*heads, {modelView.map(centre + apart), radius, color, up, side});
}

// Finds which reduced copy fits the direction the pin is seen from. The tilt is 0 when the eye
// looks straight down the needle and 90 degrees from the side; the azimuth runs around the needle
// from the mesh's x axis towards z.
int OSMPinDrawState::view(float phi, float theta, const OSMVector3 &head) const
{
    if (!hasEye)
        return -1;
    const PinAxes axes(phi, theta);
    const QVector3D &x = axes.x, &y = axes.y, &z = axes.z;
    const QVector3D toEye = QVector3D(eye.x - head.x, eye.y - head.y, eye.z - head.z).normalized();
    // Rounding can push the product of two unit vectors just past 1, for which acos gives no
    // number; the clamp prevents that.
    const float tilt = std::acos(std::clamp(QVector3D::dotProduct(y, toEye), -1.0f, 1.0f));
    const float azimuth = std::atan2(QVector3D::dotProduct(z, toEye), QVector3D::dotProduct(x, toEye));
    return PinMeshNames::viewFor(tilt * degreesPerRadian, azimuth * degreesPerRadian);
}

// The meshes' state is set once for a frame's run of pins and undone once after it, rather than for
// each of hundreds of pins: a software renderer checks its state again after every change.
void OSMPinDrawState::enterMeshes(QOpenGLFunctions_2_1 *gl)
{
    if (inMeshes)
        return;
    inMeshes = true;
    // The meshes are opaque: blending would give the same pixels at the cost of reading each one.
    gl->glDisable(GL_BLEND);
    gl->glEnable(GL_LIGHTING);
    gl->glEnable(GL_CULL_FACE);
    gl->glDepthMask(GL_TRUE);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    // drawPin scales the mesh, and the normals with it. The scale is the same in all directions,
    // so rescaling restores their length, which the lighting relies on, at less cost than a full
    // normalisation.
    gl->glEnable(GL_RESCALE_NORMAL);
    gl->glDisable(GL_TEXTURE_2D);
    // Only the positions are common to all meshes. Normal and colour arrays are switched in
    // useMesh, depending on what a mesh contains.
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    gl->glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    gl->glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, OSMPinHeads::shininess);
}

// The buffer holds its blocks one after the other: positions, colours, texture coordinates,
// normals, with lengths in bytes. For 100 vertices with colours and no texture coordinates, the
// colours start at 1200 and the normals at 2400. A block of normals or colours is used only if it
// is as long as the positions, since a shorter one would be read past its end.
void OSMPinDrawState::useMesh(QOpenGLFunctions_2_1 *gl, const OSMPinMeshInfo &mesh)
{
    if (boundMesh == mesh.vboID)
        return;
    boundMesh = mesh.vboID;
    gl->glBindBuffer(GL_ARRAY_BUFFER, mesh.vboID);
    gl->glVertexPointer(3, GL_FLOAT, 0, nullptr);
    if (mesh.normalLength == mesh.vertexLength) {
        gl->glEnableClientState(GL_NORMAL_ARRAY);
        gl->glNormalPointer(GL_FLOAT, 0,
            reinterpret_cast<const void *>(quintptr(mesh.vertexLength + mesh.colorLength + mesh.texLength)));
    } else {
        gl->glDisableClientState(GL_NORMAL_ARRAY);
    }
    // With colour material on, the vertex colours replace the ambient and diffuse material. It has
    // to go off again for a mesh without colours, or the material that drawPin sets would not take
    // effect.
    if (mesh.colorLength == mesh.vertexLength) {
        gl->glEnable(GL_COLOR_MATERIAL);
        gl->glEnableClientState(GL_COLOR_ARRAY);
        gl->glColorPointer(3, GL_FLOAT, 0, reinterpret_cast<const void *>(quintptr(mesh.vertexLength)));
    } else {
        gl->glDisable(GL_COLOR_MATERIAL);
        gl->glDisableClientState(GL_COLOR_ARRAY);
    }
}

// Puts back what the rest of the frame expects: blending and textures on, lighting off, no buffer
// bound. The flag lets drawPin call this in the middle of a run for a pin drawn as a point, and
// drawPins call it once more at the end. Forgetting boundMesh makes the next run set its pointers
// anew, which it must, as the buffer has been unbound.
void OSMPinDrawState::leaveMeshes(QOpenGLFunctions_2_1 *gl)
{
    if (!inMeshes)
        return;
    inMeshes = false;
    boundMesh = 0;
    gl->glDisableClientState(GL_VERTEX_ARRAY);
    gl->glDisableClientState(GL_NORMAL_ARRAY);
    gl->glDisableClientState(GL_COLOR_ARRAY);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->glDisable(GL_LIGHTING);
    gl->glDisable(GL_COLOR_MATERIAL);
    gl->glEnable(GL_CULL_FACE);
    gl->glDepthMask(GL_TRUE);
    gl->glEnable(GL_TEXTURE_2D);
}

// MARK: heads

void OSMPinHeads::addBall(std::vector<float> &vertices, const Ball &ball)
{
    const QVector3D &c = ball.centre, &color = ball.color, &up = ball.up, &side = ball.side;
    // Each corner takes 15 floats: the centre, then the corner's two signs with the radius, the
    // colour, the up axis and the side axis. draw sets its pointers at offsets 0, 3, 6, 9 and 12
    // to match, so the order here and there must change together. Only the two signs differ among
    // a ball's four corners.
    for (const auto &[u, v] : {std::pair(-1, -1), std::pair(1, -1), std::pair(1, 1), std::pair(-1, 1)})
        vertices.insert(vertices.end(),
            {c.x(), c.y(), c.z(), float(u), float(v), ball.radius, color.x(), color.y(), color.z(), up.x(),
                up.y(), up.z(), side.x(), side.y(), side.z()});
}

// Builds the program that paints a ball on a flat square and shades it as the faceted ball of the
// meshes. The ring and segment counts are written into the shader's source as tables, so a change
// of the constants needs no change of the shader. Must run with a current context; returns null if
// a stage does not compile or link.
std::unique_ptr<QOpenGLShaderProgram> OSMPinHeads::makeProgram()
{
    // The facets' tables: the sines of the rings' lower latitudes, each ring's normal in the plane of
    // the axis and a facet's middle (the plane holds the midpoints of the facet's edges along its two
    // rings), and the middles' directions around the axis.
    constexpr int rings = PinMeshNames::headRings, segments = PinMeshNames::headSegments;
    constexpr double pi = 3.14159265358979323846;
    // Nine significant digits are enough to restore a float exactly.
    const auto number = [](double x) {
        return QByteArray::number(x, 'g', 9);
    };
    QByteArray sines, normals, middles;
    for (int r = 0; r < rings; ++r) {
        const double low = (double(r) / rings - 0.5) * pi, high = low + pi / rings;
        // In the plane through the axis, a facet's edge runs from the midpoint of its lower side
        // to that of its upper one. Those midpoints are nearer to the axis than the corners by
        // cos(π / segments). The vector here is perpendicular to that edge and points outwards:
        // its first part leads away from the axis, its second along it, negative for the rings of
        // the lower half.
        const QVector2D normal = QVector2D(float(std::sin(high) - std::sin(low)),
            float(std::cos(pi / segments) * (std::cos(low) - std::cos(high))))
                                     .normalized();
        sines += (r ? "," : "") + number(std::sin(low));
        normals += QByteArray(r ? "," : "") + "vec2(" + number(normal.x()) + "," + number(normal.y()) + ")";
    }
    for (int i = 0; i < segments; ++i) {
        // Ten segments, for example, have their middles at 18, 54, 90 degrees and so on, counted
        // from the side axis towards the front one, the way the fragment stage measures its turn.
        const double middle = (i + 0.5) * 2 * pi / segments;
        middles += QByteArray(i ? "," : "") + "vec2(" + number(std::cos(middle)) + ","
            + number(std::sin(middle)) + ")";
    }
    // The version directive has to open a shader's source, so this block must come first in the
    // fragment stage. The vertex stage brings its own.
    const QByteArray facets = "#version 120\nconst int rings = " + QByteArray::number(rings)
        + ";\nconst float segments = " + QByteArray::number(segments) + ".0;\nconst float ringSine["
        + QByteArray::number(rings) + "] = float[](" + sines + ");\nconst vec2 ringNormal["
        + QByteArray::number(rings) + "] = vec2[](" + normals + ");\nconst vec2 segmentMiddle["
        + QByteArray::number(segments) + "] = vec2[](" + middles + ");\n";
    static_assert(shininess == 10, "the heads' shader raises to the 10th power");
    // The fragment stage works from the ray through each pixel. On the outline its distance from
    // the centre equals the radius, and the coverage is one half. A turn just below 0 gives
    // segment −1, which mod wraps to the last one. The depth written is that of the ball's surface
    // and not of the flat square, so balls cut into each other, the needles and the ground as
    // solid meshes would.
    auto program = std::make_unique<QOpenGLShaderProgram>();
    // The square stands at the ball's centre, square to the line from the eye, and wider than the
    // ball's outline by a pixel and a half for its smoothed edge. The light and the half-way
    // direction are a vertex's, as the fixed-function light has them (the eye far along z).
    // What the vertex stage hands the fragment stage, declared alike in both.
    const QByteArray varyings = R"(
varying vec3 point;
varying vec3 centre;
varying float radius;
varying vec3 up;
varying vec3 side;
varying vec3 front;
varying vec3 toLight;
varying vec3 halfway;
varying vec3 unlit;
varying vec3 diffuseColor;
varying vec3 specularColor;
)";
    // The centre arrives in eye space, so the vertex stage applies the projection alone. One pixel
    // at the centre's depth measures 2 × depth / (projection[1][1] × height): at depth 5, with a
    // factor of 2 and 1000 pixels, 0.005. In perspective a ball's outline is a little wider than
    // its radius; the factor 1.02 covers that while the radius stays below about a fifth of the
    // distance. light.w lets the same line serve a directional and a positional light.
    const bool built = program->addShaderFromSourceCode(QOpenGLShader::Vertex,
                           "#version 120\nuniform float viewportHeight;" + varyings + R"(
void main()
{
    centre = gl_Vertex.xyz;
    radius = gl_MultiTexCoord0.z;
    up = gl_Normal;
    side = gl_MultiTexCoord1.xyz;
    front = cross(side, up);
    vec3 w = normalize(-centre);
    vec3 u = normalize(cross(vec3(0.0, 1.0, 0.0), w));
    vec3 v = cross(w, u);
    float pixel = 2.0 * -centre.z / (gl_ProjectionMatrix[1][1] * viewportHeight);
    point = centre + (gl_MultiTexCoord0.x * u + gl_MultiTexCoord0.y * v) * (1.02 * radius + 1.5 * pixel);
    gl_Position = gl_ProjectionMatrix * vec4(point, 1.0);
    vec4 light = gl_LightSource[0].position;
    toLight = normalize(light.xyz - centre * light.w);
    halfway = normalize(toLight + vec3(0.0, 0.0, 1.0));
    vec3 color = gl_Color.rgb;
    unlit = gl_FrontMaterial.emission.rgb + (gl_LightModel.ambient.rgb + gl_LightSource[0].ambient.rgb) * color;
    diffuseColor = gl_LightSource[0].diffuse.rgb * color;
    specularColor = gl_FrontMaterial.specular.rgb * gl_LightSource[0].specular.rgb;
}
)") && program->addShaderFromSourceCode(QOpenGLShader::Fragment, facets + varyings + R"(
const float pi = 3.14159265;
// Where a ray from the eye meets the ball, or its point nearest the ball's outline if it misses.
vec3 hitOf(vec3 ray)
{
    float along = dot(centre, ray);
    float off = length(centre - along * ray) / radius;
    return (along - radius * sqrt(max(1.0 - off * off, 0.0))) * ray;
}
// The colour of the mesh's facet that holds the ball's point hit, lit as the fixed-function light
// lights it. A facet's normal is its ring's, turned to the facet's middle around the axis.
vec3 facetColor(vec3 hit)
{
    vec3 toHit = hit - centre;
    float height = dot(toHit, up) / radius;
    int ring = 0;
    for (int i = 1; i < rings; ++i)
        ring += int(height > ringSine[i]);
    float turn = atan(dot(toHit, front), dot(toHit, side));
    int segment = int(mod(floor(turn / (2.0 * pi) * segments), segments));
    vec3 n = ringNormal[ring].x * (segmentMiddle[segment].x * side + segmentMiddle[segment].y * front)
        + ringNormal[ring].y * up;
    float diffuse = dot(n, toLight);
    if (diffuse <= 0.0)
        return unlit;
    float h = max(dot(n, halfway), 0.0), h2 = h * h, h4 = h2 * h2;
    return min(unlit + diffuse * diffuseColor + h4 * h4 * h2 * specularColor, vec3(1.0));
}
void main()
{
    // How near the ray from the eye through this pixel passes the centre, and the share of the
    // pixel the ball covers; multisampling turns it into covered samples.
    vec3 ray = normalize(point);
    float off = length(centre - dot(centre, ray) * ray) / radius;
    float coverage = clamp((1.0 - off) / max(fwidth(off), 1e-4) + 0.5, 0.0, 1.0);
    if (coverage <= 0.0)
        discard;
    vec3 hit = hitOf(ray);
    // The facets' colours at four points of the pixel, where multisampling would sample a mesh.
    vec3 dx = dFdx(point), dy = dFdy(point);
    vec3 lit = 0.25 * (facetColor(hitOf(normalize(point - 0.125 * dx - 0.375 * dy)))
        + facetColor(hitOf(normalize(point + 0.375 * dx - 0.125 * dy)))
        + facetColor(hitOf(normalize(point + 0.125 * dx + 0.375 * dy)))
        + facetColor(hitOf(normalize(point - 0.375 * dx + 0.125 * dy))));
    gl_FragColor = vec4(lit, coverage);
    vec4 clip = gl_ProjectionMatrix * vec4(hit, 1.0);
    gl_FragDepth = 0.5 * (gl_DepthRange.diff * clip.z / clip.w + gl_DepthRange.near + gl_DepthRange.far);
}
)") && program->link();
    // The caller keeps the null, and the log says which stage failed.
    if (!built) {
        qCWarning(lcGlobe) << "The pins' heads are drawn as meshes:" << program->log();
        return nullptr;
    }
    return program;
}

// Draws all heads queued in a frame with one call. The corners are read straight from vertices, so
// the vector must not change until the call is done. The current projection, the first light and
// the light model are used as they stand.
void OSMPinHeads::draw(
    QOpenGLFunctions_2_1 *gl, QOpenGLShaderProgram &program, const std::vector<float> &vertices)
{
    if (vertices.empty())
        return;
    program.bind();
    GLint viewport[4];
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    program.setUniformValue("viewportHeight", float(viewport[3]));
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_TEXTURE_2D);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDepthMask(GL_TRUE);
    // The coverage goes into the samples covered, not into the picture's alpha.
    gl->glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    gl->glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    gl->glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
    // With a buffer bound, the pointers below would be taken as offsets into it instead of
    // addresses in memory.
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = floatsPerCorner * sizeof(float);
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glVertexPointer(3, GL_FLOAT, stride, vertices.data());
    gl->glClientActiveTexture(GL_TEXTURE0);
    gl->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl->glTexCoordPointer(3, GL_FLOAT, stride, vertices.data() + 3);
    gl->glEnableClientState(GL_COLOR_ARRAY);
    gl->glColorPointer(3, GL_FLOAT, stride, vertices.data() + 6);
    gl->glEnableClientState(GL_NORMAL_ARRAY);
    gl->glNormalPointer(GL_FLOAT, stride, vertices.data() + 9);
    // The side axis travels as the second unit's texture coordinates. Enabling such an array acts
    // on the active client unit, so it is switched off below while that unit is still active,
    // before unit 0 becomes current again for the rest of the drawing code.
    gl->glClientActiveTexture(GL_TEXTURE1);
    gl->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl->glTexCoordPointer(3, GL_FLOAT, stride, vertices.data() + 12);
    gl->glDrawArrays(GL_QUADS, 0, GLsizei(vertices.size() / floatsPerCorner));
    gl->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl->glClientActiveTexture(GL_TEXTURE0);
    gl->glDisableClientState(GL_NORMAL_ARRAY);
    gl->glDisableClientState(GL_COLOR_ARRAY);
    gl->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl->glDisableClientState(GL_VERTEX_ARRAY);
    // Left masked, the alpha channel would ignore whatever is drawn after the heads.
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    gl->glEnable(GL_TEXTURE_2D);
    gl->glEnable(GL_CULL_FACE);
    gl->glEnable(GL_BLEND);
    program.release();
}

// Adds the line from the previous event's pin to this one; a line thus belongs to the pin it ends
// at. drawPins can reach the same pin by several ways in a frame, so the frame's number is noted
// before any other test and later calls return at once, for pins without a line too.
void OSMPin::drawConnectionWithCulling(bool culling)
{
    const quint64 frame = pinController->lineCache().frame;
    if (lineFrame == frame)
        return;
    lineFrame = frame;
    OSMPin *p = prevPin;
    // There is no line for a person's first pin, nor between two pins of one cluster: one stands
    // for the other, or a third stands for both.
    if (!p || p->representingPin == this || representingPin == p
        || (representingPin && representingPin == p->representingPin))
        return;
    // A pin inside a cluster is not drawn itself, so its line ends at the pin that stands for the
    // cluster.
    const OSMPolarPoint from = p->representingPin ? p->representingPin->location : p->location;
    const OSMPolarPoint to = representingPin ? representingPin->location : location;
    // The shorter way round: from 170 degrees east to 170 degrees west is 20 degrees eastward, not
    // 340 back.
    const float dPhi = OSMShortestAngleDelta(from.phi, to.phi);
    const float dTheta = to.theta - from.theta;
    const float d = std::sqrt(dPhi * dPhi + dTheta * dTheta);
    // Two events at one place give no line, and the divisions further down never see a length of
    // 0.
    if (d == 0)
        return;
    const float n = float(lineSegments(d, pinController->host()->scale()));
    float first = 0, last = n;
    if (culling) {
        const float phiMin = pinController->phiMin(), phiMax = pinController->phiMax();
        const float thetaMin = pinController->thetaMin(), thetaMax = pinController->thetaMax();
        float firstTheta = 0, lastTheta = n, firstPhi = 0, lastPhi = n;
        if (dTheta != 0) {
            // These are the vertex numbers at which the line crosses the two limits of latitude.
            // For a line from 0 to 0.4 in 8 pieces and limits of 0.1 and 0.2 they are 2 and 4.
            // Rounding down at the start and up at the end keeps the pieces that cross a limit.
            // For a line running south the two swap roles.
            const float k1 = (thetaMin - from.theta) * n / dTheta, k2 = (thetaMax - from.theta) * n / dTheta;
            firstTheta = std::max(0.0f, std::floor(dTheta > 0 ? k1 : k2));
            lastTheta = std::min(n, std::ceil(dTheta > 0 ? k2 : k1));
        }
        if (dPhi != 0) {
            if (dPhi > 0) {
                firstPhi = std::max(0.0f, std::floor(OSMLongitudeSpan(from.phi, phiMin) * n / dPhi));
                lastPhi = std::ceil(OSMLongitudeSpan(from.phi, phiMax) * n / dPhi);
            } else {
                firstPhi = std::max(0.0f, std::floor(OSMLongitudeSpan(phiMax, from.phi) * n / -dPhi));
                lastPhi = std::ceil(OSMLongitudeSpan(phiMin, from.phi) * n / -dPhi);
            }
            // The line has no vertices past n, however far beyond its end a limit lies.
            lastPhi = std::min(lastPhi, n);
            firstPhi = std::min(firstPhi, n);
        }
        if (dPhi == 0) {
            first = firstTheta;
            last = lastTheta;
        } else if (dTheta == 0) {
            first = firstPhi;
            last = lastPhi;
        } else {
            first = std::min(firstTheta, firstPhi);
            last = std::min(lastTheta, lastPhi);
        }
    }
    if (first > last)
        return;
    // The key holds the ends as drawn, so lines of different events between the same two clusters
    // share one set of vertices if their years agree too. Only the range of vertices depends on
    // the culling; the count n follows from the ends and the scale, both of which stay fixed while
    // the cache holds.
    pinController->addLine({from.phi, from.theta, to.phi, to.theta, p->year(), year()}, d, int(n), int(first),
        int(last), &lineHint);
}

// At scale 1 a quarter turn, π/2, gives 12 pieces, while a line of 0.1 radians would get none and
// is raised to 8.
int OSMPin::lineSegments(float d, float scale)
{
    // A vertex every 1/50 of the globe's turn at the scale, at least 8 a line: the wave is lit per
    // pixel, so the vertices only carry the curve, and each costs the software rasteriser dearly
    // when thousands of lines are in view.
    return int(std::max(8.0f, std::floor(scale * d / float(2 * pi) * 50)));
}

// The years belong in the hash as they do in the key: they decide the colours, so the same ends
// with other years need vertices of their own.
size_t qHash(const OSMPinLineKey &key, size_t seed)
{
    return qHashMulti(seed, key.fromPhi, key.fromTheta, key.toPhi, key.toTheta, key.fromYear, key.toYear);
}

// Turns the strips noted in a frame into an index list of separate pieces. A strip that starts at
// vertex 10 with 4 vertices becomes 10-11, 11-12 and 12-13. Call it once all the frame's lines
// have been added, since a later line may still set an earlier one's count to 0.
void OSMPinLineCache::takePieces()
{
    // The lines covered by a later one are left out.
    size_t kept = 0;
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0) {
            // Moving entries down in place works because kept never runs ahead of i.
            firsts[kept] = firsts[i];
            counts[kept++] = counts[i];
        }
    firsts.resize(kept);
    counts.resize(kept);
    // Each strip's pieces as separate lines, all drawn in one call: the renderer draws a wide line
    // strip piece by piece anyway, and one call for thousands of strips saves its setup for each.
    size_t pieces = 0;
    // A strip culled down to a single vertex has no piece; it adds nothing here or in the loop
    // that writes the indices.
    for (size_t i = 0; i < kept; ++i)
        pieces += size_t(std::max(0, counts[i] - 1));
    indices.resize(2 * pieces);
    unsigned *to = indices.data();
    for (size_t i = 0; i < kept; ++i)
        for (unsigned from = unsigned(firsts[i]), end = from + unsigned(std::max(0, counts[i] - 1));
             from < end; ++from) {
            *to++ = from;
            *to++ = from + 1;
        }
}

// Empties the vertices and all tables that point into them together, as their indices refer to one
// another. Raising the generation voids the hints the pins still hold, whose strip numbers would
// now lead elsewhere. The buffer's ID stays, and marking it stale has the next flush fill it
// again.
void OSMPinLineCache::clear()
{
    positions.clear();
    colors.clear();
    waveOffsets.clear();
    strips.clear();
    stripIndex.clear();
    courseIDs.clear();
    courseFrames.clear();
    courseStrips.clear();
    ++generation;
    bufferStale = true;
}

// MARK: controller

OSMPinController::OSMPinController(OSMPinHost *host)
    : m_host(host)
    , m_root(
          std::make_unique<OSMPinQuadTreeNode>(maxPinsPerQuad, -piF, piF, -halfPiF, halfPiF, nullptr, this))
    , m_meshImporter(std::make_unique<GLEngine3DSMeshImporter>())
{
}

// The controller owns the pins; the tree's nodes hold plain pointers to them and do not touch them
// when they are destroyed.
OSMPinController::~OSMPinController()
{
    qDeleteAll(m_pins);
}

// Handing over the same list again does nothing, even if its contents have changed in the
// meantime; a new list is needed for the pins to follow. The notice that no persons are present
// appears for a null or an empty list, but not for persons whose events have no place.
void OSMPinController::setPersonDicts(const PersonEventsDictList &dicts)
{
    if (dicts == m_personDicts)
        return;
    m_personDicts = dicts;
    rebuildPinsArray();
    const bool any = dicts && !dicts->isEmpty();
    m_host->setPinInfoText(any ? QString() : L("VirtualGlobePane", "_VirtualGlobePane_NoPersonsPresent"));
}

// The pins are not touched here; their isSelected is worked out from this wrapper in the next
// frame.
void OSMPinController::setSelectedEventObject(const OSMObjectPtr &event)
{
    if (event == m_selectedEventObject)
        return;
    m_selectedEventObject = event;
    m_host->selectedEventDidChange();
}

// The tree must go with the pins, as its nodes would otherwise point to deleted ones. Pin pointers
// handed out by pinsWithin end here too.
void OSMPinController::removeAllPins()
{
    qDeleteAll(m_pins);
    m_pins.clear();
    m_root =
        std::make_unique<OSMPinQuadTreeNode>(maxPinsPerQuad, -piF, piF, -halfPiF, halfPiF, nullptr, this);
}

void OSMPinController::addPin(OSMPin *pin)
{
    m_pins.append(pin);
    m_root->addPin(pin);
}

// Makes a pin for each event with a location and chains a person's pins in the order of the event
// list. The host hears of the change only at the end, when pins, tree and year range agree again.
void OSMPinController::rebuildPinsArray()
{
    removeAllPins();
    // New pins start their pulse and their lines' wave at 0.
    m_lineTime = 0;
    bool anyDated = false;
    const float radius = m_host->earthRadius();
    if (m_personDicts) {
        for (const PersonEventsDictPtr &dict : *m_personDicts) {
            // Starting afresh for each person keeps lines from running from one person to the
            // next.
            OSMPin *previous = nullptr;
            for (const OSMObjectPtr &event : dict->events) {
                const QDateTime &date = event->eventDate();
                // The first dated event sets the range even when it has no coordinate and so no pin:
                // the timeline then spans a year no pin stands for.
                if (date.isValid() && !anyDated) {
                    anyDated = true;
                    m_firstEventYear = m_lastEventYear = Event::yearOfDate(date);
                }
                float longitude, latitude;
                // An event without a location is left out of the chain, so the line joins its
                // neighbours directly: of three events with the middle one unplaced, the first and
                // third are connected.
                if (!event->eventLocation(&longitude, &latitude))
                    continue;
                auto *pin = new OSMPin({radius, longitude, latitude}, this, radius);
                pin->setDate(date);
                pin->eventWrapper = event;
                pin->personWrapper = dict->person;
                pin->relatedEventObject = event->managedObject();
                pin->relatedPersonObject = dict->person ? dict->person->managedObject() : nullptr;
                pin->prevPin = previous;
                if (previous)
                    previous->nextPin = pin;
                addPin(pin);
                if (date.isValid()) {
                    m_firstEventYear = std::min(m_firstEventYear, pin->year());
                    m_lastEventYear = std::max(m_lastEventYear, pin->year());
                }
                previous = pin;
            }
        }
    }
    m_host->pinsDidChange();
}

// Above a scale of 1 the pins shrink in the globe's units as the globe grows, which keeps their
// size on screen about even: at scale 4 and a display scale of 1 the height is 0.03 and the radius
// 0.015. At 1 and below the height stays 0.12, so pins get smaller together with the globe.
void OSMPinController::updatePinSize()
{
    const float scale = m_host->scale();
    m_pinHeight = 0.12f * m_host->hiDPiScale() / (scale < 1 ? 1 : scale);
    m_pinRadius = m_pinHeight * 0.5f;
}

// Clusters the pins for this frame and returns those to draw. The pins are taken in list order:
// one that is in view and not yet claimed claims all unclaimed pins within the radius and stands
// for them. The outcome therefore depends on the order of the list, and the first of a crowd
// becomes its cluster's pin.
QList<OSMPin *> OSMPinController::getPinsForQueryRadius(float radius)
{
    OSMPinHost *h = m_host;
    // All pins are reset before the first is clustered, because clustering writes to pins further
    // down the list. A claimed pin skips the visibility test below and so keeps the true set here.
    for (OSMPin *pin : std::as_const(m_pins)) {
        pin->isOverlapped = false;
        pin->visibleOnScreen = true;
        pin->isSelected = m_selectedEventObject && pin->eventWrapper == m_selectedEventObject;
        pin->representingPin = nullptr;
        pin->representedPins.clear();
    }
    QList<OSMPin *> result;
    const bool box = h->intersects();
    for (OSMPin *pin : std::as_const(m_pins)) {
        if (pin->isOverlapped)
            continue;
        // While the host reports intersects, its longitude and latitude limits decide; otherwise a
        // pin is in view unless it is on the far side of the globe. A pin found out of view claims
        // nothing, but one that comes later and is in view may still claim it.
        pin->visibleOnScreen = box
            ? OSMIsInsideAngularBox(pin->location, h->phiMin(), h->phiMax(), h->thetaMin(), h->thetaMax())
            : !OSMIsOnFarSide(pin->location, h->xRot(), h->yRot());
        if (!pin->visibleOnScreen)
            continue;
        m_root->markAllOverlappedPinsForPin(pin, radius);
        result.append(pin);
    }
    return result;
}

// Loads both whole meshes and the view copies for single pins and clusters, and the needle for
// ball heads. It needs the OpenGL context, which is why drawPins calls it and not the constructor.
void OSMPinController::loadMeshes()
{
    const auto load = [this](bool cluster, bool selected, int view) {
        const int i = meshIndex(cluster, selected, view);
        m_meshes[i] =
            m_meshImporter->create3DSMeshObjectFromFileNamed(PinMeshNames::name(cluster, selected, view));
        // A mesh that could not be loaded leaves a buffer ID of 0, which drawPin takes as the sign
        // to draw something else.
        const GLEngine3DSMeshInfo info = m_meshes[i] ? m_meshes[i]->getInfoStruct() : GLEngine3DSMeshInfo();
        m_meshInfo[i] = {info.vboID, info.normalLength, info.colorLength, info.vertexLength, info.texLength};
    };
    for (const bool cluster : {false, true}) {
        load(cluster, false, -1);
        load(cluster, true, -1);
        for (int view = 0; view < PinMeshNames::viewCount; ++view)
            load(cluster, false, view);
    }
    m_needleMesh = m_meshImporter->create3DSMeshObjectFromFileNamed(PinMeshNames::needleName());
    const GLEngine3DSMeshInfo info = m_needleMesh ? m_needleMesh->getInfoStruct() : GLEngine3DSMeshInfo();
    m_needleInfo = {info.vboID, info.normalLength, info.colorLength, info.vertexLength, info.texLength};
    // Without a needle there is nothing to set a ball on, so the program is not built.
    if (m_needleInfo.vboID)
        m_headProgram = OSMPinHeads::makeProgram();
    // Set even when some meshes are missing; otherwise each frame would try the files again.
    m_initialized = true;
}

const OSMPinMeshInfo &OSMPinController::meshInfo(bool cluster, bool selected, int view) const
{
    return m_meshInfo[meshIndex(cluster, selected, view)];
}

// Gives back the OpenGL objects while the view's context is still current. All flags return to
// their first state, so a later drawPins would load meshes, program and lines afresh.
void OSMPinController::prepareForClose()
{
    for (auto &mesh : m_meshes) {
        if (mesh)
            mesh->release();
        mesh.reset();
    }
    for (OSMPinMeshInfo &info : m_meshInfo)
        info = {};
    if (m_needleMesh)
        m_needleMesh->release();
    m_needleMesh.reset();
    m_needleInfo = {};
    m_headProgram.reset();
    m_initialized = false;
    // A buffer can only be deleted in a current context; without one its ID is just forgotten.
    if (m_lineCache.bufferID)
        if (QOpenGLContext *context = QOpenGLContext::currentContext())
            context->functions()->glDeleteBuffers(1, &m_lineCache.bufferID);
    m_lineCache.bufferID = 0;
    m_lineCache.clear();
    m_lineProgram.reset();
    m_lineProgramTried = false;
}

// Advances the pins' pulses and the lines' wave; nothing else here moves with time.
void OSMPinController::handle(float step)
{
    for (OSMPin *pin : std::as_const(m_pins))
        pin->handle(step);
    m_lineTime += step;
}

// Draws a whole frame of pins and lines. The order matters: sizes before clustering, which uses
// the pin radius; clustering before drawing; meshes before the queued heads; and the lines last,
// since they end at the clusters found.
void OSMPinController::drawPins(QOpenGLFunctions_2_1 *gl)
{
    if (!m_initialized)
        loadMeshes();
    updatePinSize();
    const int mode = m_host->pinOption("showConnectionLines", 1);
    m_animateConnectionLines = m_host->pinOption("animateConnectionLines", 1) != 0;
    // Two pins merge when they are closer than two pin radii. At scale 1 and a display scale of 1
    // that is 0.12, which on a globe of radius 2 makes 0.06 radians or about 3.4 degrees.
    const QList<OSMPin *> shown = getPinsForQueryRadius(2 * m_pinRadius);
    OSMPinDrawState state;
    state.fromCurrentMatrices(gl);
    m_headVertices.clear();
    // Left unset, this has the pins drawn with the heads of their meshes.
    if (drawsHeadsAsBalls())
        state.heads = &m_headVertices;
    for (OSMPin *pin : shown)
        pin->drawPin(gl, state);
    // The heads set up arrays and state of their own, so the meshes' state has to be undone first.
    state.leaveMeshes(gl);
    if (drawsHeadsAsBalls())
        OSMPinHeads::draw(gl, *m_headProgram, m_headVertices);
    // The host's limits are copied so that the culling of the lines below reads one fixed set for
    // the frame.
    m_phiMin = m_host->phiMin();
    m_phiMax = m_host->phiMax();
    m_thetaMin = m_host->thetaMin();
    m_thetaMax = m_host->thetaMax();
    // Option 1 draws all lines, 2 only those that touch the selection, and other values none.
    if (mode != 1 && mode != 2)
        return;
    // The pins go to the renderer while the lines are set up.
    if (m_host->handsOverPartsEarly())
        gl->glFlush();
    // The kept vertices hold while the scale, the pins' size and the year range do; and they are
    // made anew once they hold many more lines than a frame draws.
    OSMPinLineCache &cache = m_lineCache;
    const float height = m_pinRadius + m_pinHeight;
    if (cache.scale != m_host->scale() || cache.height != height || cache.earthRadius != m_host->earthRadius()
        || cache.firstYear != m_firstEventYear || cache.lastYear != m_lastEventYear
        || qsizetype(cache.strips.size()) > 4 * cache.linesInFrame + 4096) {
        cache.clear();
        cache.scale = m_host->scale();
        cache.height = height;
        cache.earthRadius = m_host->earthRadius();
        cache.firstYear = m_firstEventYear;
        cache.lastYear = m_lastEventYear;
    }
    cache.counts.clear();
    cache.firsts.clear();
    // Cleared only after the test above, which needs the last frame's count: if that frame drew
    // 1000 lines, the cache is emptied once it holds more than 8096.
    cache.linesInFrame = 0;
    // The new number tells lines and courses of this frame from those of earlier ones without
    // resetting a mark in each of them.
    ++cache.frame;
    const auto passes = [mode](const OSMPin *pin) {
        // A cluster that holds the selected pin counts as selected as well, because the mark is
        // passed on when pins are merged.
        return mode == 1 || pin->isSelected || (pin->prevPin && pin->prevPin->isSelected);
    };
    // When zoomed in, a line can cross the view though both its ends lie outside, so all pins are
    // tried and each line is cut to the visible part.
    if (m_host->intersects()) {
        for (OSMPin *pin : std::as_const(m_pins))
            if (passes(pin))
                pin->drawConnectionWithCulling(true);
        flushLines(gl);
        return;
    }
    // A member's next pin is often shown or a member itself: addLine draws such a line once.
    for (OSMPin *pin : shown) {
        if (!passes(pin))
            continue;
        pin->drawConnectionWithCulling(false);
        // A line is drawn by the pin it ends at. If that pin is out of view, the loop would not
        // come to it, so the line leading away from a visible pin is drawn from here.
        if (pin->nextPin && !pin->nextPin->visibleOnScreen)
            pin->nextPin->drawConnectionWithCulling(false);
        for (OSMPin *member : std::as_const(pin->representedPins)) {
            member->drawConnectionWithCulling(false);
            if (member->nextPin)
                member->nextPin->drawConnectionWithCulling(false);
        }
    }
    flushLines(gl);
}

// Notes the vertices begin to end of a line for this frame, building the whole line first if the
// cache does not have it. The strip is looked for in the caller's hint, then in the table of keys.
// n is used only when the line is built.
void OSMPinController::addLine(
    const OSMPinLineKey &key, float d, int n, int begin, int end, OSMPinLineHint *hint)
{
    OSMPinLineCache &cache = m_lineCache;
    // Pins mostly ask for the same line frame after frame, and the hint spares them the hash
    // lookup. It counts only if the cache has not been emptied since and the pin's line still has
    // the same ends and years.
    int index = hint && hint->generation == cache.generation && hint->key == key ? hint->strip : -1;
    if (index < 0)
        index = cache.stripIndex.value(key, -1);
    if (index < 0) {
        index = int(cache.strips.size());
        cache.stripIndex.insert(key, index);
        // Lines between the same two places lie on one another whichever way they run.
        const bool forward = std::pair(key.fromPhi, key.fromTheta) < std::pair(key.toPhi, key.toTheta);
        // The course leaves out the direction and the years: a line from A to B and one from B to
        // A have two strips with their own colours, but one course.
        const OSMPinLineCache::Course course = forward
            ? OSMPinLineCache::Course {key.fromPhi, key.fromTheta, key.toPhi, key.toTheta}
            : OSMPinLineCache::Course {key.toPhi, key.toTheta, key.fromPhi, key.fromTheta};
        auto courseID = cache.courseIDs.constFind(course);
        if (courseID == cache.courseIDs.cend()) {
            // The number of courses before the insertion becomes the new ID, which is also the
            // index of the two entries appended next.
            courseID = cache.courseIDs.insert(course, int(cache.courseIDs.size()));
            cache.courseFrames.push_back(0);
            cache.courseStrips.push_back(0);
        }
        cache.strips.push_back({int(cache.positions.size() / 3), courseID.value(), 0});
        cache.bufferStale = true;
        const float dPhi = OSMShortestAngleDelta(key.fromPhi, key.toPhi);
        const float dTheta = key.toTheta - key.fromTheta;
        // Longitude and latitude grow by the same step from vertex to vertex, so their sines and
        // cosines are carried along by rotation instead of computed anew.
        struct Turning
        {
            double c, s, stepC, stepS;
            Turning(double start, double step)
                : c(std::cos(start))
                , s(std::sin(start))
                , stepC(std::cos(step))
                , stepS(std::sin(step))
            {
            }
            void advance()
            {
                // The old cosine is needed for the new sine as well, so the new cosine waits in
                // next until the sine is done. Doubles keep the error small over the many steps of
                // a long line.
                const double next = c * stepC - s * stepS;
                s = s * stepC + c * stepS;
                c = next;
            }
        };
        const double stepT = 1.0 / double(n);
        Turning longitude(double(key.fromPhi), double(dPhi) * stepT);
        Turning latitude(double(key.fromTheta), double(dTheta) * stepT);
        const float nF = float(n);
        for (int i = 0; i <= n; ++i) {
            const float t = float(i) / nF;
            // u runs from −1 to 1 along the line, which makes it an arch: a tenth of the height
            // above the ground at its ends and the full height in the middle. With a height of
            // 0.18 that is 0.018 and 0.18.
            const float u = (2 * float(i) - nF) / nF;
            const float r = cache.earthRadius + cache.height * (1 - 0.9f * u * u);
            const float cosTheta = float(latitude.c);
            float m = 1;
            // Colours run from blue for the first year to red for the last: in a range from 1800
            // to 1900, a point at 1850 gets half of both. The year is interpolated along the line,
            // so it fades from one event's colour to the other's. With a range of a single year
            // the division would be by 0, and the line is red.
            if (cache.firstYear != cache.lastYear) {
                const float y = float(key.toYear) + float(key.fromYear - key.toYear) * (1 - t);
                m = (y - float(cache.firstYear)) / float(cache.lastYear - cache.firstYear);
            }
            cache.colors.insert(cache.colors.end(), {m, 0, 1 - m});
            cache.positions.insert(cache.positions.end(),
                {r * cosTheta * float(longitude.s), r * float(latitude.s),
                    r * cosTheta * float(longitude.c)});
            // The wave runs along the line at 0.05 radians a period.
            cache.waveOffsets.push_back(float(double(d) * i * stepT / 0.05));
            longitude.advance();
            latitude.advance();
        }
    }
    if (hint)
        *hint = {key, index, cache.generation};
    OSMPinLineCache::Strip &strip = cache.strips[size_t(index)];
    // Another pin has already added this very line in this frame, with the same ends and so the
    // same visible part.
    if (strip.frame == cache.frame)
        return;
    strip.frame = cache.frame;
    ++cache.linesInFrame;
    // Of the lines between the same two places the one drawn last covers the others: only that one
    // is drawn. Zoomed out, thousands of lines join a few dozen clusters.
    const size_t course = size_t(strip.course);
    // Setting the earlier strip's count to 0 instead of removing it keeps the positions of all
    // others valid; takePieces drops it later.
    if (cache.courseFrames[course] == cache.frame)
        cache.counts[size_t(cache.courseStrips[course])] = 0;
    cache.courseFrames[course] = cache.frame;
    cache.courseStrips[course] = int(cache.counts.size());
    // Both ends are included: vertices 2 to 4 make a count of 3.
    cache.firsts.push_back(strip.first + begin);
    cache.counts.push_back(end - begin + 1);
}

// Draws the lines gathered in this frame, uploading the vertices only when the cache has gained
// some. From frame to frame usually just the indices change.
void OSMPinController::flushLines(QOpenGLFunctions_2_1 *gl)
{
    OSMPinLineCache &cache = m_lineCache;
    if (cache.counts.empty())
        return;
    // Tried once only, so a driver that rejects the shaders is not asked again in each frame; the
    // fixed pipeline then draws the lines in their plain colours.
    if (!m_lineProgramTried) {
        m_lineProgramTried = true;
        // The brightness wave: each pixel is lit by the sine at its place along the line, the
        // wave moving with the time.
        auto program = std::make_unique<QOpenGLShaderProgram>();
        // The colour and the place along the line go to the fragments as one vector: the software
        // renderer sets up and interpolates each of a piece's inputs on its own.
        const bool built = program->addShaderFromSourceCode(QOpenGLShader::Vertex,
                               "#version 120\n"
                               "varying vec4 colorAndAlong;\n"
                               "void main() {\n"
                               "    gl_Position = ftransform();\n"
                               "    colorAndAlong = vec4(gl_Color.rgb, gl_MultiTexCoord0.x);\n"
                               "}\n")
            && program->addShaderFromSourceCode(QOpenGLShader::Fragment,
                "#version 120\n"
                "uniform float phase;\n"
                "uniform float amplitude;\n"
                "varying vec4 colorAndAlong;\n"
                "void main() {\n"
                "    float w = amplitude * sin(6.28318531 * (phase - colorAndAlong.w));\n"
                "    gl_FragColor = vec4(colorAndAlong.rgb + vec3(w), 1.0);\n"
                "}\n")
            && program->link();
        if (built)
            m_lineProgram = std::move(program);
        else
            qCWarning(lcGlobe) << "The connection lines are drawn without their wave:" << program->log();
    }
    cache.takePieces();
    const auto bytes = [](const std::vector<float> &v) {
        return GLsizeiptr(v.size() * sizeof(float));
    };
    const GLsizeiptr positionBytes = bytes(cache.positions), colorBytes = bytes(cache.colors);
    if (!cache.bufferID)
        gl->glGenBuffers(1, &cache.bufferID);
    gl->glBindBuffer(GL_ARRAY_BUFFER, cache.bufferID);
    // The whole buffer is laid out anew, as one more line shifts the later blocks: positions
    // first, then colours, then the places along the line. The pointers set below rely on this
    // order.
    if (cache.bufferStale) {
        ++cache.uploads;
        gl->glBufferData(
            GL_ARRAY_BUFFER, positionBytes + colorBytes + bytes(cache.waveOffsets), nullptr, GL_STATIC_DRAW);
        gl->glBufferSubData(GL_ARRAY_BUFFER, 0, positionBytes, cache.positions.data());
        gl->glBufferSubData(GL_ARRAY_BUFFER, positionBytes, colorBytes, cache.colors.data());
        gl->glBufferSubData(
            GL_ARRAY_BUFFER, positionBytes + colorBytes, bytes(cache.waveOffsets), cache.waveOffsets.data());
        cache.bufferStale = false;
    }
    // All of a frame's lines in one call, with the same state and width. Multisampled, the lines
    // are opaque (their samples, not the smoothing, soften their edges), so blending would give
    // the same pixels at the cost of reading each sample beneath them.
    GLint sampleBuffers = 0;
    gl->glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    const bool opaque = sampleBuffers > 0 && gl->glIsEnabled(GL_MULTISAMPLE);
    if (opaque)
        gl->glDisable(GL_BLEND);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDisable(GL_TEXTURE_2D);
    gl->glEnable(GL_COLOR_MATERIAL);
    gl->glEnable(GL_LINE_SMOOTH);
    gl->glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl->glCullFace(GL_FRONT);
    // Lines are 2 points wide from scale 1 upwards and thinner below, 1 point at 0.5, times the
    // display scale.
    gl->glLineWidth(m_host->hiDPiScale() * std::min(2.0f, 2 * m_host->scale()));
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glEnableClientState(GL_COLOR_ARRAY);
    gl->glVertexPointer(3, GL_FLOAT, 0, nullptr);
    gl->glColorPointer(3, GL_FLOAT, 0, reinterpret_cast<const void *>(quintptr(positionBytes)));
    if (m_lineProgram) {
        m_lineProgram->bind();
        // Only the fraction is passed on: whole periods do not change the sine, and a small number
        // keeps its precision as a float however long the view is open.
        m_lineProgram->setUniformValue("phase", float(m_lineTime - std::floor(m_lineTime)));
        // An amplitude of 0 stops the wave and leaves the plain colours, without a second program.
        m_lineProgram->setUniformValue("amplitude", m_animateConnectionLines ? 0.2f : 0.0f);
        gl->glClientActiveTexture(GL_TEXTURE0);
        gl->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl->glTexCoordPointer(
            1, GL_FLOAT, 0, reinterpret_cast<const void *>(quintptr(positionBytes + colorBytes)));
    }
    // Many lines over a globe that fills the view go to the renderer in parts, so that its threads
    // draw one part while the next is set up (49,000 pieces drawn by the processor: 4-6 ms less).
    constexpr size_t indicesPerPart = 2 * 12000;
    const size_t part = m_host->handsOverPartsEarly() ? indicesPerPart : cache.indices.size();
    // A part holds an even number of indices, so no piece is split between two calls. 49,000
    // pieces are 98,000 indices and go out in five parts, the last with 2000.
    for (size_t at = 0; at < cache.indices.size(); at += part) {
        if (at > 0)
            gl->glFlush();
        gl->glDrawElements(GL_LINES, GLsizei(std::min(part, cache.indices.size() - at)), GL_UNSIGNED_INT,
            cache.indices.data() + at);
    }
    if (m_lineProgram) {
        gl->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        m_lineProgram->release();
    }
    gl->glDisableClientState(GL_VERTEX_ARRAY);
    gl->glDisableClientState(GL_COLOR_ARRAY);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glCullFace(GL_BACK);
    gl->glDisable(GL_COLOR_MATERIAL);
    gl->glEnable(GL_TEXTURE_2D);
    if (opaque)
        gl->glEnable(GL_BLEND);
}

// Answers with the pins as they were clustered and visible in the last frame drawn. The probe is a
// bare pin that lends the search its location and radius, so it needs no controller. The name
// lists are stored in the pins found, and the pointers returned hold until the pins are rebuilt.
QList<const OSMGlobePin *> OSMPinController::pinsWithin(const OSMPolarPoint &point, float radius) const
{
    OSMPin probe(point, nullptr, m_host->earthRadius());
    QList<OSMPin *> found;
    m_root->findAllPinsForPseudoPin(&probe, radius, found);
    // The name layer lists the persons a found pin stands for, by name.
    for (OSMPin *pin : std::as_const(found)) {
        pin->namedObjects.clear();
        for (const PersonEventsDict &information : pin->pinInformation())
            pin->namedObjects.append(information.person->managedObject());
    }
    return {found.cbegin(), found.cend()};
}

// Grows a box event by event, letting it cross the date line if that is shorter. Without any
// located event the default box comes back, so callers check for that themselves.
OSMAngularBounds OSMPinController::boxForPersons(const QList<PersonEventsDictPtr> &dicts)
{
    OSMAngularBounds box;
    bool any = false;
    for (const PersonEventsDictPtr &dict : dicts) {
        for (const OSMObjectPtr &event : dict->events) {
            float longitude, latitude;
            if (!OSMEventLocation(event->managedObject(), &longitude, &latitude))
                continue;
            if (!any) {
                any = true;
                box = {longitude, longitude, latitude, latitude};
                continue;
            }
            box.north = std::max(box.north, latitude);
            box.south = std::min(box.south, latitude);
            if (OSMAngleInWrappedRange(longitude, box.west, box.east))
                continue;
            // The box grows on the side that needs less. From 170 to 175 degrees east, an event at
            // 170 degrees west lies 15 degrees past the eastern edge but 340 before the western
            // one, so the eastern edge moves to −170 and the box then has its west greater than
            // its east.
            const float a = OSMLongitudeSpan(box.east, longitude), b = OSMLongitudeSpan(longitude, box.west);
            if (b < a)
                box.west = longitude;
            else
                box.east = longitude;
        }
    }
    return box;
}

// Pins exist only for events with a location, so having one proves that the box is set by at least
// one event.
std::optional<OSMAngularBounds> OSMPinController::boxForPersons() const
{
    if (!m_personDicts || m_pins.isEmpty())
        return std::nullopt;
    return boxForPersons(*m_personDicts);
}

// Without a handler a selection goes nowhere.
void OSMPinController::selectEventInPersonSelection(const OSMObjectPtr &event, const OSMObjectPtr &person)
{
    if (m_selectionHandler)
        m_selectionHandler(event, person);
}

// Finds the wrappers that belong to the two objects by way of the pins, since the handler takes
// wrappers. An event without a pin, or paired with another person, selects nothing.
void OSMPinController::selectEventObject(ManagedObject *event, ManagedObject *person)
{
    for (const OSMPin *pin : std::as_const(m_pins))
        if (pin->eventWrapper && pin->eventWrapper->managedObject() == event && pin->personWrapper
            && pin->personWrapper->managedObject() == person) {
            selectEventInPersonSelection(pin->eventWrapper, pin->personWrapper);
            return;
        }
}

// The pin is looked up by its address and not read, so null or a pointer that is not among the
// current pins selects nothing. This passes on the wrappers of exactly the pin chosen.
void OSMPinController::selectPin(const OSMGlobePin *pin)
{
    for (const OSMPin *own : std::as_const(m_pins))
        if (own == pin) {
            selectEventInPersonSelection(own->eventWrapper, own->personWrapper);
            return;
        }
}

// MARK: quadtree

OSMPinQuadTreeNode::OSMPinQuadTreeNode(int maxPins, float phiMin, float phiMax, float thetaMin,
    float thetaMax, OSMPinQuadTreeNode *parentNode, OSMPinController *controller)
    : m_controller(controller)
    , m_parent(parentNode)
    , m_maxPins(maxPins)
    , m_phiMin(phiMin)
    , m_phiMax(phiMax)
    , m_thetaMin(thetaMin)
    , m_thetaMax(thetaMax)
{
}

OSMPinQuadTreeNode::~OSMPinQuadTreeNode() = default;

// Null in a leaf and for an index outside 0 to 3.
OSMPinQuadTreeNode *OSMPinQuadTreeNode::child(int i) const
{
    const std::unique_ptr<OSMPinQuadTreeNode> *children[4] = {
        &m_topLeft, &m_topRight, &m_bottomLeft, &m_bottomRight};
    return i >= 0 && i < 4 ? children[i]->get() : nullptr;
}

// A pin exactly on a middle line goes to the upper or right child, whose range begins there. The
// middles must be computed just as addPin does when it splits, or a pin could end up in a child
// whose area does not contain it.
OSMPinQuadTreeNode *OSMPinQuadTreeNode::childForPin(const OSMPin *pin) const
{
    const float phiMid = (m_phiMax - m_phiMin) * 0.5f + m_phiMin;
    const float thetaMid = (m_thetaMax - m_thetaMin) * 0.5f + m_thetaMin;
    const bool bottom = pin->location.theta < thetaMid, left = pin->location.phi < phiMid;
    return bottom ? (left ? m_bottomLeft.get() : m_bottomRight.get())
                  : (left ? m_topLeft.get() : m_topRight.get());
}

// Pins live in the leaves only. A leaf splits when it holds more different locations than the
// limit. Pins at the same spot count once, because no split could part them: with a limit of 4, a
// hundred pins in one town stay in one leaf, and it splits at the fifth distinct place.
void OSMPinQuadTreeNode::addPin(OSMPin *pin)
{
    if (hasChildren()) {
        childForPin(pin)->addPin(pin);
        return;
    }
    const bool known = std::any_of(m_nodePins.cbegin(), m_nodePins.cend(), [pin](const OSMPin *other) {
        return other->location.phi == pin->location.phi && other->location.theta == pin->location.theta;
    });
    if (!known)
        ++m_differentPins;
    m_nodePins.append(pin);
    if (m_differentPins <= m_maxPins)
        return;
    const float phiMid = (m_phiMax - m_phiMin) * 0.5f + m_phiMin;
    const float thetaMid = (m_thetaMax - m_thetaMin) * 0.5f + m_thetaMin;
    m_topLeft = std::make_unique<OSMPinQuadTreeNode>(
        m_maxPins, m_phiMin, phiMid, thetaMid, m_thetaMax, this, m_controller);
    m_topRight = std::make_unique<OSMPinQuadTreeNode>(
        m_maxPins, phiMid, m_phiMax, thetaMid, m_thetaMax, this, m_controller);
    m_bottomLeft = std::make_unique<OSMPinQuadTreeNode>(
        m_maxPins, m_phiMin, phiMid, m_thetaMin, thetaMid, this, m_controller);
    m_bottomRight = std::make_unique<OSMPinQuadTreeNode>(
        m_maxPins, phiMid, m_phiMax, m_thetaMin, thetaMid, this, m_controller);
    // The leaf's list is emptied before its pins are handed down, so an inner node keeps none. A
    // child that receives too many different locations splits in turn.
    const QList<OSMPin *> pins = std::exchange(m_nodePins, {});
    m_differentPins = 0;
    for (OSMPin *p : pins)
        childForPin(p)->addPin(p);
}

// Calls visit for the children whose area touches the box around a query circle; the exact
// distance is tested later, pin by pin. The node must have children. The box is wider in longitude
// away from the equator: with a query of 0.12 on a globe of radius 2, it reaches 0.06 radians
// either way in latitude, and at 60 degrees of latitude 0.12 in longitude.
template<class Visit>
void OSMPinQuadTreeNode::visitChildrenMeetingBoxAround(
    const OSMPin *pin, float queryRadius, Visit visit) const
{
    // The box does not wrap at ±π: no cluster reaches across the date line.
    const float cosRadius = std::cos(pin->location.theta) * pin->earthRadius;
    const float dPhi = queryRadius / cosRadius, dTheta = queryRadius / pin->earthRadius;
    const float west = pin->location.phi - dPhi, east = pin->location.phi + dPhi;
    const float south = pin->location.theta - dTheta, north = pin->location.theta + dTheta;
    for (int i = 0; i < 4; ++i) {
        OSMPinQuadTreeNode *c = child(i);
        // A child's lower edges belong to it and its upper edges to its neighbour, in keeping with
        // childForPin.
        if (c->m_thetaMin <= north && c->m_thetaMax > south && c->m_phiMin <= east && c->m_phiMax > west)
            visit(c);
    }
}

// Lets pin claim the unclaimed pins within the radius, here and in the children that can hold
// some. A claimed pin loses its own list, which keeps clusters one level deep.
void OSMPinQuadTreeNode::markAllOverlappedPinsForPin(OSMPin *pin, float queryRadius)
{
    for (OSMPin *q : std::as_const(m_nodePins)) {
        if (q == pin || q->isOverlapped || !pin->overlappsPin(q, queryRadius))
            continue;
        q->representedPins.clear();
        q->representingPin = pin;
        // The selected pin may vanish into a cluster, so the pin that stands for it pulses and is
        // coloured in its place.
        if (q->isSelected)
            pin->isSelected = true;
        q->isOverlapped = true;
        pin->representedPins.append(q);
    }
    if (hasChildren())
        visitChildrenMeetingBoxAround(pin, queryRadius,
            [&](OSMPinQuadTreeNode *c) { c->markAllOverlappedPinsForPin(pin, queryRadius); });
}

// Collects only pins that are drawn: a member of a cluster is passed over, and the pin that stands
// for it is found instead if it lies within the radius itself.
void OSMPinQuadTreeNode::findAllPinsForPseudoPin(
    const OSMPin *probe, float queryRadius, QList<OSMPin *> &foundPins) const
{
    for (OSMPin *q : m_nodePins)
        if (q->visibleOnScreen && !q->representingPin && probe->overlappsPin(q, queryRadius))
            foundPins.append(q);
    // A probe at a pole has no longitude box: once the root has split it finds nothing.
    if (!hasChildren() || std::cos(probe->location.theta) * probe->earthRadius == 0)
        return;
    visitChildrenMeetingBoxAround(probe, queryRadius,
        [&](OSMPinQuadTreeNode *c) { c->findAllPinsForPseudoPin(probe, queryRadius, foundPins); });
}
