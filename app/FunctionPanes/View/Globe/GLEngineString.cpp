/*
 * Draws a text through OpenGL by painting it into an image, uploading that as a texture and
 * stretching it over a quad. The setters only drop the texture and mark it stale; the next draw
 * builds it again through genTexture(), so several changes in a row cost one rendering. Uploading
 * and drawing need a current context. The texture name belongs to the context that made it, and
 * deleteTexture() gives it back only from that context or one sharing with it.
 */
#include "app/FunctionPanes/View/Globe/GLEngineString.h"

#include "app/FunctionPanes/View/Globe/GLEngineTexture.h"
#include "app/FunctionPanes/View/Globe/GlobeLogging.h"

#include "KinweaveCore/Drawing/BRDrawing_CGContextDrawingHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QFontMetricsF>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>
#include <QPainterPath>

GLEngineString::GLEngineString(const QString &text, const QFont &font, const QColor &textColor,
    const QColor &boxColor, const QColor &borderColor)
    : m_text(text)
    , m_font(font)
    , m_textColor(textColor)
    , m_boxColor(boxColor)
    , m_borderColor(borderColor)
{
}

GLEngineString::GLEngineString(const QString &text, const QFont &font)
    : GLEngineString(text, font, QColor(255, 255, 255), QColor(255, 255, 255, 0), QColor(255, 255, 255, 0))
{
}

GLEngineString::~GLEngineString()
{
    deleteTexture();
}

QSizeF GLEngineString::frameSize()
{
    // An empty size stands for not yet measured. The margin counts on both sides: a text 100 wide
    // with a margin of 4 gives 108. A static frame is returned as it was set.
    if (!m_staticFrame && m_frameSize.isEmpty()) {
        const QSizeF text = BRDrawing_StringDrawingHelper::sizeOfString(m_text, m_font);
        m_frameSize =
            QSizeF(text.width() + 2 * m_marginSize.width(), text.height() + 2 * m_marginSize.height());
    }
    return m_frameSize;
}

void GLEngineString::invalidateTexture()
{
    // Without a current context the old name stays until the next draw replaces it.
    m_textureIsStale = true;
    deleteTexture();
}

void GLEngineString::setHasShadow(bool hasShadow)
{
    invalidateTexture();
    m_hasShadow = hasShadow;
}

QImage GLEngineString::renderedImage()
{
    const QSizeF frame = frameSize();
    // Fractions are cut off, so 108.7 becomes 108. A side below one pixel gives a null image,
    // which genTexture() takes as nothing to upload. The pixel format matches the RGBA bytes of
    // the upload.
    QImage image(QSize(int(frame.width()), int(frame.height())), QImage::Format_RGBA8888);
    if (image.isNull())
        return image;
    image.fill(QColor(255, 255, 255, 0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(QPointF(), frame);
    if (m_boxColor.alpha() != 0)
        painter.fillRect(whole, m_boxColor);
    if (m_borderColor.alpha() != 0) {
        painter.setPen(QPen(m_borderColor, 1));
        // Moved in by half a pixel, the one-pixel pen covers the outermost pixels instead of
        // falling half outside.
        painter.drawRect(whole.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const QRectF textRect(m_marginSize.width(), m_marginSize.height(), frame.width() - m_marginSize.width(),
        frame.height() - m_marginSize.height());
    if (m_hasShadow) {
        // The shadow falls to the lower right of the lines, as drawString places them.
        const QFontMetricsF metrics(m_font);
        const QStringList lines = BRDrawing_StringDrawingHelper::displayedLinesOfString(
            m_text, m_font, textRect.size(), BRDrawing_StringDrawingHelper::LineBreakByClipping);
        // addText() wants the baseline, hence the ascent: with an ascent of 12 and a line spacing
        // of 16 the second line sits 28 below the top.
        QPainterPath path;
        for (int i = 0; i < lines.size(); ++i)
            path.addText(textRect.left(), textRect.top() + metrics.ascent() + i * metrics.lineSpacing(),
                m_font, lines.at(i));
        BRDrawing_CGContextDrawingHelper::drawShadowForPath(
            &painter, path, QPointF(3, 3), 3, QColor(0, 0, 0, 179));
    }
    BRDrawing_StringDrawingHelper::drawString(&painter, m_text, textRect, m_font, m_textColor,
        BRDrawing_StringDrawingHelper::AlignmentLeft, BRDrawing_StringDrawingHelper::LineBreakByClipping);
    return image;
}

void GLEngineString::genTexture()
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context) {
        qCWarning(lcGlobe).noquote() << "StringTexture -genTexture: Failure to get current OpenGL context";
        return;
    }
    deleteTexture();
    // A name held by another context stays there (it goes with that context); this one gets its own.
    m_texName = 0;
    const QImage image = renderedImage();
    if (image.isNull())
        return;
    m_context = context;
    QOpenGLFunctions *gl = context->functions();
    gl->glGenTextures(1, &m_texName);
    gl->glBindTexture(GLEngineTexture::rectangleTarget, m_texName);
    // Each row of four-byte pixels is a multiple of 4 long, so this alignment fits the image's
    // rows without padding.
    gl->glPixelStorei(0x0CF5 /* GL_UNPACK_ALIGNMENT */, 4);
    gl->glTexImage2D(GLEngineTexture::rectangleTarget, 0, 0x1908 /* GL_RGBA */, image.width(), image.height(),
        0, 0x1908, 0x1401 /* GL_UNSIGNED_BYTE */, image.constBits());
    m_texSize = image.size();
    // Cleared only after the upload; the early returns leave no name or a stale one, so the next
    // draw tries again.
    m_textureIsStale = false;
}

void GLEngineString::deleteTexture()
{
    if (!m_texName)
        return;
    QOpenGLContext *current = QOpenGLContext::currentContext();
    if (!current)
        return;
    if (!m_context) {
        // The name went with the context that made it.
        m_texName = 0;
        return;
    }
    if (current != m_context && !QOpenGLContext::areSharing(current, m_context)) {
        // Deleting here would delete another context's texture of that name.
        qCDebug(lcGlobe) << "A text texture is kept: its context is not current";
        return;
    }
    current->functions()->glDeleteTextures(1, &m_texName);
    m_texName = 0;
    m_context.clear();
}

void GLEngineString::drawWithBounds(const QRectF &bounds)
{
    if (!m_texName || m_textureIsStale)
        genTexture();
    if (!m_texName)
        return;
    QOpenGLContext *context = QOpenGLContext::currentContext();
    // The quad needs the fixed-function calls of OpenGL 2.1; a context that does not offer them
    // yields null and nothing is drawn.
    auto *gl = context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context) : nullptr;
    if (!gl)
        return;
    const float w = float(m_texSize.width()), h = float(m_texSize.height());
    const float x = float(bounds.x()), y = float(bounds.y());
    const float W = float(bounds.width()), H = float(bounds.height());
    // Both targets stay enabled on return. While both are on, fixed-function texturing takes the
    // rectangle one.
    gl->glEnable(GLEngineTexture::rectangleTarget);
    gl->glEnable(GLEngineTexture::texture2DTarget);
    gl->glBindTexture(GLEngineTexture::rectangleTarget, m_texName);
    gl->glTexParameteri(GLEngineTexture::rectangleTarget, 0x2801 /* MIN_FILTER */, 0x2601 /* LINEAR */);
    gl->glTexParameteri(GLEngineTexture::rectangleTarget, 0x2800 /* MAG_FILTER */, 0x2601);
    // Rectangle textures are addressed in pixels, not from 0 to 1, so the corners use w and h. The
    // first image row lands at y and the last at y + H.
    gl->glBegin(0x0007 /* GL_QUADS */);
    gl->glTexCoord2f(0, 0);
    gl->glVertex2f(x, y);
    gl->glTexCoord2f(0, h);
    gl->glVertex2f(x, y + H);
    gl->glTexCoord2f(w, h);
    gl->glVertex2f(x + W, y + H);
    gl->glTexCoord2f(w, 0);
    gl->glVertex2f(x + W, y);
    gl->glEnd();
}

void GLEngineString::drawAtPoint(const QPointF &point)
{
    // The bounds below need m_texSize, which is only known once the texture has been built.
    if (!m_texName || m_textureIsStale)
        genTexture();
    drawWithBounds(QRectF(point, QSizeF(m_texSize)));
}

void GLEngineString::setMargins(const QSizeF &margins)
{
    invalidateTexture();
    m_marginSize = margins;
    // Emptied so that frameSize() measures again; a static frame keeps its size.
    if (!m_staticFrame)
        m_frameSize = QSizeF(0, 0);
}

void GLEngineString::useStaticFrame(const QSizeF &frame)
{
    invalidateTexture();
    m_staticFrame = true;
    m_frameSize = frame;
}

void GLEngineString::useDynamicFrame()
{
    if (!m_staticFrame)
        return;
    invalidateTexture();
    m_staticFrame = false;
    m_frameSize = QSizeF(0, 0);
}

void GLEngineString::setString(const QString &text)
{
    invalidateTexture();
    m_text = text;
    if (!m_staticFrame)
        m_frameSize = QSizeF(0, 0);
}

void GLEngineString::setString(const QString &text, const QFont &font)
{
    // setString() drops the texture and a measured size, so the new font takes effect as well.
    m_font = font;
    setString(text);
}

void GLEngineString::setTextColor(const QColor &color)
{
    // The colour does not change the measured size, so m_frameSize is kept.
    invalidateTexture();
    m_textColor = color;
}

void GLEngineString::setBoxColor(const QColor &color)
{
    invalidateTexture();
    m_boxColor = color;
}

void GLEngineString::setBorderColor(const QColor &color)
{
    invalidateTexture();
    m_borderColor = color;
}
