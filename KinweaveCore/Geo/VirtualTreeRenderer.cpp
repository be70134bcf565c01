/*
 * Draws the family scene with fixed-function OpenGL. What rarely changes is compiled into display
 * lists, and the names, years and pictures of the cards are painted with QPainter into texture
 * atlases. A frame first makes sure that the lists belong to the current context and match the
 * scene, then adds at most one further atlas, then sets the camera and lights and replays the
 * lists. Lists and atlases find a person by index in the controller's person list, so that list
 * must keep its order until the next build. GL objects can be made and freed only while their
 * context is current.
 */
#include "KinweaveCore/Geo/VirtualTreeRenderer.h"

#include "KinweaveCore/Geo/VirtualTreeController.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QFont>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>

namespace {
// With these sizes an atlas has 2048 / 192 = 10 columns, leaving 128 pixels unused at the right,
// and 2048 / 64 = 32 rows: 320 cards in all.
constexpr int atlasSide = 2048;
constexpr int cellWidth = 192;
constexpr int cellHeight = 64;
constexpr int columns = atlasSide / cellWidth;
constexpr int rows = atlasSide / cellHeight;
constexpr int cellsPerAtlas = columns * rows;

// Null when no context is current or the current one cannot supply the 2.1 functions; callers then
// skip their GL work.
QOpenGLFunctions_2_1 *currentFunctions()
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context) : nullptr;
}

// Both dates give "1900 – 1950", a birth alone "* 1900", a death alone " – 1950", and neither an
// empty string.
QString yearsOf(const Person *person)
{
    const QDateTime birth = person->birthDateAsDate();
    const QDateTime death = person->deathDateAsDate();
    if (!birth.isValid() && !death.isValid())
        return {};
    const QString from = birth.isValid() ? QString::number(birth.date().year()) : QString();
    const QString to = death.isValid() ? QString::number(death.date().year()) : QString();
    return to.isEmpty() ? QStringLiteral("* ") + from : from + QStringLiteral(" – ") + to;
}

// The face of one card: its colour, the name and years at the top; the lowest fifth stays plain.
void paintCell(QPainter &painter, const QRect &cell, const VirtualTreePersonObject &object)
{
    painter.fillRect(cell, object.color);
    const bool dark = object.color.lightnessF() < 0.5;
    painter.setPen(dark ? Qt::white : QColor(20, 20, 20));
    // In a cell 64 high, 12 pixels stay free below and 3 above, so 49 remain for the two lines of
    // text.
    QRect text = cell.adjusted(6, 3, -6, -cellHeight / 5);
    if (!object.picture.isNull()) {
        const QRect pictureRect(cell.left() + 3, cell.top() + 3, cellHeight - 6, cellHeight - 6);
        // The picture keeps its proportions inside a 58 by 58 square and is centred there: one of
        // 400 by 200 shrinks to 58 by 29 and is moved down 14 pixels.
        const QImage fitted =
            object.picture.scaled(pictureRect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(pictureRect.topLeft()
                + QPoint(
                    (pictureRect.width() - fitted.width()) / 2, (pictureRect.height() - fitted.height()) / 2),
            fitted);
        // The text now starts 65 pixels from the cell's left edge, and the name is shortened to
        // the width that is left.
        text.setLeft(pictureRect.right() + 5);
    }
    QFont name;
    name.setPixelSize(17);
    name.setBold(true);
    painter.setFont(name);
    const QString fullName = object.representedPerson()->fullName();
    painter.drawText(text.adjusted(0, 0, 0, -text.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(fullName, Qt::ElideRight, text.width()));
    QFont years;
    years.setPixelSize(14);
    painter.setFont(years);
    painter.drawText(text.adjusted(0, text.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
        yearsOf(object.representedPerson()));
}

void colorOf(QOpenGLFunctions_2_1 *gl, const QColor &color)
{
    gl->glColor4f(float(color.redF()), float(color.greenF()), float(color.blueF()), 1);
}

// Emits 24 vertices for a box with centre c and half extents h, so it must be called between
// glBegin(GL_QUADS) and glEnd. Each face runs counter-clockwise seen from outside; a face wound
// the other way would vanish under the back-face culling in draw.
void box(QOpenGLFunctions_2_1 *gl, const QVector3D &c, const QVector3D &h)
{
    const float x0 = c.x() - h.x(), x1 = c.x() + h.x();
    const float y0 = c.y() - h.y(), y1 = c.y() + h.y();
    const float z0 = c.z() - h.z(), z1 = c.z() + h.z();
    gl->glNormal3f(0, 0, 1);
    gl->glVertex3f(x0, y0, z1), gl->glVertex3f(x1, y0, z1), gl->glVertex3f(x1, y1, z1),
        gl->glVertex3f(x0, y1, z1);
    gl->glNormal3f(0, 0, -1);
    gl->glVertex3f(x1, y0, z0), gl->glVertex3f(x0, y0, z0), gl->glVertex3f(x0, y1, z0),
        gl->glVertex3f(x1, y1, z0);
    gl->glNormal3f(1, 0, 0);
    gl->glVertex3f(x1, y0, z1), gl->glVertex3f(x1, y0, z0), gl->glVertex3f(x1, y1, z0),
        gl->glVertex3f(x1, y1, z1);
    gl->glNormal3f(-1, 0, 0);
    gl->glVertex3f(x0, y0, z0), gl->glVertex3f(x0, y0, z1), gl->glVertex3f(x0, y1, z1),
        gl->glVertex3f(x0, y1, z0);
    gl->glNormal3f(0, 1, 0);
    gl->glVertex3f(x0, y1, z1), gl->glVertex3f(x1, y1, z1), gl->glVertex3f(x1, y1, z0),
        gl->glVertex3f(x0, y1, z0);
    gl->glNormal3f(0, -1, 0);
    gl->glVertex3f(x0, y0, z0), gl->glVertex3f(x1, y0, z0), gl->glVertex3f(x1, y0, z1),
        gl->glVertex3f(x0, y0, z1);
}
} // namespace

// What one build made in one context. The names in it mean nothing in another context, which is
// why gl is kept: draw compares it with the current functions to notice a change.
struct VirtualTreeRenderer::State
{
    QOpenGLFunctions_2_1 *gl = nullptr;
    GLuint solids = 0;
    GLuint lines = 0;
    GLuint faces = 0;
    // All names are generated by build, but images follow one by one. An atlas is ready only if
    // its index is below atlasSizes.size().
    std::vector<GLuint> atlases;
    // The atlases painted and uploaded so far, in order.
    std::vector<QSize> atlasSizes;
};

VirtualTreeRenderer::VirtualTreeRenderer() = default;

// Makes no GL calls, as no context need be current here; release has to run beforehand to free the
// lists and textures.
VirtualTreeRenderer::~VirtualTreeRenderer() = default;

// Needs the context that made the objects to be current. With no context the state is still
// dropped, but nothing is deleted in GL. Clearing m_valid makes the next draw build again.
void VirtualTreeRenderer::release()
{
    if (!m_state)
        return;
    if (QOpenGLFunctions_2_1 *gl = currentFunctions()) {
        // The three lists have consecutive names starting at solids, so one call deletes them all;
        // 0 means that none were generated.
        if (m_state->solids)
            gl->glDeleteLists(m_state->solids, 3);
        if (!m_state->atlases.empty())
            gl->glDeleteTextures(GLsizei(m_state->atlases.size()), m_state->atlases.data());
    }
    m_state.reset();
    m_valid = false;
}

// Drops the names without deleting anything: in a different context the same numbers could belong
// to other objects.
void VirtualTreeRenderer::forget()
{
    m_state.reset();
    m_valid = false;
}

// Compiles solids and lines from the controller's present positions and colours. The lists hold
// copies of these values, so later changes show only after another build. Without a context
// m_valid stays false and a later draw tries again.
void VirtualTreeRenderer::build(const VirtualTreeController &controller)
{
    release();
    QOpenGLFunctions_2_1 *gl = currentFunctions();
    if (!gl)
        return;
    m_state = std::make_unique<State>();
    m_state->gl = gl;
    m_state->solids = gl->glGenLists(3);
    m_state->lines = m_state->solids + 1;
    // This list stays empty until addNextAtlas first compiles it, so calling it before then, or in
    // a scene without persons, draws nothing.
    m_state->faces = m_state->solids + 2;

    const auto &persons = controller.personObjects();
    const auto &families = controller.familyObjects();

    gl->glNewList(m_state->solids, GL_COMPILE);
    gl->glBegin(GL_QUADS);
    for (const auto &person : persons) {
        colorOf(gl, person->color);
        box(gl, person->position, person->halfSize);
    }
    // Joints without a representation get no box, yet the connections below still run to their
    // positions.
    if (controller.familyObjectRepresentation() != 0)
        for (const auto &family : families) {
            colorOf(gl, family->color);
            box(gl, family->position, family->halfSize);
        }
    gl->glEnd();
    gl->glEndList();

    gl->glNewList(m_state->lines, GL_COMPILE);
    gl->glBegin(GL_LINES);
    for (const VirtualTreeConnection &c : controller.connections()) {
        colorOf(gl, c.color);
        // From the bottom of a parent's card, to the top of a child's.
        const QVector3D from = c.from->position - QVector3D(0, c.from->halfSize.y(), 0);
        const QVector3D to = c.to->position + QVector3D(0, c.to->halfSize.y(), 0);
        gl->glVertex3f(from.x(), from.y(), from.z());
        gl->glVertex3f(to.x(), to.y(), to.z());
    }
    gl->glEnd();
    gl->glEndList();

    // The faces: one atlas for every few hundred cards.
    const int atlasCount = int((persons.size() + cellsPerAtlas - 1) / cellsPerAtlas);
    // The count is rounded up: 700 persons give (700 + 319) / 320 = 3 atlases, holding 320, 320
    // and 60 cards. No persons give none.
    m_state->atlases.resize(size_t(atlasCount));
    if (atlasCount > 0)
        gl->glGenTextures(atlasCount, m_state->atlases.data());
    m_valid = true;
}

// Paints and uploads the next pending atlas, then recompiles the faces list. Returns false when
// there is no state or every atlas is done, so calling it on each frame costs next to nothing once
// the scene is complete.
bool VirtualTreeRenderer::addNextAtlas(const VirtualTreeController &controller)
{
    QOpenGLFunctions_2_1 *gl = m_state ? m_state->gl : nullptr;
    if (!gl || m_state->atlasSizes.size() >= m_state->atlases.size())
        return false;
    const auto &persons = controller.personObjects();
    const size_t a = m_state->atlasSizes.size();
    const size_t first = a * cellsPerAtlas;
    const size_t last = std::min(persons.size(), first + cellsPerAtlas);
    // The last atlas is only as high as its cards need: 60 cards take 6 rows, an image 384 pixels
    // high.
    const int usedRows = int((last - first + columns - 1) / columns);
    // The painter's own format, handed over as it lies in memory (blue, green, red, alpha).
    QImage atlas(atlasSide, usedRows * cellHeight, QImage::Format_RGB32);
    atlas.fill(Qt::black);
    {
        // The inner block ends the painter before the image's bits are read for the upload.
        QPainter painter(&atlas);
        painter.setRenderHint(QPainter::TextAntialiasing);
        for (size_t i = first; i < last; ++i) {
            const int cell = int(i - first);
            // Cells fill row by row. Person 357 is cell 37 of atlas 1: column 7, row 3, at pixel
            // (1344, 192). The texture coordinates below repeat this arithmetic and must change
            // with it.
            paintCell(painter,
                QRect((cell % columns) * cellWidth, (cell / columns) * cellHeight, cellWidth, cellHeight),
                *persons[i]);
        }
    }
    gl->glBindTexture(GL_TEXTURE_2D, m_state->atlases[a]);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Must be set before the image is given, since the upload then creates the smaller levels.
    // Without them the mipmap filter chosen above would leave the texture incomplete and the faces
    // untextured.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, atlas.width(), atlas.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
        atlas.constBits());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    // Recorded only after the upload, as this length both marks the atlas as ready and selects the
    // next one.
    m_state->atlasSizes.push_back(atlas.size());

    // The faces of the cards whose atlas is ready; the others stay plain until theirs is. (A texture
    // image given while a list is compiled would be uploaded again on every frame: none is.)
    gl->glNewList(m_state->faces, GL_COMPILE);
    for (size_t ready = 0; ready < m_state->atlasSizes.size(); ++ready) {
        const size_t from = ready * cellsPerAtlas;
        const size_t to = std::min(persons.size(), from + cellsPerAtlas);
        const float w = float(m_state->atlasSizes[ready].width()),
                    h = float(m_state->atlasSizes[ready].height());
        gl->glBindTexture(GL_TEXTURE_2D, m_state->atlases[ready]);
        gl->glBegin(GL_QUADS);
        for (size_t i = from; i < to; ++i) {
            const VirtualTreePersonObject &p = *persons[i];
            const int cell = int(i - from);
            // Divided by the atlas's own size, because the last one may be lower. Cell 37 of a
            // full atlas spans u 0.65625 to 0.75 and v 0.09375 to 0.125.
            const float u0 = float((cell % columns) * cellWidth) / w, u1 = u0 + float(cellWidth) / w;
            const float v0 = float((cell / columns) * cellHeight) / h, v1 = v0 + float(cellHeight) / h;
            // Slightly in front of the card, so that the face and the solid do not compete for the
            // same depth.
            const float z = p.position.z() + p.halfSize.z() + 0.005f;
            const float x0 = p.position.x() - p.halfSize.x(), x1 = p.position.x() + p.halfSize.x();
            // The face keeps the painting's proportions: on a cube or pillar it is a band at the top.
            const float y1 = p.position.y() + p.halfSize.y();
            // A front 2.4 wide gets a band 2.4 * 64 / 192 = 0.8 high, which fills a card of that
            // height; the maximum keeps the band from reaching below a lower one.
            const float y0 = std::max(p.position.y() - p.halfSize.y(),
                y1 - 2 * p.halfSize.x() * float(cellHeight) / float(cellWidth));
            gl->glNormal3f(0, 0, 1);
            // Image rows run downwards, the scene's y upwards.
            gl->glTexCoord2f(u0, v1), gl->glVertex3f(x0, y0, z);
            gl->glTexCoord2f(u1, v1), gl->glVertex3f(x1, y0, z);
            gl->glTexCoord2f(u1, v0), gl->glVertex3f(x1, y1, z);
            gl->glTexCoord2f(u0, v0), gl->glVertex3f(x0, y1, z);
        }
        gl->glEnd();
    }
    gl->glEndList();
    return true;
}

// Must run with the view's context current. Modes that another setting may have left on are
// switched explicitly, since GL state outlasts the frame.
void VirtualTreeRenderer::draw(const VirtualTreeController &controller, const QSizeF &size)
{
    QOpenGLFunctions_2_1 *gl = currentFunctions();
    if (!gl)
        return;
    if (m_state && m_state->gl != gl)
        forget(); // another context: what was made lives on in that one
    if (!m_valid)
        build(controller);
    if (!m_state)
        return;
    // One atlas a frame: a large scene shows at once and its cards' faces fill in over a few frames.
    addNextAtlas(controller);

    const QColor background = controller.backgroundColor();
    gl->glViewport(0, 0, GLsizei(size.width()), GLsizei(size.height()));
    gl->glClearColor(float(background.redF()), float(background.greenF()), float(background.blueF()), 1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    // Every solid is closed and wound counter-clockwise from outside: the far sides need no drawing.
    gl->glEnable(GL_CULL_FACE);
    gl->glCullFace(GL_BACK);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_TEXTURE_2D);
    gl->glShadeModel(GL_SMOOTH);

    gl->glMatrixMode(GL_PROJECTION);
    // QMatrix4x4 stores its data by columns, as glLoadMatrixf expects, so no transposing is
    // needed.
    gl->glLoadMatrixf(controller.projectionMatrix().constData());
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();

    const int lighting = controller.lightingMode();
    if (lighting > 0) {
        // Lights fixed to the viewer: set while the model-view matrix is the identity.
        const GLfloat ambient[] = {0.45f, 0.45f, 0.45f, 1};
        const GLfloat diffuse[] = {0.65f, 0.65f, 0.65f, 1};
        // The final 0 makes this a direction instead of a place. A card facing the viewer squarely
        // gets about 0.45 + 0.65 * 0.83 = 0.99 of its colour, so it is hardly darkened.
        const GLfloat front[] = {0.3f, 0.6f, 1, 0};
        gl->glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        gl->glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        gl->glLightfv(GL_LIGHT0, GL_POSITION, front);
        gl->glEnable(GL_LIGHT0);
        if (lighting > 1) {
            const GLfloat below[] = {-0.4f, -0.7f, 0.4f, 0};
            const GLfloat dim[] = {0.3f, 0.3f, 0.35f, 1};
            gl->glLightfv(GL_LIGHT1, GL_DIFFUSE, dim);
            gl->glLightfv(GL_LIGHT1, GL_POSITION, below);
            gl->glEnable(GL_LIGHT1);
        } else {
            // Otherwise the second light would stay on after a change from mode 2 to mode 1.
            gl->glDisable(GL_LIGHT1);
        }
        // Lets the glColor4f values compiled into the lists act as the material; with lighting on,
        // they would otherwise be ignored.
        gl->glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        gl->glEnable(GL_COLOR_MATERIAL);
        // Brings normals back to unit length if the model-view matrix scales them, so zooming
        // cannot change the brightness.
        gl->glEnable(GL_NORMALIZE);
    }
    gl->glLoadMatrixf(controller.modelViewMatrix().constData());

    if (lighting > 0)
        gl->glEnable(GL_LIGHTING);
    gl->glCallList(m_state->solids);
    // The faces show their painting unlit but for the light's shading of the whole card.
    gl->glEnable(GL_TEXTURE_2D);
    gl->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, lighting > 0 ? GL_MODULATE : GL_REPLACE);
    // The solids list leaves its last colour current, and under GL_MODULATE that would tint the
    // faces.
    gl->glColor4f(1, 1, 1, 1);
    gl->glCallList(m_state->faces);
    gl->glDisable(GL_TEXTURE_2D);
    // The lines and the frame have no normals of their own, so they are drawn in their plain
    // colours.
    gl->glDisable(GL_LIGHTING);
    gl->glDisable(GL_CULL_FACE);

    const int thickness = controller.connectionThickness();
    gl->glLineWidth(thickness == 2 ? 4.f : thickness == 1 ? 2.f : 1.f);
    gl->glCallList(m_state->lines);

    // Two rectangles, behind and in front of the object. A half width of 1.2 becomes 1.2 * 1.12 +
    // 0.04 = 1.384; the fixed part keeps the frame clear of very thin objects. Depth testing is
    // still on, so nearer cards cover it.
    if (const VirtualTreeObject *selected = controller.selectedObject()) {
        // A frame around the selected object.
        const QVector3D c = selected->position,
                        h = selected->halfSize * 1.12f + QVector3D(0.04f, 0.04f, 0.04f);
        gl->glLineWidth(3);
        gl->glColor4f(1, 0.85f, 0.1f, 1);
        for (const float z : {c.z() - h.z(), c.z() + h.z()}) {
            gl->glBegin(GL_LINE_LOOP);
            gl->glVertex3f(c.x() - h.x(), c.y() - h.y(), z);
            gl->glVertex3f(c.x() + h.x(), c.y() - h.y(), z);
            gl->glVertex3f(c.x() + h.x(), c.y() + h.y(), z);
            gl->glVertex3f(c.x() - h.x(), c.y() + h.y(), z);
            gl->glEnd();
        }
    }
    gl->glLineWidth(1);
    gl->glDisable(GL_DEPTH_TEST);
}
