#pragma once

#include <QImage>
#include <QOpenGLContext>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

// One OpenGL texture made from an image: a program image by name or an image object, fitted to the
// hardware's largest texture size, on the rectangle target or the 2-D target. The context it is
// used in must be current while it is made and deleted; deleting happens once, and only in the
// context (or one sharing with it) that made it: without that context current the name is kept.
class GLEngineTexture
{
public:
    static constexpr unsigned rectangleTarget = 0x84F5;
    static constexpr unsigned texture2DTarget = 0x0DE1;

    // The program image ":/images/<fileName>"; none (logged) when it is missing or cannot be made.
    static std::shared_ptr<GLEngineTexture> fromFileName(const QString &fileName, unsigned textureMode);
    // None (logged) for a null image or without a current context. The image is never changed.
    static std::shared_ptr<GLEngineTexture> fromImage(const QImage &image, unsigned textureMode);

    ~GLEngineTexture();
    GLEngineTexture(const GLEngineTexture &) = delete;
    GLEngineTexture &operator=(const GLEngineTexture &) = delete;

    void deleteTexture();
    bool hasBeenDeleted() const { return m_hasBeenDeleted; }
    // Binds the texture to its target.
    void setTexture();
    unsigned textureMode() const { return m_textureMode; }
    unsigned glTextureID() const { return m_glTextureID; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // The size the image was fitted to.
    QSize size() const { return m_size; }

    // How an image of imageSize is fitted: a 2-D texture is square (as wide as the image), and
    // anything beyond the largest size is scaled down proportionally (logged). Without rectangle
    // textures the 2-D target is used.
    struct Fit
    {
        QSize size;
        unsigned textureMode = rectangleTarget;
        bool scaledDown = false;
    };
    static Fit fitImageSize(
        const QSizeF &imageSize, unsigned textureMode, int maximumTextureSize, bool rectangleTexturesOffered);

private:
    GLEngineTexture(const QString &fileName, unsigned textureMode);
    bool generateWithImage(const QImage &image);

    unsigned m_glTextureID = 0;
    QString m_fileName;
    QSize m_size;
    unsigned m_textureMode = rectangleTarget;
    bool m_hasBeenDeleted = false;
    QPointer<QOpenGLContext> m_context;
};
