/*
 * Turns a picture into one OpenGL texture and looks after its name until it is deleted. Both
 * factories hand a new object to generateWithImage, which asks fitImageSize for target and size,
 * paints the picture into a bitmap of that size and uploads it in the current context. That
 * context is remembered, and deleteTexture compares it with the current one before freeing the
 * name. The destructor takes the same path, so the last owner has to let go while a suitable
 * context is current.
 */
#include "app/FunctionPanes/View/Globe/GLEngineTexture.h"

#include "app/FunctionPanes/View/Globe/GlobeLogging.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>

namespace {
constexpr unsigned glLinear = 0x2601;
constexpr unsigned glRepeat = 0x2901;
constexpr unsigned glTextureMinFilter = 0x2801;
constexpr unsigned glTextureMagFilter = 0x2800;
constexpr unsigned glTextureWrapS = 0x2802;
constexpr unsigned glTextureWrapT = 0x2803;
constexpr unsigned glMaxTextureSize = 0x0D33;
constexpr unsigned glRGBA = 0x1908;
constexpr unsigned glUnsignedByte = 0x1401;

// A name made in one context may be deleted in it or in one sharing its objects.
bool canDeleteIn(QOpenGLContext *maker)
{
    QOpenGLContext *current = QOpenGLContext::currentContext();
    return maker && current && (current == maker || QOpenGLContext::areSharing(current, maker));
}
} // namespace

GLEngineTexture::GLEngineTexture(const QString &fileName, unsigned textureMode)
    : m_fileName(fileName)
    , m_textureMode(textureMode)
{
}

GLEngineTexture::~GLEngineTexture()
{
    deleteTexture();
}

std::shared_ptr<GLEngineTexture> GLEngineTexture::fromFileName(const QString &fileName, unsigned textureMode)
{
    // The constructor is private, so make_shared cannot be used. If generating fails, the object
    // is destroyed with nothing to free: each false return lies before glGenTextures, so the name
    // is still 0.
    std::shared_ptr<GLEngineTexture> texture(new GLEngineTexture(fileName, textureMode));
    if (!texture->generateWithImage(BRDrawing_ImagesHelper::imageNamed(fileName))) {
        qCWarning(lcGlobe).noquote() << QStringLiteral("Could not load Texture %1").arg(fileName);
        return nullptr;
    }
    return texture;
}

std::shared_ptr<GLEngineTexture> GLEngineTexture::fromImage(const QImage &image, unsigned textureMode)
{
    std::shared_ptr<GLEngineTexture> texture(new GLEngineTexture(QString(), textureMode));
    if (!texture->generateWithImage(image)) {
        qCWarning(lcGlobe).noquote() << QStringLiteral("Could not load custom Texture");
        return nullptr;
    }
    return texture;
}

GLEngineTexture::Fit GLEngineTexture::fitImageSize(
    const QSizeF &imageSize, unsigned textureMode, int maximumTextureSize, bool rectangleTexturesOffered)
{
    Fit fit;
    // Falling back to the 2-D target also brings in the square rule below.
    fit.textureMode = rectangleTexturesOffered ? textureMode : texture2DTarget;
    const qreal w = imageSize.width();
    const qreal h = imageSize.height();
    const bool square = fit.textureMode == texture2DTarget;
    QSizeF size(w, h);
    if (int(w) > maximumTextureSize || int(h) > maximumTextureSize || (square && int(w) != int(h))) {
        // The height is replaced before the limit is tested again. With a limit of 2048, a 1000 by
        // 3000 image on the 2-D target becomes 1000 by 1000 and needs no scaling; on the rectangle
        // target it keeps its height and goes on to be scaled.
        const qreal height = square && w != h ? w : h;
        size = QSizeF(w, height);
        if (int(w) > maximumTextureSize || int(height) > maximumTextureSize) {
            size = BRDrawing_GeometryHelper::proportionallyScaleSize(
                size, QSizeF(maximumTextureSize, maximumTextureSize));
            fit.scaledDown = true;
            qCWarning(lcGlobe).noquote() << QStringLiteral("Over Max Texture Size: %1 %2 %3")
                                                .arg(maximumTextureSize)
                                                .arg(w, 0, 'f', 6)
                                                .arg(h, 0, 'f', 6);
        }
    }
    // Fractions are cut off, so a side below 1 becomes 0 and generateWithImage refuses the size as
    // empty.
    fit.size = QSize(int(size.width()), int(size.height()));
    return fit;
}

bool GLEngineTexture::generateWithImage(const QImage &image)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (image.isNull() || !context)
        return false;
    QOpenGLFunctions *gl = context->functions();
    int maximum = 0;
    gl->glGetIntegerv(glMaxTextureSize, &maximum);
    const Fit fit = fitImageSize(image.size(), m_textureMode, maximum > 0 ? maximum : 2048,
        context->hasExtension(QByteArrayLiteral("GL_ARB_texture_rectangle")));
    if (fit.size.isEmpty())
        return false;
    // The target chosen replaces the one asked for, so setTexture later binds to the target used
    // for the upload.
    m_textureMode = fit.textureMode;
    m_size = fit.size;
    m_context = context;

    // With both targets enabled, fixed-function texturing prefers the rectangle one, so the other
    // target is switched off to make this one count.
    gl->glDisable(m_textureMode == rectangleTarget ? texture2DTarget : rectangleTarget);
    gl->glEnable(m_textureMode);
    gl->glGenTextures(1, &m_glTextureID);
    if (const unsigned error = gl->glGetError())
        qCWarning(lcGlobe).noquote() << QStringLiteral("ERROR GEN TEXTURE: %1").arg(error);

    // The picture scaled onto the whole bitmap, copied rather than blended; top row first.
    QImage bitmap(m_size, QImage::Format_RGBA8888);
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(), QSizeF(m_size)), image);
    }

    gl->glBindTexture(m_textureMode, m_glTextureID);
    if (const unsigned error = gl->glGetError())
        qCWarning(lcGlobe).noquote() << QStringLiteral("ERROR BIND TEXTURE: %1").arg(error);
    if (m_textureMode == texture2DTarget) {
        // The default minifying filter wants mipmaps, and only level 0 is uploaded, so without
        // this the 2-D texture would be incomplete. Rectangle textures start with linear filtering
        // and do not allow repeat.
        gl->glTexParameteri(m_textureMode, glTextureMinFilter, glLinear);
        gl->glTexParameteri(m_textureMode, glTextureMagFilter, glLinear);
        gl->glTexParameteri(m_textureMode, glTextureWrapS, glRepeat);
        gl->glTexParameteri(m_textureMode, glTextureWrapT, glRepeat);
    }
    // Rows of four-byte pixels end on a multiple of 4 (a width of 3 gives 12 bytes), so there is
    // no padding to account for.
    gl->glPixelStorei(0x0CF5 /* GL_UNPACK_ALIGNMENT */, 4);
    gl->glTexImage2D(m_textureMode, 0, glRGBA, m_size.width(), m_size.height(), 0, glRGBA, glUnsignedByte,
        bitmap.constBits());
    if (const unsigned error = gl->glGetError())
        qCWarning(lcGlobe).noquote() << QStringLiteral("ERROR TexImage TEXTURE: %1").arg(error);
    return true;
}

void GLEngineTexture::deleteTexture()
{
    if (m_hasBeenDeleted || !m_glTextureID)
        return;
    if (!m_context) {
        // The name went with the context that made it.
        m_fileName.clear();
        m_hasBeenDeleted = true;
        return;
    }
    // The name and the flag stay as they are, so a later call with the right context current can
    // still delete the texture.
    if (!canDeleteIn(m_context)) {
        qCDebug(lcGlobe) << "A texture is kept: its context is not current";
        return;
    }
    m_fileName.clear();
    QOpenGLContext::currentContext()->functions()->glDeleteTextures(1, &m_glTextureID);
    m_hasBeenDeleted = true;
}

void GLEngineTexture::setTexture()
{
    if (QOpenGLContext *context = QOpenGLContext::currentContext())
        context->functions()->glBindTexture(m_textureMode, m_glTextureID);
}
