/*
 * Turns 3DS bytes into triangles for a vertex buffer, and writes such bytes from plain triangle
 * lists. A 3DS file is a tree of chunks, so reading is one walker, forEachChunk, called again by
 * the reader for each level; materials and objects gather in a FileData. Only then does readMesh
 * check the face indexes and resolve material names, since chunks may come in any order.
 * create3DSMeshObjectFromFileNamed joins the resulting parts into one buffer and uploads it, which
 * needs a current OpenGL context. A false from any level travels up through the walkers and fails
 * the whole file.
 */
#include "KinweaveCore/Geo/GLEngine3DSMeshImporter.h"

#include "platform/Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QVector3D>
#include <QtEndian>

#include <cmath>
#include <cstring>

KW_LOGGING_CATEGORY(lcMeshes, "meshes")

namespace {
enum Chunk : quint16 {
    MainChunk = 0x4D4D,
    EditorChunk = 0x3D3D,
    ObjectChunk = 0x4000,
    TriangleMeshChunk = 0x4100,
    VerticesChunk = 0x4110,
    FacesChunk = 0x4120,
    FaceMaterialChunk = 0x4130,
    TexCoordsChunk = 0x4140,
    MaterialChunk = 0xAFFF,
    MaterialNameChunk = 0xA000,
    DiffuseChunk = 0xA020,
    ColorFloatChunk = 0x0010,
    Color24Chunk = 0x0011,
    LinearColor24Chunk = 0x0012,
    LinearColorFloatChunk = 0x0013,
};

// A range of bytes within the caller's array; it owns nothing, so that array must outlive the
// reading.
struct Span
{
    const char *at;
    const char *end;
    qsizetype left() const { return end - at; }
};

// Reading stops at the first fault; every read checks what is left.
struct Reader
{
    Span span;
    bool ok = true;

    // Once ok is false this stays false even for a small n, so a run of number reads can be
    // checked once at its end; the failed ones give 0.
    bool has(qsizetype n)
    {
        if (span.left() < n)
            ok = false;
        return ok;
    }
    quint16 u16()
    {
        if (!has(2))
            return 0;
        const quint16 v = qFromLittleEndian<quint16>(span.at);
        span.at += 2;
        return v;
    }
    quint32 u32()
    {
        if (!has(4))
            return 0;
        const quint32 v = qFromLittleEndian<quint32>(span.at);
        span.at += 4;
        return v;
    }
    // Infinities and NaN become 0, so one odd number neither fails the file nor spreads into the
    // normals.
    float f32()
    {
        const quint32 bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return std::isfinite(v) ? v : 0.0f;
    }
    // Takes the bytes up to the terminating zero and steps past it; a string with no zero before
    // the end of the span is a fault.
    QByteArray cstring()
    {
        const void *zero = std::memchr(span.at, 0, size_t(std::max<qsizetype>(0, span.left())));
        if (!zero) {
            ok = false;
            return {};
        }
        QByteArray s(span.at, static_cast<const char *>(zero) - span.at);
        span.at = static_cast<const char *>(zero) + 1;
        return s;
    }
};

// One object as its chunks give it. Face indexes count from 0 within this object's own vertices,
// and uv holds two floats a vertex.
struct ObjectData
{
    QList<QVector3D> vertices;
    QList<float> uv;
    QList<std::array<quint16, 3>> faces;
    QList<QByteArray> faceMaterial; // one a face, empty without
};

// Materials are kept by name because faces refer to them by name, and a material may stand after
// the objects that use it.
struct FileData
{
    QHash<QByteArray, QVector3D> materials;
    QList<ObjectData> objects;
};

// Calls visit(id, body) for each chunk of span; false when a chunk runs past it.
template<class Visit>
bool forEachChunk(Span span, Visit visit)
{
    // The walk ends well only when the chunks fill the span exactly; one to five bytes left over
    // cannot hold a header and count as damage.
    Reader r {span};
    while (r.span.left() > 0) {
        const quint16 id = r.u16();
        const quint32 length = r.u32();
        // The stored length includes the six header bytes: a body of 3 bytes is stored as 9.
        // Testing for less than 6 first keeps the unsigned subtraction from wrapping round.
        if (!r.ok || length < 6 || qsizetype(length - 6) > r.span.left())
            return false;
        const Span body {r.span.at, r.span.at + (length - 6)};
        if (!visit(id, body))
            return false;
        // Goes on from the end of the body however much of it the visitor read, which is what lets
        // visitors ignore chunks or read only their beginning.
        r.span.at = body.end;
    }
    return true;
}

// Gives components from 0 to 1 for byte colours and takes float colours as they are. With several
// colour chunks the last one wins; with none *color keeps the caller's value.
bool readColor(Span span, QVector3D *color)
{
    return forEachChunk(span, [&](quint16 id, Span body) {
        Reader r {body};
        if (id == Color24Chunk || id == LinearColor24Chunk) {
            if (!r.has(3))
                return false;
            *color = QVector3D(quint8(body.at[0]), quint8(body.at[1]), quint8(body.at[2])) / 255.0f;
        } else if (id == ColorFloatChunk || id == LinearColorFloatChunk) {
            const float red = r.f32(), green = r.f32(), blue = r.f32();
            if (!r.ok)
                return false;
            *color = QVector3D(red, green, blue);
        }
        return true;
    });
}

bool readMaterial(Span span, FileData &file)
{
    QByteArray name;
    QVector3D diffuse(0.8f, 0.8f, 0.8f);
    // Name and colour may come in either order, so the material is stored only after all its
    // chunks are read. One without a diffuse colour stays light grey.
    const bool ok = forEachChunk(span, [&](quint16 id, Span body) {
        Reader r {body};
        if (id == MaterialNameChunk) {
            name = r.cstring();
            return r.ok;
        }
        if (id == DiffuseChunk)
            return readColor(body, &diffuse);
        return true;
    });
    if (ok)
        file.materials.insert(name, diffuse);
    return ok;
}

// The face list has no chunk of its own: a count and the faces come first, and the sub-chunks
// naming the materials follow in the same body.
bool readFaces(Span span, ObjectData &object)
{
    Reader r {span};
    // A face takes 8 bytes, three indexes and the edge flags, so 12 faces need 96 bytes. Checking
    // them together lets the loop run without a test of its own.
    const quint16 count = r.u16();
    if (!r.has(qsizetype(count) * 8))
        return false;
    for (int i = 0; i < count; ++i) {
        // Braces evaluate their items from left to right, so the corners keep the file's order and
        // with it the side the normal points to.
        std::array<quint16, 3> face {r.u16(), r.u16(), r.u16()};
        r.u16(); // edge flags
        object.faces.append(face);
    }
    // Must come before the material chunks are read: they address faces by number, and the size
    // set here is the bound those numbers are checked against.
    object.faceMaterial.resize(object.faces.size());
    return forEachChunk(r.span, [&](quint16 id, Span body) {
        if (id != FaceMaterialChunk)
            return true;
        Reader m {body};
        const QByteArray name = m.cstring();
        const quint16 n = m.u16();
        if (!m.ok || !m.has(qsizetype(n) * 2))
            return false;
        for (int i = 0; i < n; ++i) {
            const quint16 face = m.u16();
            if (face >= object.faceMaterial.size())
                return false;
            // A face listed under two materials keeps the later one.
            object.faceMaterial[face] = name;
        }
        return true;
    });
}

// Vertex indexes are not checked here, because the faces may be read before the vertices they
// name.
bool readTriangleMesh(Span span, ObjectData &object)
{
    return forEachChunk(span, [&](quint16 id, Span body) {
        Reader r {body};
        if (id == VerticesChunk) {
            const quint16 count = r.u16();
            if (!r.has(qsizetype(count) * 12))
                return false;
            for (int i = 0; i < count; ++i) {
                // Separate declarations fix the order of the three reads; as arguments of one call
                // they could be evaluated in any order and swap the axes.
                const float x = r.f32(), y = r.f32(), z = r.f32();
                object.vertices.append(QVector3D(x, y, z));
            }
        } else if (id == FacesChunk) {
            return readFaces(body, object);
        } else if (id == TexCoordsChunk) {
            const quint16 count = r.u16();
            if (!r.has(qsizetype(count) * 8))
                return false;
            for (int i = 0; i < count * 2; ++i)
                object.uv.append(r.f32());
        }
        return true;
    });
}

bool readContainer(Span span, FileData &file)
{
    return forEachChunk(span, [&](quint16 id, Span body) {
        switch (id) {
        case MainChunk:
        case EditorChunk:
            return readContainer(body, file);
        case MaterialChunk:
            return readMaterial(body, file);
        case ObjectChunk: {
            Reader r {body};
            // The object's name is read only to find where its chunks begin.
            r.cstring();
            if (!r.ok)
                return false;
            ObjectData object;
            const bool ok = forEachChunk(r.span, [&](quint16 sub, Span mesh) {
                return sub != TriangleMeshChunk || readTriangleMesh(mesh, object);
            });
            // An object without a triangle mesh is added too. It has 0 vertices and 0 texture
            // floats, so it does not stop readMesh from keeping texture coordinates.
            file.objects.append(object);
            return ok;
        }
        default:
            return true;
        }
    });
}

void append(QList<float> &to, const QVector3D &v)
{
    to << v.x() << v.y() << v.z();
}

void appendChunkHeader(QByteArray &out, quint16 id, quint32 length)
{
    char header[6];
    qToLittleEndian<quint16>(id, header);
    qToLittleEndian<quint32>(length, header + 2);
    out.append(header, 6);
}

// The length is taken from the finished body, so nested chunks are built from the inside out: 3
// colour bytes make a chunk of 9, and the diffuse chunk around it has 15.
QByteArray chunk(quint16 id, const QByteArray &body)
{
    QByteArray out;
    appendChunkHeader(out, id, quint32(body.size() + 6));
    return out + body;
}

template<class T>
void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}

void putFloat(QByteArray &out, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    put<quint32>(out, bits);
}
} // namespace

QStringList GLEngine3DSMeshImporter::defaultSearchFolders()
{
    return {QStringLiteral(":/PinMeshes")};
}

bool GLEngine3DSMeshImporter::readMesh(
    const QByteArray &bytes, GLEngine3DSMeshData *mesh, const QString &origin)
{
    FileData file;
    const bool ok = readContainer({bytes.constData(), bytes.constData() + bytes.size()}, file);
    GLEngine3DSMeshData out;
    bool allHaveUv = !file.objects.isEmpty();
    const bool anyMaterial = !file.materials.isEmpty();
    // Texture coordinates are all or nothing: if one object lacks them, leaving out just its
    // vertices would shift those of later objects against the positions.
    for (const ObjectData &object : std::as_const(file.objects))
        allHaveUv = allHaveUv && object.uv.size() == object.vertices.size() * 2;
    // Starting from ok skips the unrolling when the chunks were damaged, and the one test after
    // the loop then covers both kinds of damage.
    bool facesOk = ok;
    for (const ObjectData &object : std::as_const(file.objects)) {
        for (qsizetype f = 0; facesOk && f < object.faces.size(); ++f) {
            const auto &face = object.faces[f];
            if (face[0] >= object.vertices.size() || face[1] >= object.vertices.size()
                || face[2] >= object.vertices.size()) {
                facesOk = false;
                break;
            }
            const QVector3D a = object.vertices[face[0]], b = object.vertices[face[1]],
                            c = object.vertices[face[2]];
            // One normal serves all three corners, which gives flat shading and is why vertices
            // are not shared between faces. A triangle without area gets a zero normal.
            const QVector3D normal = QVector3D::normal(a, b, c);
            // Faces without a material, or with an unknown one, get the light grey, so the colours
            // stay in step with the positions once any material exists.
            const QVector3D color = file.materials.value(object.faceMaterial[f], QVector3D(0.8f, 0.8f, 0.8f));
            for (quint16 index : face) {
                append(out.positions, object.vertices[index]);
                append(out.normals, normal);
                if (anyMaterial)
                    append(out.colors, color);
                if (allHaveUv)
                    out.texCoords << object.uv[index * 2] << object.uv[index * 2 + 1];
            }
        }
    }
    // *mesh is assigned only after this test, so a failed read leaves the caller's data as it was.
    if (!facesOk || out.positions.isEmpty()) {
        qCWarning(lcMeshes) << "The mesh" << origin << (facesOk ? "holds no triangles" : "is damaged")
                            << "and is not drawn";
        return false;
    }
    *mesh = std::move(out);
    return true;
}

std::unique_ptr<GLEngine3DSMeshObject> GLEngine3DSMeshImporter::create3DSMeshObjectFromFileNamed(
    const QString &name) const
{
    QByteArray bytes;
    QString origin;
    // The first file that opens is taken; if it turns out damaged, later folders are not tried.
    for (const QString &folder : m_folders) {
        QFile file(folder + QLatin1Char('/') + name + QLatin1String(".3ds"));
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            origin = file.fileName();
            break;
        }
    }
    if (origin.isEmpty()) {
        qCWarning(lcMeshes) << "No mesh named" << name;
        return nullptr;
    }
    GLEngine3DSMeshData mesh;
    QOpenGLContext *context = QOpenGLContext::currentContext();
    // The bytes are read before the context is tested, so a damaged file is logged even without a
    // context.
    if (!readMesh(bytes, &mesh, origin) || !context)
        return nullptr;
    GLEngine3DSMeshInfo info;
    info.vertexLength = unsigned(mesh.positions.size() * 4);
    info.colorLength = unsigned(mesh.colors.size() * 4);
    info.texLength = unsigned(mesh.texCoords.size() * 4);
    info.normalLength = unsigned(mesh.normals.size() * 4);
    QByteArray buffer;
    // The order must match the offsets users compute from the lengths. One triangle with all parts
    // has 36 bytes of positions, 36 of colours and 24 of texture coordinates, so its normals start
    // at 96.
    for (const QList<float> *part : {&mesh.positions, &mesh.colors, &mesh.texCoords, &mesh.normals})
        buffer.append(reinterpret_cast<const char *>(part->constData()), part->size() * 4);
    QOpenGLFunctions *gl = context->functions();
    gl->glGenBuffers(1, &info.vboID);
    gl->glBindBuffer(GL_ARRAY_BUFFER, info.vboID);
    gl->glBufferData(GL_ARRAY_BUFFER, buffer.size(), buffer.constData(), GL_STATIC_DRAW);
    // While an array buffer stays bound, OpenGL takes vertex pointers as offsets into it, which
    // would mislead later drawing from client memory.
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return std::make_unique<GLEngine3DSMeshObject>(info);
}

GLEngine3DSMeshObject::~GLEngine3DSMeshObject()
{
    // Without its context the buffer goes with the context.
    if (m_info.vboID && !QOpenGLContext::currentContext())
        m_info.vboID = 0;
    release();
}

// Clearing the id makes a second call do nothing. The destructor calls this again after an
// explicit release, when OpenGL may already have given the same id to another buffer.
void GLEngine3DSMeshObject::release()
{
    if (!m_info.vboID)
        return;
    if (QOpenGLContext *context = QOpenGLContext::currentContext())
        context->functions()->glDeleteBuffers(1, &m_info.vboID);
    m_info.vboID = 0;
}

QByteArray GLEngine3DSMeshImporter::write3DS(const QList<float> &positions, const QList<float> &faceColors)
{
    // Nine floats make a face: 18 floats are 2 faces with 6 vertices.
    const qsizetype faces = positions.size() / 9;
    QByteArray materials;
    QList<QByteArray> faceMaterial(faces);
    QHash<QByteArray, QList<quint16>> facesOfMaterial;
    QList<QByteArray> materialOrder;
    for (qsizetype f = 0; f < faces; ++f) {
        // Faces are grouped under a name made from their colour: (1, 0, 0.5) gives "255_0_127".
        // Components missing from faceColors read as 0.
        const QByteArray key = QByteArray::number(int(faceColors.value(f * 3) * 255)) + '_'
            + QByteArray::number(int(faceColors.value(f * 3 + 1) * 255)) + '_'
            + QByteArray::number(int(faceColors.value(f * 3 + 2) * 255));
        if (!facesOfMaterial.contains(key)) {
            // A QHash has no dependable order, so this list keeps the materials in order of first
            // use and the same input gives the same bytes.
            materialOrder.append(key);
            QByteArray rgb;
            for (int c = 0; c < 3; ++c)
                rgb.append(
                    char(quint8(std::lround(std::clamp(faceColors.value(f * 3 + c), 0.0f, 1.0f) * 255))));
            materials += chunk(MaterialChunk,
                chunk(MaterialNameChunk, key + '\0') + chunk(DiffuseChunk, chunk(Color24Chunk, rgb)));
        }
        facesOfMaterial[key].append(quint16(f));
    }
    QByteArray vertices;
    put<quint16>(vertices, quint16(faces * 3));
    for (float v : positions)
        putFloat(vertices, v);
    QByteArray faceList;
    put<quint16>(faceList, quint16(faces));
    for (qsizetype f = 0; f < faces; ++f) {
        // Vertices are not shared, so face 2 simply names vertices 6, 7 and 8.
        put<quint16>(faceList, quint16(f * 3));
        put<quint16>(faceList, quint16(f * 3 + 1));
        put<quint16>(faceList, quint16(f * 3 + 2));
        put<quint16>(faceList, 7);
    }
    // These chunks go inside the faces chunk, right after the face list, where readFaces looks for
    // them.
    for (const QByteArray &key : std::as_const(materialOrder)) {
        QByteArray body = key + '\0';
        const QList<quint16> &list = facesOfMaterial[key];
        put<quint16>(body, quint16(list.size()));
        for (quint16 f : list)
            put<quint16>(body, f);
        faceList += chunk(FaceMaterialChunk, body);
    }
    const QByteArray mesh =
        chunk(TriangleMeshChunk, chunk(VerticesChunk, vertices) + chunk(FacesChunk, faceList));
    // The explicit length 4 keeps the terminating zero, without which a reader would run on into
    // the mesh chunk for the end of the name.
    const QByteArray object = chunk(ObjectChunk, QByteArray("pin\0", 4) + mesh);
    return chunk(MainChunk, chunk(EditorChunk, materials + object));
}
