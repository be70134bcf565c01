#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Byte lengths of the parts of a mesh's vertex buffer, and the buffer itself. The buffer holds, in
// this order: positions (three floats a vertex) from offset 0, colours (three floats a vertex) from
// vertexLength, texture coordinates (two floats a vertex, texLength bytes) and normals (three floats
// a vertex) from vertexLength + colorLength + texLength. A part a file does not give is 0 long.
struct GLEngine3DSMeshInfo
{
    unsigned vboID = 0;
    unsigned normalLength = 0;
    unsigned colorLength = 0;
    unsigned vertexLength = 0;
    unsigned texLength = 0;
};

// The triangles of a 3DS file, unrolled (three vertices a face) into the parts of one buffer.
struct GLEngine3DSMeshData
{
    QList<float> positions, colors, texCoords, normals;
    int vertexCount() const { return int(positions.size() / 3); }
};

// A mesh uploaded into a vertex buffer of the context current when it was made; it must be released
// (release) while that context is current again.
class GLEngine3DSMeshObject
{
public:
    explicit GLEngine3DSMeshObject(const GLEngine3DSMeshInfo &info)
        : m_info(info)
    {
    }
    ~GLEngine3DSMeshObject();
    GLEngine3DSMeshInfo getInfoStruct() const { return m_info; }
    // Deletes the buffer in the current context.
    void release();

private:
    GLEngine3DSMeshInfo m_info;
};

// Reads meshes from 3DS files: the objects' vertex, face, face-material and texture-coordinate
// chunks and the materials' diffuse colours; every other chunk is stepped over. A file that is
// damaged (a chunk running past its parent or the end, a face naming a vertex that is not there)
// gives no mesh and a log line.
class GLEngine3DSMeshImporter
{
public:
    // Resource names are looked up as "<folder>/<name>.3ds" in these folders, in order.
    static QStringList defaultSearchFolders();
    void setSearchFolders(const QStringList &folders) { m_folders = folders; }

    // With a current OpenGL context: the named mesh in a new vertex buffer; none when missing or
    // damaged, or without a context.
    std::unique_ptr<GLEngine3DSMeshObject> create3DSMeshObjectFromFileNamed(const QString &name) const;
    // The mesh of a file's bytes; false (and a log line naming origin) when damaged or empty.
    static bool readMesh(const QByteArray &bytes, GLEngine3DSMeshData *mesh, const QString &origin);
    // The bytes of a 3DS file holding one object of triangles (three vertices a face) with per-face
    // diffuse colours: what the build writes the pin meshes with.
    static QByteArray write3DS(const QList<float> &positions, const QList<float> &faceColors);

private:
    QStringList m_folders = defaultSearchFolders();
};
